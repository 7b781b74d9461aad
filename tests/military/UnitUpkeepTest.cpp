// A unit's daily losses, its hourly organisation change, retreats that end or are lost, the
// timing of mission steps and the convoy raid's search.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/ConvoyRaid.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/Convoy.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "world/Geography.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr int32_t kAttritionValue = 5;  // the misc combat value that scales attrition

// The fixture puts countries 5 and 6 at war on a map of eight provinces and binds the timer,
// scheduler, globals and both countries to their global slots. Member order matters: each
// ScopedService is declared after the object it points to, so on destruction the slot is released
// while that object still exists.
class UnitUpkeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(8);
    // GameDate takes the hour first, then day, month and year, so the clock starts at hour 1 of
    // day 1. Start dates written with hour 0 of that day have therefore already passed.
    timer.date = GameDate(1, 1, 0, 1936);
    // War is entered in both countries' relations. The separate flag relations.atWar stays unset
    // here; tests whose missions need it set it themselves.
    us.relations.Get(6).war = 1;
    them.relations.Get(5).war = 1;
    // Provinces 1 to 4 are enemy land for us. Tests that need home ground assign province 5 or
    // higher.
    for (uint32_t id = 1; id <= 4; ++id) GetProvince(id)->owner = GetProvince(id)->controller = &them;
  }
  void TearDown() override {
    // The scheduler is a member and outlives TearDown, so its queued events are dropped by hand
    // before the provinces and id registries are destroyed.
    scheduler.Clear();
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  // Builds the division class that fits the unit's kind and links it in. Only land divisions get a
  // type here; ships and air wings keep the one their constructor gave. Organisation is not set,
  // so a test that depends on it must assign it, usually as a share of the default maximum of 50.
  static Division* AddDivision(Unit& unit, float strength) {
    Division* d = unit.IsNaval()  ? static_cast<Division*>(new Ship(kNullId, unit.owner))
                  : unit.IsAir() ? static_cast<Division*>(new AirWing(kNullId, unit.owner))
                                  : static_cast<Division*>(new ArmyDivision(kNullId, unit.owner));
    d->type = unit.IsLand() ? kInfantry : d->type;
    d->strength = strength;
    d->fuelconsumption = 1.0f;
    d->defaultorganisation = 50.0f;
    // The link runs both ways and both halves are set by hand: the division points to its unit,
    // and the unit's list holds the division.
    d->unit = &unit;
    unit.divisions.AddTail(d);
    return d;
  }

  // Province 1 next to province 2, both land.
  static void TwoProvincesApart() {
    GetProvince(1)->AddNeighbour({2, 0, 0});
    GetProvince(2)->AddNeighbour({1, 0, 0});
  }

  GameTimer timer;
  Scheduler scheduler;
  Globals globals;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country us{5};
  Country them{6};
  ScopedService<Country> s1{CountryTable[5], &us};
  ScopedService<Country> s2{CountryTable[6], &them};
};

TEST_F(UnitUpkeepTest, OutOfSupplyArmiesLoseHalfAPointThenAttritionOnWhatIsLeft) {
  // A blizzard on open ground in enemy land: 2 % attrition.
  globals.combatValues[kAttritionValue] = 2.0f;
  GetProvince(2)->weather = kWeatherBlizzard;
  LandUnit army(kNullId, &us);
  army.location = 2;
  for (int i = 0; i < 3; ++i) AddDivision(army, 100.0f);
  // The half point is lost only out of supply, so the numbers below mean nothing if this
  // precondition fails.
  ASSERT_FALSE(army.IsInSupply());
  army.DailyUpkeep();
  for (auto* n = army.divisions.GetHead(); n; n = n->next) EXPECT_NEAR(n->value->strength, 97.51f, 1e-4f);
}

// The division at strength 0.9 is removed by the daily upkeep and the one at 50 stays, so one is
// left. With a battle in the unit's list both remain.
TEST_F(UnitUpkeepTest, WornOutDivisionsGoOutsideBattleOnly) {
  struct Case {
    const char* what;
    bool inBattle;
    size_t left;
  };
  for (const Case& c : {Case{"outside battle", false, 1}, Case{"in battle", true, 2}}) {
    SCOPED_TRACE(c.what);
    LandUnit army(kNullId, &us);
    AddDivision(army, 0.9f);
    AddDivision(army, 50.0f);
    // An id in the list is enough to count as being in battle; no combat with this id is built. It
    // is taken out again before the army goes out of scope.
    if (c.inBattle) army.battles.AddTail(TypedId(40, 1));
    army.DailyUpkeep();
    EXPECT_EQ(army.divisions.GetCount(), c.left);
    army.battles.RemoveAll();
  }
}

