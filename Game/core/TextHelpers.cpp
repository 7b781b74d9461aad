#include "core/TextHelpers.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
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

double ParseFloat(const char* text) {
  // Most texts are plain decimals as the writers put them ("-12.5000"): up to fifteen digits
  // make a whole number a double holds exactly, and dividing it by an exact power of ten
  // rounds once, to the double nearest the text, as strtod does.
  static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const char* p = text + (*text == '-');
  // The writers' own form first ("-12.5000": one to three whole digits, four decimals),
  // read as the loop below reads it. Each test stops at the text's end, which is no digit.
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') <= 9; };
  if (digit(p[0])) {
    uint32_t number = static_cast<uint32_t>(p[0] - '0');
    int n = 1;
    for (; n < 3 && digit(p[n]); ++n) number = number * 10 + static_cast<uint32_t>(p[n] - '0');
    const char* point = p + n;
    if (point[0] == '.' && digit(point[1]) && digit(point[2]) && digit(point[3]) && digit(point[4]) &&
        point[5] == '\0') {
      for (int i = 1; i <= 4; ++i) number = number * 10 + static_cast<uint32_t>(point[i] - '0');
      const double value = static_cast<double>(number) / kTens[4];
      return *text == '-' ? -value : value;
    }
  }
  uint64_t whole = 0;
  int digits = 0, decimals = -1;
  for (;; ++p) {
    if (static_cast<unsigned>(*p - '0') <= 9) {
      whole = whole * 10 + static_cast<uint64_t>(*p - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (*p == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  if (*p != '\0' || digits == 0 || digits > 15 || decimals > 8) return std::strtod(text, nullptr);
  const double value = static_cast<double>(whole) / kTens[decimals < 0 ? 0 : decimals];
  return *text == '-' ? -value : value;
}

bool IsFormatFor(const char* format, FormatArgKind kind) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    bool isLong = false;
    if (*p == 'l') {
      isLong = true;
      ++p;
    }
    if (!*p) return false;
    bool fits = false;
    switch (kind) {
      case FormatArgKind::Int:
        fits = std::strchr("diuxX", *p) != nullptr;
        break;
      case FormatArgKind::Double:
        fits = !isLong && std::strchr("fFeEgG", *p) != nullptr;
        break;
      case FormatArgKind::String:
        fits = !isLong && *p == 's';
        break;
    }
    if (!fits || ++conversions > 1) return false;
  }
  return true;
}

namespace {

template <typename T>
std::string FormatOne(const char* format, FormatArgKind kind, T value) {
  if (!format) return {};
  if (!IsFormatFor(format, kind)) return format;
  // The checked format has at most one conversion; 'l' is the only length taken.
  std::string fmt = format;
  if (kind == FormatArgKind::Int) {
    // Every integer conversion is passed a long: add the 'l' where it is missing.
    for (size_t i = 0; i < fmt.size(); ++i) {
      if (fmt[i] != '%') continue;
      if (fmt[i + 1] == '%') {
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < fmt.size() && std::strchr("-+ #0123456789.", fmt[j])) ++j;
      if (j < fmt.size() && fmt[j] != 'l') fmt.insert(j, 1, 'l');
      break;
    }
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(nullptr, 0, fmt.c_str(), value);
  if (n < 0) return format;
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt.c_str(), value);
#pragma GCC diagnostic pop
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::string FormatChecked(const char* format, long value) { return FormatOne(format, FormatArgKind::Int, value); }
std::string FormatChecked(const char* format, double value) {
  return FormatOne(format, FormatArgKind::Double, value);
}
std::string FormatChecked(const char* format, const char* value) {
  return FormatOne(format, FormatArgKind::String, value ? value : "");
}
