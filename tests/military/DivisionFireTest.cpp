// A division's shots, parries, losses and combat values.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/ProvinceImprovement.h"
#include "shell/Seams.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

class DivisionFireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    globals.combatValues[52] = 0.75f;
    globals.combatValues[53] = 0.5f;
    globals.combatValues[54] = 0.1f;
    globals.combatValues[60] = 30.0f;
    globals.combatValues[61] = 0.5f;
    globals.combatValues[62] = 0.5f;
    platform::AuthorityRandom().Seed(7);
  }
  void TearDown() override { platform::AuthorityRandom().Seed(1); }

  // Strength stays at the constructor's 100. The softattack of 4 turns a first Fire argument of
  // 0.1 into a fire value of 0.4 against a target of softness 100.
  static ArmyDivision& Army(ArmyDivision& d, float softness) {
    d.softattack = 4.0f;
    d.hardattack = 2.0f;
    d.defensiveness = 3.0f;
    d.toughness = 2.0f;
    d.softness = softness;
    d.organisation = 30.0f;
    d.defaultorganisation = 30.0f;
    return d;
  }

  Globals globals;
  ScopedService<Globals> scopedGlobals{TheGlobals, &globals};
  Country country{5};
  Landcombat battle{TypedId(40, 1), 1, GameDate()};
};

TEST_F(DivisionFireTest, AFireValueGivesItsWholeShotsAndOneMoreAtItsFraction) {
  struct Case {
    float value;
    int32_t whole;
    int chance;  // in hundredths
  };
  const Case cases[] = {{2.3f, 2, 30}, {0.0f, 0, 0}, {1.0f, 1, 0}, {0.5f, 0, 50}};
  for (const Case& c : cases) {
    int extra = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
      platform::RandomGenerator mirror(seed);
      const int expectedExtra = mirror.Next() % 100 < c.chance ? 1 : 0;
      platform::AuthorityRandom().Seed(seed);
      const int32_t shots = Division::RollShots(c.value);
      ASSERT_EQ(shots, c.whole + expectedExtra) << c.value << " seed " << seed;
      extra += shots - c.whole;
    }
    EXPECT_NEAR(extra / 2000.0, c.chance / 100.0, 0.03) << c.value;
  }
}

TEST_F(DivisionFireTest, TheCappedFlushKeepsTenOrganisation) {
  struct Case {
    float organisation, pending;
    bool cap;
    float lost;
  };
  // With the cap, 30 - 25 would leave 5, so only 20 is taken; 8 is already below ten and loses
  // nothing; 12 - 1 leaves 11, so the full 1 goes.
  const Case cases[] = {{8.0f, 5.0f, true, 0.0f}, {30.0f, 25.0f, true, 20.0f}, {30.0f, 25.0f, false, 25.0f},
                        {12.0f, 1.0f, true, 1.0f}};
  // The losses event reaches the division through the game's receivers, by its id.
  ScopedSeams seams{InstallSeams, RemoveSeams};
  // Registries that were already up stay up; only those created here are destroyed at the end.
  const bool made = !IdRegistriesExist();
  if (made) InitIdRegistries(kNullId, 0);
  Scheduler scheduler;
  ScopedService<Scheduler> scopedScheduler{TheScheduler, &scheduler};
  for (const Case& c : cases) {
    ArmyDivision d(kNullId, &country);
    d.defaultorganisation = 40.0f;
    d.organisation = c.organisation;
    d.pendingOrganisationLoss = c.pending;
    d.FlushLosses(c.cap);
    EXPECT_FLOAT_EQ(c.organisation - d.organisation, c.lost) << c.organisation << " " << c.pending;
    // Pending loss is cleared even where the cap held part of it back, so the remainder never
    // reaches a later flush.
    EXPECT_EQ(d.pendingOrganisationLoss, 0.0f);
  }
  scheduler.Clear();
  if (made) DestroyIdRegistries();
}

TEST_F(DivisionFireTest, ArmyFireNeverHitsAShip) {
  ArmyDivision gun(kNullId, &country);
  Army(gun, 0.0f);
  Ship ship(kNullId, &country);
  const uint32_t before = platform::AuthorityRandom().State();
  gun.Fire(10.0f, 1.0f, ship, true, battle);
  EXPECT_EQ(ship.pendingStrengthLoss, 0.0f);
  EXPECT_EQ(ship.pendingOrganisationLoss, 0.0f);
  EXPECT_EQ(platform::AuthorityRandom().State(), before) << "not even a shot is rolled";
}

