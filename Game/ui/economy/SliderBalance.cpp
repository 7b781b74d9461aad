#include "ui/economy/SliderBalance.h"

#include <algorithm>
#include <cmath>

namespace {

// The sum in slider order, as every reader of the five values adds them.
float SumOf(const SliderState (&sliders)[kShareSliders]) {
  float sum = 0.0f;
  for (const SliderState& s : sliders) sum += s.value;
  return sum;
}

// Moves the slider a few of its smallest steps while that brings the sum to the total.
void Settle(SliderState (&sliders)[kShareSliders], SliderState& s) {
  if (s.locked) return;
  for (int32_t tries = 0; tries < 8; ++tries) {
    const float off = kShareTotal - SumOf(sliders);
    if (off == 0.0f) return;
    const float before = s.value;
    const float next = std::nextafter(s.value, off > 0.0f ? s.maximum : s.minimum);
    if (next < s.minimum || next > s.maximum || next == s.value) return;
    s.value = next;
    // A step past the total the other way: this slider cannot meet it; back to where it was.
    const float after = kShareTotal - SumOf(sliders);
    if (after != 0.0f && (after > 0.0f) != (off > 0.0f)) {
      s.value = before;
      return;
    }
  }
}

}  // namespace

float MoveSlider(SliderState& slider, float delta) {
  if (slider.locked || delta == 0.0f) return 0.0f;
  const float before = slider.value;
  if (delta < 0.0f)
    slider.value = slider.value - slider.minimum + delta <= 0.0f ? slider.minimum : slider.value + delta;
  else
    slider.value = slider.maximum - slider.value - delta <= 0.0f ? slider.maximum : slider.value + delta;
  slider.value = std::clamp(slider.value, slider.minimum, std::max(slider.minimum, slider.maximum));
  // What really moved: a step too small for the value's precision moves nothing and stays owed.
  return slider.value - before;
}

void BalanceSliders(SliderState (&sliders)[kShareSliders]) {
  float sum = 0.0f;
  int32_t locked = 0;
  for (const SliderState& s : sliders) {
    sum += s.value;
    locked += s.locked ? 1 : 0;
  }
  float rem = kShareTotal - sum;
  const int32_t free = kShareSliders - locked;
  if (free <= 0) return;
  const float part = rem / static_cast<float>(free);
  for (SliderState& s : sliders)
    if (!s.dragged && rem != 0.0f) rem -= MoveSlider(s, part);
  for (SliderState& s : sliders) {
    if (!s.dragged || s.knobDown || s.locked) continue;
    if (rem != 0.0f) rem -= MoveSlider(s, rem);
    // The total is settled to the last bit: rounding in the passes above may leave the sum a
    // hair off 1000. The released slider takes it, else the first free one that can.
    Settle(sliders, s);
    for (SliderState& other : sliders)
      if (&other != &s) Settle(sliders, other);
    rem = kShareTotal - SumOf(sliders);
  }
}
