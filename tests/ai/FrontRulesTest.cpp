// The front's plain judgements: attack odds with terrain, weather and pocket weights, which
// attackers give up, which provinces are left alone, passivity and the war's age in days.
#include "ai/plans/FrontRules.h"

#include <gtest/gtest.h>

#include "ai/ComputerLeader.h"
#include "country/CountrySeams.h"
#include "country/FrontPrefs.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"
#include "support/ComputerCountry.h"
#include "support/ProvinceBuilding.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

class FrontRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray();
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    player = new Country(6);
    CountryTable[6] = player;
    for (uint32_t id : {1u, 2u}) {
      GetProvince(id)->terrain = 0;
      GetProvince(id)->area = GetProvince(id)->region = 1;
      GetProvince(id)->owner = GetProvince(id)->controller = computer;
      computer->controlled_provinces.AddTail(id);
    }
    computer->capital = 1;
    const NeighbourEntry to2{2, 0, 0};
    const NeighbourEntry to1{1, 0, 0};
    GetProvince(1)->SetNeighbours(&to2, 1, 1);
    GetProvince(2)->SetNeighbours(&to1, 1, 1);
  }
  void TearDown() override {
    if (ControlAreasBuilt()) DestroyControlAreas();
    for (uint32_t i : {4u, 6u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    DestroyProvinceArray();
  }
  static void Fort(uint32_t id, float level) { qortest::SetBuilding(id, kLandFort, level); }

  qortest::ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  FrontPrefs prefs;
  Country* computer = nullptr;
  Country* player = nullptr;
  // A new FrontRules is made on each call, so it starts from the prefs as the test has set them by
  // then.
  FrontRules Rules() const { return FrontRules(*computer, prefs); }
};

TEST_F(FrontRulesTest, OddsNeverDivideByNothing) {
  const Province& p = *GetProvince(2);
  EXPECT_EQ(Rules().GetAttackRatio(0.0f, 0.0f, p), 0.0f);
  // With no defence at all, an attack of 2 gives the fixed figure 1000000 instead of a division by
  // zero, while 0 against 0 gives 0.
  EXPECT_EQ(Rules().GetAttackRatio(2.0f, 0.0f, p), 1000000.0f);
  EXPECT_EQ(Rules().GetAttackRatio(3.0f, 2.0f, p), 1.5f);
}

TEST_F(FrontRulesTest, TerrainAndWeatherWeights) {
  prefs.forest_attack = 0.5f;
  prefs.blizzard_attack = 0.8f;
  prefs.mountain_attack = 0.25f;
  struct Case {
    int32_t terrain;
    int8_t weather;
    float factor;
  };
  const Case cases[] = {
      {1, 5, 0.4f},   // forest x blizzard
      {1, 2, 0.5f},   // rain leaves it
      {0, 5, 0.8f},   // plains in a blizzard
      {3, 0, 1.0f},   // desert
      {2, 0, 0.25f},  // mountain
  };
  Province& p = *GetProvince(2);
  for (const Case& c : cases) {
    p.terrain = c.terrain;
    p.weather = c.weather;
    // Plain odds are 4 / 2 = 2. In the first case forest and blizzard multiply, 0.5 x 0.8 = 0.4,
    // so the odds fall to 0.8.
    EXPECT_FLOAT_EQ(Rules().GetAttackRatio(4.0f, 2.0f, p), 2.0f * c.factor) << c.terrain << "/" << int(c.weather);
  }
}

TEST_F(FrontRulesTest, APocketDefendsWithTheOwnedOrOccupiedWeight) {
  BuildControlAreas();
  ASSERT_EQ(GetProvince(2)->area_object->provinces.GetCount(), 2);
  EXPECT_FLOAT_EQ(Rules().GetAttackRatio(1.0f, 1.0f, *GetProvince(2)), 1.0f) << "two provinces: no weight";
  // The grouping follows who controls what, so the old areas are torn down before control changes
  // and new ones are built after it.
  DestroyControlAreas();
  GetProvince(2)->controller = player;  // now a pocket of its own
  // The controller field and both countries' lists of controlled provinces are changed together by
  // hand, because they have to agree when the areas are built.
  computer->controlled_provinces.Remove(2);
  player->controlled_provinces.AddTail(2);
  player->capital = 5;
  BuildControlAreas();
  ASSERT_EQ(GetProvince(2)->area_object->provinces.GetCount(), 1);
  // The weight scales the defence, so it divides the odds: 1 / 0.8 = 1.25. Province 2 is still
  // owned by country 4 but controlled by 6, which makes it occupied; province 1, owned by its
  // controller and now alone, gets 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(Rules().GetAttackRatio(1.0f, 1.0f, *GetProvince(2)), 1.0f / 0.8f) << "occupied";
  EXPECT_FLOAT_EQ(Rules().GetAttackRatio(1.0f, 1.0f, *GetProvince(1)), 1.0f / 0.5f) << "the capital's own area";
  DestroyControlAreas();
}

TEST_F(FrontRulesTest, OriginsThinTheDefenceButNeverBelowNothing) {
  EXPECT_FLOAT_EQ(FrontRules::GetOriginFactor(0), 1.1f);
  EXPECT_FLOAT_EQ(FrontRules::GetOriginFactor(1), 1.0f);
  EXPECT_FLOAT_EQ(FrontRules::GetOriginFactor(3), 0.8f);
  // The factor is 1.1 less 0.1 per origin, so 11 origins reach exactly 0. At 15 the sum would be
  // -0.4, and the floor keeps it at 0.
  EXPECT_EQ(FrontRules::GetOriginFactor(11), 0.0f);
  EXPECT_EQ(FrontRules::GetOriginFactor(15), 0.0f);
}

TEST_F(FrontRulesTest, WithdrawOddsHaltComputerAttackersOnly) {
  LandUnit ours(NewTypedId(), computer);
  LandUnit theirs(NewTypedId(), player);
  // Odds of exactly 0.5 still halt the attacker; 0.51 lets it go on.
  EXPECT_TRUE(Rules().HaltsAttacker(0.5f, ours));
  EXPECT_FALSE(Rules().HaltsAttacker(0.5f, theirs)) << "a person's units are never halted";
  EXPECT_FALSE(Rules().HaltsAttacker(0.51f, ours));
  // Who controls the unit decides, not who owns it: this one still belongs to country 6.
  theirs.control = 4;  // lent to the computer
  EXPECT_TRUE(Rules().HaltsAttacker(0.2f, theirs));
}

TEST_F(FrontRulesTest, CapitalAndStrongFortsAreLeftToThemselves) {
  EXPECT_TRUE(Rules().IsLeftToItself(*GetProvince(1)));
  EXPECT_FALSE(Rules().IsLeftToItself(*GetProvince(2)));
  // Levels 3 and 4 bracket the limit: 3 is not yet strong enough, 4 is. Province 1 needed no fort,
  // being the capital.
  Fort(2, 3.0f);
  EXPECT_FALSE(Rules().IsLeftToItself(*GetProvince(2)));
  Fort(2, 4.0f);
  EXPECT_TRUE(Rules().IsLeftToItself(*GetProvince(2)));
}

TEST_F(FrontRulesTest, PassivityFiftyHoldsBackThreeTimesInFour) {
  prefs.passivity.push_back({7, 50});
  platform::AuthorityRandom().Seed(12345);
  int passive = 0;
  constexpr int kTrials = 4000;
  for (int i = 0; i < kTrials; ++i) passive += Rules().IsPassiveAgainst(7) ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(passive) / kTrials, 0.75, 0.03);
  EXPECT_FALSE(Rules().IsPassiveAgainst(8)) << "no entry, no war";
  CountryControllerTable[7] = 1;
  EXPECT_FALSE(Rules().IsPassiveAgainst(7)) << "a person's country is never spared";
  CountryControllerTable[7] = 0;
}

