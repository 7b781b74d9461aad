#pragma once
// The game calendar: 24-hour days, 30-day months, 12-month years. All arithmetic goes
// through one linear hour count so carries are never done by hand.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct GameDate {
  int8_t hour = 0;
  int8_t day = 0;    // 0..29, shown as day + 1
  int8_t month = 0;  // 0..11, January is 0
  uint8_t reserved = 0;
  int16_t year = 0;

  constexpr GameDate() = default;
  constexpr GameDate(int h, int d, int m, int y)
      : hour(static_cast<int8_t>(h)), day(static_cast<int8_t>(d)), month(static_cast<int8_t>(m)),
        year(static_cast<int16_t>(y)) {}

  static constexpr int kHoursPerDay = 24;
  static constexpr int kHoursPerMonth = 720;
  static constexpr int kHoursPerYear = 8640;

  int GetHour() const { return hour; }
  int GetDay() const { return day; }
  int GetMonth() const { return month; }

  // Linear hour count: hour + 24 * (day + 30 * (month + 12 * year)).
  int ToHours() const { return hour + 24 * (day + 30 * (month + 12 * year)); }
  void FromHours(int hours);

  // Timer ticks since the scenario's start date at the clock's current ticks per hour, and
  // back, as the installed TickScaleSource tells them (see below).
  int ToTicks() const;
  void FromTicks(int ticks);

  const char* GetMonthKey() const;
  const char* GetMonthName() const;

  void AddHours(int n);
  void AddDays(int n);
  void AddMonths(int n);
  void AddYears(int n) { year = static_cast<int16_t>(year + n); }

  // The argument is a duration.
  GameDate& operator+=(const GameDate& d);
  GameDate& operator-=(const GameDate& d);
  GameDate Plus(const GameDate& d) const;
  GameDate Minus(const GameDate& d) const;

  // Inline: the event queue asks one of them for every event it runs.
  bool IsAfter(const GameDate& o) const {
    if (year != o.year) return year > o.year;
    if (month != o.month) return month > o.month;
    if (day != o.day) return day > o.day;
    return hour > o.hour;
  }
  bool IsNotBefore(const GameDate& o) const {
    if (year != o.year) return year > o.year;
    if (month != o.month) return month > o.month;
    if (day != o.day) return day > o.day;
    return hour >= o.hour;
  }
  bool operator==(const GameDate& o) const {
    return hour == o.hour && day == o.day && month == o.month && year == o.year;
  }
  bool IsUndated() const { return year == 0 && month == 0 && day == 0; }

};
#pragma pack(pop)
static_assert(sizeof(GameDate) == 6);
static_assert(offsetof(GameDate, year) == 4);

// Where the tick count of ToTicks/FromTicks starts (the scenario's start date, in hours) and
// how fast it runs (the game clock's ticks per hour). The scenario and the clock live above
// the calendar, so the shell installs the source at start-up.
struct TickScale {
  int startHours = 0;
  int ticksPerHour = 0;  // 0: the clock's default, 66
};
using TickScaleSource = TickScale (*)();

// Installs the source; nullptr removes it. Without one, the count starts at the zero date
// and runs at 66 ticks per hour.
void InstallTickScaleSource(TickScaleSource source);
