// The IC shares: the economy server's answer sets them; the automatic sliders ask for them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "core/UserSettings.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "rules/RequestWorld.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

// The production screen as the sliders see it.
class ProductionScreenSide : public qortest::ScopedLocalPlayerSide {
 public:
  bool GetIcShareSliders(IcShareSlider (&out)[5]) override {
    for (int i = 0; i < 5; ++i) out[i] = sliders[i];
    return true;
  }
  // Keeps the last values pushed and counts the calls, so a test can tell one refresh from
  // several.
  void SetIcShareSliders(const float (&values)[5]) override {
    for (int i = 0; i < 5; ++i) shown[i] = values[i];
    ++updates;
  }
  IcShareSlider sliders[5];
  float shown[5] = {};
  int updates = 0;
};

class CountryIcSharesTest : public RequestWorld {
 protected:
  // With ic at 100, a need of 20 comes to a share of 0.2. The starting money of 1000 is enough to
  // avoid the shortage case, so a test that wants one lowers it.
  void SetUp() override {
    RequestWorld::SetUp();
    TheGlobals->economyValues[1] = 1.0f;
    TheGlobals->economyValues[2] = 1.0f;
    TheGlobals->economyValues[3] = 0.25f;
    A().ic = 100;
    A().money = 1000.0f;
    A().supplies = 5000.0f;
  }
  // The five shares of the one request 154: consumer, production, supply, reinforcement,
  // upgrading.
  struct Shares {
    float v[5];
  };
  // Runs the queue, then reads the shares as consecutive floats at offsets 18, 22, 26, 30 and 34.
  // Exactly one event is expected, so a test that adjusts repeatedly must clear delivered before
  // each round. With nothing delivered the expectation fails and zeros come back, which avoids
  // indexing an empty list.
  Shares Requested() {
    RunQueued();
    EXPECT_EQ(delivered.size(), 1u);
    Shares s{};
    if (delivered.empty()) return s;
    EXPECT_EQ(delivered[0].type, CKQEVT_REQUEST_INVESTMENT_CHANGE);
    EXPECT_EQ(delivered[0].receiver, kEconomyReceiverId);
    EXPECT_EQ(delivered[0].U32(14), kA);
    for (int i = 0; i < 5; ++i) s.v[i] = delivered[0].F32(18 + 4 * i);
    return s;
  }
  static float Sum(const Shares& s) { return s.v[0] + s.v[1] + s.v[2] + s.v[3] + s.v[4]; }

  // Must stay declared before settingsService, which is given its address: members are destroyed
  // in reverse order, so the settings outlive it.
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
};

TEST_F(CountryIcSharesTest, TheAnswerSetsTheSharesAsTheyCome) {
  RequestInvestmentChangeEvent answer(CKQEVT_INVESTMENT_CHANGE, TypedId(3, kA));
  // They need not add up.
  answer.Record().consumer = std::bit_cast<uint32_t>(0.5f);
  answer.Record().production = std::bit_cast<uint32_t>(0.25f);
  answer.Record().supply = std::bit_cast<uint32_t>(0.5f);
  answer.Record().reinforcement = std::bit_cast<uint32_t>(0.125f);
  answer.Record().upgrading = std::bit_cast<uint32_t>(0.0f);
  EXPECT_EQ(A().Dispatch(&answer), 3);
  EXPECT_FLOAT_EQ(A().consumer, 0.5f);
  EXPECT_FLOAT_EQ(A().production, 0.25f);
  EXPECT_FLOAT_EQ(A().supply, 0.5f);
  EXPECT_FLOAT_EQ(A().reinforcement, 0.125f);
  EXPECT_FLOAT_EQ(A().upgrading, 0.0f);
}