// Only an enemy the passivity list names draws from the game's generator; one that no list
// names, or only the handicap list, draws nothing.
TEST_F(FrontRulesTest, OnlyANamedEnemyDrawsFromTheGenerator) {
  prefs.passivity.push_back({7, 50});
  prefs.enemy_handicap.push_back({9, 30});
  platform::AuthorityRandom().Seed(777);
  for (uint32_t enemy : {8u, 9u, 6u}) {
    EXPECT_FALSE(Rules().IsPassiveAgainst(enemy)) << enemy;
    EXPECT_EQ(platform::AuthorityRandom().State(), 777u) << "nothing drawn for " << enemy;
  }
  Rules().IsPassiveAgainst(7);
  EXPECT_NE(platform::AuthorityRandom().State(), 777u) << "the named enemy draws";
}

// A 30-day handicap: the 1st to the 30th of a month is 29 days, to the next 1st 30.
TEST_F(FrontRulesTest, WarDaysCountThirtyDayMonths) {
  const GameDate start(0, 0, 4, 1940);
  // Days are numbered from 0, so day 29 is the 30th of the month. Twelve months of 30 days make
  // the 360 below.
  EXPECT_EQ(FrontRules::CountDays(start, GameDate(0, 29, 4, 1940)), 29);
  EXPECT_EQ(FrontRules::CountDays(start, GameDate(0, 0, 5, 1940)), 30);
  EXPECT_EQ(FrontRules::CountDays(start, GameDate(0, 0, 4, 1941)), 360);
}

// A 30-day handicap spares an enemy while the war is young: 29 days still, 30 no longer.
TEST_F(FrontRulesTest, AHandicapSparesAYoungWar) {
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  auto* war = new War(kNullId);
  auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
  auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
  // Countries 4 and 7 stand on opposite sides, which is what makes this a war between them.
  attackers->GetMembers().AddTail(4);
  defenders->GetMembers().AddTail(7);
  war->SetAttackers(attackers);
  war->SetDefenders(defenders);
  war->startDate = GameDate(0, 0, 4, 1940);
  globals.wars.AddTail(war);
  prefs.enemy_handicap.push_back({7, 30});
  // Noon on the 30th is still 29 days, under the 30 of the handicap. With no passivity entry for
  // 7, chance plays no part.
  timer.date = GameDate(12, 29, 4, 1940);
  EXPECT_TRUE(Rules().IsPassiveAgainst(7));
  timer.date = GameDate(0, 0, 5, 1940);
  EXPECT_FALSE(Rules().IsPassiveAgainst(7));
  EXPECT_FALSE(Rules().IsPassiveAgainst(8)) << "no war with it";
}

}  // namespace
