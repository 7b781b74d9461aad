// A guarantee (and a warning) holds for fewer than 60 whole months of the calendar's difference,
// counted towards zero within its years; the walks over every country ask it as one comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "rules/GuaranteeWindow.h"

namespace {

// The months as the calendar counts them, with the range a date's years allow.
bool WithinFiveYearsByMonths(const GameDate& when, int64_t now) {
  constexpr int64_t kFirst = int64_t{INT16_MIN} * GameDate::kHoursPerYear;
  constexpr int64_t kLast = int64_t{INT16_MAX} * GameDate::kHoursPerYear + GameDate::kHoursPerYear - 1;
  const int64_t since = std::clamp(now - when.ToHours(), kFirst, kLast);
  return since / GameDate::kHoursPerMonth < 60;
}

TEST(GuaranteeWindow, TheComparisonOfHoursAgreesWithTheWholeMonths) {
  const GameDate nows[] = {GameDate(0, 0, 0, 1936), GameDate(13, 29, 11, 1941), GameDate(0, 0, 0, 0),
                           GameDate(23, 29, 11, INT16_MAX), GameDate(0, 0, 0, INT16_MIN)};
  const int16_t years[] = {INT16_MIN, -1, 0, 1, 1930, 1931, 1935, 1936, 1937, 1941, 1942, 1950, INT16_MAX};
  int held = 0, lapsed = 0;
  for (const GameDate& now : nows)
    for (int16_t year : years)
      for (int month = 0; month < 12; month += 1)
        for (int day : {0, 14, 29})
          for (int hour : {0, 12, 23}) {
            const GameDate when(hour, day, month, year);
            const bool expected = WithinFiveYearsByMonths(when, now.ToHours());
            EXPECT_EQ(WithinFiveYearsOf(when, now.ToHours()), expected)
                << when.year << "-" << when.month << "-" << when.day << " " << when.hour << " at "
                << now.year;
            (expected ? held : lapsed)++;
          }
  // Both answers occur, around the edge too.
  EXPECT_GT(held, 0);
  EXPECT_GT(lapsed, 0);
  const GameDate now(5, 10, 3, 1941);
  GameDate edge = now;
  edge.year -= 5;
  for (int hours = -3; hours <= 3; ++hours) {
    const int64_t at = now.ToHours() + hours;
    EXPECT_EQ(WithinFiveYearsOf(edge, at), WithinFiveYearsByMonths(edge, at)) << hours;
  }
  EXPECT_TRUE(WithinFiveYearsOf(edge, now.ToHours() - 1));
  EXPECT_FALSE(WithinFiveYearsOf(edge, now.ToHours()));
}

}  // namespace
