/*
 * Sends mouse, key and tick events to a button and checks the answer of HandleEvent, the frame
 * shown and the state left behind. An answer of 3 means the button took the event, 0 that it let
 * it pass. Frames 0, 1, 2 and 3 show the button up, highlighted, down and disabled. Besides the
 * events, the cases set the shared TheInputState and the timer's tick count, so these must agree
 * with the event being sent. Text buttons are checked by the pixels of their image.
 */
#include "engine/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"
#include "ui/UiSeams.h"

namespace {

using namespace enginetest;

// Counts the two hooks, so a case can tell a hook that ran once from one that ran twice or not at
// all.
class CountingButton : public Button {
 public:
  using Button::Button;
  void OnClickedUp() override { ++ups; }
  void OnClickedDown() override { ++downs; }
  int ups = 0, downs = 0;
};

class ButtonTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    button = std::make_unique<CountingButton>("gfx\\btn.bmp", 7, 'q');
    button->SetPosition(100, 100);  // frames 20 x 10
  }
  // The button gets a bare pointer; the event stays with the caller and is gone after the
  // statement that made it.
  int Send(const std::unique_ptr<CKQEvent>& e) { return button->HandleEvent(e.get()); }
  void TickAt(uint32_t tick) {
    // The clock is set before the tick is sent, because the button has to see the new time while
    // handling it.
    timer->totalTicks = tick;
    Send(Tick());
  }
  std::unique_ptr<CountingButton> button;
};

TEST_F(ButtonTest, MomentaryClickFiresClicksAndSpringsBack) {
  EXPECT_EQ(button->GetWidth(), 20);
  TheInputState.leftButtonDown = true;
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBDOWN, 105, 105)), 3);
  EXPECT_TRUE(button->firing);
  EXPECT_TRUE(button->IsDown());
  EXPECT_EQ(button->currentFrame, 2);
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBUP, 105, 105)), 3);
  EXPECT_TRUE(button->clicked);
  EXPECT_FALSE(button->firing);
  EXPECT_EQ(button->downs, 1);
  // A momentary button is given a tick after the release before it is expected up again, with the
  // up hook run once.
  TickAt(1);
  EXPECT_TRUE(button->IsUp());
  EXPECT_EQ(button->ups, 1);
  EXPECT_FALSE(button->clicked);  // cleared by the next call
  EXPECT_EQ(button->currentFrame, 0);
}

TEST_F(ButtonTest, ReleaseOffTheButtonIsNoClick) {
  TheInputState.leftButtonDown = true;
  Send(Mouse(CKQEVT_MOUSELBDOWN, 101, 101));
  TheInputState.leftButtonDown = false;
  // The release falls outside the button and is not taken, yet the next tick still brings the
  // button up.
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBUP, 300, 300)), 0);
  EXPECT_FALSE(button->clicked);
  TickAt(1);
  EXPECT_TRUE(button->IsUp());
}

TEST_F(ButtonTest, HeldButtonRepeatsAtShrinkingIntervals) {
  TheInputState.leftButtonDown = true;
  std::vector<uint32_t> fired;
  timer->totalTicks = 0;
  Send(Mouse(CKQEVT_MOUSELBDOWN, 105, 105));
  if (button->firing) fired.push_back(0);
  for (uint32_t t = 1; t <= 24; ++t) {
    TickAt(t);
    if (button->firing) fired.push_back(t);
  }
  // The gaps are 9, 5, 3, 3 and 3 ticks: the wait shrinks and then stays at 3. firing holds for
  // the one tick on which the button repeats.
  EXPECT_EQ(fired, (std::vector<uint32_t>{0, 9, 14, 17, 20, 23}));
}

TEST_F(ButtonTest, DisabledOrOffScreenButtonsSwallowClicksOnly) {
  button->Disable();
  EXPECT_EQ(button->currentFrame, 3);
  // A click on a disabled button is taken, so it does not reach what lies below, but changes
  // nothing. Clicks beside it and its hotkey pass through.
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBDOWN, 105, 105)), 3);
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBUP, 105, 105)), 3);
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBDOWN, 5, 5)), 0);
  EXPECT_TRUE(button->IsUp());
  EXPECT_FALSE(button->clicked);
  EXPECT_EQ(button->currentFrame, 3);
  EXPECT_EQ(Send(Key('q')), 0);
  button->Enable();
  EXPECT_EQ(button->currentFrame, 0);

  // Half of the 20-pixel frame now hangs over the left edge. Though enabled, the button swallows
  // the double click, ignores its hotkey and lets mouse moves pass.
  button->SetPosition(-10, 100);
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSELBDOUBLECLICK, -5, 105)), 3);
  EXPECT_EQ(Send(Key('q')), 0);
  EXPECT_EQ(Send(Mouse(CKQEVT_MOUSEMOVE, -5, 105)), 0);
}

