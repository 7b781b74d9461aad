// The trade reasoning the player's automation and the computer's trade minister share: the
// day's estimate of a need, the worth of a sale, and wishes that end with the need.
#include "country/TradeDesk.h"

#include <gtest/gtest.h>

#include "country/Country.h"
#include "support/ScopedIdRegistries.h"

namespace {

TEST(TradeDesk, SmallSurplusesCountForNothingLargeOnesNineTenths) {
  struct Case {
    float demand, average, own, oil, estimate;
  } const cases[] = {
      {0.0f, 3.0f, 3.0f, 0.0f, 0.0f},    // -3 becomes -2.7, above -4: nothing
      {0.0f, 5.0f, 5.0f, 0.0f, -4.5f},   // -5 gives -4.5
      {2.0f, 0.0f, 0.0f, 0.0f, 2.2f},    // a shortfall counts 1.1 times
      {0.0f, 10.0f, 4.0f, 0.0f, 0.0f},   // 6 of the 10 come by trade: a surplus of 4 is left, too small
      {0.0f, 20.0f, 10.0f, 0.0f, -9.0f}, // 10 by trade: 10 spare
      {1.0f, 0.0f, 0.0f, -3.0f, -0.0f},  // the oil stock's correction turns a need into a small surplus
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(TradeDesk::Estimate(c.demand, c.average, c.own, c.oil), c.estimate)
        << c.demand << " " << c.average << " " << c.own << " " << c.oil;
}

TEST(TradeDesk, ASurplusBeyondThePartnersShortfallSellsAtSixTenths) {
  struct Case {
    float surplus, shortfall, sale;
  } const cases[] = {{10.0f, 4.0f, 7.6f}, {4.0f, 10.0f, 4.0f}, {5.0f, 5.0f, 5.0f}, {3.0f, 0.0f, 1.8f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TradeDesk::Sale(c.surplus, c.shortfall), c.sale) << c.surplus;
}

TEST(TradeDesk, TheWishToBuyEndsWithTheNeedForTheAutomationAndTheMinister) {
  qortest::ScopedIdRegistries registries;
  Country country(7);
  // The country's own needs (the automation) and a minister's, side by side.
  float minister[TradeDesk::kResources] = {};
  uint8_t buy = 0, aid = 0;
  struct Step {
    float energyNeed;
    uint8_t wants;
  } const steps[] = {{5.0f, 1}, {-10.0f, 0}, {0.0f, 0}, {1.0f, 1}};
  for (const Step& s : steps) {
    country.trade_needs[1] = s.energyNeed;
    minister[1] = s.energyNeed;
    country.UpdateTradeNeeds();
    TradeDesk(country, minister, buy, aid, TradeDesk::Style::kMinister).UpdateNeeds();
    EXPECT_EQ(country.wants_to_buy, s.wants) << s.energyNeed;
    EXPECT_EQ(buy, s.wants) << s.energyNeed;
    EXPECT_FLOAT_EQ(country.trade_needs[1], minister[1]);
  }
  // Money is not bought while ten or more are in stock.
  country.money = 10.0f;
  country.trade_needs[1] = 0.0f;
  country.trade_needs[4] = 5.0f;
  country.UpdateTradeNeeds();
  EXPECT_EQ(country.wants_to_buy, 0);
  country.money = 9.0f;
  country.trade_needs[4] = 5.0f;
  country.UpdateTradeNeeds();
  EXPECT_EQ(country.wants_to_buy, 1);
}

}  // namespace
