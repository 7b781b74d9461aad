/*
 * Checks the conversion between dates and counts of hours, where 0 is the first hour of January
 * 1936, a month has 30 days and a year 360. Plain numbers count days from 1 and months from 0,
 * while a date object stores days from 0 and months by name. The tests cover the arithmetic, the
 * month names, reading objects with absent parts and writing results back into objects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EditorDates.h"

namespace {

// A null argument leaves its key out, which is how the tests make dates with absent parts. The
// hour is left out by default.
std::unique_ptr<TTxtObject> Date(const char* day, const char* month, const char* year, const char* hour = nullptr) {
  auto d = std::make_unique<TTxtObject>("date", nullptr, nullptr);
  if (day) d->AddValue("day", day, false);
  if (month) d->AddValue("month", month, false);
  if (year) d->AddValue("year", year, false);
  if (hour) d->AddValue("hour", hour, false);
  return d;
}

TEST(EditorDates, HourCounts) {
  EXPECT_EQ(DateToInt(1, 0, 1936, 0), 0);
  // One full day and five hours: 24 + 5. A month adds 30 * 24 = 720 and a year 12 * 720 = 8640.
  EXPECT_EQ(DateToInt(2, 0, 1936, 5), 29);
  EXPECT_EQ(DateToInt(1, 1, 1936, 0), 720);
  EXPECT_EQ(DateToInt(1, 0, 1937, 0), 8640);
  // A negative month counts as January. A day past 30 runs on instead, so January 31 equals
  // February 1.
  EXPECT_EQ(DateToInt(1, -3, 1936, 0), 0);
  EXPECT_EQ(DateToInt(31, 0, 1936, 0), 720);
  int day, month, year, hour;
  // Counts below zero go backwards: one hour before the origin is the last hour of December 1935.
  IntToDate(-1, day, month, year, hour);
  EXPECT_EQ(day, 30);
  EXPECT_EQ(month, 11);
  EXPECT_EQ(year, 1935);
  EXPECT_EQ(hour, 23);
  IntToDate(DateToInt(17, 4, 1941, 13), day, month, year, hour);
  EXPECT_EQ(day, 17);
  EXPECT_EQ(month, 4);
  EXPECT_EQ(year, 1941);
  EXPECT_EQ(hour, 13);
  IntToDate(INT32_MIN, day, month, year, hour);  // no overflow far before the origin
  EXPECT_EQ(DateToInt(day, month, year, hour), INT32_MIN);
  (void)DateToInt(30, 11, 2000000000, 23);  // wraps, does not trap
}

TEST(EditorDates, Months) {
  EXPECT_EQ(MonthIndex("December", false), 11);
  // Only the full name is accepted, not a short form.
  EXPECT_EQ(MonthIndex("Dec", true), -1);
  EXPECT_EQ(MonthIndex("", true), -1);
  EXPECT_EQ(MonthName(2, true), "March");
  EXPECT_EQ(MonthName(2, false), "march");
  EXPECT_EQ(MonthName(12, true), "");
  vcl::TStringList list;
  EXPECT_EQ(MonthGetNames(&list), 12);
  EXPECT_EQ(list[0], "January");
  EXPECT_EQ(MonthGetNames(nullptr), 0);
}

TEST(EditorDates, DateObjects) {
  // Two years and two months: 2 * 8640 + 2 * 720 = 18720. Day 0 is the first of the month and adds
  // nothing.
  EXPECT_EQ(DateToInt(Date("0", "MARCH", "1938").get()), 18720);
  // An unknown month name is taken as January, and in the next check an absent year as 1936.
  EXPECT_EQ(DateToInt(Date("0", "brumaire", "1936").get()), 0);
  EXPECT_EQ(DateToInt(Date("4", "january", nullptr).get()), 96);
  EXPECT_EQ(DateToInt(static_cast<TTxtObject*>(nullptr)), -1);

  int day, month, year, hour;
  EXPECT_EQ(ExtractDate(nullptr, day, month, year, hour, false), 0);
  EXPECT_EQ(year, 1936);
  // Unlike DateToInt, this keeps an absent year as 0, so the count lies far below zero. The stored
  // day 4 comes out as 5.
  const int count = ExtractDate(Date("4", "january", nullptr).get(), day, month, year, hour, false);
  EXPECT_EQ(count, DateToInt(5, 0, 0, 0));
  EXPECT_EQ(year, 0);
  EXPECT_EQ(day, 5);
  EXPECT_EQ(ExtractDate(Date("1", "january", "1936", "1").get(), day, month, year, hour, true), 2);
  EXPECT_EQ(hour, 1);

  // Both ends count: 25 hours apart gives 2 days, and equal dates give 1. A start before 1936
  // gives -1, just like an absent date.
  EXPECT_EQ(CalcDays(Date("0", "january", "1936").get(), Date("1", "january", "1936", "1").get()), 2);
  EXPECT_EQ(CalcDays(Date("0", "january", "1936", "12").get(), Date("0", "january", "1936", "12").get()), 1);
  EXPECT_EQ(CalcDays(Date("0", "january", "1935").get(), Date("0", "january", "1936").get()), -1);
  EXPECT_EQ(CalcDays(nullptr, Date("0", "january", "1936").get()), -1);
}

TEST(EditorDates, WritingDates) {
  auto d = Date("5", "june", "1940", "6");
  // Source and target may be the same object. With false the offset is in days and the hour key is
  // removed.
  OffsetDate(d.get(), 10, d.get(), false);
  EXPECT_EQ(d->GetIntValue("day"), 15);
  EXPECT_EQ(d->GetValue("month", 0), "june");
  EXPECT_FALSE(d->HasKey("hour"));

  auto z = Date("3", "may", "1950", "7");
  IntToDate(0, z.get(), false);
  EXPECT_EQ(z->GetValue("day", 0), "0");
  EXPECT_EQ(z->GetValue("month", 0), "january");
  EXPECT_EQ(z->GetValue("year", 0), "1936");
  EXPECT_FALSE(z->HasKey("hour"));
  EXPECT_EQ(z->GetInt(0), 3);  // overwritten in place, nothing appended
  // With true the count is in hours and the hour is written: 30 is one day and six hours.
  IntToDate(30, z.get(), true);
  EXPECT_EQ(z->GetIntValue("hour"), 6);
  EXPECT_EQ(z->GetIntValue("day"), 1);

  // December 31 runs on into January 1941, stored as day 0. With no target a new object without a
  // parent is returned, which the caller must delete.
  std::unique_ptr<TTxtObject> created(SetDate(31, 11, 1940, nullptr));
  EXPECT_EQ(created->Name, "date");
  EXPECT_EQ(created->GetValue("day", 0), "0");
  EXPECT_EQ(created->GetValue("month", 0), "january");
  EXPECT_EQ(created->GetIntValue("year"), 1941);
  EXPECT_EQ(created->GetParent(), nullptr);
  std::unique_ptr<TTxtObject> shifted(OffsetDate(created.get(), 36, nullptr, true));
  EXPECT_EQ(shifted->GetIntValue("day"), 1);
}

}  // namespace
