// The production agent: its IC split, the classes and types it chooses, its batches, its
// construction wishes and its silence while the production rule is off.
#include "ai/agents/ProductionAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "data/Globals.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

class ProductionAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(16);
    timer.date = GameDate(0, 0, 0, 1937);
    globals.endDate = GameDate(0, 0, 0, 1948);
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    leader = ComputerLeader::Of(computer);
    computer->capital = 3;
    computer->ic = 100;
    computer->gross_ic = 100;
    computer->manpower = 500.0f;
    // A consumer-goods need well below the whole IC, a share of IC making 1 supply.
    globals.economyValues[1] = 1.0f;
    globals.economyValues[2] = 1.0f;
    agent = new ProductionAgent(leader->GetKing());
  }
  void TearDown() override {
    delete agent;
    delete CountryTable[4];
    CountryTable[4] = nullptr;
    AIEventRouter::Clear();
    DestroyProvinceArray();
    GameRules.production = 1;
  }
  // The orders the agent posted to the economy server: (order kind, type, size).
  struct Order {
    uint32_t kind;
    uint8_t type;
    uint8_t size;
    uint16_t province;
  };
  static std::vector<Order> Orders(const RecordingSink& sink) {
    std::vector<Order> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_START_DEVELOPMENT)
        out.push_back({e.U32(offsetof(StartDevelopmentPayload, orderKind)), e.U8(offsetof(StartDevelopmentPayload, type)),
                       e.U8(offsetof(StartDevelopmentPayload, size)),
                       e.At<uint16_t>(offsetof(StartDevelopmentPayload, province))});
    return out;
  }

  int Ticks() {
    int n = 0;
    scheduler.ForEach([&](CKQEvent* e) { n += e->GetType() == CKQEVT_AI_TICK ? 1 : 0; });
    return n;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country* computer = nullptr;
  ComputerLeader* leader = nullptr;
  ProductionAgent* agent = nullptr;
};

TEST_F(ProductionAgentTest, WithProductionOffItsTickDoesNothingAndAsksForNoOther) {
  GameRules.production = 0;
  RecordingSink sink;
  agent->NotifyTick(0);
  scheduler.RunAll();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(scheduler.GetTotalCount(), 0u);
  GameRules.production = 1;
  agent->NotifyTick(0);
  EXPECT_EQ(Ticks(), 1) << "the next tick";
  scheduler.RunAll();
  bool split = false;
  for (const RecordedEvent& e : sink.events) split = split || e.type == CKQEVT_REQUEST_INVESTMENT_CHANGE;
  EXPECT_TRUE(split);
}

// A tick is dated from today, whatever the agent has planned already: the one its activation
// planned stays where it was, and the next comes a day or two after today.
TEST_F(ProductionAgentTest, ItsNextTickCountsFromTodayBesideOnePlannedAlready) {
  const int32_t today = timer.date.ToHours();
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    scheduler.Clear();
    agent->Activate();
    platform::GameSrand(seed);
    platform::AuthorityRandom().Seed(seed);
    platform::RandomGenerator probe = platform::GameRandom();
    const int32_t days = 1 + (probe.Next() & 1);
    agent->NotifyTick(0);
    std::vector<int32_t> dues;
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_AI_TICK) dues.push_back(e->GetPayload()->stamp.ToHours());
    });
    std::sort(dues.begin(), dues.end());
    std::vector<int32_t> expected = {today + 24, today + 24 * days};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dues, expected) << seed;
  }
  scheduler.Clear();
}

TEST_F(ProductionAgentTest, ASupplyStockAboveTwentyFiveDaysOfICIsCutBack) {
  struct Case {
    float stock;
    bool reduced;
  } const cases[] = {{2500.0f, false}, {2501.0f, true}, {100.0f, false}};
  computer->dissent = 0.0f;
  computer->money = 1000.0f;
  for (const Case& c : cases) {
    computer->supplies = c.stock;
    const float supplies = agent->ComputeSplit().supplies;
    // Without units the need is 0: the share comes only from the stock corrections.
    const float unreduced = c.stock < 10000.0f ? 0.1f : 0.0f;
    if (c.reduced)
      EXPECT_LT(supplies, unreduced) << c.stock;
    else
      EXPECT_FLOAT_EQ(supplies, unreduced) << c.stock;
  }
}

