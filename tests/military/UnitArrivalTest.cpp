// The unit in battle: leaving the old province's battles on arrival, and battle experience.
#include <gtest/gtest.h>

#include <memory>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

class UnitArrivalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray();
    us.relations.Get(6).war = 1;
    them.relations.Get(5).war = 1;
  }
  void TearDown() override {
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  static Division* AddDivision(Unit& unit, int32_t type) {
    Division* d = unit.IsNaval() ? static_cast<Division*>(new Ship(kNullId, unit.owner))
                                 : static_cast<Division*>(new ArmyDivision(kNullId, unit.owner));
    d->type = type;
    d->unit = &unit;
    unit.divisions.AddTail(d);
    return d;
  }

  Country us{5};
  Country them{6};
  ScopedService<Country> s1{CountryTable[5], &us};
  ScopedService<Country> s2{CountryTable[6], &them};
};

TEST_F(UnitArrivalTest, ArrivalLeavesTheOldProvincesBattlesAndMovesTheLists) {
  LandUnit army(kNullId, &us);
  LandUnit enemy(kNullId, &them);
  army.PlaceIn(2);
  enemy.PlaceIn(2);
  Landcombat here(TypedId(40, 1), 2, GameDate());
  Landcombat ahead(TypedId(40, 2), 3, GameDate());
  here.OnAddUnit(&army, true);
  here.OnAddUnit(&enemy, false);
  // Five hours into the step to 3 when the first battle begins; a second keeps that step.
  GameTimer timer;
  ScopedService<GameTimer> t(TheGameTimer, &timer);
  timer.SetDate(GameDate(5, 1, 1, 1936));
  army.departureDate = GameDate(0, 1, 1, 1936);
  army.movePath.AddTail(3);
  army.CombatStarted(*here.GetTypedId(), true);
  timer.SetDate(GameDate(9, 1, 1, 1936));
  ahead.OnAddUnit(&army, true);
  army.CombatStarted(*ahead.GetTypedId(), true);
  ASSERT_TRUE(army.moveHook == &Unit::MoveHookInBattle);
  EXPECT_EQ(army.stepTarget, 3u);
  EXPECT_EQ(army.stepHours, 5u);
  UnitAddDestinationEvent step(46, *army.GetTypedId());
  step.Record().province = 3;
  EXPECT_EQ(army.CallMoveHook(&step), 0);
  EXPECT_FALSE(here.attacker->Contains(&army));
  EXPECT_TRUE(here.defender->Contains(&enemy));
  EXPECT_TRUE(ahead.attacker->Contains(&army));
  ASSERT_EQ(army.battles.GetCount(), 1u);
  EXPECT_EQ(army.battles.GetHead()->value, *ahead.GetTypedId());
  EXPECT_FALSE(GetProvince(2)->GetUnits()->Contains(&army));
  EXPECT_TRUE(GetProvince(3)->GetUnits()->Contains(&army));
  EXPECT_EQ(army.prevprov, 2u);
  // The last battle over: idle again.
  army.CombatEnded(*ahead.GetTypedId());
  EXPECT_TRUE(army.moveHook == &Unit::MoveHookIdle);
  EXPECT_TRUE(army.battles.IsEmpty());
}

