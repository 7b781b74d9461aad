// The daily reinforcement and upgrade pass over a country's pool divisions: what it spends
// and what it only measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GovernmentFixture.h"
#include "ProductionWorld.h"
#include "engine/RecordingSounds.h"
#include "engine/SoundInterface.h"
#include "support/ScopedService.h"

namespace {

using namespace countrytest;

// Sets up a country whose pass only reinforces: reinforcement is 0.5 and upgrading 0, so a test of
// upgrades has to turn them on itself. The stocks of 1000 are ample, which leaves manpower as the
// one thing a test has to take away to stop the pass.
class CountryReinforcement : public ProductionWorld {
 protected:
  void SetUp() override {
    ProductionWorld::SetUp();
    // The base class SetUp has to run first, since these values and the country's fields are
    // written over what it made.
    for (int i = 22; i <= 26; ++i) TheGlobals->economyValues[i] = 1.0f;
    Country& a = A();
    a.ic = 100;
    a.reinforcement = 0.5f;
    a.upgrading = 0.0f;
    a.tc = 10;
    a.tc_used = 5;
    a.energy = a.metal = a.rare_materials = 1000.0f;
  }
  Country& A() { return *CountryTable[kA]; }
};

TEST_F(CountryReinforcement, WithoutManpowerNothingIsReinforcedButTheNeedIsKnown) {
  A().manpower = 0.0f;
  Division* d = PoolDivision(kA, kInfantry, 50.0f);
  A().ApplyReinforcementAndUpgrades(true);
  EXPECT_FLOAT_EQ(d->strength, 50.0f);
  // Half the model's manpower of 2 is missing.
  EXPECT_FLOAT_EQ(A().reinforcement_manpower_need, 1.0f);
  EXPECT_FLOAT_EQ(A().reinforcement_manpower_used, 0.0f);
  EXPECT_FLOAT_EQ(A().manpower, 0.0f);
}

TEST_F(CountryReinforcement, ADivisionOnePointShortGainsOneAndTakesItsNeedsBack) {
  // At 99 of 100 only one point is missing, so the cost is a hundredth of the model's manpower: 2
  // / 100 = 0.02. Both needs fall back to zero because the gain covers the whole gap.
  Division* d = PoolDivision(kA, kInfantry, 99.0f);
  const float before = A().manpower;
  A().ApplyReinforcementAndUpgrades(true);
  EXPECT_FLOAT_EQ(d->strength, 100.0f);
  EXPECT_NEAR(A().reinforcement_need, 0.0f, 1e-5f);
  EXPECT_NEAR(A().reinforcement_manpower_need, 0.0f, 1e-5f);
  // One point of a model of 2 manpower.
  EXPECT_NEAR(before - A().manpower, 0.02f, 1e-5f);
  EXPECT_NEAR(A().reinforcement_manpower_used, 0.02f, 1e-5f);
}

TEST_F(CountryReinforcement, MeasuringChangesNothingButFindsTheSameNeeds) {
  Division* d = PoolDivision(kA, kInfantry, 50.0f);
  const float manpower = A().manpower, energy = A().energy, metal = A().metal;
  A().ApplyReinforcementAndUpgrades(false);
  EXPECT_FLOAT_EQ(d->strength, 50.0f);
  EXPECT_FLOAT_EQ(A().manpower, manpower);
  EXPECT_FLOAT_EQ(A().energy, energy);
  EXPECT_FLOAT_EQ(A().metal, metal);
  const float need = A().reinforcement_need, men = A().reinforcement_manpower_need;
  EXPECT_GT(need, 0.0f);
  EXPECT_FLOAT_EQ(men, 1.0f);
  // The measuring pass left the strength at 50, so the real pass starts from the same state and
  // has to report the same needs, although it now also spends energy and adds strength.
  A().ApplyReinforcementAndUpgrades(true);
  EXPECT_GT(d->strength, 50.0f);
  EXPECT_FLOAT_EQ(A().reinforcement_need, need);
  EXPECT_FLOAT_EQ(A().reinforcement_manpower_need, men);
  EXPECT_LT(A().energy, energy);
}

TEST_F(CountryReinforcement, APrioritisedUnitIsServedFirst) {
  const TypedId first = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry);
  const TypedId second = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry);
  TwoMachines::UnitOf(second)->prioritized = 1;
  List<Division*> list;
  for (const TypedId& id : {first, second}) {
    Division* d = TwoMachines::UnitOf(id)->divisions.GetHead()->value;
    d->strength = 50.0f;
    // The prioritised unit's division is inserted second, so finding it at the head shows that the
    // insertion reorders the list.
    A().InsertByPriority(d, list, 0);
  }
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetHead()->value->unit, TwoMachines::UnitOf(second));
}

