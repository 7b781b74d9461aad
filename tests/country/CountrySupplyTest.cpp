// The hourly supply and fuel draws, and the statistics of borders, capitals and the
// replacement capital.
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "country/Country.h"

using countrytest::EconomyWorld;

namespace {

class CountrySupplyTest : public worldtest::AlliedLineWorld<EconomyWorld> {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    SetUpWorld();
  }
};

TEST_F(CountrySupplyTest, AtHomeADrawOf24ADayTakesOneAnHour) {
  a->supplies = 10.0f;
  EXPECT_TRUE(a->DrawSupplies(24.0f, 4, 0));
  EXPECT_FLOAT_EQ(a->supplies, 10.0f) << "a test draws nothing";
  EXPECT_TRUE(a->DrawSupplies(24.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->supplies, 9.0f);
  EXPECT_FLOAT_EQ(a->supplies_consumed, 1.0f);
  EXPECT_FLOAT_EQ(GetProvince(1)->supply_delivered_today, 24.0f);
  // No province: nothing to draw. A negative draw takes nothing.
  EXPECT_TRUE(a->DrawSupplies(24.0f, 0, 1));
  EXPECT_TRUE(a->DrawSupplies(-24.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->supplies, 9.0f);
  // Short of the hour's share: what is left goes, and the draw fails.
  a->supplies = 0.5f;
  EXPECT_FALSE(a->DrawSupplies(24.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->supplies, 0.0f);
}

TEST_F(CountrySupplyTest, FuelAtHomeIsDrawnOnlyWhenItIsThere) {
  a->oil = 0.5f;
  EXPECT_FALSE(a->DrawFuel(24.0f, 48.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->oil, 0.5f);
  a->oil = 3.0f;
  EXPECT_TRUE(a->DrawFuel(24.0f, 10.0f, 4, 1));
  EXPECT_FLOAT_EQ(a->oil, 2.0f);
  // The tallies take the larger of the two amounts.
  EXPECT_FLOAT_EQ(GetProvince(1)->fuel_delivered_today, 24.0f);
  EXPECT_TRUE(a->DrawFuel(24.0f, 48.0f, 4, 1));
  EXPECT_FLOAT_EQ(GetProvince(1)->fuel_delivered_today, 72.0f);
}

TEST_F(CountrySupplyTest, AnAllysCapitalPaysFromItsStock) {
  b->supplies = 5.0f;
  a->supplies = 5.0f;
  EXPECT_TRUE(a->DrawSupplies(48.0f, 9, 1));
  EXPECT_FLOAT_EQ(b->supplies, 3.0f);
  EXPECT_FLOAT_EQ(a->supplies, 5.0f);
}

TEST_F(CountrySupplyTest, APoolAtOrBelowTheHoursDrawEmptiesAndFails) {
  b->capital = 7;
  GetProvince(8)->supply_link = 8;
  struct Case {
    float pool, after;
    bool drawn;
  };
  for (const Case k : {Case{5.0f, 4.0f, true}, Case{1.0f, 0.0f, false}, Case{0.5f, 0.0f, false}}) {
    SCOPED_TRACE(k.pool);
    GetProvince(8)->supplypool = k.pool;
    GetProvince(8)->supply_link = 8;
    EXPECT_EQ(a->DrawSupplies(24.0f, 9, 1), k.drawn);
    EXPECT_FLOAT_EQ(GetProvince(8)->supplypool, k.after);
  }
  // A source nobody holds fails.
  GetProvince(8)->supply_link = 8;
  GetProvince(8)->supplypool = 5.0f;
  GetProvince(8)->controller = nullptr;
  EXPECT_FALSE(a->DrawSupplies(24.0f, 9, 1));
  GetProvince(8)->controller = b;
}

TEST_F(CountrySupplyTest, CapitalDistances) {
  a->capital = 0;
  a->ComputeCapitalDistances();
  for (float d : a->capital_distance) EXPECT_FLOAT_EQ(d, 9999.0f);
  a->capital = 1;
  a->ComputeCapitalDistances();
  EXPECT_FLOAT_EQ(a->capital_distance[1], 0.0f);
  EXPECT_FLOAT_EQ(a->capital_distance[4], 9999.0f) << "not in play";
  EXPECT_LT(a->capital_distance[2], 9999.0f);
}

TEST_F(CountrySupplyTest, AReplacementCapitalOnlyWhenBothAreLost) {
  Hold(1, c);
  a->current_capital = 2;
  EXPECT_FALSE(a->ChooseReplacementCapital()) << "the replacement still stands";
  EXPECT_EQ(a->current_capital, 2u);
  a->national_provinces.AddTail(5);
  Hold(2, c);
  EXPECT_TRUE(a->ChooseReplacementCapital());
  EXPECT_EQ(a->current_capital, 5u);
  // Only regular countries, and only while another country holds the capital.
  Hold(1, a);
  a->current_capital = 2;
  EXPECT_FALSE(a->ChooseReplacementCapital());
  EXPECT_EQ(a->current_capital, 2u);
}

TEST_F(CountrySupplyTest, BordersAndConnections) {
  a->RecomputeBorderStatistics();
  EXPECT_EQ(a->neighbours[2], 1);
  EXPECT_EQ(a->neighbours[3], 0);
  EXPECT_FLOAT_EQ(a->border_share[2], 1.0f);
  b->RecomputeBorderStatistics();
  EXPECT_FLOAT_EQ(b->border_share[1], 0.5f);
  EXPECT_FLOAT_EQ(b->border_share[3], 0.5f);
  Country& empty = MakeCountry(4);
  empty.RecomputeBorderStatistics();
  EXPECT_FLOAT_EQ(empty.coastal_ratio, 0.0f);
  for (float share : empty.border_share) EXPECT_FLOAT_EQ(share, 0.0f);

  EXPECT_TRUE(a->IsConnectedToCapital(4));
  EXPECT_TRUE(a->IsConnectedToCapital(8)) << "in B's capital area";
  EXPECT_FALSE(a->IsConnectedToCapital(20)) << "A's own island";
  EXPECT_TRUE(a->IsConnectedToCapital(9));
  c->relations.Get(1).war = 1;
  EXPECT_FALSE(a->IsConnectedToCapital(9)) << "the owner fights A";
}

}  // namespace
