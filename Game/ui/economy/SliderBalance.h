#pragma once
// The five IC-share sliders of the production screen always add up to 1000: what one slider
// gains the others give up. Kept apart from the screen so that the rule is a plain function
// over the sliders' states, and allocation-free: it runs on every event the screen sees.
#include <cstdint>

inline constexpr int32_t kShareSliders = 5;
inline constexpr float kShareTotal = 1000.0f;

struct SliderState {
  float value = 0.0f;
  float minimum = 0.0f;
  float maximum = kShareTotal;
  bool locked = false;    // its knob is disabled: the value stays
  bool dragged = false;   // dragged now, or released on this very event
  bool knobDown = false;  // the knob is still held
};

// Moves the value by delta inside [minimum, maximum]; answers the change made (signed). A
// locked slider and a delta of 0 change nothing.
float MoveSlider(SliderState& slider, float delta);

// One balancing pass: the sliders not being dragged share the difference to the total in
// equal parts (a share that reaches its end keeps the rest for the next pass); a slider just
// released takes whatever is left. Nothing moves when every slider is locked.
void BalanceSliders(SliderState (&sliders)[kShareSliders]);
