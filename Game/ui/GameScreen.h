#pragma once
// The in-game screen frame: offered the broadcast events of a started game before the
// countries, and handed every input event.
#include <cstdint>

#include "engine/UIElement.h"

class GameScreen : public UIElement {
 public:
  // The input handler; its result is the input event's result.
  virtual int HandleInput(CKQEvent* event);

  // Re-armed on every tick-loop event; the first element under the pointer takes it.
  uint8_t hoverToken = 0;
};

// None before the screen is created.
extern GameScreen* TheGameScreen;
