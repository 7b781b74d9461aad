/*
 * Tests the keyword table, the lookups built on it and the texts of tokens. Ids and names are
 * checked record by record, then the same names are fed back through the lookups in several
 * spellings, so table and search check each other. Near misses differ from a keyword by a byte or
 * in length. Number texts are compared with what snprintf gives for the same value.
 */
#include "core/KeywordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "core/KeywordIds.h"
#include "core/Token.h"

namespace {

TEST(KeywordTable, HoldsEveryIdOnceWithTheGapsLeftOut) {
  std::set<uint32_t> ids;
  std::set<std::string> lowerNames;
  for (const auto& rec : KeywordTable) {
    ids.insert(rec.id);
    std::string lower = rec.name;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lowerNames.insert(lower);
    // The tokenizer tells numbers from keywords without a lookup because of this.
    EXPECT_NE(lower.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << rec.name;
  }
  EXPECT_EQ(ids.size(), 1222u);
  EXPECT_EQ(lowerNames.size(), 1222u) << "two names equal without regard to case";
  for (uint32_t id = 11; id <= 1241; ++id) {
    // The range 11 to 1241 has 1231 ids; less nine gaps, that is the 1222 counted above. The run
    // 1229 to 1235 belongs to tokens that are no keywords: in the Token tests below, 1229 to 1232
    // carry values and 1233 to 1235 give a line break and blanks.
    bool gap = id == 640 || id == 1191 || (id >= 1229 && id <= 1235);
    EXPECT_EQ(ids.count(id), gap ? 0u : 1u) << id;
  }

  BuildKeywordIndex();
  int named = 0;
  // Ids 0 to 10 are asked for too and must have no name, or the count would not be 1222.
  for (uint32_t id = 0; id < kKeywordIdCount; ++id) named += KeywordName(id) != nullptr;
  EXPECT_EQ(named, 1222);
  EXPECT_EQ(KeywordName(kKeywordIdCount), nullptr);
}

TEST(KeywordTable, EveryNameFindsItsIdInAnyCase) {
  for (const auto& rec : KeywordTable) {
    std::string upper = rec.name, lower = rec.name;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(ClassifyName(rec.name), rec.id);
    EXPECT_EQ(ClassifyName(upper.c_str()), rec.id) << upper;
    EXPECT_EQ(ClassifyName(lower.c_str()), rec.id) << lower;
    EXPECT_STREQ(KeywordName(rec.id), rec.name);
  }
}

// With no match ClassifyName answers TOK_NAME, while FindKeyword, tested below, answers 0. A
// keyword cut short ("ye") or run on ("yess") is a plain name, as is the empty text.
TEST(KeywordTable, ClassifyNameCases) {
  struct Case {
    const char* text;
    uint32_t id;
  } cases[] = {
      {"YES", 267},          {"Yes", 267},          {"yes", 267},         {"no", 268},
      {"attack", 51},        {"NumberOfSpies", 1236}, {"numberofspies", 1236}, {"id", 1228},
      {"1936", TOK_NAME},    {"", TOK_NAME},        {"ye", TOK_NAME},     {"yess", TOK_NAME},
      {"price", 11},         {"extra_convoys_peace", 1241}, {"HEADOFSTATE", 916}, {"date", KW_date},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyName(c.text), c.id) << c.text;
  EXPECT_EQ(KW_yes, 267u);
  EXPECT_EQ(KW_and, 906u);
}

// Only the ASCII capitals fold; bytes that differ from a keyword's in any other way,
// or a keyword with more or fewer characters, are no keyword.
TEST(KeywordTable, NearMissesAreNoKeyword) {
  size_t longest = 0;
  for (const auto& rec : KeywordTable) longest = std::max(longest, std::string(rec.name).size());
  EXPECT_LE(longest, kKeywordTextBytes);

  // The explicit length 4 keeps the zero byte. In the zero-filled buffer below these bytes look
  // just like "yes", so only the size passed along tells the two apart.
  const std::string nul("yes\0", 4);
  // Several cases aim at shortcuts in case folding: setting bit 0x20 turns '_' (0x5F) into 0x7F
  // and 0x11 into '1' (0x31), while 0xEC and 0xD9 are 'l' and 'Y' plus bit 0x80. "\xD9" is split
  // from "ES" because the escape would take in the E as a hex digit.
  struct Case {
    std::string text;
    uint32_t id;
  } cases[] = {
      {"MAX_OIL", KW_max_oil},        {"max\x7Foil", 0},  // '_' | 0x20
      {"max_oi\xEC", 0},              {"\xD9" "ES", 0},      // letters with the high bit set
      {"brig_upgr_progress\x11", 0}, {"YES`", 0},         {nul, 0},
      {"brig_upgr_progress1", KW_brig_upgr_progress1}, {"BRIG_UPGR_PROGRESS4", KW_brig_upgr_progress4},
      {"brig_upgr_progress5", 0},     {"brig_upgr_progres", 0},
      {"naval_fire_controll_l", KW_naval_fire_controll_l}, {"naval_fire_controll_x", 0},
      {"airsuperioritylosstolerance", KW_airsuperioritylosstolerance}, {"airsuperiorityLOSStolerancf", 0},
      {"airsuperioritylosstoleranceairsuperiority", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindKeyword(c.text.data(), c.text.size()), c.id);
    // The longest case has 41 characters, so each fits with filler behind it. The filler is zeros
    // first and letters after that, and the answer must not depend on it.
    char padded[64] = {};
    std::memcpy(padded, c.text.data(), c.text.size());
    EXPECT_EQ(FindKeywordPadded(padded, c.text.size()), c.id);
    // The tokenizer looks words up where they lie, with the next bytes of the file after them.
    std::memset(padded, 'a', sizeof padded);
    std::memcpy(padded, c.text.data(), c.text.size());
    EXPECT_EQ(FindKeywordPadded(padded, c.text.size()), c.id);
  }
}

TEST(Token, TextsOfTheWriter) {
  EXPECT_STREQ(TokenText(1234), "    ");
  EXPECT_STREQ(TokenText(1235), " ");
  EXPECT_STREQ(TokenText(1233), "\n");
  EXPECT_STREQ(TokenText(10), "\xA4");
  EXPECT_STREQ(TokenText(2), "\"");
  EXPECT_STREQ(TokenText(4), "}");
  EXPECT_STREQ(TokenText(267), "yes");
  EXPECT_EQ(TokenText(640), nullptr);
  EXPECT_EQ(TokenText(7), nullptr);
  EXPECT_EQ(TokenText(1229), nullptr);
  EXPECT_EQ(TokenText(5000), nullptr);
}

TEST(Token, MadeFromValues) {
  struct Case {
    Token token;
    uint32_t id;
    const char* text;
  } cases[] = {
      {Token::FromFloat(0.5), 1230, "0.5000"}, {Token::FromFloat(-2), 1230, "-2.0000"},
      {Token::FromFloat(1.5), 1230, "1.5000"}, {Token::FromBool(2), 1231, "yes"},
      {Token::FromBool(0), 1231, "no"},        {Token::FromInt(-42), 1229, "-42"},
      {Token::FromString("GER"), 1232, "GER"}, {Token(3, "{"), 3, "{"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.token.id, c.id) << c.text;
    EXPECT_STREQ(c.token.text, c.text);
  }
}

// Numbers are written as printf writes them: "%d" and "%.4f", ties, signs, extremes and
// non-finite values included.
TEST(Token, NumberTextsEqualPrintf) {
  const double floats[] = {0.0, -0.0, 0.00005, 0.00015, 0.00025, -0.00005, 1.23455, 2.5, 1e-9, 123456789.123456,
                           3.4028234663852886e38, -1.7976931348623157e308, 1e15 + 0.3, 0.1f, 28.5f, 1.0 / 3,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  // The longest text here is that of the lowest double: a sign, 309 digits, a point and four
  // decimals, 315 characters in all.
  char expected[600];
  for (double v : floats) {
    std::snprintf(expected, sizeof expected, "%.4f", v);
    expected[Token::kMaxText] = '\0';
    EXPECT_STREQ(Token::FromFloat(v).text, expected) << v;
  }
  for (uint32_t i = 0; i < 20000; ++i) {
    // The product wraps modulo 2^32 and is read as signed, which scatters the values over about
    // -32768 to 32768 before the last division varies their fractions. For i = 1 it is
    // -1640531535, then about -25032.52, and halved about -12516.26.
    const float v = static_cast<float>(static_cast<int32_t>(i * 2654435761u)) / 65536.0f / static_cast<float>(1 + i % 97);
    std::snprintf(expected, sizeof expected, "%.4f", v);
    ASSERT_STREQ(Token::FromFloat(v).text, expected) << i;
  }
  // Floats over every exponent, with halves of the last decimal (1/32 and its odd multiples),
  // the smallest negatives and the largest below and above a billion.
  const float halves[] = {0.03125f, -0.03125f, 0.09375f, 0.15625f, 1.03125f, -1e-5f, -1e-30f, 999999936.0f,
                          1000000000.0f, 1e10f, std::numeric_limits<float>::denorm_min(), -0.0f};
  // 0.03125 lies exactly between 0.0312 and 0.0313, so the tie rule alone decides its text. The
  // tiny negatives round to zero but must keep their sign.
  for (const float v : halves) {
    std::snprintf(expected, sizeof expected, "%.4f", v);
    EXPECT_STREQ(Token::FromFloat(v).text, expected) << v;
  }
  // Whole parts of one, two and three digits, with roundings that carry into one more digit:
  // every 1024th from -146 to 146 (ties of the last decimal among them) and the edges.
  for (const float v : {9.99995f, 9.99996f, -9.99996f, 99.99995f, 99.99996f, 999.99994f, 0.99995f, 10.0f,
                        99.0f, 100.0f, 9.0f, -99.99999f}) {
    std::snprintf(expected, sizeof expected, "%.4f", v);
    EXPECT_STREQ(Token::FromFloat(v).text, expected) << v;
  }
  for (int32_t i = -150000; i <= 150000; ++i) {
    // Dividing by a power of two is exact for integers this small, so ties stay true ties: i = 32
    // gives 0.03125. ASSERT stops at the first mismatch instead of reporting up to 300001 of them.
    const float v = static_cast<float>(i) / 1024.0f;
    std::snprintf(expected, sizeof expected, "%.4f", v);
    ASSERT_STREQ(Token::FromFloat(v).text, expected) << i;
  }
  for (uint32_t i = 0; i < 200000; ++i) {
    // The multiplier is odd, so no two values of i give the same bit pattern, and the patterns
    // spread over signs and exponents.
    const auto v = std::bit_cast<float>(i * 2654435761u);
    if (!std::isfinite(v)) continue;
    std::snprintf(expected, sizeof expected, "%.4f", v);
    expected[Token::kMaxText] = '\0';
    ASSERT_STREQ(Token::FromFloat(v).text, expected) << i;
  }
  // The minimum, -2147483648, has no positive counterpart in int32_t, so a conversion that simply
  // negates first would overflow.
  for (int32_t v : {0, 1, -1, 42, -42, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    std::snprintf(expected, sizeof expected, "%d", v);
    EXPECT_STREQ(Token::FromInt(v).text, expected) << v;
  }
}

TEST(Token, LongTextIsCutAt511Characters) {
  std::string longText(2000, 'x');
  Token t = Token::FromString(longText.c_str());
  EXPECT_EQ(std::string(t.text), std::string(511, 'x'));
  t.SetText(nullptr);
  EXPECT_STREQ(t.text, "");
}

}  // namespace