TEST_F(UnitArrivalTest, BattleExperience) {
  Globals globals;
  globals.combatValues[0] = 1.0f;  // land
  globals.combatValues[1] = 1.0f;  // naval
  globals.combatValues[3] = 1.0f;  // divisions
  globals.combatValues[4] = 2.0f;  // leaders
  ScopedService<Globals> g(TheGlobals, &globals);
  GameTimer timer;
  ScopedService<GameTimer> t(TheGameTimer, &timer);
  struct Case {
    const char* what;
    bool fleet;
    bool shipTarget;
    uint32_t value;
    int32_t hour;
    float traitDivisor;  // combat value 56
    float expected;      // each division's gain
    bool byEvent = false;  // sent to the unit as its gain event rather than called
  };
  const Case cases[] = {
      // r = (3 divisions + hour) mod 6; e = v / 3 + r + 1; the gain e / 100.
      {"v 7 at hour 0", false, false, 7, 0, 10.0f, 0.06f},
      {"v 7 at hour 0 by the gain event", false, false, 7, 0, 10.0f, 0.06f, true},
      {"v 7 at hour 5", false, false, 7, 5, 10.0f, 0.05f},
      {"v 40 capped at 12", false, false, 40, 0, 10.0f, 0.08f},
      {"divisor 0 gives no roll", false, false, 7, 0, 0.0f, 0.06f},
      {"divisor below 1 gives no roll", false, false, 7, 0, 0.5f, 0.06f},
      {"ship without a target", true, false, 7, 0, 10.0f, 0.0f},
      {"ship with a target", true, true, 7, 0, 10.0f, 0.06f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    globals.combatValues[56] = c.traitDivisor;
    timer.SetDate(GameDate(c.hour, 1, 1, 1936));
    std::unique_ptr<Unit> unit;
    if (c.fleet)
      unit = std::make_unique<NavalUnit>(kNullId, &us);
    else
      unit = std::make_unique<LandUnit>(kNullId, &us);
    LandUnit enemy(kNullId, &them);
    for (int i = 0; i < 3; ++i) {
      Division* d = AddDivision(*unit, c.fleet ? kDestroyer : kInfantry);
      if (c.shipTarget) d->target = *enemy.GetTypedId();
    }
    auto* general = new Leader(kNullId);
    unit->SetLeader(general);
    general->SetUnit(unit.get());
    Landcombat battle(TypedId(40, 3), 2, GameDate());
    battle.OnAddUnit(unit.get(), true);
    battle.OnAddUnit(&enemy, false);
    if (c.byEvent) {
      IntValueEvent gain(395, *unit->GetTypedId());
      gain.Record().value = c.value;
      EXPECT_EQ(unit->HandleEvent(&gain), 3);
    } else {
      EXPECT_EQ(unit->GainBattleExperience(c.value), 3);
    }
    for (auto* n = unit->divisions.GetHead(); n; n = n->next)
      EXPECT_NEAR(n->value->experience, c.expected, 1e-5f);
    // A leader of skill 0 at his limit learns a third of it.
    EXPECT_NEAR(general->experience, 2.0f * (c.fleet ? 0.06f : c.expected) * 0.33333334f, 1e-5f);
  }
}

TEST_F(UnitArrivalTest, NoEnemyFacedGivesNoExperience) {
  LandUnit army(kNullId, &us);
  AddDivision(army, kInfantry);
  EXPECT_EQ(army.GainBattleExperience(0), 3);
  EXPECT_FLOAT_EQ(army.divisions.GetHead()->value->experience, 0.0f);
}

GameFacts g_runningGame{};
GameFacts* RunningGame() { return &g_runningGame; }

TEST_F(UnitArrivalTest, ABomberOverEnemyGunsTakesItsLossesOnArrival) {
  g_runningGame.running = true;
  ScopedValue<GameFacts* (*)()> game(TheSessionState.game, RunningGame);
  // Province 3 is theirs, with guns of level 5 at full efficiency: five shots.
  Province* p = GetProvince(3);
  p->owner = p->controller = &them;
  auto* guns = new ProvinceImprovement;
  guns->SetKind(kAntiAir);
  guns->baseLevel = guns->currentLevel = 5.0f;
  p->SetImprovement(kAntiAir, guns);
  them.AA_efficiency = 1.0f;
  struct Case {
    uint32_t mission;
    Country* holder;
    int32_t wingType;
    bool fired;
  };
  const Case cases[] = {
      {9, &them, kTacticalBomber, true},   // a bombing mission over the enemy
      {8, &them, kTacticalBomber, false},  // air superiority: no fire
      {9, &us, kTacticalBomber, false},    // over its own province
      {9, &them, kFlyingBomb, false},      // flying bombs are not shot at
  };
  for (const Case& c : cases) {
    p->controller = c.holder;
    AirUnit bomber(kNullId, &us);
    for (int i = 0; i < 2; ++i) {
      auto* wing = new AirWing(kNullId, &us);
      wing->type = c.wingType;
      wing->defaultorganisation = 50.0f;
      wing->organisation = 30.0f;
      wing->unit = &bomber;
      bomber.divisions.AddTail(wing);
    }
    bomber.mission.type = c.mission;
    bomber.PlaceIn(2);
    bomber.prevprov = 2;
    bomber.ArriveInProvince(3);
    float strength = 0.0f;
    for (auto* n = bomber.divisions.GetHead(); n; n = n->next) {
      strength += n->value->strength;
      EXPECT_EQ(n->value->pendingStrengthLoss, 0.0f);
      EXPECT_EQ(n->value->antiAirShotsTaken, 0);
    }
    if (c.fired) {
      EXPECT_GE(strength, 200.0f - 15.0f) << c.mission;
      EXPECT_LE(strength, 200.0f - 5.0f) << c.mission;
    } else {
      EXPECT_EQ(strength, 200.0f) << c.mission;
    }
  }
}

constexpr int32_t kTransportPlane = 18;

TEST_F(UnitArrivalTest, AirSupplyDropsTheLoadIntoTheTaskProvincesPoolOnArrival) {
  // Two transport wings of capability 10, at full and half strength: 10 + 5 carried, times the
  // country's efficiency at air supply.
  us.task_efficiency[MISSION_AIR_SUPPLY] = 0.8f;
  struct Case {
    const char* what;
    uint32_t mission = MISSION_AIR_SUPPLY;
    uint32_t task = 3;           // the task province
    uint32_t base = 2;
    float capability = 10.0f;    // of each wing
    int wings = 2;
    float supplies = 100.0f;     // the owner's
    float dropped = 0.0f;
  };
  const Case cases[] = {
      {"over its task province", MISSION_AIR_SUPPLY, 3, 2, 10.0f, 2, 100.0f, 12.0f},
      {"no more than the owner holds", MISSION_AIR_SUPPLY, 3, 2, 10.0f, 2, 4.0f, 4.0f},
      {"an owner without supplies", MISSION_AIR_SUPPLY, 3, 2, 10.0f, 2, 0.0f, 0.0f},
      {"another mission", MISSION_CONVOY_AIR_RAIDING, 3, 2, 10.0f, 2, 100.0f, 0.0f},
      {"on the way to another province", MISSION_AIR_SUPPLY, 4, 2, 10.0f, 2, 100.0f, 0.0f},
      {"home at its base and idle", MISSION_AIR_SUPPLY, 3, 3, 10.0f, 2, 100.0f, 0.0f},
      {"no wings", MISSION_AIR_SUPPLY, 3, 2, 10.0f, 0, 100.0f, 0.0f},
      {"a capability below nothing", MISSION_AIR_SUPPLY, 3, 2, -10.0f, 2, 100.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Province* target = GetProvince(3);
    target->supplypool = 1.0f;
    us.supplies = c.supplies;
    AirUnit transports(kNullId, &us);
    for (int i = 0; i < c.wings; ++i) {
      auto* wing = new AirWing(kNullId, &us);
      wing->type = kTransportPlane;
      wing->transportcapability = c.capability;
      wing->max_strength = 100.0f;
      wing->strength = i == 0 ? 100.0f : 50.0f;
      wing->unit = &transports;
      transports.divisions.AddTail(wing);
    }
    transports.base = c.base;
    transports.mission.type = c.mission;
    transports.mission.target = 3;
    transports.mission.SetTask(1, c.task);
    transports.PlaceIn(2);
    transports.prevprov = 2;
    transports.ArriveInProvince(3);
    EXPECT_FLOAT_EQ(us.supplies, c.supplies - c.dropped);
    EXPECT_FLOAT_EQ(target->supplypool, 1.0f + c.dropped);
  }
}

}  // namespace
