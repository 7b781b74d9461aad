// The economy sliders' balancing, without the screen: the five shares always come back to
// 1000, a drag is absorbed a fifth at a time by the others and the rest by the released
// slider, ends and locks hold.
#include <gtest/gtest.h>

#include "ui/economy/SliderBalance.h"

namespace {

float Sum(const SliderState (&s)[kShareSliders]) {
  float sum = 0.0f;
  for (const SliderState& one : s) sum += one.value;
  return sum;
}

void Set(SliderState (&s)[kShareSliders], std::initializer_list<float> values) {
  int i = 0;
  for (float v : values) s[i++].value = v;
}

TEST(SliderBalance, MoveSliderStopsAtItsEndsAndAnswersWhatItMoved) {
  struct Case {
    float value, delta, expectedValue, expectedMoved;
    bool locked;
  };
  const Case cases[] = {
      {500, 40, 540, 40, false},  {500, -40, 460, -40, false}, {10, -40, 0, -10, false},
      {990, 40, 1000, 10, false}, {10, -10, 0, -10, false},    {500, 0, 500, 0, false},
      {500, 40, 500, 0, true},    {0, -5, 0, 0, false},
  };
  for (const Case& c : cases) {
    SliderState s;
    s.value = c.value;
    s.locked = c.locked;
    EXPECT_EQ(MoveSlider(s, c.delta), c.expectedMoved) << c.value << " by " << c.delta;
    EXPECT_EQ(s.value, c.expectedValue) << c.value << " by " << c.delta;
  }
}

// Consumer goods dragged from 500 to 700, the others at 125: each event takes a fifth of
// the excess from each of the other four; the release hands the rest to the dragged one.
TEST(SliderBalance, ADragFrom500To700EndsAtExactly1000) {
  SliderState s[kShareSliders];
  Set(s, {700, 125, 125, 125, 125});
  s[0].dragged = s[0].knobDown = true;
  BalanceSliders(s);
  for (int i = 1; i < kShareSliders; ++i) EXPECT_FLOAT_EQ(s[i].value, 85.0f) << "one fifth of 200 each";
  EXPECT_EQ(s[0].value, 700.0f) << "the held slider stays where the pointer put it";
  BalanceSliders(s);
  for (int i = 1; i < kShareSliders; ++i) EXPECT_FLOAT_EQ(s[i].value, 77.0f) << "then a fifth of the 40 left";
  s[0].knobDown = false;  // released: still dragged on this event
  BalanceSliders(s);
  EXPECT_EQ(Sum(s), 1000.0f);
  s[0].dragged = false;
  const float before = s[0].value;
  BalanceSliders(s);
  EXPECT_EQ(Sum(s), 1000.0f);
  EXPECT_EQ(s[0].value, before) << "a balanced set stays put";
}

TEST(SliderBalance, AShareAtZeroKeepsTheRestForTheOthersAndTheNextPass) {
  SliderState s[kShareSliders];
  Set(s, {900, 0, 50, 50, 200});
  s[4].dragged = s[4].knobDown = true;
  BalanceSliders(s);  // excess 200: 40 asked of each of the four
  EXPECT_EQ(s[1].value, 0.0f);
  EXPECT_EQ(s[2].value, 10.0f);
  EXPECT_EQ(s[3].value, 10.0f);
  EXPECT_EQ(s[0].value, 860.0f);
  EXPECT_GT(Sum(s), 1000.0f) << "what the empty share could not give waits";
  s[4].knobDown = false;
  BalanceSliders(s);
  EXPECT_EQ(Sum(s), 1000.0f);
}

TEST(SliderBalance, LockedSlidersNeverMoveAndAllLockedMovesNothing) {
  SliderState s[kShareSliders];
  Set(s, {400, 100, 100, 100, 100});  // 200 short, a plus press: nothing dragged
  s[1].locked = true;
  s[2].locked = true;
  BalanceSliders(s);
  EXPECT_EQ(s[1].value, 100.0f);
  EXPECT_EQ(s[2].value, 100.0f);
  EXPECT_NEAR(s[0].value, 466.67f, 0.01f) << "the three free ones share the 200";
  EXPECT_NEAR(Sum(s), 1000.0f, 0.001f);
  for (SliderState& one : s) one.locked = true;
  Set(s, {0, 0, 0, 0, 0});
  BalanceSliders(s);
  EXPECT_EQ(Sum(s), 0.0f);
}

}  // namespace