// A country's division in battle gets no change, while rebels get a flat 0.2 whether they fight or
// not. The third row shows that the rebel rule comes before the battle rule.
TEST_F(UnitUpkeepTest, HourlyOrganisationChange) {
  Country rebels{kRebelCountry};
  // The fixture fills only slots 5 and 6, so the rebel country is bound here for the length of
  // this test.
  ScopedService<Country> rebelSlot{CountryTable[kRebelCountry], &rebels};
  struct Case {
    const char* what;
    Country* owner;
    bool inBattle;
    float change;
  };
  const Case cases[] = {
      {"in battle", &us, true, 0.0f},
      {"rebels", &rebels, false, 0.2f},
      {"rebels in battle", &rebels, true, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandUnit army(kNullId, c.owner);
    army.location = 2;
    Division* d = AddDivision(army, 100.0f);
    if (c.inBattle) army.battles.AddTail(TypedId(40, 1));
    EXPECT_FLOAT_EQ(d->GetHourlyOrganisationChange(false), c.change);
    army.battles.RemoveAll();
  }
}

// With a maximum of 50 the two cases start at 22.5 and 27.5, on either side of half. Below it the
// army is marked for deletion and its retreat flag stays set; above it the retreat flag is cleared
// and the army lives on.
TEST_F(UnitUpkeepTest, ARetreatInEnemyLandIsLostBelowHalfOrganisationAndEndsAbove) {
  struct Case {
    const char* what;
    float ratio;
    bool lost;
  };
  for (const Case& c : {Case{"0.45", 0.45f, true}, Case{"0.55", 0.55f, false}}) {
    SCOPED_TRACE(c.what);
    scheduler.Clear();
    LandUnit army(kNullId, &us);
    army.location = 2;
    army.movePath.AddTail(3);
    army.retreat = 1;
    AddDivision(army, 100.0f)->organisation = 50.0f * c.ratio;
    timer.date.hour = 5;
    army.RecoverOrganisation();
    // The hour's step itself: the ratio is taken after the organisation change.
    const float before = army.GetAverageOrganisationRatio();
    // The event is handed straight to the handler, so exactly one hour's step runs and the
    // scheduler's queue has no part in it.
    SimpleEvent hour(CKQEVT_TIMER_HOUR, *army.GetTypedId());
    army.OnTimerHour(&hour);
    EXPECT_EQ(army.deleteRequested != 0, c.lost) << before;
    EXPECT_EQ(army.retreat == 0, !c.lost);
  }
}

// The same mission is executed twice and only the clock differs. Task 0 means nothing was ordered,
// task 1 that the army was sent; a clock equal to the start date is already enough.
TEST_F(UnitUpkeepTest, AnAttackDatedTomorrowWaits) {
  LandUnit army(kNullId, &us);
  army.location = 1;
  AddDivision(army, 100.0f);
  GameDate tomorrow = timer.date;
  tomorrow.AddDays(1);
  army.mission.Set(MISSION_ATTACK, 2, 0.0f, true, true, tomorrow, GameDate());
  Mission::ExecuteLandMission(&army);
  EXPECT_EQ(army.mission.task, 0u) << "no move ordered today";
  timer.date = tomorrow;
  Mission::ExecuteLandMission(&army);
  EXPECT_EQ(army.mission.task, 1u);
  EXPECT_EQ(army.mission.location, 2u);
}

TEST_F(UnitUpkeepTest, ANightOnlyAirMissionActsOnlyInTheDark) {
  AirUnit group(kNullId, &us);
  group.location = group.base = 1;
  AddDivision(group, 100.0f)->organisation = 50.0f;
  GetProvince(1)->army_point = GetProvince(1)->city_point = {5000, 5000};
  // The two flags after the percentage allow day and night, here night only. The start date lies
  // months before the hours tried, so it can't be what holds the mission back.
  group.mission.Set(8, 1, 0.0f, false, true, GameDate(0, 1, 0, 1936), GameDate());
  us.relations.atWar = 1;  // air superiority flies only in a war
  int day = 0, night = 0;
  for (int hour = 0; hour < 24; ++hour) {
    timer.date = GameDate(hour, 10, 5, 1936);
    // The expected value comes from the province's own daylight rule, so the test fixes no hours
    // of sunrise or sunset.
    const bool dark = !GetProvince(1)->IsDaylight(timer.date);
    const bool active = group.mission.IsActiveNow(&group);
    EXPECT_EQ(active, dark) << hour;
    (dark ? night : day) += 1;
  }
  // Without both counts the loop could pass on a day that was all light or all dark and prove only
  // half of the rule.
  EXPECT_GT(day, 0);
  EXPECT_GT(night, 0);
}

TEST_F(UnitUpkeepTest, ANightOnlyAirMissionWaitsAtItsBaseByDay) {
  // Our base and a neighbour of one area, both ours.
  constexpr int32_t kArea = 3;
  for (uint32_t id : {5u, 6u}) {
    Province* p = GetProvince(id);
    p->owner = p->controller = &us;
    p->area = kArea;
    p->army_point = p->city_point = {5000, 5000};
    AreaProvinces[kArea].AddTail(p);
  }
  us.relations.atWar = 1;
  AirUnit group(kNullId, &us);
  group.location = group.base = 5;
  AddDivision(group, 100.0f)->organisation = 50.0f;
  group.mission.Set(MISSION_AIR_SUPERIORITY, 5, 0.0f, false, true, GameDate(0, 1, 0, 1936), GameDate());
  platform::AuthorityRandom().Seed(7);
  int sorties = 0;
  for (int day = 10; day < 13; ++day)
    for (int hour = 0; hour < 24; ++hour) {
      timer.date = GameDate(hour, day, 5, 1936);
      group.mission.SetTask(0, 5);
      Mission::ExecuteAirMission(&group);
      if (GetProvince(5)->IsDaylight(timer.date)) {
        EXPECT_EQ(group.mission.task, 0u) << "day " << day << " hour " << hour;
      } else if (group.mission.task == 1) {
        ++sorties;
      }
    }
  EXPECT_GT(sorties, 0) << "the dark hours send it up";
  AreaProvinces[kArea].RemoveAll();
}

// The limit is strict: an air attack of exactly 2 is refused and 2.01 is accepted.
TEST_F(UnitUpkeepTest, AirSuperiorityNeedsAnAirAttackAboveTwo) {
  us.enabled_tasks[8] = 1;
  struct Case {
    float airAttack;
    bool possible;
  };
  for (const Case& c : {Case{2.0f, false}, Case{2.01f, true}}) {
    AirUnit group(kNullId, &us);
    group.location = group.base = 1;
    AddDivision(group, 100.0f)->airattack = c.airAttack;
    EXPECT_EQ(group.IsMissionPossible(8, 0), c.possible) << c.airAttack;
  }
  us.enabled_tasks[8] = 0;
  AirUnit group(kNullId, &us);
  // An air attack of 5 is well over the limit, so only the disabled task can be the reason for the
  // refusal.
  AddDivision(group, 100.0f)->airattack = 5.0f;
  EXPECT_FALSE(group.IsMissionPossible(8, 0)) << "the task is not enabled";
}

TEST_F(UnitUpkeepTest, AnArmyRegainsFasterTheLowerItsOrganisation) {
  // At home, in good supply and plain morale: only the ratio to the maximum changes the pace.
  us.relations.Get(6).war = 0;
  them.relations.Get(5).war = 0;
  GetProvince(5)->owner = GetProvince(5)->controller = &us;
  GetProvince(5)->GetImprovement(kInfrastructure)->currentLevel = 0.5f;
  us.AddToStockpile(5, 1000.0f);
  UnitStack carrier;  // an army on board counts as supplied
  // Each call builds a fresh army, so no organisation or state carries over from one ratio to the
  // next.
  const auto change = [&](float ratio) {
    LandUnit army(kNullId, &us);
    army.location = 5;
    army.aboard = &carrier;
    Division* d = AddDivision(army, 100.0f);
    // Only stock 5 is filled. A division that burns no fuel keeps a fuel shortage out of the
    // measured change.
    d->fuelconsumption = 0.0f;
    d->morale = 30.0f;
    d->organisation = ratio * d->GetMaxOrganisation();
    return d->GetHourlyOrganisationChange(false);
  };
  // The ratio 0.6 is the base pace with factor 1. The cases are multiples of it: three times at
  // 0.1 and 0.249, twice at 0.3 and half at 0.8.
  const float plain = change(0.6f);
  // With a base of zero every product below would be zero too, and the factors would no longer be
  // tested.
  ASSERT_GT(plain, 0.0f);
  struct Case {
    float ratio, factor;
  };
  for (const Case& c : {Case{0.1f, 3.0f}, Case{0.249f, 3.0f}, Case{0.3f, 2.0f}, Case{0.8f, 0.5f}})
    EXPECT_NEAR(change(c.ratio), c.factor * plain, 1e-5f) << c.ratio;
}

// The unit's hour asks its supply level once for all its divisions; every division must come
// out as if each had asked it at its own turn, also when the supplies run out during the walk.
TEST_F(UnitUpkeepTest, AUnitsHourGivesEachDivisionWhatItsOwnChangeWouldGive) {
  struct Mix {
    float strength, organisation, morale;
    bool offensive;
  };
  const Mix mix[] = {{100.0f, 10.0f, 30.0f, false},
                     {60.0f, 40.0f, 55.0f, true},
                     {90.0f, 25.0f, 10.0f, false},
                     {30.0f, 49.0f, 70.0f, true},
                     {75.0f, 0.0f, 30.0f, false}};
  // Each walk plays on a fresh owner; the stockpile covers the first divisions only.
  const auto walk = [&](float stockpile, bool oneByOne) {
    Country owner{7};
    ScopedService<Country> slot{CountryTable[7], &owner};
    owner.tc = 6;
    owner.tc_used = 10;
    owner.AddToStockpile(5, stockpile);
    GetProvince(5)->owner = GetProvince(5)->controller = &owner;
    GetProvince(5)->GetImprovement(kInfrastructure)->currentLevel = 0.7f;
    UnitStack carrier;  // an army on board counts as supplied
    LandUnit army(kNullId, &owner);
    army.location = 5;
    army.aboard = &carrier;
    for (const Mix& m : mix) {
      Division* d = AddDivision(army, m.strength);
      d->fuelconsumption = 0.0f;
      d->max_strength = 100.0f;
      d->supplyconsumption = 2.0f;
      d->organisation = m.organisation;
      d->morale = m.morale;
      // Hour 2 is one hour ahead of the fixture's clock, so the offensive date has not yet passed.
      if (m.offensive) d->offensiveDate = GameDate(2, 1, 0, 1936);
    }
    if (oneByOne) {
      // This is the reference: each division asks for its own change and has it applied, capped at
      // its maximum, before the next one asks. Later divisions thus meet the stockpile as the
      // earlier ones left it.
      for (auto* n = army.divisions.GetHead(); n; n = n->next) {
        Division& d = *n->value;
        d.SetOrganisation(
            std::min(d.organisation + d.GetHourlyOrganisationChange(true), d.GetMaxOrganisation()));
      }
    } else {
      army.RecoverOrganisation();
    }
    std::vector<float> out;
    for (auto* n = army.divisions.GetHead(); n; n = n->next) out.push_back(n->value->organisation);
    out.push_back(owner.GetStockpile(5));
    return out;
  };
  // The three stocks cover plenty for all, supplies that run out partway through the walk, and
  // none from the start.
  for (float stockpile : {1000.0f, 0.2f, 0.0f}) {
    SCOPED_TRACE(stockpile);
    const std::vector<float> plain = walk(stockpile, true);
    // The floats are compared exactly, not within a tolerance, so even a different rounding in the
    // shared walk would fail.
    EXPECT_EQ(walk(stockpile, false), plain);
    // The divisions differ: the walk is not one value for all.
    EXPECT_NE(plain[0], plain[1]);
  }
}

// An army under way loses organisation by the computer's rule or the player's as every machine
// sees the country's leader: alike where the computer's class lives and where it does not.
TEST_F(UnitUpkeepTest, AnArmyUnderWayLosesOrganisationAlikeOnEveryMachine) {
  us.relations.Get(6).war = 0;
  them.relations.Get(5).war = 0;
  GetProvince(5)->owner = GetProvince(5)->controller = &us;
  GetProvince(5)->GetImprovement(kInfrastructure)->currentLevel = 0.5f;
  // What the machine with authority holds for a computer-led country: the computer's controller.
  Country host{5};
  qortest::Lead<qortest::ComputerController>(host);
  for (Country* c : {static_cast<Country*>(&us), static_cast<Country*>(&host)}) c->AddToStockpile(5, 1000.0f);
  UnitStack carrier;  // an army on board counts as supplied
  const auto change = [&](Country& owner) {
    LandUnit army(kNullId, &owner);
    army.location = 5;
    army.aboard = &carrier;
    army.movePath.AddTail(4);
    Division* d = AddDivision(army, 100.0f);
    d->fuelconsumption = 0.0f;
    d->morale = 30.0f;
    d->organisation = 0.6f * d->GetMaxOrganisation();
    return d->GetHourlyOrganisationChange(false);
  };
  const uint32_t was = CountryControllerTable[5];
  CountryControllerTable[5] = 0;
  const float computer = change(host);
  EXPECT_FLOAT_EQ(change(us), computer) << "a machine without the computer's class";
  CountryControllerTable[5] = 1;
  EXPECT_LT(change(us), computer) << "a player's army follows the player's rule";
  CountryControllerTable[5] = was;
}

// The limit is our share of the total strength: 40 of 100 is exactly two fifths and calls nobody,
// while 39 of 99 is about 0.394 and brings the reserve.
TEST_F(UnitUpkeepTest, AReserveGoesOnlyToABattleWhereItsSideHasLessThanTwoFifths) {
  TwoProvincesApart();
  struct Case {
    float ours;  // strength of our attackers against 60 of theirs
    bool called;
  };
  for (const Case& c : {Case{40.0f, false}, Case{39.0f, true}}) {
    SCOPED_TRACE(c.ours);
    LandUnit reserve(kNullId, &us), attacker(kNullId, &us), defender(kNullId, &them);
    reserve.location = 1;
    AddDivision(reserve, 100.0f);
    AddDivision(attacker, c.ours)->organisation = 50.0f;
    AddDivision(defender, 60.0f)->organisation = 50.0f;
    // The battle is assembled by hand: both sides get their country and unit, and the province's
    // combat list is created so that the reserve beside it can find the fight.
    auto* battle = new Landcombat(TypedId(40, 3), 2, timer.date);
    battle->attacker->countries.push_back(5);
    battle->attacker->GetUnits().AddTail(&attacker);
    battle->defender->countries.push_back(6);
    battle->defender->GetUnits().AddTail(&defender);
    GetProvince(2)->combats = new List<Combat*>;
    GetProvince(2)->combats->AddTail(battle);
    reserve.mission.Set(MISSION_RESERVES, 1, 0.0f, true, true, GameDate(0, 1, 0, 1936), GameDate());
    Mission::ExecuteLandMission(&reserve);
    EXPECT_EQ(reserve.mission.task == 1 && reserve.mission.location == 2, c.called);
    // The units live on the stack, so they are taken off both sides before the battle is deleted.
    // The province's list is then deleted and its pointer cleared, so neither the next pass nor
    // TearDown meets a dangling pointer.
    battle->attacker->GetUnits().RemoveAll();
    battle->defender->GetUnits().RemoveAll();
    delete battle;
    delete GetProvince(2)->combats;
    GetProvince(2)->combats = nullptr;
  }
}

// A guard against partisans goes to a rebel unit beside it and stays at its post otherwise: the
// rebels' unit count follows their unit made, gone over to a country and back, and destroyed.
TEST_F(UnitUpkeepTest, AGuardGoesToTheRebelsBesideItOnly) {
  TwoProvincesApart();
  Country rebels{kRebelCountry};
  ScopedService<Country> rebelSlot{CountryTable[kRebelCountry], &rebels};
  // The count is kept for the whole process, so the test compares against the value found at the
  // start rather than against zero.
  const uint32_t before = Unit::GetRebelUnitCount();
  // Each call uses a new guard, so an order given in an earlier call can't be mistaken for a new
  // one.
  auto goesToTheRebels = [&] {
    LandUnit guard(kNullId, &us);
    guard.PlaceIn(1);
    AddDivision(guard, 100.0f);
    guard.mission.Set(MISSION_ANTI_PARTISAN, 1, 0.0f, true, true, GameDate(0, 1, 0, 1936), GameDate());
    Mission::ExecuteLandMission(&guard);
    return guard.mission.task == 1 && guard.mission.location == 2;
  };
  EXPECT_FALSE(goesToTheRebels()) << "nobody beside it";
  // The unit is held by a smart pointer so that its destruction can be a step of the test, with
  // the count checked afterwards.
  auto partisans = std::make_unique<LandUnit>(kNullId, &rebels);
  partisans->PlaceIn(2);
  EXPECT_EQ(Unit::GetRebelUnitCount(), before + 1);
  EXPECT_TRUE(goesToTheRebels());
  partisans->SetOwner(&them);
  EXPECT_EQ(Unit::GetRebelUnitCount(), before);
  EXPECT_FALSE(goesToTheRebels()) << "gone over to a country";
  partisans->SetOwner(&rebels);
  EXPECT_EQ(Unit::GetRebelUnitCount(), before + 1);
  EXPECT_TRUE(goesToTheRebels()) << "back with the rebels";
  partisans.reset();
  EXPECT_EQ(Unit::GetRebelUnitCount(), before);
  EXPECT_FALSE(goesToTheRebels()) << "destroyed";
}

TEST_F(UnitUpkeepTest, EqualNavalScoresKeepTheEarlierProvince) {
  // Two sea provinces of one region; a patrol scores each r(10) + 1.
  for (uint32_t id : {3u, 4u}) {
    GetProvince(id)->terrain = kTerrainOcean;
    GetProvince(id)->region = 7;
    RegionProvinces[7].AddTail(GetProvince(id));
  }
  us.relations.atWar = 1;
  // Seeds whose two draws tie, and whose second draw wins.
  uint32_t tie = 0, later = 0;
  for (uint32_t seed = 1; seed < 1000 && (!tie || !later); ++seed) {
    platform::AuthorityRandom().Seed(seed);
    const int first = platform::AuthorityRand() % 10;
    const int second = platform::AuthorityRand() % 10;
    if (first == second && !tie) tie = seed;
    if (second > first && !later) later = seed;
  }
  ASSERT_TRUE(tie && later);
  for (const auto& [seed, expected] : {std::pair{tie, 3u}, std::pair{later, 4u}}) {
    NavalUnit fleet(kNullId, &us);
    fleet.location = fleet.base = 1;
    AddDivision(fleet, 100.0f)->organisation = 50.0f;
    fleet.mission.Set(MISSION_NAVAL_COMBAT_PATROL, 3, 0.0f, true, true, GameDate(0, 1, 0, 1936), GameDate());
    platform::AuthorityRandom().Seed(seed);
    Mission::ExecuteNavalMission(&fleet);
    EXPECT_EQ(fleet.mission.location, expected) << seed;
  }
  RegionProvinces[7].RemoveAll();
}

TEST_F(UnitUpkeepTest, ARaiderWithoutDetectionNeverFindsAConvoy) {
  auto* convoy = new Convoy(6, 1, 3);
  convoy->route.AddTail(1);
  convoy->route.AddTail(2);
  convoy->transports = 5;
  convoy->escorts = 0;  // nothing drives the raider off
  them.convoys.AddTail(convoy);
  GetProvince(2)->terrain = kTerrainOcean;
  us.task_efficiency[MISSION_CONVOY_RAIDING] = 1.0f;
  NavalUnit fleet(kNullId, &us);
  fleet.location = 2;
  fleet.mission.percentage = 0.0f;
  auto* ship = static_cast<Ship*>(AddDivision(fleet, 100.0f));
  ship->organisation = 100.0f;
  globals.combatValues[39] = 1.0f;
  // The draw is 0..49: above 49 every attempt finds the convoy, at 0 none does.
  struct Case {
    float detection;
    int found;
  };
  // The comparison is strict: at detection 0 even a draw of 0 finds nothing, and at 49.01 even a
  // draw of 49 succeeds.
  for (const Case& c : {Case{0.0f, 0}, Case{49.01f, 20}, Case{50.0f, 20}}) {
    int found = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
      scheduler.Clear();
      ship->surfacedetectioncapability = c.detection;
      // A raid that finds the convoy dates the fleet's last activity. Setting it back to undated
      // before each attempt turns it into the sign of a find.
      fleet.lastActivity = GameDate();
      fleet.RaidConvoys();
      if (!fleet.lastActivity.IsUndated()) ++found;
    }
    EXPECT_EQ(found, c.found) << c.detection;
  }
  // The test deletes the convoy itself, so it first leaves the country's list.
  them.convoys.RemoveAll();
  delete convoy;
}

