#pragma once
// The in-game screen frame: offered the broadcast events of a started game before the
// countries, handed every input event, and keeper of the cursor pictures.
#include <cstdint>

#include "engine/UIElement.h"

class GameScreen : public UIElement {
 public:
  // The input handler; its result is the input event's result.
  virtual int HandleInput(CKQEvent* event);

  // Reloads the two cursor pictures into a fresh cursor table; returns the active one's index.
  int32_t ReloadCursors();
  // 0 shows the active cursor, 1 the inactive one.
  void SetCursor(int32_t n);

  int32_t inactiveCursor = 0;
  int32_t activeCursor = 0;
  // Re-armed on every tick-loop event; the first element under the pointer takes it.
  uint8_t hoverToken = 0;
};

// The one game screen; none before it is created.
extern GameScreen* TheGameScreen;
