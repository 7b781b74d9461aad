/*
 * Checks the conversion between text and fixed-point integers, where a value is stored multiplied
 * by a power of ten, so 1500 with three places means 1.500. Tables of cases drive the parsing,
 * rescaling and formatting tests, and ParseWith picks the reader that fits the number of places of
 * a case.
 */
#include <gtest/gtest.h>

#include <climits>

#include "NumberText.h"

namespace {

struct ParseCase {
  const char* text;
  int places;  // 0 ParseInt, 1..3 ParseFpIntN
  int32_t expected;
};

// Values other than 0, 1 and 2 end up in the three-place reader, so a case has to keep to 0..3.
int32_t ParseWith(int places, const char* text) {
  switch (places) {
    case 0: return ParseInt(text);
    case 1: return ParseFpInt1(text);
    case 2: return ParseFpInt2(text);
    default: return ParseFpInt3(text);
  }
}

// Reading skips leading blanks and stops at the first character that does not fit. ParseInt passes
// over commas, so "1,000" is 1000, but the three-place reader ends at one, so "1,5" gives 1000.
// Surplus decimals round half away from zero: 1.25 becomes 13 and -1.25 becomes -13.
TEST(NumberText, ParsesTolerantly) {
  const ParseCase cases[] = {
      {"  \t-1,234x", 0, -1234}, {"abc", 0, 0},     {"+7", 0, 7},      {"1,000", 0, 1000},  {"", 0, 0},
      {"1.25", 1, 13},           {"1.24", 1, 12},   {"1.249", 1, 12},  {".5", 1, 5},        {"1.", 1, 10},
      {"-1.25", 1, -13},         {"-0.05", 1, -1},  {"0.04", 1, 0},    {"1.5", 2, 150},     {"1.555", 2, 156},
      {"1.554", 2, 155},         {"2.5", 3, 2500},  {"0.0005", 3, 1},  {"12", 3, 12000},    {"1,5", 3, 1000},
      {"-", 3, 0},               {" 3.1x", 3, 3100}, {"1.2345", 3, 1235}, {"1.2344", 3, 1234},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWith(c.places, c.text), c.expected) << c.text << " places " << c.places;
  EXPECT_EQ(ParseInt(std::string("42")), 42);
  EXPECT_EQ(ParseInt(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(ParseFpInt2(std::string("0.25")), 25);
}

TEST(NumberText, OverlongNumbersWrapAt32Bits) {
  // Far beyond 32 bits: the readers accumulate without a range check; the sum wraps modulo
  // 2^32 instead of trapping, so the result is that remainder read as a signed number.
  const ParseCase cases[] = {
      {"4294967296", 0, 0},
      {"4294967297", 0, 1},
      {"99999999999999999999999999", 0, -469762049},
      {"-99999999999999999999.999", 3, 159383553},
  };
  // The 26 nines are 10^26 - 1, which leaves 3825205247 modulo 2^32; minus 2^32 that is
  // -469762049.
  for (const auto& c : cases) EXPECT_EQ(ParseWith(c.places, c.text), c.expected) << c.text << " places " << c.places;
}

TEST(NumberText, Rescales) {
  struct Case { int32_t v, from, to, expected; } cases[] = {
      {-15, 1, 0, -2}, {15, 1, 0, 2}, {14, 1, 0, 1}, {3, 0, 2, 300}, {2549, 3, 1, 26},
      {-2549, 3, 1, -26}, {7, 2, 2, 7}, {0, 3, 0, 0}, {-4, 1, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RescaleFpInt(c.v, c.from, c.to), c.expected) << c.v << " " << c.from << "->" << c.to;
}

// Negative places round to a whole number, so 2500 with -3 gives "3". Trimming removes trailing
// zeros and then a bare point. INT_MIN is included because its positive counterpart does not fit
// in 32 bits.
TEST(NumberText, Formats) {
  struct Case { int32_t v, places; bool zeroEmpty, trim, plus; const char* expected; } cases[] = {
      {1500, 3, false, false, false, "1.500"}, {1500, 3, false, true, false, "1.5"},
      {2000, 3, false, true, false, "2"},      {-250, 3, false, false, false, "-0.250"},
      {5, 1, false, false, true, "+0.5"},      {-5, 1, false, false, true, "-0.5"},
      {2500, -3, false, false, false, "3"},    {-2500, -3, false, false, false, "-3"},
      {7, 0, false, false, true, "+7"},        {0, 3, true, false, false, ""},
      {0, -3, false, false, false, "0"},       {-1, 3, false, false, false, "-0.001"},
      {1234, 2, false, false, false, "12.34"}, {120, 2, false, true, false, "1.2"},
      {149, -2, false, false, true, "+1"},     {150, -2, false, false, false, "2"},
      {25, 5, false, false, false, "2.5"},     {0, 1, false, true, false, "0"},
      {INT_MIN, 3, false, false, false, "-2147483.648"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixedPoint(c.v, c.places, c.zeroEmpty, c.trim, c.plus), c.expected) << c.v << " places " << c.places;
}

}  // namespace
