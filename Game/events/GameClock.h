#pragma once
// The per-frame clock step: turns counted timer ticks into animation steps and, on the
// machine with authority, into game hours that every machine then runs.
#include <cstdint>

#include "core/GameDate.h"

class GameClock {
 public:
  // Timer ticks per game hour, indexed by the game speed setting.
  static constexpr uint32_t kTicksPerHour[8] = {500, 250, 100, 50, 25, 10, 5, 2};
  static constexpr GameDate kFirstDate{0, 0, 0, 1935};
  static constexpr GameDate kLastDate{0, 0, 0, 1966};

  // Once per frame.
  static void Tick();
  // Moves the date on and raises the day, month and year events it crosses.
  static void AdvanceDate(int hours);
};
