#include <gtest/gtest.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "country/CountryTag.h"

namespace {

TEST(CountryTag, TagsAndIndexesBothWays) {
  struct Case {
    const char* tag;
    uint32_t id;
  } cases[] = {{"---", 0}, {"MIN", 164}, {"ENG", 1}, {"ger", 3}, {"Wll", 160}, {"ALS", 161}, {"ALI", 163},
               {"U00", 165}, {"U99", 264}, {"USN", 265}, {"REB", 283}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindCountryByTag(c.tag), c.id) << c.tag;
    EXPECT_STRCASEEQ(GetCountryTagRecord(c.id).tag, c.tag) << c.id;
  }
  // Only letters fold: a neighbour of a letter's code, a shorter or longer text or a byte of
  // the upper half names no tag.
  for (const char* none : {"XYZ", "", "GE", "GERM", "GER ", "[ER", "@ER", "G\xC5R", "\xC7" "ER", "---x"})
    EXPECT_EQ(FindCountryByTag(none), 0u) << none;
  EXPECT_EQ(FindCountryByTag("gEr"), 3u);
  EXPECT_EQ(FindCountryByTag(nullptr), 0u);
  EXPECT_STREQ(GetCountryTagRecord(284).tag, "MIN");
  EXPECT_STREQ(GetCountryTagRecord(300).tag, "MIN");
  EXPECT_STREQ(GetCountryTagRecord(0xFFFFFFFF).tag, "MIN");
  EXPECT_EQ(CountryTagTable[1].leaderPoolCountry, 3u);
}

// Every tag of the table in every mix of cases finds the first record of that tag, as a walk
// of the records comparing letters without case finds it, also with a record changed.
TEST(CountryTag, EveryTagInEveryCaseFindsTheFirstRecordOfIt) {
  const auto first = [](const std::string& tag) {
    for (int p = 0; p < kCountryTagLookups; ++p)
      if (strcasecmp(CountryTagTable[p].tag, tag.c_str()) == 0) return CountryTagTable[p].id;
    return 0u;
  };
  const auto check = [&] {
    for (int p = 0; p < kCountryTagLookups; ++p) {
      const std::string tag = CountryTagTable[p].tag;
      for (unsigned cases = 0; cases < 8; ++cases) {
        std::string text = tag;
        for (size_t i = 0; i < text.size() && i < 3; ++i) {
          const unsigned char c = static_cast<unsigned char>(text[i]);
          text[i] = static_cast<char>((cases >> i) & 1 ? std::tolower(c) : std::toupper(c));
        }
        EXPECT_EQ(FindCountryByTag(text.c_str()), first(text)) << text;
      }
    }
  };
  check();
  const CountryTag saved[] = {CountryTagTable[2], CountryTagTable[7]};
  std::strcpy(CountryTagTable[2].tag, "gEr");
  std::strcpy(CountryTagTable[7].tag, "Q\xC5X");
  check();
  EXPECT_EQ(FindCountryByTag("GER"), CountryTagTable[2].id);
  EXPECT_EQ(FindCountryByTag("Q\xC5X"), CountryTagTable[7].id);
  CountryTagTable[2] = saved[0];
  CountryTagTable[7] = saved[1];
  EXPECT_EQ(FindCountryByTag("GER"), 3u);
}

}  // namespace
