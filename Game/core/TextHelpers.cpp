#include "core/TextHelpers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/UserSettings.h"

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

void CopyString(const char* source, char* destination, size_t destinationSize) {
  if (!destination || destinationSize == 0) return;
  size_t n = std::strlen(source);
  if (n >= destinationSize) n = destinationSize - 1;
  std::memcpy(destination, source, n);
  destination[n] = '\0';
}

unsigned char ToUpperByte(unsigned char c, bool alternative) {
  if (alternative) {
    if (c >= 224) return static_cast<unsigned char>(c - 32);
    if (c == 184) return 168;
    return c;
  }
  // Code page 1252: ASCII letters, the accented letters 0xE0-0xFE except the division
  // sign, and the four letters whose capitals sit in the 0x80 row.
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

void ToUpperText(const char* source, char* destination, size_t destinationSize) {
  CopyString(source, destination, destinationSize);
  if (!destination || destinationSize == 0) return;
  const bool alternative = TheUserSettings && TheUserSettings->alternativeUpperCase;
  for (char* p = destination; *p; ++p)
    *p = static_cast<char>(ToUpperByte(static_cast<unsigned char>(*p), alternative));
}

double ParseFloat(const char* text) { return std::strtod(text, nullptr); }
