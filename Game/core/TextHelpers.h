#pragma once
// Small text helpers of the core library. Every copy is bounded by the destination.
#include <cstddef>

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
