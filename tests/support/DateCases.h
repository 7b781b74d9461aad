#pragma once
// Dates and distances that reach every path of a calendar sum: within the day, across days,
// months and years, backwards, from fields out of range, at the ends of the year range, and with
// the spare byte set; and a byte-for-byte comparison, as the sums must leave every byte as the
// hour count does.
#include <cstring>
#include <vector>

#include "core/GameDate.h"

namespace qortest {

inline std::vector<GameDate> CalendarSumDates() {
  std::vector<GameDate> dates = {
      GameDate(0, 0, 0, 1936),  GameDate(23, 29, 11, 1939),  GameDate(22, 28, 11, 1939),
      GameDate(5, 14, 6, 1941), GameDate(0, 0, 0, 0),        GameDate(0, 0, 0, 1),
      GameDate(3, 2, 1, -1),    GameDate(30, 2, 1, 1940),    GameDate(-2, 5, 1, 1940),
      GameDate(4, 35, 1, 1940), GameDate(4, -1, 1, 1940),    GameDate(4, 3, 12, 1940),
      GameDate(4, 3, -1, 1940), GameDate(23, 29, 11, 32767), GameDate(0, 0, 0, -32768)};
  GameDate odd(7, 3, 2, 1940);
  odd.reserved = 9;  // carried along, as the sum carries it
  dates.push_back(odd);
  return dates;
}

inline constexpr int kCalendarSumDistances[] = {-8641, -25, -24, -1, 0,   1,   5,    22,    23,    24,
                                                25,    29,  30,  31, 100, 719, 720, 8640, 100000};

inline bool SameDateBytes(const GameDate& a, const GameDate& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace qortest
