#pragma once
// The editor's calendar: 24-hour days, 30-day months, 360-day years. A date is an hour
// count since hour 0 of 1 January 1936; in script files it is an object with "day"
// (0 to 29, one less than the day), "month" (a lower-case month word), "year" and an
// optional "hour".
#include <string>

#include "NameTables.h"
#include "TxtItem.h"
#include "vcl/Classes.h"

// The twelve months: lower-case word and capitalised name.
extern const TPairEntry kMonthTable[];

int MonthGetNames(vcl::TStrings* list);
std::string MonthName(int month, bool display);
int MonthIndex(const std::string& text, bool alsoNames);

int DateToInt(int day, int month, int year, int hour);
void IntToDate(int hours, int& day, int& month, int& year, int& hour);
int DateToInt(const TTxtObject* date);
int ExtractDate(const TTxtObject* date, int& day, int& month, int& year, int& hour, bool inDays);
int CalcDays(const TTxtObject* from, const TTxtObject* to);
// Writes the date into date, or into a new detached object named "date" that the caller
// then owns when date is null; returns the object written.
TTxtObject* IntToDate(int hours, TTxtObject* date, bool withHour);
TTxtObject* OffsetDate(const TTxtObject* from, int offset, TTxtObject* to, bool inHours);
TTxtObject* SetDate(int day, int month, int year, TTxtObject* date);