TEST(ConvoyRaidSums, ShipsMetInOneProvince) {
  struct Case {
    int32_t ships;
    float provinces, met;
  };
  // The result is ships divided by provinces, but at least 1 when there are ships: 3 / 10 is
  // raised to 1, and 25 / 10 stays 2.5. No ships give 0, and zero provinces give the full 4
  // instead of a division by zero.
  const Case cases[] = {{3, 10.0f, 1.0f}, {0, 10.0f, 0.0f}, {25, 10.0f, 2.5f}, {4, 0.0f, 4.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ConvoyShipsMet(c.ships, c.provinces), c.met) << c.ships;
}

TEST_F(UnitUpkeepTest, RaidLossesCountOnlyAboveFourNinetyNineAndEveryRaidTeaches) {
  struct Case {
    const char* what;
    float escortLoss, transportLoss;
    float sunk, lost;
    uint32_t experience;
  };
  // A transport loss above 4.99 counts as (loss - 4.99) / 15 + 1, so 34.99 gives 30 / 15 + 1 = 3.
  // A loss of 500 is first capped at the ship's strength of 50, giving about 4.0007. The
  // experience fits 1 plus 2 for the sunk escort plus the whole transports lost: 3, 4 and 5.
  const Case cases[] = {
      {"nothing hit", 0.0f, 0.0f, 0.0f, 0.0f, 1},
      {"4.99 each", 4.99f, 4.99f, 0.0f, 0.0f, 1},
      {"an escort sunk", 5.0f, 0.0f, 1.0f, 0.0f, 3},
      {"a transport hit hard", 0.0f, 34.99f, 0.0f, 3.0f, 4},
      {"beyond its strength", 0.0f, 500.0f, 0.0f, (50.0f - 4.99f) / 15.0f + 1.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ship escort(kNullId, &them), transport(kNullId, &them);
    // The type alone separates the two kinds of loss; both ships are otherwise set up alike and
    // belong to no unit.
    escort.type = kDestroyer;
    transport.type = kTransport;
    escort.strength = transport.strength = 50.0f;
    escort.pendingStrengthLoss = c.escortLoss;
    transport.pendingStrengthLoss = c.transportLoss;
    List<Division*> ships;
    ships.AddTail(&escort);
    ships.AddTail(&transport);
    const RaidLosses losses = CountRaidLosses(ships);
    EXPECT_FLOAT_EQ(losses.escortsSunk, c.sunk);
    EXPECT_NEAR(losses.transportsLost, c.lost, 1e-4f);
    EXPECT_EQ(RaidExperience(losses), c.experience);
  }
}

TEST_F(UnitUpkeepTest, ARaidWithoutLossesStillGivesExperienceOne) {
  auto* convoy = new Convoy(6, 1, 3);
  convoy->route.AddTail(1);
  convoy->route.AddTail(2);
  convoy->transports = 4;
  them.convoys.AddTail(convoy);
  GetProvince(2)->terrain = kTerrainOcean;
  us.task_efficiency[MISSION_CONVOY_RAIDING] = 1.0f;
  NavalUnit fleet(kNullId, &us);
  fleet.location = 2;
  fleet.mission.percentage = 0.0f;
  auto* ship = static_cast<Ship*>(AddDivision(fleet, 100.0f));
  ship->organisation = 100.0f;
  ship->surfacedetectioncapability = 50.0f;  // always finds it; without attack it hits nothing
  fleet.RaidConvoys();
  std::vector<uint32_t> experience;
  bool losses = false;
  // The raid's results are read from the scheduler's queue, where they wait as events. The cast to
  // IntValueEvent is valid only after the type check.
  scheduler.ForEach([&](CKQEvent* e) {
    if (e->GetType() == CKQEVT_GAIN_UNIT_EXP) {
      const uint32_t value = static_cast<IntValueEvent*>(e)->Record().value;
      experience.push_back(value);
    }
    losses = losses || e->GetType() == CKQEVT_CONVOY_LOSSES;
  });
  // Comparing the whole list requires exactly one experience event, with the value 1; a second
  // event would fail as well.
  EXPECT_EQ(experience, std::vector<uint32_t>{1});
  EXPECT_FALSE(losses);
  EXPECT_TRUE(fleet.battles.IsEmpty());
  EXPECT_TRUE(fleet.currentCombat.IsNull());
  them.convoys.RemoveAll();
  delete convoy;
}

}  // namespace
