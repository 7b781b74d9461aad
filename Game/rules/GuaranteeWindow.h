#pragma once
// The five years a guarantee (and a warning) counts for: whole months of the calendar's
// difference (towards zero, within its years) in hours alone. A walk over every country reads
// the game's hour once and asks this of each record.
#include <cstdint>

#include "core/GameDate.h"

// Fewer than 60 whole months since: a difference in the future counts, as its quotient
// towards zero is never 60.
inline bool WithinFiveYearsOf(const GameDate& when, int64_t nowHours) {
  return nowHours - when.ToHours() < int64_t{60} * GameDate::kHoursPerMonth;
}
