/*
 * Checks that victory points are booked per category and in the country's total, and that each
 * category number yields its text, with out-of-range numbers refused or answered by the "none"
 * text.
 */
#include "country/BaseVictoryPoints.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DataDirFixture.h"
#include "core/TextDatabase.h"
#include "country/Country.h"

namespace {

// Additions go to the category and the total alike; a category outside 0..5 changes nothing.
TEST(BaseVictoryPoints, PointsGoToTheirCategoryAndTheTotal) {
  Country country(3);
  struct Case {
    uint32_t category;
    float amount, categoryAfter, totalAfter;
    bool added;
  } const cases[] = {{2, 30.0f, 30.0f, 30.0f, true},
                     {5, -10.0f, -10.0f, 20.0f, true},
                     {2, 1.5f, 31.5f, 21.5f, true},
                     {6, 99.0f, 0.0f, 21.5f, false},
                     {0xFFFFFFFFu, 99.0f, 0.0f, 21.5f, false}};
  // The rows share one country, so their order matters: each expected total is the running sum, 30
  // - 10 + 1.5 = 21.5, which the two refused rows must leave alone.
  for (const Case& c : cases) {
    EXPECT_EQ(country.base_vp.AddPoints(c.category, c.amount), c.added) << c.category;
    EXPECT_FLOAT_EQ(country.base_vp.GetPoints(c.category), c.categoryAfter) << c.category;
    EXPECT_FLOAT_EQ(country.victory_points, c.totalAfter) << c.category;
  }
  // Categories no row touched must still be zero, which catches points landing in a wrong slot.
  for (uint32_t k : {0u, 1u, 3u, 4u}) EXPECT_FLOAT_EQ(country.base_vp.GetPoints(k), 0.0f) << k;
}

// GetCategoryText is called without a country, so its texts have to be in the global table
// beforehand.
class VictoryPointTexts : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    Put("texts.csv",
        "BVPECO;eco;\r\nBVPPEACE;peace;\r\nBVPBATTLE;battle;\r\nBVPDIP;dip;\r\nBVPEST;est;\r\nBVPEVENTS;events;\r\n"
        "NONE;none;\r\n");
    TheTextDatabase.LoadFile("texts.csv", 0);
  }
  void TearDown() override {
    // The table outlives the fixture; without this the entries would remain for later tests.
    TheTextDatabase.ClearAll();
    DataDirTest::TearDown();
  }
};

TEST_F(VictoryPointTexts, EachCategoryHasItsTextAndAnyOtherNone) {
  const char* const expected[] = {"eco", "peace", "battle", "dip", "est", "events", "none", "none"};
  for (uint32_t k = 0; k < 8; ++k) EXPECT_STREQ(BaseVictoryPoints::GetCategoryText(k), expected[k]) << k;
  // The largest uint32_t would be -1 if read as signed and could slip under an upper-bound check.
  EXPECT_STREQ(BaseVictoryPoints::GetCategoryText(0xFFFFFFFFu), "none");
}

}  // namespace
