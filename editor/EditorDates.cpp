/*
 * Converts between calendar parts, script date objects and a single 32-bit hour count, which is
 * the form used for comparing and shifting dates. Script objects are first turned into a count,
 * the arithmetic is done on that, and IntToDate splits the result into parts again. Days are 1 to
 * 30 in the numeric functions but 0 to 29 inside an object, so every crossing between the two adds
 * or subtracts one.
 */
#include "EditorDates.h"

#include <cstdint>

#include "vcl/SysUtils.h"

// The position in the table is the month number, 0 to 11, so the order matters. The null entry
// ends the walk in AddPairTableNames.
const TPairEntry kMonthTable[] = {
    {"january", "January"}, {"february", "February"}, {"march", "March"},         {"april", "April"},
    {"may", "May"},         {"june", "June"},         {"july", "July"},           {"august", "August"},
    {"september", "September"}, {"october", "October"}, {"november", "November"}, {"december", "December"},
    {nullptr, nullptr},
};

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kHoursPerMonth = 720;
constexpr int kHoursPerYear = 8640;

// Hour counts are 32-bit; parts read from a file may be anything, so the arithmetic is
// done wide and wrapped rather than left to overflow.
int Wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

int MonthGetNames(vcl::TStrings* list) { return AddPairTableNames(kMonthTable, list); }

std::string MonthName(int month, bool display) {
  if (month < 0 || month > 11) return std::string();
  return display ? kMonthTable[month].Name : kMonthTable[month].Token;
}

int MonthIndex(const std::string& text, bool alsoNames) {
  if (text.empty()) return -1;
  // Display names are tried before tokens; both comparisons ignore case.
  if (alsoNames)
    for (int m = 0; m < 12; ++m)
      if (vcl::StrIComp(kMonthTable[m].Name, text.c_str()) == 0) return m;
  for (int m = 0; m < 12; ++m)
    if (vcl::StrIComp(kMonthTable[m].Token, text.c_str()) == 0) return m;
  return -1;
}

int DateToInt(int day, int month, int year, int hour) {
  // Month 0 or a negative month adds no days, so an unknown month (-1) counts as January. 1
  // February 1936 is day 1, month 1: 30 days, or 720 hours.
  const int64_t days = (static_cast<int64_t>(year) - 1936) * 360 + (month >= 1 ? 30 * static_cast<int64_t>(month) : 0) +
                       (static_cast<int64_t>(day) - 1);
  return Wrap(days * kHoursPerDay + hour);
}

void IntToDate(int hours, int& day, int& month, int& year, int& hour) {
  int64_t count = hours;
  int64_t y = 1936;
  // Remainders of negative numbers would be negative, so whole years are borrowed first, rounded
  // up. For -1 one year is borrowed: the count becomes 8639 and the year 1935, giving day 30,
  // month 11, hour 23.
  if (count < 0) {
    const int64_t years = (-count + kHoursPerYear - 1) / kHoursPerYear;
    count += years * kHoursPerYear;
    y -= years;
  }
  hour = static_cast<int>(count % kHoursPerDay);
  day = static_cast<int>((count / kHoursPerDay) % 30 + 1);
  month = static_cast<int>((count / kHoursPerMonth) % 12);
  year = Wrap(y + count / kHoursPerYear);
}

int DateToInt(const TTxtObject* date) {
  if (!date) return -1;
  const int day = date->GetIntValue("day") + 1;
  int month = MonthIndex(date->GetValue("month", 0), true);
  if (month < 0) month = 0;
  int year = date->GetIntValue("year");
  if (year == 0) year = 1936;
  const int hour = date->GetIntValue("hour");
  return DateToInt(day, month, year, hour);
}

int ExtractDate(const TTxtObject* date, int& day, int& month, int& year, int& hour, bool inDays) {
  day = 1;
  month = 0;
  year = 1936;
  hour = 0;
  if (!date) return 0;
  const int count = DateToInt(date->GetIntValue("day") + 1, MonthIndex(date->GetValue("month", 0), true),
                              date->GetIntValue("year"), date->GetIntValue("hour"));
  // Going through the count normalises the parts: a stored day of 30 in January comes back as day
  // 1 of month 1.
  IntToDate(count, day, month, year, hour);
  return inDays ? Wrap((static_cast<int64_t>(count) + 23) / 24) : count;
}

int CalcDays(const TTxtObject* from, const TTxtObject* to) {
  const int a = DateToInt(from);
  const int b = DateToInt(to);
  if (a < 0 || b < 0) return -1;
  // The end is rounded up to a full day and the start down, so hour 12 to hour 36 gives 2 - 0 = 2
  // days.
  return Wrap((static_cast<int64_t>(b) + 23) / 24 - a / 24);
}

TTxtObject* IntToDate(int hours, TTxtObject* date, bool withHour) {
  if (!date) date = new TTxtObject("date", nullptr, nullptr);
  int day, month, year, hour;
  IntToDate(hours, day, month, year, hour);
  date->ReplaceValue("day", day - 1);
  date->ReplaceValue("month", MonthName(month, false), false);
  date->ReplaceValue("year", year);
  // An hour left over from an earlier date in the same object must not survive a date written
  // without one.
  if (withHour) date->ReplaceValue("hour", hour);
  else date->DeleteKey("hour", 0);
  return date;
}

TTxtObject* OffsetDate(const TTxtObject* from, int offset, TTxtObject* to, bool inHours) {
  // Widened before the multiplication, so a large day offset cannot overflow int.
  const int64_t shifted = static_cast<int64_t>(DateToInt(from)) + (inHours ? offset : static_cast<int64_t>(offset) * 24);
  return IntToDate(Wrap(shifted), to, false);
}

TTxtObject* SetDate(int day, int month, int year, TTxtObject* date) {
  return IntToDate(DateToInt(day, month, year, 0), date, false);
}
