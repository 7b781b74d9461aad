#pragma once
// The in-game screen frame. Grows with the in-game interface.
#include <cstdint>

class GameScreen {
 public:
  // Reloads the two cursor pictures into a fresh cursor table; returns the active one's index.
  int32_t ReloadCursors();
  // 0 shows the active cursor, 1 the inactive one.
  void SetCursor(int32_t n);

  int32_t inactiveCursor = 0;
  int32_t activeCursor = 0;
};

// The one game screen; none before it is created.
extern GameScreen* TheGameScreen;