TEST_F(CountryIcSharesTest, AllLockedResendsThemAndGivesTheRestToSupplies) {
  ProductionScreenSide screen;
  // Slider values are thousandths of the whole. These add up to 800, so the free 200 goes to
  // supplies: 0.1 + 0.2 = 0.3.
  const float locked[5] = {300.0f, 200.0f, 100.0f, 100.0f, 100.0f};
  for (int i = 0; i < 5; ++i) {
    screen.sliders[i].value = locked[i];
    screen.sliders[i].locked = true;
  }
  // Below the 300 that supplies end up with. The cap touches only what the screen shows, 250,
  // while the request still carries 0.3.
  screen.sliders[2].maximum = 250.0f;
  A().AdjustSlidersAutomatically();
  const Shares s = Requested();
  EXPECT_FLOAT_EQ(s.v[0], 0.3f);
  EXPECT_FLOAT_EQ(s.v[1], 0.2f);
  EXPECT_NEAR(s.v[2], 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(s.v[3], 0.1f);
  EXPECT_FLOAT_EQ(s.v[4], 0.1f);
  // The shares wait for the server's answer.
  EXPECT_FLOAT_EQ(A().consumer, 0.4f);
  // The sliders show the new values within their ranges.
  EXPECT_EQ(screen.updates, 1);
  EXPECT_FLOAT_EQ(screen.shown[0], 300.0f);
  EXPECT_FLOAT_EQ(screen.shown[2], 250.0f);
}

TEST_F(CountryIcSharesTest, DissentLeavesReinforcementAndUpgradingOnlyTheirFirstPasses) {
  A().reinforcement_need = 20.0f;
  A().upgrade_need = 10.0f;
  A().supplies_need = 10.0f;
  struct Case {
    float dissent;
    int32_t autoReinforce;
    float reinforcement, upgrading;
  };
  // Needs of 20 and 10 out of 100 IC give 0.2 and 0.1 without dissent. With dissent both fall to
  // 0, except that automatic reinforcement keeps its 0.2.
  for (const Case k : {Case{0.0f, 0, 0.2f, 0.1f}, Case{5.0f, 0, 0.0f, 0.0f}, Case{5.0f, 1, 0.2f, 0.0f}}) {
    // The sums 0, 5 and 6 tell the three cases apart in a failure message.
    SCOPED_TRACE(k.dissent + k.autoReinforce);
    delivered.clear();
    A().dissent = k.dissent;
    settings.autoReinforcement = k.autoReinforce;
    A().AdjustSlidersAutomatically();
    const Shares s = Requested();
    EXPECT_NEAR(s.v[3], k.reinforcement, 1e-6f);
    EXPECT_NEAR(s.v[4], k.upgrading, 1e-6f);
    EXPECT_NEAR(Sum(s), 1.0f, 1e-5f);
    if (k.dissent > 0.0f) {
      // Upgrading is 0 in both dissent cases, so the first three shares must take up the rest:
      // 1.0, or 0.8 when reinforcement keeps 0.2.
      EXPECT_NEAR(s.v[0] + s.v[1] + s.v[2], 1.0f - k.reinforcement, 1e-5f);
    }
  }
}

TEST_F(CountryIcSharesTest, BrokeCountriesTakeEverythingLeftForConsumerGoods) {
  struct Case {
    float money;
    bool all;
  };
  // A small positive balance counts as broke just as debt does; the switch lies somewhere between
  // 4 and 1000.
  for (const Case k : {Case{1000.0f, false}, Case{4.0f, true}, Case{-50.0f, true}}) {
    SCOPED_TRACE(k.money);
    delivered.clear();
    A().money = k.money;
    A().AdjustSlidersAutomatically();
    const Shares s = Requested();
    EXPECT_EQ(s.v[0] == 1.0f, k.all) << s.v[0];
    EXPECT_NEAR(Sum(s), 1.0f, 1e-5f);
  }
}

TEST_F(CountryIcSharesTest, NoICDividesByOne) {
  A().ic = 0;
  A().money = 4.0f;
  // Divided by one, this need alone would be 50 times the whole, so the shares must also be
  // limited for the sum to stay at 1.
  A().supplies_need = 50.0f;
  A().supplies = 0.0f;
  A().reinforcement_need = 0.25f;
  settings.autoReinforcement = 1;
  A().AdjustSlidersAutomatically();
  const Shares s = Requested();
  for (float v : s.v) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(Sum(s), 1.0f, 1e-5f);
}

}  // namespace
