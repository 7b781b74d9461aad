// The unit in battle: leaving the old province's battles on arrival, battle experience and
// the traits battles teach, and a step that reaches the mission's target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "rules/ProvinceImprovement.h"
#include "support/RecordingSink.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"
#include "world/ProvinceEffectSprite.h"

namespace {

constexpr int32_t kParatroopers = 6;

// Puts units of two warring countries, 5 and 6, through battle, arrival and experience gain, and
// checks what the units, battles and provinces hold afterwards. The fixture starts the id
// registries before the provinces and ends them in reverse, and it enters both countries in the
// global country table. Each test builds its units and battles as locals, so they are destroyed
// before TearDown takes the provinces and registries away. Tests that need a clock or combat
// values install their own for their own length.
class UnitArrivalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray();
    // Each country keeps its own record of the other, so the war has to be entered on both sides.
    us.relations.Get(6).war = 1;
    them.relations.Get(5).war = 1;
  }
  void TearDown() override {
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  // Picks the class from the unit and links both ways: the unit lists the division and the
  // division points back. There is no air case, so an air unit would get an army division here;
  // the bomber test builds its wings itself.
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
  // Declared after the countries, so these entries are undone before the countries they point to
  // are destroyed.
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
  // Departure at hour 0 and a battle at hour 5 make the 5 step hours expected below.
  army.departureDate = GameDate(0, 1, 1, 1936);
  army.movePath.AddTail(3);
  army.CombatStarted(*here.GetTypedId(), true);
  timer.SetDate(GameDate(9, 1, 1, 1936));
  // The second battle starts at hour 9. Saving the step again here would turn the 5 hours into 9.
  ahead.OnAddUnit(&army, true);
  army.CombatStarted(*ahead.GetTypedId(), true);
  ASSERT_TRUE(army.moveHook == &Unit::MoveHookInBattle);
  EXPECT_EQ(army.stepTarget, 3u);
  EXPECT_EQ(army.stepHours, 5u);
  // The step event carries the province reached. Arrival in 3 must end the battle in 2 for this
  // army only, and keep the one in 3, which is fought where it now stands.
  UnitAddDestinationEvent step(46, *army.GetTypedId());
  step.Record().province = 3;
  EXPECT_EQ(army.CallMoveHook(&step), 0);
  EXPECT_FALSE(here.attacker->Contains(&army));
  EXPECT_TRUE(here.defender->Contains(&enemy));
  EXPECT_TRUE(ahead.attacker->Contains(&army));
  // Asserted, not just expected, because the next line reads through the head of the list.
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
  // Value 7 at hour 0: r = 3 mod 6 = 3, 7 / 3 = 2 in whole numbers, e = 2 + 3 + 1 = 6, so 0.06. At
  // hour 5, r = 8 mod 6 = 2 and e = 5. Value 40 is cut to 12 before the division: 4 + 3 + 1 = 8.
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
    // Declared before the enemy and the battle, so within each round the battle is destroyed first
    // and this unit last.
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
    // The leader's gain does not hang on the ships' targets: a fleet without targets gains 0 for
    // its ships, yet its leader still gets 2 * 0.06 / 3 = 0.04.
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
      // The 3 is a result code and not the number of divisions: the next test gets it with one
      // division.
      EXPECT_EQ(unit->GainBattleExperience(c.value), 3);
    }
    for (auto* n = unit->divisions.GetHead(); n; n = n->next)
      EXPECT_NEAR(n->value->experience, c.expected, 1e-5f);
    // A leader of skill 0 at his limit learns a third of it.
    EXPECT_NEAR(general->experience, 2.0f * (c.fleet ? 0.06f : c.expected) * 0.33333334f, 1e-5f);
  }
}

