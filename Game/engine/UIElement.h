#pragma once
// The smallest screen element: a named object that handles events and draws itself.
// Its event handler answers 0 (not handled), 1 (close me), 2 (bring me to the top) or
// 3 (consumed).
#include <cstdint>

#include "core/NamedObject.h"
#include "engine/Display.h"

// Answers of a screen element's event handler.
inline constexpr int kNotHandled = 0;
inline constexpr int kCloseMe = 1;
inline constexpr int kBringToTop = 2;
inline constexpr int kConsumed = 3;

class UIElement : public NamedObject, public Display {
 public:
  UIElement() = default;

  // Draws nothing by default; the argument is the caller's (a priority record's extra).
  virtual int Draw(uint32_t arg);
};