// Of equally damaged divisions, one facing an enemy at war is refitted first, and one whose
// refit is under way waits behind the others.
TEST_F(CountryReinforcement, TheFrontComesFirstAndARefitUnderWayWaits) {
  MakeWar(A(), *CountryTable[kB]);
  struct Case {
    const char* name;
    uint32_t firstAt, secondAt;
    int32_t firstRefitting;
    bool secondLeads;
  } cases[] = {
      {"the front before the rear", 1, 2, 0, true},
      {"the rear after the front", 2, 1, 0, false},
      {"a fresh refit before one under way", 1, 1, 5, true},
      {"equals keep their order", 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TypedId first = world.AddUnit(kA, c.firstAt, TwoMachines::kArmy, 1, kInfantry);
    const TypedId second = world.AddUnit(kA, c.secondAt, TwoMachines::kArmy, 1, kInfantry);
    List<Division*> list;
    for (const TypedId& id : {first, second}) {
      Division* d = TwoMachines::UnitOf(id)->divisions.GetHead()->value;
      d->strength = 50.0f;
      d->reinforcing = id == first ? c.firstRefitting : 0;
      A().InsertByPriority(d, list, 0);
    }
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetHead()->value->unit, TwoMachines::UnitOf(c.secondLeads ? second : first));
  }
}

// An air group short of the wings a group holds waits; a whole one at its base is refitted.
TEST_F(CountryReinforcement, OnlyAWholeAirGroupIsRefitted) {
  TheGlobals->combatValues[41] = 2.0f;
  // Province 4 is open sea, in supply whatever the map: the group's size alone decides.
  SetImprovement(4, ImprovementKind::kAirBase, 2.0f);
  for (uint32_t wings : {1u, 2u, 3u}) {
    SCOPED_TRACE(wings);
    const TypedId group = world.AddUnit(kA, 4, TwoMachines::kAirGroup, wings, 13, [](Unit& u) { u.base = 4; });
    Unit& air = *TwoMachines::UnitOf(group);
    ASSERT_TRUE(air.IsInSupply());
    Division* wing = air.divisions.GetHead()->value;
    wing->strength = 50.0f;
    EXPECT_EQ(A().NeedsReinforcement(wing), wings >= 2);
  }
}

TEST_F(CountryReinforcement, ADivisionTakesTheNextModelWhenItsProgressIsFull) {
  A().AddDivisionModel(kInfantry, 1);
  A().upgrading = 1.0f;
  TheGlobals->economyValues[26] = 0.0001f;  // one day's work
  Division* d = PoolDivision(kA, kInfantry, 70.0f);
  d->organisation = 12.0f;
  A().ApplyReinforcementAndUpgrades(false);
  EXPECT_EQ(A().upgrade_count, 1);
  EXPECT_GT(A().upgrade_need, 0.0f);
  EXPECT_EQ(d->model, 0);
  // With reinforcement at zero the strength has to stay at 70, so the change of model is the only
  // effect of this pass.
  A().reinforcement = 0.0f;
  A().ApplyReinforcementAndUpgrades(true);
  EXPECT_EQ(d->model, 1);
  EXPECT_FLOAT_EQ(d->strength, 70.0f);
  EXPECT_FLOAT_EQ(d->organisation, 12.0f);
  EXPECT_FLOAT_EQ(d->divisionUpgradeProgress, 0.0f);
}

// The upgrade is heard with its message by the player whose division it is, and only there: a
// computer country's upgrade, or another player's, plays nothing on this machine.
TEST_F(CountryReinforcement, TheLocalPlayersUpgradeIsHeard) {
  RecordingSounds sounds;
  ScopedService<SoundInterface> soundService(TheSoundInterface, &sounds);
  A().AddDivisionModel(kInfantry, 1);
  A().upgrading = 1.0f;
  A().reinforcement = 0.0f;
  TheGlobals->economyValues[26] = 0.0001f;  // one day's work
  for (const uint32_t controller : {0u, 1u}) {
    ScopedValue<uint32_t> leader(CountryControllerTable[kA], controller);
    sounds.played.clear();
    Division* d = PoolDivision(kA, kInfantry, 70.0f);
    A().ApplyReinforcementAndUpgrades(true);
    ASSERT_EQ(d->model, 1);
    // Beside the message's own sound, when the message shows.
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), 33), controller == 1 ? 1 : 0)
        << (controller == 1 ? "the local player" : "a computer country");
    A().division_pool.Remove(d);
    delete d;
  }
}

}  // namespace
