#pragma once
// The smallest screen element: a named object that handles events and draws itself.
#include <cstdint>

#include "core/NamedObject.h"

class UIElement : public NamedObject {
 public:
  UIElement() = default;

  // Draws nothing by default; the argument is the caller's (a priority record's extra).
  virtual int Draw(uint32_t arg);
};
