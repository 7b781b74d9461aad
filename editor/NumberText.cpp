/*
 * Reads decimal text into scaled 32-bit integers, moves them between scales and writes them back
 * as text. The parsing functions differ just in the number of decimals they pass to ParseFixed,
 * which does the scanning. A value does not carry its own scale, so the caller must give the later
 * calls the same number of places that was used for reading.
 */
#include "NumberText.h"

#include "vcl/SysUtils.h"

namespace {

// Sums wrap at 32 bits instead of overflowing: an over-long number reads as garbage,
// never as undefined behaviour.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

// Builds the magnitude unsigned and applies the sign last, so halves round away from zero on both
// sides. With two places "-12.345" gives 1200, 1230, then 1234; the next digit, 5, adds one and
// the result is -1235. Null or non-numeric text gives 0.
int32_t ParseFixed(const char* p, int places) {
  if (!p) return 0;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  uint32_t acc = 0;
  if (places == 0) {
    // Whole numbers skip commas, so "1,234" reads as 1234, while a point ends the scan: "2.9"
    // reads as 2.
    for (; (*p >= '0' && *p <= '9') || *p == ','; ++p)
      if (*p != ',') acc = acc * 10u + static_cast<uint32_t>(*p - '0');
  } else {
    for (; *p >= '0' && *p <= '9'; ++p) acc = acc * 10u + static_cast<uint32_t>(*p - '0');
    uint32_t unit = 1;
    for (int i = 0; i < places; ++i) unit *= 10u;
    acc *= unit;
    if (*p == '.') {
      ++p;
      int taken = 0;
      uint32_t weight = unit / 10u;
      while (taken < places && *p >= '0' && *p <= '9') {
        acc += static_cast<uint32_t>(*p - '0') * weight;
        weight /= 10u;
        ++taken;
        ++p;
      }
      if (taken == places && *p >= '5' && *p <= '9') acc += 1u;
    }
  }
  return neg ? Wrap(0u - acc) : Wrap(acc);
}

}  // namespace

int32_t ParseInt(const char* text) { return ParseFixed(text, 0); }
int32_t ParseInt(const std::string& text) { return ParseFixed(text.c_str(), 0); }
int32_t ParseFpInt1(const char* text) { return ParseFixed(text, 1); }
int32_t ParseFpInt1(const std::string& text) { return ParseFixed(text.c_str(), 1); }
int32_t ParseFpInt2(const char* text) { return ParseFixed(text, 2); }
int32_t ParseFpInt2(const std::string& text) { return ParseFixed(text.c_str(), 2); }
int32_t ParseFpInt3(const char* text) { return ParseFixed(text, 3); }
int32_t ParseFpInt3(const std::string& text) { return ParseFixed(text.c_str(), 3); }

int32_t RescaleFpInt(int32_t value, int32_t fromPlaces, int32_t toPlaces) {
  int64_t v = value;
  if (toPlaces > fromPlaces) {
    for (int32_t i = fromPlaces; i < toPlaces; ++i) v = static_cast<int64_t>(static_cast<int32_t>(v)) * 10;
    return static_cast<int32_t>(v);
  }
  for (int32_t i = toPlaces; i < fromPlaces; ++i) {
    // Each dropped digit rounds half away from zero: 1235 from three places to two becomes 124,
    // and -1235 becomes -124.
    if (v > 0) {
      const int64_t digit = v % 10;
      v = v / 10 + (digit >= 5 ? 1 : 0);
    } else {
      const int64_t digit = (-v) % 10;
      v = v / 10 - (digit >= 5 ? 1 : 0);
    }
  }
  return static_cast<int32_t>(v);
}

std::string FormatFixedPoint(int32_t value, int32_t places, bool zeroAsEmpty, bool trimZeros, bool showPlus) {
  if (value == 0 && zeroAsEmpty) return std::string();
  const int64_t v = value;
  std::string s;
  if (places > 0) {
    const int64_t unit = places == 3 ? 1000 : places == 2 ? 100 : 10;
    const char* fmtPos = places == 3 ? "%s%lld.%03lld" : places == 2 ? "%s%lld.%02lld" : "%s%lld.%lld";
    const int64_t a = v < 0 ? -v : v;
    // The sign is split off because the quotient would lose it: -5 with two places must read
    // "-0.05".
    const char* sign = v < 0 ? "-" : (showPlus ? "+" : "");
    s = vcl::Format(fmtPos, sign, static_cast<long long>(a / unit), static_cast<long long>(a % unit));
  } else if (places == 0) {
    s = vcl::Format(showPlus ? "%+lld" : "%lld", static_cast<long long>(v));
  } else {
    const int64_t unit = places == -3 ? 1000 : places == -2 ? 100 : 10;
    const int64_t rounded = v >= 1 ? (v + unit / 2) / unit : (v - unit / 2) / unit;
    s = vcl::Format(showPlus ? "%+lld" : "%lld", static_cast<long long>(rounded));
  }
  // Without the test for a point, a whole "100" would shrink to "1".
  if (trimZeros && s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