TEST_F(DivisionFireTest, HitsOfTanksOnInfantryAndOfArmiesOnAirWings) {
  // A tank division (softness 10) against infantry (100): strength 1..2 x 0.1, organisation 1..5 x 0.6.
  ArmyDivision tank(kNullId, &country);
  Army(tank, 10.0f);
  ArmyDivision infantry(kNullId, &country);
  Army(infantry, 100.0f);
  infantry.defensiveness = 0.0f;  // no parries: every shot hits unless the 10 % miss
  // Pending losses and attackers would add up over the rounds; cleared each time, they show the
  // work of one hit at most.
  for (int round = 0; round < 200; ++round) {
    infantry.pendingStrengthLoss = infantry.pendingOrganisationLoss = 0.0f;
    infantry.attackers.RemoveAll();
    tank.Fire(0.1f, 1.0f, infantry, true, battle);  // a fire value of 0.4: at most one shot
    const float s = infantry.pendingStrengthLoss, o = infantry.pendingOrganisationLoss;
    // A hit enters the firer in this list, so an empty list means that no shot was rolled or that
    // it missed.
    if (infantry.attackers.IsEmpty()) {
      EXPECT_EQ(s, 0.0f);
      continue;
    }
    EXPECT_TRUE(std::fabs(s - 0.1f) < 1e-5f || std::fabs(s - 0.2f) < 1e-5f) << s;
    EXPECT_GE(o, 0.6f - 1e-5f);
    EXPECT_LE(o, 3.0f + 1e-5f);
  }
  // An air wing hit by ground fire; a zero divisor in the data takes no strength, divides nothing.
  AirWing wing(kNullId, &country);
  wing.airattack = 0.0f;
  // Raised this far, the fire brings an organisation loss, which shows that the zero strength loss
  // comes from entry 60 and not from a miss.
  tank.airattack = 50.0f;
  globals.combatValues[60] = 0.0f;
  tank.Fire(1.0f, 1.0f, wing, true, battle);
  EXPECT_EQ(wing.pendingStrengthLoss, 0.0f);
  EXPECT_GT(wing.pendingOrganisationLoss, 0.0f);
  EXPECT_TRUE(std::isfinite(wing.pendingStrengthLoss));
}

TEST_F(DivisionFireTest, CombatEventsScaleEachHitAndABreakthroughReachesHeadquarters) {
  constexpr int32_t kHeadquarters = 10;
  struct Case {
    uint32_t event;
    bool firerIsAttacker;
    int32_t targetType;
    float strength, organisation;  // the factors on each hit's rolls
  };
  // The factors multiply the rolls: an attacker's strength roll of 2 under kEncirclement costs 2 x
  // 0.1 x 1.75 = 0.35. Headquarters lose no strength without an event, while an attacker's
  // breakthrough takes full strength and half as much organisation again.
  const Case cases[] = {
      {kNoCombatEvent, true, kInfantry, 1.0f, 1.0f},       {kEncirclement, true, kInfantry, 1.75f, 1.0f},
      {kEncirclement, false, kInfantry, 1.0f, 0.9f},       {kTacticalWithdrawal, false, kInfantry, 0.5f, 0.75f},
      {kNoCombatEvent, true, kHeadquarters, 0.0f, 1.0f},   {kBreakthrough, true, kHeadquarters, 1.0f, 1.5f},
      {kBreakthrough, false, kHeadquarters, 0.8f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " attacker " << c.firerIsAttacker);
    // The cases share one battle, so each must replace or clear the event, or the former factors
    // would still apply.
    battle.SetCombatEvent(c.event == kNoCombatEvent ? nullptr : new CombatEvent(c.event, GameDate()));
    ArmyDivision gun(kNullId, &country);
    Army(gun, 100.0f);
    ArmyDivision target(kNullId, &country);
    Army(target, 100.0f);
    // The cases fire as attacker and as defender, so both parry values are zeroed, not
    // defensiveness alone.
    target.defensiveness = target.toughness = 0.0f;  // no parries
    target.type = c.targetType;
    int hits = 0;
    for (int round = 0; round < 300; ++round) {
      target.pendingStrengthLoss = target.pendingOrganisationLoss = 0.0f;
      target.attackers.RemoveAll();
      gun.Fire(0.1f, 1.0f, target, c.firerIsAttacker, battle);  // at most one shot
      if (target.attackers.IsEmpty()) continue;
      ++hits;
      // Infantry on infantry rolls 1..3 for each: 0.1 and 0.6 a point.
      const float s = target.pendingStrengthLoss / 0.1f, o = target.pendingOrganisationLoss / (0.6f * c.organisation);
      if (c.strength == 0.0f) {
        EXPECT_EQ(s, 0.0f);
      } else {
        // Recovers the roll: a loss of 0.35 makes s 3.5, and 3.5 / 1.75 = 2. A factor of 0 can't
        // be divided out, hence the separate branch.
        const float points = s / c.strength;
        EXPECT_NEAR(points, std::round(points), 1e-4f);
        EXPECT_TRUE(points > 0.5f && points < 3.5f) << points;
      }
      EXPECT_NEAR(o, std::round(o), 1e-4f);
      EXPECT_TRUE(o > 0.5f && o < 3.5f) << o;
    }
    // Rounds without a hit are skipped, so this keeps a case from passing on no evidence; about
    // 300 x 0.4 x 0.9 = 108 hits are to be expected.
    EXPECT_GT(hits, 10);
  }
  battle.SetCombatEvent(nullptr);
}

