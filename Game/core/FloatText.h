#pragma once
// A float's text with four decimals as fixed notation gives it, made inline: a saved game
// writes hundreds of thousands of them.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The text of a float below 1e9 in magnitude ("-12.5000"), without an end; its length, or 0
// (nothing written) for any other, which takes the general conversion. At most 15 bytes.
inline size_t FormatShortFloatText(float value, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // A float times 10000 is exact in a double (24 + 14 bits), so rounding that to a whole
  // number, a half to the even one, gives the four decimals fixed notation gives.
  const double magnitude = std::fabs(static_cast<double>(value));
  if (!(magnitude < 1e9)) return 0;
  const double scaled = magnitude * 10000.0;
  // Below 1e13: the signed conversions are single instructions.
  auto units = static_cast<int64_t>(scaled);
  const double rest = scaled - static_cast<double>(units);
  units += rest > 0.5 || (rest == 0.5 && (units & 1));
  char* p = out;
  *p = '-';
  p += std::signbit(value);
  // Below 1e9 the whole part fits 32 bits; most have one or two digits, taken from the
  // pairs without a branch (a single digit is the second of its pair).
  const auto whole = static_cast<uint32_t>(static_cast<uint64_t>(units) / 10000);
  const auto decimals = static_cast<uint32_t>(static_cast<uint64_t>(units) - uint64_t{whole} * 10000);
  if (whole < 100) {
    std::memcpy(p, kPairs + 2 * whole + (whole < 10), 2);
    p += 1 + (whole >= 10);
  } else {
    p = std::to_chars(p, p + 12, whole).ptr;
  }
  p[0] = '.';
  std::memcpy(p + 1, kPairs + 2 * (decimals / 100), 2);
  std::memcpy(p + 3, kPairs + 2 * (decimals % 100), 2);
  return static_cast<size_t>(p + 5 - out);
}
