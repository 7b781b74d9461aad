/*
 * Runs a single trade treaty between two countries through a day event and checks what leaves one
 * stockpile, what reaches the other and what the daily counters record. The fixture puts Globals
 * and both countries into their global slots, because the event handling finds them there. A test
 * sets amounts on the treaty, calls NextDay and reads the results from the countries. The last
 * test leaves the treaty alone and checks the limits of the stockpiles themselves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "core/Identity.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "rules/Treaty.h"
#include "support/ScopedService.h"

namespace {

// The ids also index the fixture's arrays, which have three entries so that 1 and 2 fit; entry 0
// stays empty.
constexpr uint32_t kF = 1, kS = 2;
constexpr int32_t kOil = 0, kMoney = 4, kSupplies = 5;

class TradeAgreementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    globals = std::make_unique<Globals>();
    globalsScope.emplace(TheGlobals, globals.get());
    for (uint32_t i : {kF, kS}) {
      countries[i] = std::make_unique<Country>(i);
      slots[i].emplace(CountryTable[i], countries[i].get());
    }
    // Efficiency 0.5 * (0.8 + 0.6) = 0.7.
    C(kS).per_country_factor[kF] = 0.8f;
    C(kF).per_country_factor[kS] = 0.6f;
    treaty = new Treaty(kNullId);
    treaty->type = Treaty::kTrade;
    treaty->first = kF;
    treaty->second = kS;
    globals->treaties.AddTail(treaty);
  }
  // The scopes are reset before the objects they point to, so no global slot is left holding a
  // destroyed object. The id registries go last because the objects were created under them.
  void TearDown() override {
    globalsScope.reset();
    globals.reset();
    for (auto& slot : slots) slot.reset();
    for (auto& c : countries) c.reset();
    DestroyIdRegistries();
  }
  Country& C(uint32_t i) { return *countries[i]; }
  void NextDay() {
    SimpleEvent day(CKQEVT_TIMER_DAY, kBroadcastId);
    globals->HandleEvent(&day);
  }

  std::unique_ptr<Globals> globals;
  // Points at the treaty in globals->treaties so that tests can change its amounts directly; not
  // to be used once TearDown has run.
  Treaty* treaty = nullptr;

 private:
  std::optional<ScopedService<Globals>> globalsScope;
  std::unique_ptr<Country> countries[3];
  std::optional<ScopedService<Country>> slots[3];
};

TEST_F(TradeAgreementsTest, DeliveriesAskForWholeUnitsAndNeverEmptyAStockpileBelowZero) {
  struct Case {
    const char* name;
    int32_t kind;
    float amount;  // negative: the first party gives
    float fHolds, sHolds;
    bool active;
    float fAfter, sAfter;
    float exported, imported, handed;  // by the giver, the taker, the giver
  };
  // The giver must hold the whole units of the amount, then gives the amount or all it has,
  // whichever is less. For 2.5 it needs 2: holding 10 it gives 2.5, holding 2.2 it gives 2.2,
  // holding 1.9 it gives nothing. The taker receives 0.7 of that, so 2.5 arrives as 1.75. The
  // handed counter differs by side: 2.0 when the first party gives 2.5, but 2.5 when the second
  // does.
  const Case cases[] = {
      {"first gives 2.5", kOil, -2.5f, 10.0f, 0.0f, true, 7.5f, 1.75f, 2.5f, 1.75f, 2.0f},
      {"first holds only the whole units", kOil, -2.5f, 2.0f, 0.0f, true, 0.0f, 1.4f, 2.0f, 1.4f, 2.0f},
      {"first holds too little", kOil, -2.5f, 1.9f, 5.0f, false, 1.9f, 5.0f, 0.0f, 0.0f, 0.0f},
      {"second gives 2.5", kSupplies, 2.5f, 0.0f, 10.0f, true, 1.75f, 7.5f, 2.5f, 1.75f, 2.5f},
      {"second holds only the whole units", kSupplies, 2.5f, 0.0f, 2.2f, true, 1.54f, 0.0f, 2.2f, 1.54f, 2.2f},
      {"money in debt is never handed over", kMoney, 0.5f, 3.0f, -4.0f, false, 3.0f, -4.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The treaty is reused, so amounts from the case before are cleared first.
    treaty->oil = treaty->money = treaty->supplies = 0.0f;
    (c.kind == kOil ? treaty->oil : c.kind == kMoney ? treaty->money : treaty->supplies) = c.amount;
    for (Country* country : {&C(kF), &C(kS)}) {
      country->oil = country->money = country->supplies = 0.0f;
      // The counters start at 5 to show that the day resets them: a leftover would make 2.5
      // exported read 7.5.
      country->res_trade_in[c.kind] = country->res_trade_out[c.kind] = country->res_trade_handed[c.kind] = 5.0f;
    }
    C(kF).AddToStockpile(c.kind, c.fHolds);
    C(kS).AddToStockpile(c.kind, c.sHolds);
    // A marker value. A delivery replaces it with 0.7, while a refused one leaves 1.0 in place.
    treaty->efficiency = 1.0f;
    NextDay();
    EXPECT_EQ(treaty->active, c.active ? 1 : 0);
    EXPECT_FLOAT_EQ(C(kF).GetStockpile(c.kind), c.fAfter);
    EXPECT_FLOAT_EQ(C(kS).GetStockpile(c.kind), c.sAfter);
    Country& giver = c.amount < 0 ? C(kF) : C(kS);
    Country& taker = c.amount < 0 ? C(kS) : C(kF);
    EXPECT_FLOAT_EQ(giver.res_trade_out[c.kind], c.exported) << "the day starts from zero";
    EXPECT_FLOAT_EQ(taker.res_trade_in[c.kind], c.imported);
    EXPECT_FLOAT_EQ(giver.res_trade_handed[c.kind], c.handed);
    EXPECT_FLOAT_EQ(treaty->efficiency, c.active ? 0.7f : 1.0f);
    // The trade relation is set on both sides even in the cases where nothing could be delivered.
    EXPECT_EQ(C(kF).relations.Get(kS).trade, 1);
    EXPECT_EQ(C(kS).relations.Get(kF).trade, 1);
  }
}

TEST_F(TradeAgreementsTest, ABrokenAmountMovesNothingAndTheOthersStillDo) {
  // The infinite oil amount is skipped without stopping the treaty. Metal still moves: the first
  // party goes from 3 to 2 and the second receives 1 * 0.7.
  treaty->oil = std::numeric_limits<float>::infinity();
  treaty->metal = -1.0f;
  C(kF).oil = 0.0f;
  C(kF).metal = 3.0f;
  NextDay();
  EXPECT_EQ(treaty->active, 1);
  EXPECT_FLOAT_EQ(C(kS).oil, 0.0f);
  EXPECT_FLOAT_EQ(C(kF).oil, 0.0f);
  EXPECT_FLOAT_EQ(C(kF).metal, 2.0f);
  EXPECT_FLOAT_EQ(C(kS).metal, 0.7f);
}

TEST_F(TradeAgreementsTest, StockpilesByKindFloorEveryGoodButMoney) {
  Country& c = C(kF);
  for (int32_t kind = 0; kind < 6; ++kind) {
    c.AddToStockpile(kind, 1.0f + kind);
    EXPECT_FLOAT_EQ(c.GetStockpile(kind), 1.0f + kind);
    // Each kind holds 1 + kind before 10 is taken. Money, kind 4, goes from 5 to -5, while the
    // other goods stop at 0.
    c.AddToStockpile(kind, -10.0f);
    EXPECT_FLOAT_EQ(c.GetStockpile(kind), kind == kMoney ? -5.0f : 0.0f);
  }
  // Kinds run from 0 to 5. Outside that range reading gives 0 and adding has no effect.
  EXPECT_FLOAT_EQ(c.GetStockpile(6), 0.0f);
  c.AddToStockpile(-1, 5.0f);
  EXPECT_FLOAT_EQ(c.GetStockpile(-1), 0.0f);
}

}  // namespace