TEST_F(ProductionAgentTest, NearTheEndEverythingLeftGoesToConsumerGoods) {
  struct Case {
    GameDate end;
    bool producing;
  } const cases[] = {{GameDate(0, 0, 3, 1937), false}, {GameDate(0, 9, 3, 1937), false},
                     {GameDate(0, 11, 3, 1937), true}, {GameDate(0, 0, 0, 1948), true}};
  computer->supplies = 2000.0f;
  computer->money = 1000.0f;
  for (const Case& c : cases) {
    globals.endDate = c.end;
    const ProductionAgent::Split split = agent->ComputeSplit();
    EXPECT_EQ(split.production > 0.0f, c.producing) << c.end.day << "/" << c.end.month;
    EXPECT_NEAR(split.consumer + split.production + split.supplies + split.reinforcement + split.upgrade, 1.0f, 1e-5f);
  }
}

TEST_F(ProductionAgentTest, WithoutNavalBasesTheNavalShareGoesThreeQuartersToLandAndAQuarterToAir) {
  MilitaryPrefs& military = computer->ai_preferences->military;
  for (float& w : military.division_weights) w = 0.0f;
  military.division_weights[kInfantry] = 40.0f;
  military.division_weights[kMultiRole] = 20.0f;
  military.division_weights[kDestroyer] = 40.0f;
  military.relative_build_scheme = 0;
  for (int32_t t : {int32_t{kInfantry}, int32_t{kMultiRole}, int32_t{kDestroyer}}) computer->division_type_active[t] = 1;
  computer->naval_base_count = 0;
  computer->air_base_count = 1;
  // Wanted: land 0.4 + 0.3 = 0.7, air 0.2 + 0.1 = 0.3, naval never. 72/28 is air's turn only
  // with that split (all to land would want 0.2 air); 68/32 is land's (half and half would
  // want 0.4 air).
  struct Case {
    int32_t land, air, naval;
    int32_t chosen;
  } const cases[] = {{72, 28, 0, kMultiRole}, {68, 32, 0, kInfantry}, {60, 20, 20, kMultiRole},
                     {50, 50, 0, kInfantry},  {0, 0, 0, kInfantry},   {0, 0, 90, kInfantry}};
  for (const Case& c : cases) {
    for (int32_t& n : agent->unitCount) n = 0;
    // Credits from earlier calls, so that only the class decides.
    for (float& w : agent->unitWant) w = 1000.0f;
    agent->unitCount[kInfantry] = c.land;
    agent->unitCount[kMultiRole] = c.air;
    agent->unitCount[kDestroyer] = c.naval;
    agent->unitTotal = c.land + c.air + c.naval;
    const int32_t type = agent->ChooseDivisionType();
    EXPECT_EQ(type, c.chosen) << c.land << "/" << c.air << "/" << c.naval;
    EXPECT_LT(type, 21) << "never a ship";
  }
}

TEST_F(ProductionAgentTest, AnOccupiedCountryTurnsToMilitiaAndInfantry) {
  struct Case {
    float occupation, desperation;
    int32_t roll;
    bool infantry;
    int32_t chosen;
  } const cases[] = {
      {0.4f, 0.3f, 0, true, 11},   {0.4f, 0.3f, 19, true, 11}, {0.4f, 0.3f, 21, true, 0},
      {0.4f, 0.3f, 38, true, 0},   {0.4f, 0.3f, 41, true, -1}, {0.4f, 0.3f, 99, true, -1},
      {0.4f, 0.3f, 30, false, 11}, {0.3f, 0.3f, 0, true, -1},  {0.0f, 0.0f, 0, true, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProductionAgent::GetDesperateType(c.occupation, c.desperation, c.roll, c.infantry), c.chosen)
        << c.occupation << " " << c.roll;
}

TEST_F(ProductionAgentTest, EveryShareOfAnUnbuildableTypeFindsAnHeirOrEndsInMilitia) {
  // Each chain ends in MILITIA, which keeps its own share.
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    int32_t s = t, steps = 0;
    while (s != 11 && steps++ < kDivisionTypeCount) s = ProductionAgent::GetSubstituteType(s);
    EXPECT_EQ(s, 11) << t;
  }
  EXPECT_EQ(ProductionAgent::GetSubstituteType(11), 11);
  EXPECT_EQ(ProductionAgent::GetSubstituteType(9), 11);
  EXPECT_EQ(ProductionAgent::GetSubstituteType(99), 11);
}

