#include "ui/economy/SliderBalance.h"

#include <algorithm>

float MoveSlider(SliderState& slider, float delta) {
  if (slider.locked) return 0.0f;
  float moved = 0.0f;
  if (delta < 0.0f) {
    const float room = slider.value - slider.minimum;
    if (room + delta <= 0.0f) {
      slider.value = slider.minimum;
      moved = -room;
    } else {
      slider.value += delta;
      moved = delta;
    }
  } else if (delta > 0.0f) {
    const float room = slider.maximum - slider.value;
    if (room - delta <= 0.0f) {
      slider.value = slider.maximum;
      moved = room;
    } else {
      slider.value += delta;
      moved = delta;
    }
  }
  slider.value = std::clamp(slider.value, slider.minimum, std::max(slider.minimum, slider.maximum));
  return moved;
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
  for (SliderState& s : sliders)
    if (s.dragged && !s.knobDown && rem != 0.0f) rem -= MoveSlider(s, rem);
}
