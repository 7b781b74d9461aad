/*
 * Feeds window messages straight to MainWindowProc and checks which input events come out and
 * which global state changes. A message that passes is queued in TheScheduler; RunInput then hands
 * it to TheGameScreen, here a recorder whose list the tests read through Run. Input is queued only
 * once a GameTimer exists, so the tests that expect events create one first, on a tick source the
 * fixture owns. The timer, the activity and window flags, the input state and the film player are
 * globals, and the fixture or a scoped object puts them back.
 */
#include "shell/MainWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/VideoPlayer.h"
#include "platform/TickSource.h"
#include "platform/WindowMessage.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"

namespace {

// Records the input events the scheduler hands to the game screen.
class RecordingScreen : public GameScreen {
 public:
  // Copies the payload instead of keeping the event's pointer, so the record does not depend on
  // how long the event lives.
  int HandleInput(CKQEvent* event) override {
    seen.push_back(*reinterpret_cast<const InputPayload*>(event->GetPayload()));
    return 0;
  }
  std::vector<InputPayload> seen;
};

class MainWindowProcTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Leftover events are run first, while the recorder is still the game screen, so none reaches
    // the next test. The timer has to go here as well, because it was given a pointer to ticks,
    // which is destroyed with the fixture after TearDown.
    TheScheduler->RunInput();
    if (TheGameTimer) GameTimer::Shutdown();
    AppActiveFlag = 1;
    WindowedFlag = 0;
  }
  std::vector<InputPayload> Run() {
    TheScheduler->RunInput();
    // Copying and then clearing makes each call return only what arrived since the one before.
    auto seen = screen.seen;
    screen.seen.clear();
    return seen;
  }
  // Declared before screenScope, so it is destroyed after it and the global is not left holding a
  // dead recorder.
  RecordingScreen screen;
  ScopedService<GameScreen> screenScope{TheGameScreen, &screen};
  ScopedValue<InputState> inputState{TheInputState};
  platform::ManualTickSource ticks;
};

TEST_F(MainWindowProcTest, NoInputBeforeTheTimerExists) {
  MainWindowProc(nullptr, platform::WM_LBUTTONDOWN, 0, platform::MakePointParam(5, 6));
  MainWindowProc(nullptr, platform::WM_RBUTTONUP, 0, platform::MakePointParam(5, 6));
  EXPECT_EQ(TheScheduler->GetInputCount(), 0u);
}

TEST_F(MainWindowProcTest, MouseButtonsBecomeInputEventsForTheNextFrame) {
  ASSERT_TRUE(GameTimer::Create(15, &ticks));
  struct Case {
    uint32_t message;
    uint16_t type;
  };
  const Case cases[] = {{platform::WM_LBUTTONDOWN, 17}, {platform::WM_LBUTTONUP, 14},
                        {platform::WM_LBUTTONDBLCLK, 20}, {platform::WM_RBUTTONDOWN, 18},
                        {platform::WM_RBUTTONUP, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindowProc(nullptr, c.message, platform::MK_LBUTTON, platform::MakePointParam(1000, 700)), 0);
    // The message is only queued at this point; the screen gets it when Run is called.
    EXPECT_EQ(TheScheduler->GetInputCount(), 1u);
    auto seen = Run();
    ASSERT_EQ(seen.size(), 1u);
    // Packed fields are copied out before comparing.
    const InputPayload p = seen[0];
    EXPECT_EQ(uint16_t{p.header.type}, c.type);
    EXPECT_TRUE(GameDate(p.header.stamp).IsUndated());
    EXPECT_TRUE(TypedId(p.header.receiver) == kBroadcastId);
    EXPECT_EQ(uint32_t{p.keyCode}, 0u);
    // The message's wParam, here the held-button mask, arrives as keyValue, while keyCode stays 0
    // for the mouse.
    EXPECT_EQ(uint32_t{p.keyValue}, platform::MK_LBUTTON);
    EXPECT_EQ(uint32_t{p.x}, 1000u);
    EXPECT_EQ(uint32_t{p.y}, 700u);
  }
}

TEST_F(MainWindowProcTest, WheelGivesWholeNotches) {
  ASSERT_TRUE(GameTimer::Create(15, &ticks));
  struct Case {
    int32_t delta;
    int32_t steps;
  };
  // A notch is 120. Part notches are cut toward zero, so -300 gives -2 and not -3, and 60 gives 0
  // steps yet still produces an event.
  for (const Case& c : {Case{120, 1}, Case{-120, -1}, Case{60, 0}, Case{360, 3}, Case{-300, -2}}) {
    // The delta travels as a signed 16-bit number in the high word. The mask drops the sign
    // extension: -120 becomes 0xFF88, and wParam 0xFF880000.
    const uint32_t wParam = (static_cast<uint32_t>(c.delta) & 0xFFFF) << 16;
    MainWindowProc(nullptr, platform::WM_MOUSEWHEEL, wParam, 0);
    auto seen = Run();
    ASSERT_EQ(seen.size(), 1u) << c.delta;
    EXPECT_EQ(uint16_t{seen[0].header.type}, 12);
    // keyValue is unsigned, so a step of -1 is stored as 0xFFFFFFFF and must be cast back to
    // compare.
    EXPECT_EQ(static_cast<int32_t>(uint32_t{seen[0].keyValue}), c.steps) << c.delta;
  }
}