TEST_F(DivisionFireTest, ATargetWithNothingLeftTakesNoShots) {
  ArmyDivision gun(kNullId, &country);
  Army(gun, 100.0f);
  ArmyDivision target(kNullId, &country);
  Army(target, 100.0f);
  target.pendingStrengthLoss = target.strength;
  target.pendingOrganisationLoss = target.organisation;
  const uint32_t before = platform::AuthorityRandom().State();
  gun.Fire(5.0f, 1.0f, target, true, battle);
  EXPECT_TRUE(target.attackers.IsEmpty());
  // Only the shot count was rolled.
  platform::RandomGenerator mirror(before);
  mirror.Next();
  EXPECT_EQ(platform::AuthorityRandom().State(), mirror.State());
}

TEST_F(DivisionFireTest, CombatValuesByOrganisationBand) {
  ArmyDivision d(kNullId, &country);
  Army(d, 100.0f);
  d.organisation = 12.0f;
  const float x = (2.0f * d.softattack + d.hardattack) / 3.0f;
  // The band keeps only 0.08 of the organisation term: with x = 3.33 this is 1.0288 x 0.25 x 6.33
  // = 1.629.
  const float banded = (0.01f * d.strength + 0.03f * 12.0f * 0.08f) * 0.25f * (d.defensiveness + x);
  EXPECT_NEAR(d.GetCombatValue(false, true, 0, false), banded, 1e-4f);
  // The other pair of flags counts organisation whole and takes toughness instead of
  // defensiveness: 1.36 x 0.25 x 5.33 = 1.813.
  const float plain = (0.01f * d.strength + 0.03f * 12.0f) * 0.25f * (d.toughness + x);
  EXPECT_NEAR(d.GetCombatValue(true, false, 0, false), plain, 1e-4f);
  AirWing wing(kNullId, &country);
  wing.airattack = 3.0f;
  wing.airdefence = 1.0f;
  wing.organisation = 12.0f;
  EXPECT_NEAR(wing.GetCombatValue(false, true, 0, false), 0.01f * 100.0f * 0.01f * 6.0f * 4.0f, 1e-4f);
  const DivisionEvaluation* e = wing.GetEvaluation();
  EXPECT_EQ(e->isAirWing, 1u);
  EXPECT_FLOAT_EQ(e->airAttack, 3.0f);
  EXPECT_EQ(e->header2, 164u);
}

