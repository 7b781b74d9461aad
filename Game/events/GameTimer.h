#pragma once
// The game's clock object: counts timer ticks and holds the current game date.
#include <cstdint>

#include "core/GameDate.h"

class GameTimer {
 public:
  GameDate date;
  // Every tick of the timer since it started.
  uint32_t totalTickCounter = 0;
};

// The one timer object, created at start-up; none before.
extern GameTimer* TheGameTimer;
