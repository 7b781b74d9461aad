#include "core/GameDate.h"

#include <algorithm>
#include <cstdint>

#include "core/TextDatabase.h"

namespace {
const char* const kMonthKeys[12] = {"JAN", "FEB", "MAR", "APR", "MAYS", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The calendar holds the years -32768 to 32767: a sum past either end stops there, rather than
// overflowing the hour count or wrapping the year.
constexpr int64_t kFirstHour = int64_t{INT16_MIN} * GameDate::kHoursPerYear;
constexpr int64_t kLastHour = int64_t{INT16_MAX} * GameDate::kHoursPerYear + GameDate::kHoursPerYear - 1;

int Bounded(int64_t hours) { return static_cast<int>(std::clamp(hours, kFirstHour, kLastHour)); }

// Every field in its range and the year not negative: a sum that stays within the date's day
// (or month) then moves that field alone, as the hour count would. Most sums do: the computer's
// agents date their next tick a few hours or days ahead, thousands of times a game day.
bool InCalendar(const GameDate& d) {
  return d.year >= 0 && d.month >= 0 && d.month < 12 && d.day >= 0 && d.day < 30 && d.hour >= 0 &&
         d.hour < GameDate::kHoursPerDay;
}
}  // namespace

void GameDate::FromHours(int hours) {
  const int h = Bounded(hours);
  // C++ division truncates toward zero and keeps the dividend's sign in the remainder,
  // which is the normalisation the calendar wants.
  year = static_cast<int16_t>(h / kHoursPerYear);
  int r = h % kHoursPerYear;
  month = static_cast<int8_t>(r / kHoursPerMonth);
  r %= kHoursPerMonth;
  day = static_cast<int8_t>(r / kHoursPerDay);
  hour = static_cast<int8_t>(r % kHoursPerDay);
}

const char* GameDate::GetMonthKey() const {
  if (month < 0 || month > 11) return "";
  return kMonthKeys[static_cast<int>(month)];
}

const char* GameDate::GetMonthName() const { return GetText(GetMonthKey()); }

void GameDate::AddHours(int n) {
  if (n >= 0 && InCalendar(*this) && n < kHoursPerDay - hour) {
    hour = static_cast<int8_t>(hour + n);
    return;
  }
  FromHours(Bounded(int64_t{ToHours()} + n));
}

void GameDate::AddDays(int n) {
  if (n >= 0 && InCalendar(*this) && n < kHoursPerMonth / kHoursPerDay - day) {
    day = static_cast<int8_t>(day + n);
    return;
  }
  FromHours(Bounded(int64_t{ToHours()} + int64_t{n} * kHoursPerDay));
}

void GameDate::AddMonths(int n) { FromHours(Bounded(int64_t{ToHours()} + int64_t{n} * kHoursPerMonth)); }

GameDate& GameDate::operator+=(const GameDate& d) {
  FromHours(Bounded(int64_t{ToHours()} + d.ToHours()));
  return *this;
}

GameDate& GameDate::operator-=(const GameDate& d) {
  FromHours(Bounded(int64_t{ToHours()} - d.ToHours()));
  return *this;
}

GameDate GameDate::Plus(const GameDate& d) const {
  GameDate r = *this;
  r += d;
  return r;
}

GameDate GameDate::Minus(const GameDate& d) const {
  GameDate r = *this;
  r -= d;
  return r;
}

namespace {
TickScaleSource g_tickScale = nullptr;

TickScale CurrentTickScale() {
  TickScale scale = g_tickScale ? g_tickScale() : TickScale{};
  if (scale.ticksPerHour == 0) scale.ticksPerHour = 66;
  return scale;
}
}  // namespace

void InstallTickScaleSource(TickScaleSource source) { g_tickScale = source; }

int GameDate::ToTicks() const {
  const TickScale scale = CurrentTickScale();
  return (ToHours() - scale.startHours) * scale.ticksPerHour;
}

void GameDate::FromTicks(int ticks) {
  const TickScale scale = CurrentTickScale();
  FromHours(scale.startHours + ticks / scale.ticksPerHour);
}