// The formula would still give value 0 at least one hundredth, as r + 1 is 1 or more, so a gain of
// 0 shows that it is not applied.
TEST_F(UnitArrivalTest, NoEnemyFacedGivesNoExperience) {
  LandUnit army(kNullId, &us);
  AddDivision(army, kInfantry);
  EXPECT_EQ(army.GainBattleExperience(0), 3);
  EXPECT_FLOAT_EQ(army.divisions.GetHead()->value->experience, 0.0f);
}

// At file scope because the session hook is a plain function pointer and can't carry a local
// object.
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
  PriorityList drawn;
  ScopedService<PriorityList> drawing{AnimationList, &drawn};
  // The flak's pictures from the sample folder.
  platform::SetDataRoot(QOR_TEST_DATA_DIR);
  platform::ClearPathCache();
  struct RootBack {
    ~RootBack() {
      DeleteAllPalettes();
      platform::SetDataRoot(".");
      platform::ClearPathCache();
    }
  } rootBack;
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
    // The guns are seen firing exactly when they fire: flak over the province.
    std::vector<FlakSprite*> flak;
    for (auto* n = drawn.GetHead(); n; n = n->next)
      if (auto* f = dynamic_cast<FlakSprite*>(n->value->value)) flak.push_back(f);
    EXPECT_EQ(flak.size(), c.fired ? 1u : 0u) << c.mission;
    for (FlakSprite* f : flak) {
      EXPECT_EQ(f->province, 3u);
      drawn.RemoveValue(f);
      delete f;
    }
  }
}

// The battles' offer: the terrain of each battle's province, then the combat event in force,
// across the battles in order; an air battle changes nothing, a trait the leader holds clears
// the offer. The local player's own leader is told of each trait offered.
TEST_F(UnitArrivalTest, BattlesOfferTheTraitsOfTheirTerrainAndTheirCombatEvent) {
  struct Battle {
    uint32_t kind;
    int32_t terrain;
    uint32_t event;  // kNoCombatEvent: none held
  };
  struct Case {
    const char* what;
    std::vector<Battle> battles;
    uint32_t known;  // the leader's traits
    bool offered;
    int32_t trait;
    size_t notices = 0;  // the local player's reports of offers: one a battle that made one
  };
  constexpr uint32_t kNone = kNoCombatEvent;
  const Case cases[] = {
      {"urban", {{kLandCombat, 7, kNone}}, 0, true, 20, 1},
      {"mountains", {{kLandCombat, 2, kNone}}, 0, true, 22, 1},
      {"jungle", {{kLandCombat, 6, kNone}}, 0, true, 19, 1},
      {"desert", {{kLandCombat, 3, kNone}}, 0, true, 18, 1},
      {"forest", {{kLandCombat, 1, kNone}}, 0, true, 21, 1},
      {"hills", {{kLandCombat, 5, kNone}}, 0, true, 23, 1},
      {"plains teach nothing", {{kLandCombat, 0, kNone}}, 0, false, 31, 0},
      {"an assault over the terrain", {{kLandCombat, 7, 1}}, 0, true, 25, 1},
      {"a counterattack", {{kLandCombat, 0, 0}}, 0, true, 24, 1},
      {"a breakthrough", {{kLandCombat, 0, 6}}, 0, true, 30, 1},
      {"no event leaves the terrain's", {{kLandCombat, 2, kNone}}, 0, true, 22, 1},
      {"an air battle teaches nothing", {{kAirCombat, 7, kNone}}, 0, false, 31, 0},
      {"the assault's trait already held", {{kLandCombat, 0, 1}}, 1u << 25, false, 31, 0},
      {"an air battle after keeps the offer", {{kLandCombat, 7, kNone}, {kAirCombat, 2, kNone}}, 0, true, 20, 1},
      {"a held trait in the second clears it", {{kLandCombat, 2, kNone}, {kLandCombat, 7, kNone}}, 1u << 20,
       false, 31, 1},
  };
  CountryControllerTable[5] = 1;  // the local player's
  std::vector<PlayerMessage> told;
  qortest::ScopedLocalPlayerSide side;
  side.notifyMessage = [&](const PlayerMessage& m) { told.push_back(m); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    LandUnit army(kNullId, &us);
    AddDivision(army, kInfantry);
    army.PlaceIn(2);
    army.defaultLeader.traits = c.known;
    std::vector<std::unique_ptr<Combat>> battles;
    uint32_t id = 50;
    for (const Battle& b : c.battles) {
      const uint32_t where = static_cast<uint32_t>(10 + battles.size());
      GetProvince(where)->terrain = b.terrain;
      battles.push_back(std::unique_ptr<Combat>(NewCombat(b.kind, TypedId(40, ++id), where, GameDate())));
      if (b.event != kNone) battles.back()->SetCombatEvent(new CombatEvent(b.event, GameDate()));
      army.battles.AddTail(*battles.back()->GetTypedId());
    }
    int32_t trait = 31;
    EXPECT_EQ(army.GetLearnableTrait(trait), c.offered);
    EXPECT_EQ(trait, c.trait);
    EXPECT_EQ(told.size(), c.notices);
    if (c.offered) {
      ASSERT_FALSE(told.empty()) << "the local player hears of it";
      const PlayerMessage& m = told.back();
      EXPECT_EQ(m.type, 151);
      EXPECT_EQ(m.country, 5u);
      ASSERT_EQ(m.args.size(), 3u);
      EXPECT_EQ(m.args[0].text, "");
      EXPECT_EQ(m.args[1].text, std::string(army.defaultLeader.GetRankName()) + " " + army.defaultLeader.GetName());
      EXPECT_EQ(m.args[2].text, GetTraitName(c.trait));
      EXPECT_EQ(m.subject, *army.GetTypedId());
    }
    army.battles.RemoveAll();
    army.PlaceIn(0);
  }
  // Another country's leader learns as well, unannounced.
  told.clear();
  LandUnit theirs(kNullId, &them);
  AddDivision(theirs, kInfantry);
  GetProvince(10)->terrain = 7;
  Landcombat urban(TypedId(40, 99), 10, GameDate());
  theirs.battles.AddTail(*urban.GetTypedId());
  int32_t trait = 31;
  EXPECT_TRUE(theirs.GetLearnableTrait(trait));
  EXPECT_EQ(trait, 20);
  EXPECT_TRUE(told.empty());
  theirs.battles.RemoveAll();
  CountryControllerTable[5] = 0;
}

