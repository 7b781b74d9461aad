#include "country/CountryTag.h"

#include <gtest/gtest.h>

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

}  // namespace
