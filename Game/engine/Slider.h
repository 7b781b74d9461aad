#pragma once
// A horizontal value slider: a track with a draggable knob, step buttons at both ends,
// optional limit caps and a knob the player can lock.
#include <cstdint>
#include <memory>

#include "engine/Button.h"
#include "engine/CommandSink.h"
#include "engine/Drawable.h"

// A disabled knob is locked: its slider's value cannot change.
class SliderKnob : public Button {
 public:
  explicit SliderKnob(const char* path) : Button(path, 0, static_cast<char>(-1)) {}

  int HandleEvent(CKQEvent* event) override;
  void SavePosition() {
    savedX = x;
    savedY = y;
  }
  bool IsLocked() const { return disabled; }

  int32_t savedX = 0, savedY = 0;
};

class Slider : public Drawable, public CommandSink {
 public:
  Slider(float minimum, float maximum, float value, float step, const char* decreaseBitmap,
         const char* increaseBitmap, const char* knobBitmap, const char* trackBitmap);
  ~Slider() override;
  Slider(const Slider&) = delete;
  Slider& operator=(const Slider&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int OnCommand(CKQEvent* event) override { return HandleEvent(event); }
  int Draw(uint32_t arg) override;
  void SetPosition(int32_t newX, int32_t newY) override;
  // A band three track heights tall, so the knob is easy to grab.
  bool HitTest(int32_t px, int32_t py) override;
  virtual bool HitTestParts(int32_t px, int32_t py);

  void LockKnob();
  // The value's place in the range, 0 for an empty range.
  float Fraction(float v) const;

  bool lockable = true;
  bool fastSteps = false;
  std::unique_ptr<Button> decreaseButton;
  std::unique_ptr<Button> increaseButton;
  std::unique_ptr<SliderKnob> knob;
  std::unique_ptr<Drawable> lowerCap;
  std::unique_ptr<Drawable> upperCap;
  float lowerLimit = 0.0f;
  float upperLimit = 1.0f;
  float value = 0.0f;
  float step = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  bool dragging = false;
  bool showButtons = true;

 private:
  void PlaceKnob();
  void StepBy(float delta, int32_t times);
  void ApplyLimits();
};
