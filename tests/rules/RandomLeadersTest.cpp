#include "rules/RandomLeaders.h"

#include <gtest/gtest.h>

#include "core/DataDirFixture.h"
#include "country/CountryTag.h"

namespace {

class RandomLeadersTest : public qortest::DataDirTest {
 protected:
  void TearDown() override {
    for (auto& list : RandomLeaderNames) list.clear();
    DataDirTest::TearDown();
  }
};

TEST_F(RandomLeadersTest, NamesAreDrawnFromTheCountrysList) {
  // A line cut after its tag is passed over.
  Put("db/randomleaders.csv", "GER;Aldorn\r\nGER;Brevik\r\nGER\r\nGER;Castell\r\nXXX;Nobody\r\n");
  LoadRandomLeaderNames();
  const uint32_t ger = FindCountryByTag("GER");
  ASSERT_NE(ger, 0u);
  auto& gerRecord = const_cast<CountryTag&>(GetCountryTagRecord(ger));
  const uint32_t gerPool = gerRecord.leaderPoolCountry;
  gerRecord.leaderPoolCountry = ger;
  ASSERT_EQ(RandomLeaderNames[ger].size(), 3u);
  EXPECT_EQ(GetRandomLeaderName(ger, 7), "Brevik");  // 7 mod 3: the second
  EXPECT_EQ(RandomLeaderNames[0].size(), 1u);        // an unknown tag
  // A country whose list is empty is named after itself.
  const uint32_t fra = FindCountryByTag("FRA");
  auto& fraRecord = const_cast<CountryTag&>(GetCountryTagRecord(fra));
  const uint32_t fraPool = fraRecord.leaderPoolCountry;
  fraRecord.leaderPoolCountry = fra;
  EXPECT_EQ(GetRandomLeaderName(fra, 1), GetCountryName(fra));
  fraRecord.leaderPoolCountry = fraPool;
  gerRecord.leaderPoolCountry = gerPool;
}

}  // namespace
