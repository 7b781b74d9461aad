#pragma once
// The five years a guarantee (and a warning) counts for: whole months of the calendar's
// difference (towards zero, within its years) in hours alone. A walk over every country reads
// the game's hour once and asks this of each record.
#include <algorithm>
#include <cstdint>

#include "core/GameDate.h"

inline bool WithinFiveYearsOf(const GameDate& when, int64_t nowHours) {
  constexpr int64_t kFirst = int64_t{INT16_MIN} * GameDate::kHoursPerYear;
  constexpr int64_t kLast = int64_t{INT16_MAX} * GameDate::kHoursPerYear + GameDate::kHoursPerYear - 1;
  const int64_t since = std::clamp(nowHours - when.ToHours(), kFirst, kLast);
  return since / GameDate::kHoursPerMonth < 60;
}
