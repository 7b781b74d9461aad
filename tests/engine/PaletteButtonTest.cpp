/*
 * Checks that a palette button shows its state by changing shade while its image frame stays the
 * same, and that a disabled button takes no clicks.
 */
#include "engine/PaletteButton.h"

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

namespace {

using namespace enginetest;

class PaletteButtonTest : public WidgetFixture {};

// Every state keeps the first frame; normal, disabled, pressed and highlighted draw with the
// palette's plain, half, bright and bright shades.
TEST_F(PaletteButtonTest, StatesSelectTheShadeAndKeepTheFirstFrame) {
  PaletteButton button("gfx\\btn.bmp", 1, nullptr);
  button.SetPosition(100, 100);
  struct Case {
    const char* state;
    void (*apply)(PaletteButton&);
    int32_t shade;
  };
  // The rows are not independent: one button goes through them in order, so enabling undoes the
  // disabling and releasing undoes the press, each returning to shade 0.
  const Case cases[] = {
      {"disabled", [](PaletteButton& b) { b.Disable(); }, 1},
      {"enabled again", [](PaletteButton& b) { b.Enable(); }, 0},
      {"pressed", [](PaletteButton& b) { b.Press(); }, 2},
      {"released", [](PaletteButton& b) { b.Release(); }, 0},
      {"highlighted", [](PaletteButton& b) { b.Highlight(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.apply(button);
    EXPECT_EQ(button.GetShade(), c.shade);
    EXPECT_EQ(button.currentFrame, 0);
  }
}

TEST_F(PaletteButtonTest, ADisabledOneStillIgnoresClicks) {
  PaletteButton button("gfx\\btn.bmp", 4, nullptr);
  button.SetPosition(100, 100);
  button.Disable();
  // The release lands five pixels inside the button's corner, so it is the disabled state and not
  // a miss that stops the click.
  button.HandleEvent(Mouse(CKQEVT_MOUSELBUP, 105, 105).get());
  EXPECT_FALSE(button.clicked);
  EXPECT_EQ(button.GetShade(), 1);
}

}  // namespace
