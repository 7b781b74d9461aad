#pragma once
#include <cstdint>

#include "core/List.h"
#include "engine/UIElement.h"

// A list of screen elements used as a window stack: the last element is on top, sees
// events first and is drawn last. The list owns its elements.
class DrawableList : public List<UIElement*>, public UIElement {
 public:
  DrawableList() = default;
  ~DrawableList() override;

  int HandleEvent(CKQEvent* event) override;
  // Back to front.
  int Draw(uint32_t arg) override;
  // Front to back: the top element first.
  virtual int DrawAll(uint32_t arg);
  void RemoveAndDelete(UIElement* element);
  // A window stack: each element lies over the ones drawn before it, its texts too.
  bool layered = false;
  // AddAll (from List) appends every element of another list.
};