TEST_F(ButtonTest, HotkeyTogglesWhereverThePointerIs) {
  EXPECT_EQ(Send(Key('w')), 0);
  EXPECT_EQ(Send(Key('q')), 3);
  EXPECT_TRUE(button->IsDown());
  EXPECT_TRUE(button->clicked);
  EXPECT_TRUE(button->firing);
  EXPECT_EQ(button->downs, 1);
  // No tick has come in between, so the button is still down; as a toggle, the second key press
  // lets it up.
  button->momentary = false;
  EXPECT_EQ(Send(Key('q')), 3);
  EXPECT_TRUE(button->IsUp());
  EXPECT_EQ(button->ups, 1);
  // A hotkey above 0x7F is kept as a signed character, as the key codes are.
  CountingButton section("gfx\\btn.bmp", 0, static_cast<char>(0xA7));
  // 0xA7 is 167, and as a signed character 167 - 256 = -89, so the key event must carry -89 to
  // match.
  EXPECT_EQ(section.hotkey, -89);
  auto key = Key(-89);
  EXPECT_EQ(section.HandleEvent(key.get()), 3);
}

TEST_F(ButtonTest, ToggleButtonFlipsOnEachPress) {
  button->momentary = false;
  Send(Mouse(CKQEVT_MOUSELBDOWN, 105, 105));
  TickAt(1);
  EXPECT_TRUE(button->IsDown());
  Send(Mouse(CKQEVT_MOUSELBDOWN, 105, 105));
  EXPECT_TRUE(button->IsUp());
}

TEST_F(ButtonTest, HoverHighlightTakesTheToken) {
  ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
  GameScreen screen;
  ScopedService gameScreen(TheGameScreen, &screen);
  CountingButton other("gfx\\btn.bmp", 0, 'z');
  other.SetPosition(100, 100);
  TheInputState.pointerX = 105;
  TheInputState.pointerY = 105;
  screen.hoverToken = true;
  // Both buttons lie under the pointer, and the first to get the tick uses up the token. Swapping
  // the two ticks would light the other button.
  TickAt(1);
  other.HandleEvent(Tick().get());
  EXPECT_EQ(button->currentFrame, 1);
  EXPECT_EQ(other.currentFrame, 0);
  EXPECT_FALSE(screen.hoverToken);
  TheInputState.pointerX = 0;
  TickAt(2);
  EXPECT_EQ(button->currentFrame, 0);
}

TEST_F(ButtonTest, TextButtonsDrawTheirTextOnEveryFrame) {
  Button text("AB", &font, 3, 'a', RgbTo16(0, 0, 255), RgbTo16(255, 0, 0));
  EXPECT_EQ(text.GetWidth(), 12);
  EXPECT_EQ(text.GetHeight(), 10);
  EXPECT_EQ(text.image->memoryKind, kMemoryInterface);
  // Frames of 12 pixels lie side by side, so x 0, 12 and 36 begin frames 0, 1 and 3: the given
  // red, then white for the highlight and grey for the disabled state.
  EXPECT_EQ(Pixel16(*text.image, 0, 0), RgbTo16(255, 0, 0));
  EXPECT_EQ(Pixel16(*text.image, 12, 0), RgbTo16(255, 255, 255));
  EXPECT_EQ(Pixel16(*text.image, 36, 0), RgbTo16(128, 128, 128));
  // On a bitmap: a private copy, so the shared picture stays clean.
  Button plain("gfx\\btn.bmp", 0, 'a');
  Button labelled("gfx\\btn.bmp", "A", &font, 0, 'b');
  // Both buttons name the same file. Were the image shared, the label's black pixel at x 7 would
  // show up on the plain button too.
  EXPECT_NE(plain.image, labelled.image);
  EXPECT_EQ(Pixel16(*labelled.image, 7, 0), RgbTo16(0, 0, 0));
  EXPECT_EQ(Pixel16(*plain.image, 7, 0), RgbTo16(40, 0, 0));
}

}  // namespace
