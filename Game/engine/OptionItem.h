#pragma once
// The option rows of the front end's and the in-game option lists: a title that opens the
// row on a click, and for a choice one radio button per value with the values' labels.
#include <cstdint>
#include <memory>

#include "engine/Widget.h"

class Button;
class CKQEvent;
class Font;
class RadioGroup;

// A row with a title; open while its controls are shown (the list opens one at a time).
class OptionItem : public SelectableTextLabel {
 public:
  OptionItem(Font* font, const char* title, int32_t width, int32_t id);

  // Edges included; the width counts 20 more for the value beside the title.
  bool HitTest(int32_t px, int32_t py) override;
  bool IsOpen() const { return flag; }
  void SetOpen(bool open) { flag = open; }
  // A left-button release on the row opens it.
  void OpenOnClick(CKQEvent* event);

  int32_t id = -1;
};

// A choice among count values, each labelled by a text key. The value buttons lie at
// (buttonX, buttonY + buttonStep * i) from the group's origin.
class OptionChoice : public OptionItem {
 public:
  static constexpr int32_t kMaxValues = 10;
  static constexpr const char* kRadioPicture = "gfx\\settings\\btn_radio.bmp";

  OptionChoice(Font* font, const char* title, int32_t width, int32_t value, int32_t count,
               const char* const* valueKeys, int32_t id, int32_t buttonX, int32_t buttonY, int32_t buttonStep);
  ~OptionChoice() override;

  // Opens on a click; a closed row takes nothing; an open one gives the event to its buttons
  // (after LockValues) and answers theirs.
  int HandleEvent(CKQEvent* event) override;
  // The title and the current value's label; when open the buttons and every value's label.
  int Draw(uint32_t arg) override;
  // The chosen value.
  int32_t GetValue() const;
  // The key of the current value's label.
  const char* ValueKey(int32_t value) const;

  std::unique_ptr<RadioGroup> radioGroup;
  int32_t count = 0;
  const char* const* valueKeys = nullptr;
  Button* buttons[kMaxValues] = {};
  // The labels beside the buttons; the current value's in this colour, the others grey.
  Font* labelFont = nullptr;
  uint16_t labelColour = 0xFFFF;

 protected:
  // Before an open row's buttons see an event: a row whose values may not change now
  // disables them.
  virtual void LockValues() {}
  // The current value's label beside the title.
  virtual void DrawValue();
};
