/*
 * Turns mouse input on a track, a knob and two step buttons into a value kept within a range and
 * within limits given as fractions of that range. HandleEvent first puts the knob where the value
 * says, then offers the event to the buttons and the knob, and last lets a held knob follow the
 * mouse. A disabled knob counts as locked and stays at its saved position.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <memory>

#include "engine/Input.h"
#include "engine/UIEventTypes.h"

int SliderKnob::HandleEvent(CKQEvent* event) {
  if (!event) return Button::HandleEvent(event);
  const uint16_t type = event->GetType();
  const bool onKnob = HitTest(EventX(event), EventY(event));
  if (onKnob && ((type == CKQEVT_MOUSERBUP && IsUp()) || type == CKQEVT_MOUSELBDOUBLECLICK)) {
    if (!disabled) {
      // Saved before the lock takes hold, because PlaceKnob keeps a locked knob at this place.
      SavePosition();
      Disable();
    } else {
      Enable();
    }
    SetPosition(savedX, savedY);
    return kConsumed;
  }
  if (onKnob && type == CKQEVT_MOUSELBDOWN && !disabled) SavePosition();
  return Button::HandleEvent(event);
}

// No part is placed here and the start value is not held to the range; call SetPosition before
// drawing.
Slider::Slider(float minValue, float maxValue, float startValue, float stepSize, const char* decreaseBitmap,
               const char* increaseBitmap, const char* knobBitmap, const char* trackBitmap)
    : Drawable(trackBitmap), value(startValue), step(stepSize), minimum(minValue), maximum(maxValue) {
  const char noHotkey = static_cast<char>(-1);
  decreaseButton = std::make_unique<Button>(decreaseBitmap, 0, noHotkey);
  increaseButton = std::make_unique<Button>(increaseBitmap, 0, noHotkey);
  knob = std::make_unique<SliderKnob>(knobBitmap);
  lowerCap = std::make_unique<Drawable>("gfx\\interface\\mincap.bmp");
  upperCap = std::make_unique<Drawable>("gfx\\interface\\maxcap.bmp");
}

Slider::~Slider() = default;

// Not clamped: in a range of 0 to 200, 50 gives 0.25 and 250 gives 1.25.
float Slider::Fraction(float v) const {
  const float range = maximum - minimum;
  return range == 0.0f ? 0.0f : (v - minimum) / range;
}

void Slider::PlaceKnob() {
  if (knob->IsLocked()) {
    knob->SetPosition(knob->savedX, knob->savedY);
    return;
  }
  const int32_t trackWidth = GetWidth();
  // At x 100 with a track 200 wide, a fraction of 0.25 puts the centre at 150; a knob 16 wide then
  // starts at 142.
  const int32_t centre = x + static_cast<int32_t>(Fraction(value) * static_cast<float>(trackWidth));
  knob->SetPosition(centre - knob->GetWidth() / 2, y + GetHeight() / 2 - knob->GetHeight() / 2);
}

void Slider::SetPosition(int32_t newX, int32_t newY) {
  Drawable::SetPosition(newX, newY);
  const int32_t trackWidth = GetWidth();
  const int32_t middle = newY + GetHeight() / 2;
  decreaseButton->SetPosition(newX - decreaseButton->GetWidth() - 8, middle - decreaseButton->GetHeight() / 2);
  increaseButton->SetPosition(newX + trackWidth + 8, middle - increaseButton->GetHeight() / 2);
  PlaceKnob();
  // The caps are placed only here, so a changed limit moves its cap at the next SetPosition.
  auto placeCap = [&](Drawable* cap, float limit) {
    const int32_t at = newX + static_cast<int32_t>(limit * static_cast<float>(trackWidth));
    cap->SetPosition(at - cap->GetWidth() / 2, middle - cap->GetHeight() / 2);
  };
  placeCap(lowerCap.get(), lowerLimit);
  placeCap(upperCap.get(), upperLimit);
}

int Slider::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  if (lowerLimit > 0.0f) lowerCap->Draw(arg);
  if (upperLimit < 1.0f) upperCap->Draw(arg);
  if (showButtons) {
    decreaseButton->Draw(arg);
    increaseButton->Draw(arg);
  }
  knob->Draw(arg);
  return 0;
}

bool Slider::HitTest(int32_t px, int32_t py) {
  const int32_t localX = px - (parentOriginX + x - imageOffsetX);
  const int32_t localY = py - (parentOriginY + y - imageOffsetY);
  const int32_t h = GetHeight();
  return 0 <= localX && localX < GetWidth() && -h <= localY && localY < 2 * h;
}

bool Slider::HitTestParts(int32_t px, int32_t py) {
  return decreaseButton->HitTest(px, py) || increaseButton->HitTest(px, py) || knob->HitTest(px, py) ||
         HitTest(px, py);
}

void Slider::LockKnob() {
  if (!lockable) return;
  // Remember where it stands, so that it stays there while locked.
  if (!knob->IsLocked()) knob->SavePosition();
  knob->Disable();
}

void Slider::StepBy(float delta, int32_t times) {
  // The upper bound is kept from falling below minimum, as std::clamp requires; a reversed range
  // holds the value at minimum.
  for (int32_t i = 0; i < times; ++i) value = std::clamp(value + delta, minimum, std::max(minimum, maximum));
}

void Slider::ApplyLimits() {
  const float range = maximum - minimum;
  const float f = Fraction(value);
  if (f < lowerLimit) value = minimum + lowerLimit * range;
  // In a range of 0 to 200 with an upperLimit of 0.75, a value of 180 comes back to 150.
  if (f > upperLimit) value = minimum + upperLimit * range;
  value = std::clamp(value, minimum, std::max(minimum, maximum));
}

int Slider::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  // Ends a drag at once; dragging itself is cleared by a later event that finds the knob up.
  if (type == CKQEVT_MOUSELBUP && knob->IsDown() && !knob->IsLocked()) {
    knob->Release();
    return kConsumed;
  }
  // The knob must stand where the value puts it before it is hit-tested; a step made in this call
  // moves it at the next event.
  PlaceKnob();

  int result;
  if (!showButtons) {
    result = knob->HandleEvent(event);
  } else {
    // Enabled afresh each time, so that the tests below reflect the present lock and value.
    decreaseButton->Enable();
    increaseButton->Enable();
    if (knob->IsLocked()) {
      decreaseButton->Disable();
      increaseButton->Disable();
    }
    // The margin is 0.1 in value units, whatever the step: in a range of 0 to 10, a value of 9.95
    // disables this button and 9.8 does not.
    if (Fraction(value + 0.1f) > upperLimit) increaseButton->Disable();
    if (Fraction(value - 0.1f) < lowerLimit) decreaseButton->Disable();

    int32_t times = 1;
    if (fastSteps) {
      if (TheInputState.shiftDown) times = 10;
      // Tested last, so Ctrl wins when both keys are down.
      if (TheInputState.ctrlDown) times = 100;
    }
    result = decreaseButton->HandleEvent(event);
    if (decreaseButton->firing) StepBy(-step, times);
    if (result == kNotHandled) {
      result = increaseButton->HandleEvent(event);
      if (increaseButton->firing) StepBy(step, times);
    }
    if (result == kNotHandled) result = knob->HandleEvent(event);
    ApplyLimits();
  }

  if (result == kNotHandled && (type == CKQEVT_TIMER_TICK_LOOP || type == CKQEVT_MOUSELBHELD) && knob->IsDown()) {
    const int32_t trackWidth = GetWidth();
    // Falls outside 0 to 1 when the mouse is beyond the track's ends; ApplyLimits brings the value
    // back.
    const float pointer = trackWidth == 0 ? 0.0f
                                          : static_cast<float>(GetMousePosition().x - GetPosition().x) /
                                                static_cast<float>(trackWidth);
    value = minimum + (maximum - minimum) * pointer;
    ApplyLimits();
    dragging = true;
    return kConsumed;
  }
  if (!knob->IsDown()) dragging = false;
  return result;
}