// An hour of a land battle under an assault teaches the involved general its expert trait,
// which the history of his career records.
TEST_F(UnitArrivalTest, AnHourOfAnAssaultTeachesTheGeneralItsExpertTrait) {
  Globals globals;
  globals.combatValues[0] = 1.0f;
  globals.combatValues[3] = 1.0f;
  globals.combatValues[4] = 1.0f;
  globals.combatValues[56] = 1.0f;  // every hour's roll passes: 1 - 2 is below any skill
  ScopedService<Globals> g(TheGlobals, &globals);
  GameTimer timer;
  ScopedService<GameTimer> t(TheGameTimer, &timer);
  timer.SetDate(GameDate(0, 1, 1, 1936));
  LandUnit army(kNullId, &us);
  LandUnit enemy(kNullId, &them);
  for (Unit* u : {static_cast<Unit*>(&army), static_cast<Unit*>(&enemy)}) AddDivision(*u, kInfantry);
  auto* general = new Leader(kNullId);
  army.SetLeader(general);
  general->SetUnit(&army);
  Landcombat battle(TypedId(40, 7), 2, GameDate());
  battle.OnAddUnit(&army, true);
  battle.OnAddUnit(&enemy, false);
  ASSERT_EQ(battle.attacker->leader, general) << "he commands the side";
  EXPECT_EQ(army.GainBattleExperience(3), 3);
  EXPECT_FALSE(general->HasTrait(25)) << "no event, plains: nothing to learn";
  battle.SetCombatEvent(new CombatEvent(1, GameDate(8, 1, 1, 1936)));
  EXPECT_EQ(army.GainBattleExperience(3), 3);
  EXPECT_TRUE(general->HasTrait(25));
}