TEST_F(ProductionAgentTest, TheStandInsKeptFromTheLastChoiceFollowEveryChangeOfTheBuildableTypes) {
  MilitaryPrefs& military = computer->ai_preferences->military;
  military.relative_build_scheme = 1;
  // Every type wanted a little, so that each stand-in gets a share of its own.
  for (int32_t t = 0; t < kDivisionTypeCount; ++t)
    military.division_weights[t] = 1.0f + static_cast<float>(t % 5);
  // After each change of the active types or the bases the kept agent chooses, and so does a
  // fresh one that has nothing kept; now and then nothing changes between two choices.
  uint32_t x = 12345u;
  for (int step = 0; step < 80; ++step) {
    if (step % 4 != 3) {
      x = x * 1664525u + 1013904223u;
      for (int32_t t = 0; t < kDivisionTypeCount; ++t)
        computer->division_type_active[t] = step == 0 ? 0 : static_cast<uint8_t>((x >> (t % 29)) & 1u);
      computer->naval_base_count = (x >> 30) & 1u;
      computer->air_base_count = (x >> 31) & 1u;
    }
    ProductionAgent fresh(leader->GetKing());
    for (ProductionAgent* a : {agent, &fresh}) {
      a->unitTotal = 40;
      for (int32_t t = 0; t < kDivisionTypeCount; ++t) a->unitCount[t] = t % 3;
    }
    const int32_t kept = agent->ChooseDivisionType();
    EXPECT_EQ(kept, fresh.ChooseDivisionType()) << step;
    for (int32_t t = 0; t < kDivisionTypeCount; ++t)
      EXPECT_EQ(agent->unitWant[t], fresh.unitWant[t]) << step << " " << t;
  }
}

TEST_F(ProductionAgentTest, GarrisonAndMilitiaComeOneAtATime) {
  struct Case {
    int32_t type;
    int32_t ic;
    bool single;
  } const cases[] = {{kGarrison, 100, true}, {11, 100, true}, {kInfantry, 100, false},
                     {kMultiRole, 39, true},  {kMultiRole, 40, false}};
  for (const Case& c : cases) {
    computer->ic = c.ic;
    const int32_t batch = agent->GetBatchSize(c.type, 0, 0, -1);
    if (c.single)
      EXPECT_EQ(batch, 1) << c.type;
    else
      EXPECT_GT(batch, 1) << c.type;
  }
}

TEST_F(ProductionAgentTest, AnOrderHasAtMostOneLevelPerFiftyICAndPerBuildTime) {
  struct Case {
    int32_t ic, levels;
  } const byIC[] = {{0, 1}, {49, 1}, {99, 1}, {100, 2}, {499, 9}, {500, 10}, {5000, 10}, {-50, 1}};
  for (const Case& c : byIC) EXPECT_EQ(ProductionAgent::GetMaxLevelsPerOrder(c.ic), c.levels) << c.ic;
  struct Days {
    int32_t days, levels;
  } const byDays[] = {{360, 1}, {720, 1}, {359, 1}, {180, 2}, {30, 12}, {1, 360}, {0, 1}, {-5, 1}};
  for (const Days& c : byDays) EXPECT_EQ(ProductionAgent::GetLevelsByBuildTime(c.days), c.levels) << c.days;
}

TEST_F(ProductionAgentTest, AReactorGoesToItsProvinceOrWhereTheCountryHasOne) {
  ConstructionPrefs& construction = computer->ai_preferences->construction;
  construction.nuclear_reactor = kBuildAlways;
  construction.max_nuclear = 10;
  construction.nuclear_reactor_prov = 5;
  construction.max_factor = 1.0f;
  computer->allowed_buildings[9] = 1;
  computer->production = 0.5f;
  computer->ic = 49;
  {
    RecordingSink sink;
    agent->PlanConstruction();
    std::vector<Order> orders = Orders(sink);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].kind, 2u) << "a building";
    EXPECT_EQ(orders[0].type, 9);
    EXPECT_EQ(orders[0].province, 5);
    EXPECT_EQ(orders[0].size, 1);
  }
  // A reactor already standing in province 7 draws the new levels there.
  Province* seven = GetProvince(7);
  ASSERT_NE(seven, nullptr);
  AddImprovementAmount(*seven, 9, 2.0f);
  computer->owned_provinces.AddTail(7);
  ASSERT_GT(computer->GetNuclearReactorLevel(), 0);
  RecordingSink sink;
  agent->PlanConstruction();
  std::vector<Order> orders = Orders(sink);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].province, 7);
}

