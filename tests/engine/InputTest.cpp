/*
 * Feeds key presses, window messages and polled cursor positions to the input layer and compares
 * the resulting events with exact lists. Input collects in the scheduler's queue; draining it runs
 * the queue into a recording screen that stands in for the game screen, so each check sees what
 * was queued since the last drain. Shift, Ctrl and button states live in the shared TheInputState,
 * which some tests write directly and others change through messages. The console toggle bypasses
 * the queue and reaches the console window during the key call itself.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "platform/WindowMessage.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/UiSeams.h"

namespace {

using namespace enginetest;
using namespace platform;

// One delivered event flattened to plain values. The defaulted equality lets a whole list be
// compared in one assertion, so order, count and every field must match.
struct Seen {
  uint16_t type;
  int32_t key, param, x, y;
  bool operator==(const Seen&) const = default;
};

// Runs the scheduler's input list into a game screen that records what it is handed.
class RecordingScreen : public GameScreen {
 public:
  int HandleInput(CKQEvent* e) override {
    // These three checks run for each event a drain delivers, whatever the test is about: input is
    // broadcast, has a size of 30 and carries the current game date.
    EXPECT_EQ(e->GetReceiver(), kBroadcastId);
    EXPECT_EQ(e->GetSize(), 30);
    EXPECT_EQ(e->GetPayload()->stamp, GameDate());
    seen.push_back({e->GetType(), EventKeyCode(e), EventField32(e, kInputParamOffset), EventX(e), EventY(e)});
    return 0;
  }
  std::vector<Seen> seen;
};

std::vector<Seen> Drain() {
  // Declared before the service swap, so the swap is undone first and TheGameScreen is not left
  // pointing at a destroyed recorder.
  RecordingScreen screen;
  ScopedService recording(TheGameScreen, &screen);
  TheScheduler->RunInput();
  return screen.seen;
}

class InputTest : public WidgetFixture {
 protected:
  void Message(uint32_t message, uint32_t wParam, uint32_t lParam) {
    EXPECT_TRUE(Input::OnWindowMessage({message, wParam, lParam}));
  }
  int32_t CodeOf(uint32_t vk) {
    Input::OnKeyDown(vk, 0);
    auto seen = Drain();
    // Any count other than one becomes a value outside the key codes tested here: no event gives
    // -1000, two events give -1002.
    return seen.size() == 1 ? seen[0].key : -1000 - int32_t(seen.size());
  }
};

struct KeyCase {
  uint32_t vk;
  int32_t plain, shifted;
};

TEST_F(InputTest, SpecialKeysBecomeKeyCodes) {
  // Plain F2 to F10 count down (354 is 355 - 1, 346 is 355 - 9) while the shifted ones count up
  // from 256. Codes are not unique: Shift+F5 gives 260 like VK_PRIOR, and Shift+F6 gives 261 like
  // VK_NEXT.
  const KeyCase cases[] = {
      {VK_UP, 1, 1},          {VK_DOWN, 2, 2},     {VK_LEFT, 3, 3},        {VK_RIGHT, 4, 4},
      {VK_DELETE, 7, 7},      {VK_ESCAPE, 14, 14}, {VK_HOME, 16, 16},      {VK_END, 17, 17},
      {VK_PAUSE, 19, 19},     {VK_PRIOR, 260, 260}, {VK_NEXT, 261, 261},   {VK_F1, 255, 256},
      {VK_F1 + 1, 354, 257},  {VK_F1 + 4, 351, 260}, {VK_F1 + 5, 350, 261}, {VK_F1 + 9, 346, 265},
      {VK_F1 + 10, 266, 266}, {VK_OEM_5, -89, -89},
  };
  for (const auto& c : cases) {
    TheInputState.shiftDown = false;
    EXPECT_EQ(CodeOf(c.vk), c.plain) << c.vk;
    TheInputState.shiftDown = true;
    EXPECT_EQ(CodeOf(c.vk), c.shifted) << c.vk;
  }
  TheInputState.shiftDown = false;
  // Tab gives 267 without Shift and F12 gives it with Shift. The opposite Shift states of these
  // two keys toggle the console in the tests below.
  EXPECT_EQ(CodeOf(VK_TAB), 267);
  EXPECT_EQ(CodeOf('A'), -1000);  // letters come as characters only
  TheInputState.shiftDown = true;
  EXPECT_EQ(CodeOf(VK_F12), 267);
}

class RecordingConsole : public ConsoleWindow {
 public:
  int HandleEvent(CKQEvent* e) override {
    types.push_back(e->GetType());
    return 3;
  }
  std::vector<uint16_t> types;
};

TEST_F(InputTest, ConsoleToggleGoesStraightToTheConsole) {
  ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
  GameScreen screen;
  ScopedService gameScreen(TheGameScreen, &screen);
  RecordingConsole console;
  {
    // The console is registered only inside this block, so both toggles have to arrive while the
    // key calls run; the F12 after the block finds none.
    ScopedService<ConsoleWindow> consoleWindow(TheConsoleWindow, &console);
    Input::OnKeyDown(VK_F12, 0);
    TheInputState.shiftDown = true;
    Input::OnKeyDown(VK_TAB, 0);
    TheInputState.shiftDown = false;
  }
  Input::OnKeyDown(VK_F12, 0);  // no console: nothing
  EXPECT_EQ(console.types, (std::vector<uint16_t>{CKQEVT_TOGGLE_CONSOLE, CKQEVT_TOGGLE_CONSOLE}));
  // Proves that the toggles were not queued for the game screen as well.
  EXPECT_TRUE(Drain().empty());
}

TEST_F(InputTest, ConsoleToggleDoesNothingWithoutAWindowHost) {
  RecordingConsole console;
  ScopedService<ConsoleWindow> consoleWindow(TheConsoleWindow, &console);
  {
    ScopedService<GameScreen> none(TheGameScreen, nullptr);
    Input::OnKeyDown(VK_F12, 0);  // the interface's seams are in, but no screen hosts yet
  }
  GameScreen screen;
  ScopedService gameScreen(TheGameScreen, &screen);
  RemoveUiSeams();
  Input::OnKeyDown(VK_F12, 0);  // a screen, but no host installed
  // Puts back the shared seams that this test took out.
  InstallUiSeams();
  EXPECT_TRUE(console.types.empty());
  EXPECT_TRUE(Drain().empty());
}

TEST_F(InputTest, WindowMessagesBecomeKeyAndCharacterEvents) {
  Message(WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_TRUE(TheInputState.shiftDown);
  Message(WM_KEYDOWN, VK_F1 + 1, 0x003C0001);  // F2 decided while Shift is down
  Message(WM_KEYUP, VK_SHIFT, 0);
  EXPECT_FALSE(TheInputState.shiftDown);
  Message(WM_CHAR, 'a', 0x1E0001);
  Message(WM_CHAR, 0xA7, 1);   // the markup escape is never typed
  Message(WM_KEYDOWN, VK_OEM_5, 0x290001);
  // With Ctrl held the key itself comes as the character; the control codes are ignored.
  Message(WM_KEYDOWN, VK_CONTROL, 0);
  Message(WM_KEYDOWN, 'A', 0x1E0001);
  // This is the control code for Ctrl+A. It must add nothing, or the key press before it would be
  // counted twice.
  Message(WM_CHAR, 1, 0x1E0001);
  Message(WM_KEYDOWN, VK_ADD, 2);
  // The plus and minus of the main keyboard count as those of the numeric pad.
  Message(WM_KEYDOWN, VK_OEM_PLUS, 3);
  Message(WM_KEYDOWN, VK_SUBTRACT, 4);
  Message(WM_KEYDOWN, VK_OEM_MINUS, 5);
  Message(WM_KEYUP, VK_CONTROL, 0);
  EXPECT_FALSE(TheInputState.ctrlDown);
  // Without Ctrl the keys themselves make nothing: their characters come as typed text.
  Message(WM_KEYDOWN, VK_OEM_PLUS, 6);
  // Shift and Ctrl only change flags and queue nothing. The param is the message's lParam passed
  // on unchanged, so the values 2 to 5 show which of the four plus and minus keys made each event.
  // F2 stays 257 although Shift is up again by the time of the drain; a lookup at delivery would
  // give 354.
  const std::vector<Seen> expected = {
      {CKQEVT_KEYUP, 257, 0x003C0001, 0, 0}, {CKQEVT_KEYUP, 'a', 0x1E0001, 0, 0}, {CKQEVT_KEYUP, -89, 0x290001, 0, 0},
      {CKQEVT_KEYUP, 'A', 0x1E0001, 0, 0},   {CKQEVT_KEYUP, '+', 2, 0, 0},        {CKQEVT_KEYUP, '+', 3, 0, 0},
      {CKQEVT_KEYUP, '-', 4, 0, 0},          {CKQEVT_KEYUP, '-', 5, 0, 0},
  };
  EXPECT_EQ(Drain(), expected);
}

TEST_F(InputTest, MouseMessagesBecomeButtonWheelAndDoubleClickEvents) {
  Message(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(10, 20));
  EXPECT_TRUE(IsLeftButtonDown());
  Message(WM_LBUTTONUP, 0, MakePointParam(11, 21));
  Message(WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointParam(12, 22));
  Message(WM_LBUTTONUP, 0, MakePointParam(12, 22));
  Message(WM_RBUTTONDOWN, MK_RBUTTON, MakePointParam(30, 40));
  EXPECT_TRUE(IsRightButtonDown());
  Message(WM_RBUTTONUP, 0, MakePointParam(30, 40));
  EXPECT_FALSE(IsRightButtonDown());
  // The wheel delta is the signed upper half of wParam, and 120 is one notch: -240 becomes -2 and
  // 120 becomes 1.
  Message(WM_MOUSEWHEEL, uint32_t(-240) << 16, MakePointParam(50, 60));
  Message(WM_MOUSEWHEEL, 120u << 16, MakePointParam(50, 60));
  const std::vector<Seen> expected = {
      {CKQEVT_MOUSELBDOWN, 0, MK_LBUTTON, 10, 20}, {CKQEVT_MOUSELBUP, 0, 0, 11, 21},
      {CKQEVT_MOUSELBDOUBLECLICK, 0, MK_LBUTTON, 12, 22}, {CKQEVT_MOUSELBUP, 0, 0, 12, 22},
      {CKQEVT_MOUSERBDOWN, 0, MK_RBUTTON, 30, 40}, {CKQEVT_MOUSERBUP, 0, 0, 30, 40},
      {CKQEVT_MOUSEWHEEL, 0, -2, 50, 60},               {CKQEVT_MOUSEWHEEL, 0, 1, 50, 60},
  };
  EXPECT_EQ(Drain(), expected);
  // Without the game timer nothing is taken; other messages are not input at all.
  ScopedService noTimer(TheGameTimer, nullptr);
  // The helper still expects true here: the message counts as handled even though no event is
  // queued for it.
  Message(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(1, 1));
  EXPECT_FALSE(Input::OnWindowMessage({WM_CLOSE, 0, 0}));
  EXPECT_TRUE(Drain().empty());
}

TEST_F(InputTest, PollMouseQueuesMovesAndHeldEvents) {
  timer->totalTicks = 42;
  backend->cursorX = 100;
  backend->cursorY = 200;
  Input::PollMouse();
  // The delta is measured from the previous pointer position, which was 0 at the start.
  EXPECT_EQ(GetMouseDelta().x, 100);
  EXPECT_EQ(TheInputState.lastMoveTick, 42u);
  Input::PollMouse();  // no move, button up: nothing
  TheInputState.leftButtonDown = true;
  Input::PollMouse();
  // With the button held, each poll queues its own held event even if the pointer stays still.
  Input::PollMouse();
  // Off the window: left clamps to 0; right clamps the pointer but the move keeps the raw x.
  backend->cursorX = -30;
  // One poll can queue two events, the move first and then the held one, both at the clamped x of
  // 0.
  Input::PollMouse();
  TheInputState.leftButtonDown = false;
  backend->cursorX = 1500;
  backend->cursorY = 900;
  Input::PollMouse();
  EXPECT_EQ(GetMousePosition().x, 1023);
  EXPECT_EQ(GetMousePosition().y, 767);
  // Measured from the clamped 0, not from the raw -30, which would have given 1530.
  EXPECT_EQ(GetMouseDelta().x, 1500);
  const std::vector<Seen> expected = {
      {CKQEVT_MOUSEMOVE, 0, 0, 100, 200},       {CKQEVT_MOUSELBHELD, 0, 0, 100, 200},
      {CKQEVT_MOUSELBHELD, 0, 0, 100, 200}, {CKQEVT_MOUSEMOVE, 0, 0, 0, 200},
      {CKQEVT_MOUSELBHELD, 0, 0, 0, 200},   {CKQEVT_MOUSEMOVE, 0, 0, 1500, 900},
  };
  EXPECT_EQ(Drain(), expected);
}

}  // namespace
