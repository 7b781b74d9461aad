#pragma once
// The game's clock object: counts timer ticks and holds the current game date.
#include "core/GameDate.h"

class GameTimer {
 public:
  GameDate date;
};

// The one timer object, created at start-up; none before.
extern GameTimer* TheGameTimer;
