#pragma once
// Small text helpers of the core library. Every copy is bounded by the destination.
#include <cstddef>
#include <string>

// The C library's case-insensitive comparison (ASCII letters only).
int CompareNoCase(const char* a, const char* b);

// Copies source into destination, cut to fit.
void CopyString(const char* source, char* destination, size_t destinationSize);
template <size_t N>
void CopyString(const char* source, char (&destination)[N]) {
  CopyString(source, destination, N);
}

// Copies source into destination in capitals. The normal mode upper-cases the Western
// single-byte code page (1252); with the user settings' alternative flag set, bytes
// from 224 up are lowered by 32 and 184 becomes 168, every other byte stays.
void ToUpperText(const char* source, char* destination, size_t destinationSize);
template <size_t N>
void ToUpperText(const char* source, char (&destination)[N]) {
  ToUpperText(source, destination, N);
}
// The upper-casing of one byte in either mode.
unsigned char ToUpperByte(unsigned char c, bool alternative);

// The decimal value of the leading part of the text (0 when it has none).
double ParseFloat(const char* text);

// A language text used as a printf format with one argument of the given kind. A text
// whose conversions do not fit the argument (a mod's wrong "%s" for a number, two
// conversions, a '*' width) is returned as it stands, never formatted.
enum class FormatArgKind { Int, Double, String };
bool IsFormatFor(const char* format, FormatArgKind kind);
std::string FormatChecked(const char* format, long value);
std::string FormatChecked(const char* format, double value);
std::string FormatChecked(const char* format, const char* value);
