#include "core/GameDate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/TextDatabase.h"
#include "support/DateCases.h"

namespace {

void ExpectDate(const GameDate& d, int hour, int day, int month, int year) {
  EXPECT_EQ(d.hour, hour);
  EXPECT_EQ(d.day, day);
  EXPECT_EQ(d.month, month);
  EXPECT_EQ(d.year, year);
}

TEST(GameDate, ArithmeticCarriesOverDayMonthAndYear) {
  GameDate d(23, 29, 11, 1935);
  d.AddHours(1);
  ExpectDate(d, 0, 0, 0, 1936);

  GameDate back(0, 0, 0, 1936);
  back -= GameDate(1, 0, 0, 0);
  ExpectDate(back, 23, 29, 11, 1935);

  for (int m = 0; m < 11; ++m) {
    GameDate feb(7, 5, m, 1940);
    feb.AddDays(30);
    ExpectDate(feb, 7, 5, m + 1, 1940);
  }

  GameDate neg(3, 0, 0, 1936);
  neg.AddHours(-4);
  ExpectDate(neg, 23, 29, 11, 1935);
  neg.AddDays(-365);
  ExpectDate(neg, 23, 24, 11, 1934);

  GameDate y(5, 6, 7, 1936);
  y.AddYears(2);
  ExpectDate(y, 5, 6, 7, 1938);

  GameDate m(0, 0, 11, 1936);
  m.AddMonths(13);
  ExpectDate(m, 0, 0, 0, 1938);
}

TEST(GameDate, ASumPastTheCalendarStopsAtItsEnds) {
  // Days, months and dates from files and the network may be as large as their fields hold.
  GameDate far(0, 0, 0, 1936);
  far.AddDays(2147483647);
  ExpectDate(far, 23, 29, 11, 32767);
  GameDate early(0, 0, 0, 1936);
  early.AddDays(-2147483647 - 1);
  ExpectDate(early, 0, 0, 0, -32768);
  GameDate months(0, 0, 0, 1936);
  months.AddMonths(2147483647);
  ExpectDate(months, 23, 29, 11, 32767);
  GameDate hours(5, 0, 0, 32767);
  hours.AddHours(2147483647);
  ExpectDate(hours, 23, 29, 11, 32767);
  const GameDate big(0, 0, 0, 30000);
  ExpectDate(big.Plus(big), 23, 29, 11, 32767);
  ExpectDate(GameDate(0, 0, 0, -30000).Minus(big), 0, 0, 0, -32768);
  // Within the calendar nothing changes.
  GameDate inside(0, 0, 0, 32766);
  inside.AddDays(360);
  ExpectDate(inside, 0, 0, 0, 32767);
}

// A sum within the date's day or month moves one field alone: every date and distance gives the
// bytes the hour count gives, out-of-range fields, negative years and the spare byte included.
TEST(GameDate, HoursAndDaysAddAsTheHourCountForEveryDateAndDistance) {
  const std::vector<GameDate> dates = qortest::CalendarSumDates();
  const auto& distances = qortest::kCalendarSumDistances;
  const auto counted = [](GameDate d, int64_t hours) {
    constexpr int64_t first = int64_t{INT16_MIN} * GameDate::kHoursPerYear;
    constexpr int64_t last = int64_t{INT16_MAX} * GameDate::kHoursPerYear + GameDate::kHoursPerYear - 1;
    d.FromHours(static_cast<int>(std::clamp(int64_t{d.ToHours()} + hours, first, last)));
    return d;
  };
  const auto same = qortest::SameDateBytes;
  for (const GameDate& from : dates)
    for (int n : distances) {
      GameDate hours = from;
      hours.AddHours(n);
      EXPECT_TRUE(same(hours, counted(from, n))) << from.ToHours() << " + " << n << " hours";
      GameDate days = from;
      days.AddDays(n);
      EXPECT_TRUE(same(days, counted(from, int64_t{n} * GameDate::kHoursPerDay)))
          << from.ToHours() << " + " << n << " days";
    }
}

TEST(GameDate, NormalisingKeepsTheSignInTheLowestField) {
  GameDate d;
  d.FromHours(-1);
  ExpectDate(d, -1, 0, 0, 0);
  GameDate a(2, 3, 4, 1940);
  EXPECT_EQ(a.Plus(GameDate(22, 26, 7, 0)).ToHours(), a.ToHours() + GameDate(22, 26, 7, 0).ToHours());
  ExpectDate(a.Minus(a), 0, 0, 0, 0);
  ExpectDate(a, 2, 3, 4, 1940);
}

TEST(GameDate, ComparisonsAndMonthKeys) {
  GameDate a(5, 1, 2, 1936), b(5, 1, 2, 1936);
  EXPECT_FALSE(a.IsAfter(b));
  EXPECT_TRUE(a.IsNotBefore(b));
  b.hour = 6;
  EXPECT_TRUE(b.IsAfter(a));
  EXPECT_FALSE(a.IsNotBefore(b));
  EXPECT_TRUE(GameDate(0, 0, 0, 1937).IsAfter(GameDate(23, 29, 11, 1936)));
  EXPECT_STREQ(GameDate(0, 0, 4, 1936).GetMonthKey(), "MAYS");
  EXPECT_STREQ(GameDate(0, 0, 0, 1936).GetMonthKey(), "JAN");
  EXPECT_STREQ(GameDate(0, 0, 11, 1936).GetMonthKey(), "DEC");

  // The stored fields are compared as they are, never normalised: hour 24 of day 0 is
  // still before hour 0 of day 1.
  GameDate late(24, 0, 0, 1936), next(0, 1, 0, 1936);
  EXPECT_FALSE(late.IsAfter(next));
  EXPECT_FALSE(late.IsNotBefore(next));
  EXPECT_TRUE(next.IsAfter(late));
}

TEST(GameDate, MonthNamesComeFromTheTexts) {
  EXPECT_STREQ(GameDate(0, 0, 4, 1936).GetMonthName(), "UNKNOWN STRING WANTED\n");
  char* may = new char[4]{'M', 'a', 'y', '\0'};
  TheTextDatabase.Insert("MAYS", may);
  EXPECT_STREQ(GameDate(0, 0, 4, 1936).GetMonthName(), "May");
  EXPECT_STREQ(GameDate(0, 0, 5, 1936).GetMonthName(), "UNKNOWN STRING WANTED\n");
  TheTextDatabase.ClearAll();
}

// Ticks count from the installed source's start hours at its rate; without a source, or
// when it gives no rate, from the zero date at 66 ticks an hour.
TEST(GameDate, TicksFollowTheInstalledTickScale) {
  struct Case {
    TickScaleSource source;
    GameDate date;
    int ticks;
  } cases[] = {
      {nullptr, GameDate(2, 0, 0, 0), 132},
      {nullptr, GameDate(0, 1, 0, 1), 8664 * 66},
      {[] { return TickScale{GameDate(0, 0, 0, 1936).ToHours(), 10}; }, GameDate(0, 2, 0, 1936), 480},
      {[] { return TickScale{GameDate(0, 0, 0, 1936).ToHours(), 10}; }, GameDate(0, 0, 0, 1935), -86400},
      {[] { return TickScale{100, 0}; }, GameDate(8, 8, 0, 0), 100 * 66},
  };
  for (const Case& c : cases) {
    InstallTickScaleSource(c.source);
    EXPECT_EQ(c.date.ToTicks(), c.ticks) << c.ticks;
    GameDate back;
    back.FromTicks(c.ticks);
    EXPECT_TRUE(back == c.date) << c.ticks;
  }
  // A part hour is dropped on the way back.
  InstallTickScaleSource([] { return TickScale{0, 10}; });
  GameDate back;
  back.FromTicks(25);
  ExpectDate(back, 2, 0, 0, 0);
  InstallTickScaleSource(nullptr);
}

}  // namespace