// Where an army fights, its owner's table counts: the weather's and the terrain's columns for
// attacking or defending, the column against forts scaled by the holder's fortification skill,
// and the river column, which engineers soften and which never turns into a bonus.
TEST_F(DivisionFireTest, TheCombatValueTakesTheOwnersColumnsOfTheBattlefield) {
  CreateProvinceArray();
  Country holder{6};
  holder.land_fort_eff = 1.5f;
  globals.combatValues[18] = -0.1f;  // a fort level's cost to the attacker
  struct Case {
    const char* what;
    int32_t terrain, weather;
    float fort;
    bool attacking, river;
    std::vector<std::pair<int32_t, int16_t>> columns;  // the owner's entries for infantry
    float factor;
  };
  const Case cases[] = {
      {"open field", 0, 0, 0.0f, true, false, {}, 1.0f},
      {"mountains, attacking", 2, 0, 0.0f, true, false, {{8, -30}, {25, 20}}, 0.7f},
      {"mountains, defending", 2, 0, 0.0f, false, false, {{8, -30}, {25, 20}}, 1.2f},
      {"snow, attacking", 0, 3, 0.0f, true, false, {{1, -20}, {18, -10}}, 0.8f},
      {"snow, defending", 0, 3, 0.0f, false, false, {{1, -20}, {18, -10}}, 0.9f},
      {"snow in the mountains", 2, 3, 0.0f, true, false, {{1, -20}, {8, -30}}, 0.8f * 0.7f},
      // x = (1 - 0.5) * (1.5 * 2 * -0.1)
      {"a fort, attacking", 0, 0, 2.0f, true, false, {{16, 50}}, 1.0f - 0.15f},
      {"a fort, defending", 0, 0, 2.0f, false, false, {{16, 50}}, 1.0f},
      {"a fort that costs everything", 0, 0, 20.0f, true, false, {{16, -100}}, 0.01f},
      {"a river", 0, 0, 0.0f, true, true, {{14, -40}}, 0.6f},
      {"a river the table welcomes", 0, 0, 0.0f, true, true, {{14, 40}}, 1.0f},
      {"the sea", kTerrainOcean, 3, 0.0f, true, false, {{1, -20}}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Country owner{5};
    for (const auto& [column, value] : c.columns) owner.unit_values[kInfantry][column] = value;
    ArmyDivision d(kNullId, &owner);
    Army(d, 100.0f);
    d.type = kInfantry;
    Province* p = GetProvince(4);
    p->terrain = c.terrain;
    p->weather = c.weather;
    p->controller = &holder;
    auto* fort = new ProvinceImprovement;
    fort->SetKind(kLandFort);
    fort->baseLevel = fort->currentLevel = c.fort;
    p->SetImprovement(kLandFort, fort);
    const float plain = d.GetCombatValue(c.attacking, false, 0, false);
    EXPECT_NEAR(d.GetCombatValue(c.attacking, false, 4, c.river), plain * c.factor, 1e-4f * plain);
  }
  DestroyProvinceArray();
}

// A division's loss value prices its days of industry and its men with its owner's air
// marshal factors, from its repair figures from the risk threshold's strength up, else from
// its build figures.
TEST_F(DivisionFireTest, TheLossValueUsesTheOwnersAirMarshalFactors) {
  // With the default factors, strength 50 takes the repair figures, (30 x 10 x 8 + 2 x 100) x
  // 0.001 = 2.6, and strength 0.1 the build figures, (100 x 10 x 20 + 5 x 100) x 0.001 = 20.5.
  auto price = [](const Division& d, float daysFactor, float menFactor, float threshold) {
    const bool repair = threshold <= d.strength;
    const float days = repair ? d.cachedRepairDays : d.cachedBuildDays;
    const float cost = repair ? d.cachedRepairCost : d.cachedBuildCost;
    const float men = repair ? d.cachedRepairManpower : d.cachedManpower;
    return (days * daysFactor * cost + men * menFactor) * 0.001f;
  };
  struct Case {
    float strength;
    float daysFactor, menFactor, threshold;  // 0: the defaults 10, 100, 0.2
  } const cases[] = {{50.0f, 0, 0, 0}, {0.1f, 0, 0, 0}, {50.0f, 1.2f, 0.4f, 35.0f}, {20.0f, 1.2f, 0.4f, 35.0f}};
  for (const Case& c : cases) {
    Country owner(6);
    if (c.daysFactor != 0.0f) {
      owner.ai_preferences->air_marshal.icxdayscostfactor = c.daysFactor;
      owner.ai_preferences->air_marshal.manpowercostfactor = c.menFactor;
      owner.ai_preferences->air_marshal.destructionriskthreashold = c.threshold;
    }
    const float days = c.daysFactor != 0.0f ? c.daysFactor : 10.0f, men = c.daysFactor != 0.0f ? c.menFactor : 100.0f;
    const float threshold = c.daysFactor != 0.0f ? c.threshold : 0.2f;
    AirWing wing(kNullId, &owner);
    wing.strength = c.strength;
    wing.airdefence = 3.0f;
    wing.surfacedefence = 1.0f;
    wing.cachedBuildCost = 20.0f;
    wing.cachedBuildDays = 100.0f;
    wing.cachedManpower = 5.0f;
    wing.cachedRepairCost = 8.0f;
    wing.cachedRepairDays = 30.0f;
    wing.cachedRepairManpower = 2.0f;
    // Left dirty, the costs would be worked out from the owner's prices and replace the figures
    // set above.
    wing.costsDirty = 0;  // worked out already
    const float v = price(wing, days, men, threshold);
    const DivisionEvaluation* e = wing.GetEvaluation();
    // The factor fits 1 / (defence + 1) + 1: airdefence 3 gives 1.25 and surfacedefence 1 gives
    // 1.5, so 2.6 becomes 3.25 and 3.9.
    EXPECT_FLOAT_EQ(e->airTarget, v * (1.0f / 4.0f + 1.0f)) << c.strength << " " << c.daysFactor;
    EXPECT_FLOAT_EQ(e->surfaceTarget, v * (1.0f / 2.0f + 1.0f)) << c.strength << " " << c.daysFactor;
  }
  // The same wing of a country whose file prices it otherwise is worth another value.
  Country plain(6), priced(7);
  priced.ai_preferences->air_marshal.icxdayscostfactor = 1.2f;
  AirWing a(kNullId, &plain), b(kNullId, &priced);
  for (AirWing* w : {&a, &b}) {
    w->cachedRepairCost = 8.0f;
    w->cachedRepairDays = 30.0f;
    w->costsDirty = 0;
  }
  // Without defence the factor is 2, and no men are priced in: 4.8 here against 0.576 at the lower
  // days factor. Strength 100 selects the repair figures.
  EXPECT_FLOAT_EQ(a.GetEvaluation()->airTarget, 30.0f * 10.0f * 8.0f * 0.001f * 2.0f);
  EXPECT_FLOAT_EQ(b.GetEvaluation()->airTarget, 30.0f * 1.2f * 8.0f * 0.001f * 2.0f);
}

// The costs are the owner's prices, worked out on first use and kept: a repair at the misc
// economy's share of the cost and days, the days shortened by the owner's repair factor.
TEST_F(DivisionFireTest, TheCachedCostsAreWorkedOutOnceFromTheOwnersPrices) {
  Country owner(6);
  owner.repair_mod = 2.0f;
  AirWing wing(kNullId, &owner);
  wing.type = 0;
  wing.RefreshCosts();
  EXPECT_EQ(wing.costsDirty, 0);
  EXPECT_FLOAT_EQ(wing.cachedBuildCost, owner.GetUnitBuildCost(wing.type, wing.brigadeType, wing.model, wing.brigadeModel));
  EXPECT_FLOAT_EQ(wing.cachedBuildDays,
                  static_cast<float>(owner.GetUnitBuildDays(wing.type, wing.brigadeType, wing.model, wing.brigadeModel, 1)));
  EXPECT_FLOAT_EQ(wing.cachedManpower, owner.GetUnitManpower(wing.type, wing.brigadeType, wing.model, wing.brigadeModel));
  EXPECT_FLOAT_EQ(wing.cachedRepairCost, GetMiscEconomy(23) * wing.cachedBuildCost);
  EXPECT_FLOAT_EQ(wing.cachedRepairDays, GetMiscEconomy(24) * wing.cachedBuildDays / 2.0f);
  EXPECT_FLOAT_EQ(wing.cachedRepairManpower, wing.cachedManpower);
  // Kept once worked out.
  wing.cachedBuildCost = 77.0f;
  wing.RefreshCosts();
  EXPECT_FLOAT_EQ(wing.cachedBuildCost, 77.0f);
}

}  // namespace