TEST_F(MainWindowProcTest, LosingTheFocusStopsTheClockOnlyInFullScreen) {
  ASSERT_TRUE(GameTimer::Create(15, &ticks));
  TheGameTimer->running = 1;
  WindowedFlag = 1;
  MainWindowProc(nullptr, platform::WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(AppActiveFlag, 0);
  EXPECT_TRUE(TheGameTimer->IsRunning());
  WindowedFlag = 0;
  // The application already counts as inactive from the first message, yet the clock still stops:
  // the window mode at the time of the message decides, not a change of AppActiveFlag.
  MainWindowProc(nullptr, platform::WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(TheGameTimer->IsRunning());
}

TEST_F(MainWindowProcTest, AClickStopsThePlayingFilmAndItsReleaseGoesNoFurther) {
  ASSERT_TRUE(GameTimer::Create(15, &ticks));
  VideoPlayer film;
  ScopedService filmScope(TheVideoPlayer, &film);
  film.playing = 1;
  // A press does both things: it stops the film and still goes on to the game as event 17.
  MainWindowProc(nullptr, platform::WM_LBUTTONDOWN, 0, platform::MakePointParam(3, 4));
  EXPECT_FALSE(film.IsPlaying());
  auto seen = Run();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(uint16_t{seen[0].header.type}, 17);

  // A release while the film is still marked as playing only stops it.
  film.playing = 1;
  MainWindowProc(nullptr, platform::WM_LBUTTONUP, 0, platform::MakePointParam(3, 4));
  EXPECT_FALSE(film.IsPlaying());
  EXPECT_TRUE(Run().empty());
  // The button still counts as down from the earlier press, because the swallowed release did not
  // reach the input state.
  EXPECT_TRUE(TheInputState.leftButtonDown);

  // Escape stops it on release; other keys do not.
  film.playing = 1;
  MainWindowProc(nullptr, platform::WM_KEYUP, 'A', 0);
  EXPECT_TRUE(film.IsPlaying());
  MainWindowProc(nullptr, platform::WM_KEYUP, platform::VK_ESCAPE, 0);
  EXPECT_FALSE(film.IsPlaying());
  MainWindowProc(nullptr, platform::WM_LBUTTONUP, 0, platform::MakePointParam(3, 4));
  seen = Run();
  // A single event of type 14 also shows that neither key release above queued anything.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(uint16_t{seen[0].header.type}, 14);
  EXPECT_FALSE(TheInputState.leftButtonDown);
}

TEST_F(MainWindowProcTest, SuppressedMouseComesBackWithTheNextKeyRelease) {
  ASSERT_TRUE(GameTimer::Create(15, &ticks));
  // Set by hand; the fixture's inputState scope covers the whole structure, so the change does not
  // outlast the test.
  TheInputState.mouseSuppressed = true;
  TheInputState.rightButtonDown = false;
  for (uint32_t message : {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, platform::WM_LBUTTONDBLCLK,
                           platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP, platform::WM_MOUSEWHEEL})
    MainWindowProc(nullptr, message, 120u << 16, platform::MakePointParam(5, 6));
  EXPECT_TRUE(Run().empty());
  EXPECT_FALSE(TheInputState.rightButtonDown);
  MainWindowProc(nullptr, platform::WM_KEYDOWN, platform::VK_UP, 0);  // keys still go through
  EXPECT_EQ(Run().size(), 1u);
  // A key press is delivered but does not lift the suppression; only the release below does.
  EXPECT_TRUE(TheInputState.mouseSuppressed);
  MainWindowProc(nullptr, platform::WM_KEYUP, 'A', 0);
  EXPECT_FALSE(TheInputState.mouseSuppressed);
  MainWindowProc(nullptr, platform::WM_RBUTTONDOWN, 0, platform::MakePointParam(5, 6));
  EXPECT_EQ(Run().size(), 1u);
  EXPECT_TRUE(TheInputState.rightButtonDown);
}

TEST_F(MainWindowProcTest, InputEventsNeverTravel) {
  // The event is built directly and not queued, so the test owns it and deletes it itself.
  CKQEvent* event = MakeInputEvent(17, 0, 0, 1, 2);
  EXPECT_EQ(event->sendFlag, 0);
  EXPECT_EQ(event->localFlag, 1);
  EXPECT_EQ(event->GetSize(), 30);
  delete event;
}

}  // namespace
