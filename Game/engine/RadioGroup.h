#pragma once
// A set of buttons of which exactly one value is chosen (its buttons down).
#include <cstdint>
#include <memory>

#include "engine/Button.h"

class CImageBase;
class DrawableList;

class RadioButton : public Button {
 public:
  RadioButton(const char* path, int32_t value) : Button(path, value, static_cast<char>(-1)) {}
  // A blank picture of four frames side by side, for its owner to draw into.
  RadioButton(int32_t width, int32_t height, int32_t memoryKind, int32_t value) : Button(width, height, memoryKind) {
    this->value = value;
    hotkey = -1;
  }

  int32_t offsetX = 0, offsetY = 0;
  int32_t reserved = 0;
};

// One frame; the states show as palette shades of its picture.
class ShadeRadioButton : public RadioButton {
 public:
  ShadeRadioButton(const char* path, int32_t value);

  void ShowNormal() override { shade = 0; }
  void ShowPressed() override { shade = 2; }
  void ShowHighlighted() override { shade = 2; }
  void ShowDisabled() override { shade = 1; }
};

class RadioGroup {
 public:
  RadioGroup();
  virtual ~RadioGroup();
  RadioGroup(const RadioGroup&) = delete;
  RadioGroup& operator=(const RadioGroup&) = delete;

  virtual int HandleEvent(CKQEvent* event);
  virtual int Draw(uint32_t arg);

  RadioButton* AddButton(const char* path, int32_t value, bool singleFrame);
  // Takes a button made by the caller into the group.
  RadioButton* AddButton(RadioButton* button);
  void SetPosition(int32_t newX, int32_t newY);
  void Select(int32_t value);
  void SelectFirst();
  void ReleaseOthers();
  void DisableOthers();
  void EnableAll();
  void SetDestination(CImageBase* image);
  int32_t GetCount() const;

  std::unique_ptr<DrawableList> buttons;
  int32_t x = 0, y = 0;
  int32_t current = 0;
  CImageBase* destination = nullptr;

 private:
  template <typename F>
  void ForEachButton(F f);
};