GameFacts g_startedGame{};
GameFacts* StartedGame() { return &g_startedGame; }

// A step of the unit's own path into its mission's target: the player is told by the unit's
// kind and mission, and the mission acts at once; a patrol, a step off the path and a landing
// report nothing.
TEST_F(UnitArrivalTest, AStepOntoTheTargetTellsThePlayerAndTheMissionActs) {
  struct Case {
    const char* what;
    char kind;  // 'l' army, 'n' fleet, 'a' air group
    uint32_t mission;
    uint32_t base;
    bool started;
    bool local;   // the owner is the local player's
    bool onPath;  // the step is the first of the path
    bool patrol;
    int32_t message;  // -1: none
  };
  const Case cases[] = {
      {"an army", 'l', MISSION_ATTACK, 0, true, true, true, false, 134},
      {"an army in reserve", 'l', MISSION_RESERVES, 0, true, true, true, false, 134},
      {"another country's army", 'l', MISSION_ATTACK, 0, true, false, true, false, -1},
      {"before the game has started", 'l', MISSION_ATTACK, 0, false, true, true, false, -1},
      {"a step off the path", 'l', MISSION_ATTACK, 0, true, true, false, false, -1},
      {"a patrol", 'l', MISSION_ATTACK, 0, true, true, true, true, -1},
      {"a fleet attacking", 'n', MISSION_ATTACK, 0, true, true, true, false, 133},
      {"a fleet rebasing", 'n', MISSION_REBASE, 0, true, true, true, false, 133},
      {"a fleet landing", 'n', MISSION_AMPHIBIOUS_ASSAULT, 0, true, true, true, false, 133},
      {"a transport away from its base", 'n', MISSION_SEA_TRANSPORT, 9, true, true, true, false, 133},
      {"a transport back at its base", 'n', MISSION_SEA_TRANSPORT, 3, true, true, true, false, -1},
      {"a fleet raiding convoys", 'n', MISSION_CONVOY_RAIDING, 0, true, true, true, false, -1},
      {"an air group rebasing", 'a', MISSION_REBASE, 0, true, true, true, false, 132},
      {"an airborne assault", 'a', MISSION_AIRBORNE_ASSAULT, 0, true, true, true, false, 132},
      {"an air group attacking", 'a', MISSION_GROUND_ATTACK, 0, true, true, true, false, -1},
  };
  Scheduler scheduler;
  ScopedService<Scheduler> queue(TheScheduler, &scheduler);
  GameTimer timer;
  ScopedService<GameTimer> t(TheGameTimer, &timer);
  timer.SetDate(GameDate(0, 1, 1, 1936));
  ScopedValue<GameFacts* (*)()> game(TheSessionState.game, StartedGame);
  std::vector<PlayerMessage> told;
  qortest::ScopedLocalPlayerSide side;
  // The arrivals' reports; what a mission says as it acts is its own.
  side.notifyMessage = [&](const PlayerMessage& m) {
    if (m.type >= 132 && m.type <= 134) told.push_back(m);
  };
  GetProvince(3)->SetName("Target");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    g_startedGame.started = c.started;
    CountryControllerTable[5] = c.local ? 1 : 0;
    GetProvince(2)->terrain = GetProvince(3)->terrain = c.kind == 'n' ? kTerrainOcean : 0;
    std::unique_ptr<Unit> unit;
    if (c.kind == 'l') unit = std::make_unique<LandUnit>(kNullId, &us);
    if (c.kind == 'n') unit = std::make_unique<NavalUnit>(kNullId, &us);
    if (c.kind == 'a') unit = std::make_unique<AirUnit>(kNullId, &us);
    AddDivision(*unit, c.kind == 'n' ? kDestroyer : kInfantry);
    unit->PlaceIn(2);
    unit->base = c.base;
    unit->mission.type = c.mission;
    unit->mission.target = 3;
    unit->isPatrolling = c.patrol ? 1 : 0;
    unit->movePath.AddTail(static_cast<uint16_t>(c.onPath ? 3 : 4));
    {
      RecordingSink sink;
      UnitAddDestinationEvent step(CKQEVT_UNITMOVE, *unit->GetTypedId());
      step.Record().province = 3;
      unit->CallMoveHook(&step);
      scheduler.RunAll();
      EXPECT_EQ(unit->location, 3u);
      EXPECT_EQ(unit->arrivingByStep, 0) << "only while the step runs";
      bool missionSent = false;
      for (const RecordedEvent& e : sink.events) missionSent = missionSent || e.type == CKQEVT_SET_MISSION;
      // An army that attacked its target has got there: its mission ends at once.
      if (c.kind == 'l' && c.mission == MISSION_ATTACK && c.message >= 0) {
        EXPECT_TRUE(missionSent);
      }
      if (!c.started || !c.onPath || c.patrol) {
        EXPECT_FALSE(missionSent);
      }
    }
    if (c.message < 0) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].type, c.message);
      EXPECT_EQ(told[0].country, 5u);
      EXPECT_EQ(told[0].province, 3);
      ASSERT_EQ(told[0].args.size(), 3u);
      EXPECT_EQ(told[0].args[1].text, unit->GetName());
      EXPECT_EQ(told[0].args[2].text, "Target");
    }
    unit->PlaceIn(0);
  }
  CountryControllerTable[5] = 0;
}

