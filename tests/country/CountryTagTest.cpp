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
  EXPECT_EQ(FindCountryByTag("XYZ"), 0u);
  EXPECT_EQ(FindCountryByTag(""), 0u);
  EXPECT_STREQ(GetCountryTagRecord(284).tag, "MIN");
  EXPECT_STREQ(GetCountryTagRecord(300).tag, "MIN");
  EXPECT_STREQ(GetCountryTagRecord(0xFFFFFFFF).tag, "MIN");
  EXPECT_EQ(CountryTagTable[1].leaderPoolCountry, 3u);
}

}  // namespace
