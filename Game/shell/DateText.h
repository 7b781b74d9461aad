#pragma once
// The texts of game dates shown to the player, built from a short format whose letters
// D, H, M and Y stand for the day, the hour, the month name and the year.
#include <cstddef>

#include "core/GameDate.h"

// Replaced at start-up by the language's "DATE" and "TIME" texts.
extern char DateFormat[256];
extern char TimeFormat[256];

// Each writes a zero-terminated text into buffer, cut to bufferSize.
void FormatGameDate(char* buffer, size_t bufferSize, const GameDate& date);
void FormatGameDateTime(char* buffer, size_t bufferSize, const GameDate& date);
void FormatGameDateTimeShort(char* buffer, size_t bufferSize, const GameDate& date);

template <size_t N>
void FormatGameDate(char (&buffer)[N], const GameDate& date) {
  FormatGameDate(buffer, N, date);
}
template <size_t N>
void FormatGameDateTime(char (&buffer)[N], const GameDate& date) {
  FormatGameDateTime(buffer, N, date);
}
template <size_t N>
void FormatGameDateTimeShort(char (&buffer)[N], const GameDate& date) {
  FormatGameDateTimeShort(buffer, N, date);
}

// The format underneath all three: format letters replaced, longMonths choosing the
// month keys "JANUARY".. over "JAN"..
void FormatDateText(char* buffer, size_t bufferSize, const char* format, const GameDate& date, bool longMonths);
