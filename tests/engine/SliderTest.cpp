/*
 * Feeds a slider widget hand-made mouse and tick events and checks the value, the button states
 * and the hit area that result. The fixture builds each slider at (200, 300) and clicks its
 * buttons at their centres. The left button's state goes in twice, in the shared TheInputState and
 * in the event, and drags also move the pointer with SetPointer before the held event.
 */
#include "engine/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DialogTestSupport.h"
#include "support/ScopedService.h"

using namespace dialogtest;

namespace {

class SliderTest : public WidgetFixture {
 protected:
  std::unique_ptr<Slider> Make(float minimum, float maximum, float value, float step) {
    auto s = std::make_unique<Slider>(minimum, maximum, value, step, "gfx\\interface\\btn_pil_up.bmp",
                                      "gfx\\interface\\btn_pil_down.bmp", "gfx\\interface\\btn_slider.bmp",
                                      "gfx\\interface\\genericbutton120.bmp");
    s->SetPosition(200, 300);
    return s;
  }
  static void Press(Slider& s, Button* b) {
    // The state is set before each event, and the release leaves the button up for whatever the
    // test does next.
    const int32_t cx = b->x + b->GetWidth() / 2, cy = b->y + b->GetHeight() / 2;
    TheInputState.leftButtonDown = true;
    s.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    TheInputState.leftButtonDown = false;
    s.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  }
};

TEST_F(SliderTest, StepButtonsMoveByStepsFasterWithShiftOrCtrl) {
  // Every case starts at 20 with step 1. With fastSteps on, shift makes one click worth ten steps
  // (30) and ctrl a hundred; with it off, ctrl is ignored and the result is 21.
  struct Case {
    bool fast, shift, ctrl;
    float want;
  } cases[] = {
      {false, false, false, 21}, {false, false, true, 21}, {true, true, false, 30},
      {true, false, true, 100},  // 120 clamped
  };
  {
    // The held keys are let go when the cases are done.
    ScopedValue keys(TheInputState);
    for (const Case& c : cases) {
      auto s = Make(0, 100, 20, 1);
      s->fastSteps = c.fast;
      TheInputState.shiftDown = c.shift;
      TheInputState.ctrlDown = c.ctrl;
      Press(*s, s->increaseButton.get());
      EXPECT_FLOAT_EQ(s->value, c.want) << c.fast << c.shift << c.ctrl;
    }
  }
  // Half a unit is left and the step is 1, so the click would reach -0.5 and has to stop at the
  // minimum.
  auto s = Make(0, 100, 0.5f, 1);
  Press(*s, s->decreaseButton.get());
  EXPECT_FLOAT_EQ(s->value, 0);
}

TEST_F(SliderTest, UpperLimitStopsDragAtItsFractionAndDisablesIncrease) {
  auto s = Make(0, 100, 20, 1);
  s->upperLimit = 0.5f;
  s->SetPosition(200, 300);
  Button* knob = s->knob.get();
  const int32_t kx = knob->x + knob->GetWidth() / 2, ky = knob->y + knob->GetHeight() / 2;
  TheInputState.leftButtonDown = true;
  s->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, kx, ky).get());
  ASSERT_TRUE(knob->IsDown());
  // upperLimit is a fraction of the range, so 0.5 of 0..100 stops the value at 50 though the
  // pointer is at the right end.
  SetPointer(200 + s->GetWidth(), ky);
  EXPECT_EQ(s->HandleEvent(Mouse(CKQEVT_MOUSELBHELD, 200 + s->GetWidth(), ky).get()), kConsumed);
  EXPECT_FLOAT_EQ(s->value, 50);
  EXPECT_TRUE(s->dragging);
  s->HandleEvent(Tick().get());
  EXPECT_TRUE(s->increaseButton->disabled);
  EXPECT_FALSE(s->decreaseButton->disabled);
}

TEST_F(SliderTest, LockedKnobKeepsTheValue) {
  auto s = Make(0, 100, 40, 1);
  SliderKnob* knob = s->knob.get();
  const int32_t kx = knob->x + knob->GetWidth() / 2, ky = knob->y + knob->GetHeight() / 2;
  EXPECT_EQ(s->HandleEvent(Mouse(CKQEVT_MOUSERBUP, kx, ky).get()), kConsumed);
  EXPECT_TRUE(knob->IsLocked());
  // A free knob would let this click reach 41.
  Press(*s, s->increaseButton.get());
  EXPECT_FLOAT_EQ(s->value, 40);
  EXPECT_TRUE(s->increaseButton->disabled);
  TheInputState.leftButtonDown = true;
  s->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, kx, ky).get());
  SetPointer(200, ky);
  s->HandleEvent(Mouse(CKQEVT_MOUSELBHELD, 200, ky).get());
  EXPECT_FLOAT_EQ(s->value, 40);
  // A second right click unlocks it.
  TheInputState.leftButtonDown = false;
  s->HandleEvent(Mouse(CKQEVT_MOUSERBUP, kx, ky).get());
  EXPECT_FALSE(knob->IsLocked());

  auto t = Make(0, 100, 40, 1);
  t->lockable = false;
  // LockKnob has no effect while lockable is off.
  t->LockKnob();
  EXPECT_FALSE(t->knob->IsLocked());
  t->lockable = true;
  t->LockKnob();
  EXPECT_TRUE(t->knob->IsLocked());
}

TEST_F(SliderTest, HitBandReachesTwoTrackHeightsDown) {
  auto s = Make(0, 100, 0, 1);
  const int32_t h = s->GetHeight();
  // For a height h of 10 the three rows tried at x = 210 are 315, 290 and 320: the first two hit,
  // the last is just outside.
  EXPECT_TRUE(s->HitTest(210, 300 + h * 3 / 2));
  EXPECT_TRUE(s->HitTest(210, 300 - h));
  EXPECT_FALSE(s->HitTest(210, 300 + 2 * h));
  EXPECT_FALSE(s->HitTest(199, 300));
  EXPECT_FALSE(s->HitTest(200 + s->GetWidth(), 300));
}

TEST_F(SliderTest, EmptyRangeNeverDividesByZero) {
  auto s = Make(5, 5, 5, 1);
  // The range is 5 - 5 = 0, so a plain (value - minimum) / range would be 0 / 0; the fraction is 0
  // instead.
  EXPECT_FLOAT_EQ(s->Fraction(5), 0);
  s->SetPosition(10, 10);
  Press(*s, s->increaseButton.get());
  EXPECT_FLOAT_EQ(s->value, 5);
  Button* knob = s->knob.get();
  TheInputState.leftButtonDown = true;
  s->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, knob->x + 2, knob->y + 2).get());
  SetPointer(500, 10);
  s->HandleEvent(Mouse(CKQEVT_MOUSELBHELD, 500, 10).get());
  EXPECT_TRUE(std::isfinite(s->value));
  EXPECT_FLOAT_EQ(s->value, 5);
}

}  // namespace