// A ship the scenario holds back (inactive until an event activates it) stays in the pool; the
// locked flag of land divisions holds no ship back.
TEST_F(ProductionAgentTest, AHeldBackShipStaysInThePool) {
  Province* port = GetProvince(2);
  port->owner = port->controller = computer;
  port->CreatePort();
  computer->owned_provinces.AddTail(2);
  ASSERT_EQ(computer->FindFirstNavalBase(), 2u);
  struct Case {
    bool dormant, locked;
    size_t fleets;
  } const cases[] = {{true, false, 0}, {false, true, 1}, {false, false, 1}};
  for (const Case& c : cases) {
    auto* ship = new Ship(NewTypedId(), computer);
    ship->type = kBattleship;
    ship->date = timer.date;
    ship->date.AddDays(-1);
    ship->dormant = c.dormant ? 1 : 0;
    ship->locked = c.locked ? 1 : 0;
    computer->division_pool.AddTail(ship);
    RecordingSink sink;
    agent->DeployForcePool();
    size_t fleets = 0;
    for (const RecordedEvent& e : sink.events) fleets += e.type == CKQEVT_CREATE_FLEET ? 1 : 0;
    EXPECT_EQ(fleets, c.fleets) << "dormant " << c.dormant << ", locked " << c.locked;
    // No fleet comes of the request here: the ship stays in the pool either way.
    computer->division_pool.Remove(ship);
    delete ship;
  }
}

// A battleship draws five times. Each draw walks on from the type the one before took, where
// that type, taken already, only takes its share off the roll: so after the first of two
// halves the second always follows.
TEST_F(ProductionAgentTest, EachBrigadeDrawWalksOnFromWhereTheLastStopped) {
  constexpr int32_t kFirst = 16, kSecond = 17;
  MilitaryPrefs& military = computer->ai_preferences->military;
  for (float& w : military.brigade_weights) w = 0.0f;
  military.brigade_weights[kFirst] = military.brigade_weights[kSecond] = 50.0f;
  for (uint8_t& active : computer->brigade_type_active) active = 0;
  computer->brigade_type_active[kFirst] = computer->brigade_type_active[kSecond] = 1;
  std::vector<int32_t> allowedBefore;
  for (int32_t b = 0; b < kBrigadeTypeCount; ++b)
    if (IsBrigadeAllowedForDivision(b, kBattleship)) allowedBefore.push_back(b);
  ClearAllowedBrigades(kBattleship);
  SetBrigadeAllowed(kFirst, kBattleship);
  SetBrigadeAllowed(kSecond, kBattleship);
  int firstTaken = 0;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    platform::GameSrand(seed);
    platform::AuthorityRandom().Seed(seed);
    platform::RandomGenerator probe = platform::GameRandom();
    const bool first = probe.Next() % 100 < 50;
    int32_t brigades[5];
    agent->ChooseBrigades(kBattleship, brigades);
    const std::vector<int32_t> expected = first ? std::vector<int32_t>{kFirst, kSecond, 0, 0, 0}
                                                : std::vector<int32_t>{kSecond, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(brigades, brigades + 5), expected) << seed;
    firstTaken += first ? 1 : 0;
  }
  EXPECT_GT(firstTaken, 2);
  ClearAllowedBrigades(kBattleship);
  for (int32_t b : allowedBefore) SetBrigadeAllowed(b, kBattleship);
}

TEST_F(ProductionAgentTest, NoBudgetNoConstructionNotEvenConvoys) {
  ConstructionPrefs& construction = computer->ai_preferences->construction;
  construction.nuclear_reactor = kBuildAlways;
  construction.nuclear_reactor_prov = 5;
  computer->allowed_buildings[9] = 1;
  computer->port_count = 1;
  computer->transports_in_use = 100;
  struct Case {
    float production, maxFactor;
    bool orders;
  } const cases[] = {{0.0f, 0.0f, false}, {-0.05f, 1.0f, false}, {0.0f, 1.0f, true}};
  for (const Case& c : cases) {
    computer->production = c.production;
    construction.max_factor = c.maxFactor;
    RecordingSink sink;
    agent->PlanConstruction();
    EXPECT_EQ(!Orders(sink).empty(), c.orders) << c.production << " " << c.maxFactor;
  }
}

}  // namespace