// Over its target an airborne assault asks the unit server, on the authority, to drop the
// troops aboard; the other machines wait for its answer.
TEST_F(UnitArrivalTest, AnAirborneAssaultOverItsTargetAsksForTheDrop) {
  Scheduler scheduler;
  ScopedService<Scheduler> queue(TheScheduler, &scheduler);
  GameTimer timer;
  ScopedService<GameTimer> t(TheGameTimer, &timer);
  ScopedValue<GameFacts* (*)()> game(TheSessionState.game, StartedGame);
  g_startedGame.started = true;
  for (const bool authority : {true, false}) {
    SCOPED_TRACE(authority ? "authority" : "client");
    static NetworkFacts client{true, false, 2, 1, {}};
    ScopedValue<NetworkFacts* (*)()> net(TheSessionState.network);
    if (!authority) TheSessionState.network = [] { return &client; };
    AirUnit plane(kNullId, &us);
    auto* wing = new AirWing(kNullId, &us);
    wing->type = 18;
    wing->transportcapability = 4.0f;
    wing->unit = &plane;
    plane.divisions.AddTail(wing);
    LandUnit paratroopers(kNullId, &us);
    AddDivision(paratroopers, kParatroopers);
    paratroopers.PlaceIn(2);
    plane.PlaceIn(2);
    plane.LoadUnit(&paratroopers);
    plane.mission.type = MISSION_AIRBORNE_ASSAULT;
    plane.mission.target = 3;
    plane.movePath.AddTail(3);
    std::vector<TypedId> drops;
    {
      RecordingSink sink;
      UnitAddDestinationEvent step(CKQEVT_UNITMOVE, *plane.GetTypedId());
      step.Record().province = 3;
      plane.CallMoveHook(&step);
      scheduler.RunAll();
      for (const RecordedEvent& e : sink.events)
        if (e.type == CKQEVT_UNLOAD_PARATROOPER) drops.push_back(e.Id(offsetof(LoadOnShipPayload, cargo)));
    }
    if (authority)
      EXPECT_EQ(drops, std::vector<TypedId>{*paratroopers.GetTypedId()});
    else
      EXPECT_TRUE(drops.empty());
    plane.carried.RemoveAll();
    paratroopers.aboard = nullptr;
    plane.PlaceIn(0);
    scheduler.Clear();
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
