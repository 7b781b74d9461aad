/*
 * Writes game dates as text by replacing the letters of a format string. The three public wrappers
 * differ in the global format they pass and in long or short month names; FormatDateText does the
 * work. It shares the used count with Append, and both stop one short of the buffer size, which
 * leaves room for the terminator.
 */
#include "shell/DateText.h"

#include <cstdio>
#include <cstring>

#include "core/TextDatabase.h"

char DateFormat[256] = "M D, Y";
char TimeFormat[256] = "H:00 M D, Y";

namespace {

const char* const kLongMonthKeys[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// "MAYS" keeps the short form apart from the long key "MAY", as both tables go through the same
// GetText lookup.
const char* const kShortMonthKeys[12] = {"JAN", "FEB", "MAR", "APR", "MAYS", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Appends text to the buffer without passing its end.
void Append(char* buffer, size_t bufferSize, size_t& used, const char* text) {
  for (; *text && used + 1 < bufferSize; ++text) buffer[used++] = *text;
}

}  // namespace

void FormatDateText(char* buffer, size_t bufferSize, const char* format, const GameDate& date, bool longMonths) {
  if (!buffer || bufferSize == 0) return;
  size_t used = 0;
  char number[16];
  for (const char* p = format; *p && used + 1 < bufferSize; ++p) {
    switch (*p) {
      case 'D':
        // Days count from 0, so day 0 prints as 1.
        std::snprintf(number, sizeof number, "%d", date.day + 1);
        Append(buffer, bufferSize, used, number);
        break;
      case 'H':
        std::snprintf(number, sizeof number, "%d", date.hour);
        Append(buffer, bufferSize, used, number);
        break;
      case 'M': {
        // A negative month still names a month rather than reading outside the table.
        int month = ((date.month % 12) + 12) % 12;
        // Month -1 became 11 and gives December; 12 became 0 and gives January.
        Append(buffer, bufferSize, used, GetText(longMonths ? kLongMonthKeys[month] : kShortMonthKeys[month]));
        break;
      }
      case 'Y':
        std::snprintf(number, sizeof number, "%d", date.year);
        Append(buffer, bufferSize, used, number);
        break;
      // D, H, M and Y have no escape, so a format cannot contain them as plain letters.
      default:
        buffer[used++] = *p;
        break;
    }
  }
  buffer[used] = '\0';
}

void FormatGameDate(char* buffer, size_t bufferSize, const GameDate& date) {
  FormatDateText(buffer, bufferSize, DateFormat, date, true);
}

void FormatGameDateTime(char* buffer, size_t bufferSize, const GameDate& date) {
  FormatDateText(buffer, bufferSize, TimeFormat, date, true);
}

void FormatGameDateTimeShort(char* buffer, size_t bufferSize, const GameDate& date) {
  FormatDateText(buffer, bufferSize, TimeFormat, date, false);
}
