// The country clock: the order of its handlers at midnight, the hour's game steps
// (dissolution, research slots, supplies), the orders' build figures, the division pool
// deployed, trade relations and the daily production of orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ProductionWorld.h"
#include "core/OwningList.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventPayloads.h"
#include "events/GameTimer.h"
#include "military/UnitStack.h"
#include "rules/Convoy.h"
#include "rules/GameReceiver.h"
#include "rules/RuleRequests.h"
#include "rules/Treaty.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "world/Weather.h"

namespace {

using namespace countrytest;

// Keeps the clock events its country gets, in order, in place of the country's handlers.
class ClockProbe : public CountryController {
 public:
  using CountryController::CountryController;
  int Receive(CKQEvent* event) override {
    const uint16_t type = event->GetType();
    if (type < CKQEVT_TIMER_HOUR || type > CKQEVT_TIMER_YEAR) return GetCountry().Dispatch(event);
    seen.push_back(type);
    return 0;
  }
  std::vector<int> seen;
};

class CountryClock : public ProductionWorld {
 protected:
  void SetUp() override {
    ProductionWorld::SetUp();
    // The economy server places what the orders finish.
    for (int m : {TwoMachines::kClient, TwoMachines::kHost}) {
      world.Use(m);
      TheGameReceiver->SetServer(6, &economy);
    }
  }
  static inline RequestServer economy{&HandleEconomyRequest};
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &TwoMachines::RunningGame};
  Country& A() { return *CountryTable[kA]; }
  static void Hour(Country& c) {
    auto* e = new TimerHourEvent(CKQEVT_TIMER_HOUR, *c.GetTypedId());
    ExecEvent(e);
  }
  static void Day(Country& c) {
    auto* e = new TimerDayEvent(CKQEVT_TIMER_DAY, *c.GetTypedId());
    e->Record().date = GetGameDate();
    ExecEvent(e);
  }
  static Treaty* Trade(uint32_t a, uint32_t b, std::initializer_list<float> amounts) {
    auto* t = new Treaty(NewTypedId());
    t->Init(Treaty::kTrade);
    t->first = a;
    t->second = b;
    const float* v = amounts.begin();
    t->oil = v[0], t->energy = v[1], t->metal = v[2], t->rareMaterials = v[3], t->money = v[4], t->supplies = v[5];
    return t;
  }
};

TEST_F(CountryClock, AtMidnightACountryRunsDayMonthYearThenHour) {
  OwningList<Country> list;
  auto* clock = new Country(7);
  ClockProbe* probe = &qortest::Lead<ClockProbe>(*clock);
  list.AddTail(clock);
  ScopedValue<OwningList<Country>*> countries(CountryList, &list);
  const struct {
    GameDate before;
    std::vector<int> expected;
  } cases[] = {
      {GameDate(23, 29, 11, 1936), {24, 25, 26, 23}},
      {GameDate(23, 29, 4, 1937), {24, 25, 23}},
      {GameDate(23, 10, 4, 1937), {24, 23}},
      {GameDate(5, 10, 4, 1937), {23}},
  };
  for (const auto& c : cases) {
    probe->seen.clear();
    TheGameTimer->date = c.before;
    auto* date = new TimerHourEvent(CKQEVT_TIMER_DATE, kSessionReceiverId);
    date->Record().hours = 1;
    ExecEvent(date);
    EXPECT_EQ(probe->seen, c.expected) << c.before.month << "/" << c.before.day;
  }
  ClearWeatherPatterns();
}

TEST_F(CountryClock, ARegularCountryWithoutProvincesDissolvesAtTheHourButNotTheThreeSpecialOnes) {
  for (const uint32_t index : {0u, 163u, 283u, 7u}) {
    CountryTable[index] = new Country(index);
    Hour(*CountryTable[index]);
    EXPECT_EQ(CountryTable[index] != nullptr, index != 7u) << index;
  }
  // A country that still owns a province stays.
  Hour(A());
  EXPECT_EQ(CountryTable[kA], &A());
}

// A client that ran the computer's convoy upkeep too would send requests the host refuses.
TEST_F(CountryClock, AComputerCountrysConvoyUpkeepIsDecidedOnTheHostAndCarriedOutOnBoth) {
  constexpr uint32_t kC = 3;
  RequestServer convoyRequests{&HandleConvoyAndUnitRequest};
  const TypedId convoyId(4712, 900);
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    TheGameReceiver->SetServer(1, &convoyRequests);
    auto* c = new Country(kC);
    CountryTable[kC] = c;
    CountryControllerTable[kC] = 0;
    GetProvince(5)->owner = GetProvince(5)->controller = c;
    c->owned_provinces.AddTail(5);
    // Without a route the convoy is idle: its escorts go back to the pool.
    auto* convoy = new Convoy(kC, 5, 5);
    convoy->SetId(convoyId);
    convoy->escorts = 4;
    c->convoys.AddTail(convoy);
  }
  world.Use(TwoMachines::kClient);
  Hour(*CountryTable[kC]);
  world.Pump();
  EXPECT_TRUE(world.machine(TwoMachines::kHost).inbox.empty());
  world.Use(TwoMachines::kHost);
  Hour(*CountryTable[kC]);
  world.Settle();
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    const auto* convoy = dynamic_cast<Convoy*>(FindObject(convoyId));
    ASSERT_NE(convoy, nullptr) << m;
    EXPECT_EQ(convoy->escorts, 0) << m;
    EXPECT_EQ(CountryTable[kC]->escorts, 4.0f) << m;
  }
}

TEST_F(CountryClock, GrossICDecidesTheResearchSlotsAndTheHourStopsTheProjectsAboveThem) {
  const struct {
    int32_t grossIc;
    int32_t slots;
  } cases[] = {{0, 1}, {19, 1}, {20, 2}, {59, 3}, {79, 4}, {80, 5}, {400, 5}};
  for (const auto& c : cases) {
    A().gross_ic = c.grossIc;
    for (int32_t s = 0; s < 5; ++s) A().team_slots[s] = TypedId(kTechTeamIdType, 100 + s);
    Hour(A());
    for (int32_t s = 0; s < 5; ++s)
      EXPECT_EQ(A().team_slots[s].IsNull(), s >= c.slots) << "gross IC " << c.grossIc << " slot " << s;
  }
  // A team in the fifth slot while the IC allows one loses its project at the next hour.
  auto* team = new TechTeam();
  team->SetId(NextId());
  auto* project = new ResearchProject(&A());
  project->SetId(NextId());
  team->project = project;
  project->SetTeam(team);
  A().research_projects.AddTail(project);
  A().gross_ic = 10;
  A().team_slots[4] = *team->GetTypedId();
  Hour(A());
  EXPECT_TRUE(A().team_slots[4].IsNull());
  EXPECT_EQ(team->project, nullptr);
  EXPECT_TRUE(A().research_projects.IsEmpty());
  delete team;
}

TEST_F(CountryClock, ANegativeSupplyStockIsSetToNothingAtTheHour) {
  A().supplies = -12.5f;
  Hour(A());
  EXPECT_EQ(A().supplies, 0.0f);
}

TEST_F(CountryClock, AComputersOrderKeepsItsLowestDaysAndCostAPlayersFollowsTheTables) {
  const int32_t days = A().GetUnitBuildDays(kInfantry, 0, 0, 0, 1);
  const float cost = A().GetUnitBuildCost(kInfantry, 0, 0, 0);
  ASSERT_GT(days, 10);
  ASSERT_GT(cost, 1.0f);
  auto* computer = new Country(7);
  qortest::Lead<qortest::ComputerController>(*computer);
  CountryTable[7] = computer;
  computer->AddDivisionModel(kInfantry, 0);
  const struct {
    bool computer;
    int32_t days;
    float cost;
    int32_t expectedDays;
    float expectedCost;
  } cases[] = {
      {true, 5, 0.5f, 5, 0.5f},                     // below the tables: kept
      {true, days * 3, cost * 3, days, cost},       // above: lowered
      {false, 5, 0.5f, days, cost},                 // a player's rises with the tables
      {false, days * 3, cost * 3, days, cost},      // and falls with them
  };
  for (const auto& c : cases) {
    Country& owner = c.computer ? static_cast<Country&>(*computer) : A();
    auto* order = new DivisionDevelopment();
    order->type = kInfantry;
    order->owner = &owner;
    order->size = 1;
    order->days = c.days;
    order->cost = c.cost;
    owner.developments.AddTail(order);
    owner.UpdateProductionFigures();
    EXPECT_EQ(order->days, c.expectedDays) << c.computer << " " << c.days;
    EXPECT_FLOAT_EQ(order->cost, c.expectedCost) << c.computer << " " << c.cost;
    owner.RemoveOrder(order);
  }
}

TEST_F(CountryClock, APoolDivisionWaitsForItsDateThenLandsInItsTargetOrBesideIt) {
  // Province 2 is A's own: the division waits while its date is ahead, then goes there.
  Division* home = PoolDivision(kA);
  home->redeployTarget = 2;
  home->SetRedeployUnitName("Corps");
  GameDate later = GetGameDate();
  later.AddDays(3);
  home->date = later;
  A().DeployDivisionPool();
  EXPECT_TRUE(A().division_pool.Contains(home));
  EXPECT_EQ(home->redeployTarget, 2);
  TheGameTimer->date = later;
  // The deployment is queued behind the event that runs the day, as other machines see it.
  A().DeployDivisionPool();
  EXPECT_TRUE(A().division_pool.Contains(home));
  EXPECT_EQ(A().units.GetCount(), 0u);
  TheScheduler->RunAll();
  EXPECT_FALSE(A().division_pool.Contains(home));
  ASSERT_NE(home->unit, nullptr);
  EXPECT_EQ(home->unit->location, 2);
  EXPECT_STREQ(home->unit->GetName(), "Corps");
  // A second division of the same unit name joins that unit.
  Division* second = PoolDivision(kA);
  second->redeployTarget = 2;
  second->SetRedeployUnitName("Corps");
  second->date = later;
  A().DeployDivisionPool();
  TheScheduler->RunAll();
  EXPECT_EQ(second->unit, home->unit);
  // Province 3 is B's and closed to A: once the date has come the division lands beside it,
  // in its last land neighbour A may enter (4 is sea).
  Division* beside = PoolDivision(kA);
  beside->redeployTarget = 3;
  beside->SetRedeployUnitName("Guard");
  beside->date = later;
  A().DeployDivisionPool();
  TheScheduler->RunAll();
  ASSERT_NE(beside->unit, nullptr);
  EXPECT_EQ(beside->unit->location, 2);
  EXPECT_STREQ(beside->unit->GetName(), "Guard");
  // Two divisions of one new unit's name in one pass make that unit once.
  Division* pair[2] = {PoolDivision(kA), PoolDivision(kA)};
  for (Division* d : pair) {
    d->redeployTarget = 2;
    d->SetRedeployUnitName("Reserve");
    d->date = later;
  }
  const uint32_t before = A().units.GetCount();
  A().DeployDivisionPool();
  TheScheduler->RunAll();
  ASSERT_NE(pair[0]->unit, nullptr);
  EXPECT_EQ(pair[1]->unit, pair[0]->unit);
  EXPECT_EQ(A().units.GetCount(), before + 1);
  // The units the deployment made are the test's to delete.
  std::vector<Unit*> made;
  for (ListNode<Unit*>* n = A().units.GetHead(); n; n = n->next)
    if (!n->deleted) made.push_back(n->value);
  for (Unit* u : made) delete u;
}

TEST_F(CountryClock, APoolDivisionThatFindsNoPlaceIsDroppedOnEveryMachine) {
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    for (uint32_t id = 1; id <= 3; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
    CountryTable[kA]->capital = CountryTable[kA]->current_capital = 0;
    Division* lost = PoolDivision(kA);
    lost->redeployTarget = 3;
    lost->location = 0;
    lost->date = GetGameDate();
    CountryTable[kA]->DeployDivisionPool();
    EXPECT_TRUE(CountryTable[kA]->division_pool.IsEmpty()) << m;
  }
}

TEST_F(CountryClock, TradeRaisesRelationsUpToTheLimitAndEveryValueIsSharedWithTheOtherSide) {
  const struct {
    float start;
    std::initializer_list<float> amounts;
    float expected;
  } cases[] = {
      {10.0f, {1.9f, 0.0f, 3.2f, 0.0f, 0.0f, 0.0f}, 10.1f},  // 0.05 x 4 = 0.2, capped at 0.1
      {10.0f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 10.05f},
      {10.0f, {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 10.05f},  // amounts count by their size
      {10.0f, {0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 10.0f},    // truncated to nothing
      {60.0f, {1.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f}, 60.0f},    // above the limit of 50
  };
  for (const auto& c : cases) {
    Treaty* treaty = Trade(kA, kB, c.amounts);
    A().trade_treaties.AddTail(treaty);
    A().relations.Get(kB).trade = 1;
    A().relations.Get(kB).SetValue(c.start);
    CountryTable[kB]->relations.Get(kA).SetValue(-30.0f);
    A().ApplyTradeRelations();
    EXPECT_NEAR(A().relations.Get(kB).value, c.expected, 1e-4) << c.start;
    EXPECT_FLOAT_EQ(CountryTable[kB]->relations.Get(kA).value, A().relations.Get(kB).value);
    A().trade_treaties.Remove(treaty);
    delete treaty;
  }
  // Without the trade flag the treaty adds nothing.
  Treaty* treaty = Trade(kA, kB, {5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  A().trade_treaties.AddTail(treaty);
  A().relations.Get(kB).trade = 0;
  A().relations.Get(kB).SetValue(10.0f);
  A().ApplyTradeRelations();
  EXPECT_FLOAT_EQ(A().relations.Get(kB).value, 10.0f);
  A().trade_treaties.Remove(treaty);
  delete treaty;
}

TEST_F(CountryClock, AFundedDivisionOrderGoesToThePoolOnceItsDaysArePaid) {
  GameRules.production = 1;
  A().ic = 100;
  A().production = 1.0f;
  A().oil = A().metal = A().energy = A().rare_materials = 10000.0f;
  const TypedId id = NextId();
  ExecEvent(Start(kA, id, 0, kInfantry, 1));
  Development* order = Order(id);
  ASSERT_NE(order, nullptr);
  order->days_for_first = 3;
  order->cost = 2.0f;
  for (int day = 0; day < 5 && Order(id); ++day) A().AdvanceProduction();
  EXPECT_EQ(Order(id), nullptr);
  ASSERT_EQ(A().division_pool.GetCount(), 1u);
  EXPECT_EQ(A().division_pool.GetHead()->value->type, kInfantry);
}

TEST_F(CountryClock, ABuildingWithoutAProvinceWaitsAndItsMessageLeadsToTheOrder) {
  GameRules.production = 1;
  A().ic = 100;
  A().production = 1.0f;
  A().oil = A().metal = A().energy = A().rare_materials = 10000.0f;
  std::vector<PlayerMessage> told;
  qortest::ScopedLocalPlayerSide side;
  side.notifyMessage = [&](const PlayerMessage& message) { told.push_back(message); };
  const TypedId id = NextId();
  ExecEvent(Start(kA, id, 2, kLandFort, 2));
  Development* order = Order(id);
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->province, 0);
  order->days_for_first = 2;
  order->cost = 2.0f;
  for (int day = 0; day < 5 && !order->HasPartWaiting(); ++day) A().AdvanceProduction();
  ASSERT_TRUE(order->HasPartWaiting()) << "the first fort waits for a place";
  EXPECT_EQ(order->done, 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].type, 4);
  EXPECT_EQ(told[0].country, kA);
  EXPECT_EQ(told[0].subject, id) << "the message leads to the order";
  EXPECT_EQ(told[0].panel, 18) << "and opens the deploy panel";
}

TEST_F(CountryClock, AnOrderWaitingForManpowerMakesNoProgressUntilItCanPay) {
  GameRules.production = 1;
  A().ic = 100;
  A().production = 1.0f;
  A().manpower = 0.0f;
  A().oil = A().metal = A().energy = A().rare_materials = 10000.0f;
  const TypedId id = NextId();
  ExecEvent(Start(kA, id, 0, kInfantry, 1, 0, 5.0f));
  Development* order = Order(id);
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->halted, 1);
  A().AdvanceProduction();
  EXPECT_EQ(order->total_progress, 0.0f);
  A().manpower = 6.0f;
  A().AdvanceProduction();
  EXPECT_EQ(order->halted, 0);
  EXPECT_FLOAT_EQ(A().manpower, 1.0f);
  EXPECT_GT(order->total_progress, 0.0f);
}

TEST_F(CountryClock, TheDayPostsOneResearchStepWhoseSeedComesFromDateUnitsAndIndex) {
  GameRules.technology = 1;
  auto* project = new ResearchProject(&A());
  project->SetId(NextId());
  A().research_projects.AddTail(project);
  A().money_on_research = 5.0f;
  std::vector<uint32_t> seeds;
  const auto before = TheScheduler->GetTotalCount();
  Day(A());
  EXPECT_EQ(A().money_on_research, 0.0f);
  EXPECT_EQ(TheScheduler->GetTotalCount(), before + 1);
  TheScheduler->ForEach([](CKQEvent* e) {
    if (e->GetType() != CKQEVT_TICK_PROGRESS) return;
    const uint32_t seed = RecordOf<IntValuePayload>(e)->value;
    const GameDate d = GetGameDate();
    EXPECT_EQ(seed, static_cast<uint32_t>(d.ToHours() + static_cast<int32_t>(kA)));
  });
}

// Research begun on 1 January 1936 by a team of skill 4 (a base of 1.0 a day) in a country
// that pays its teams: each case's end was worked out by hand from the daily rule (three
// times (seed mod 5 x 0.01 + base) / (difficulty x 0.2 + 0.4), doubled for the team's
// speciality and for a blueprint, times 1 - 0.0005 a day the technology lies ahead of its
// year but never below a tenth), one research step at each midnight from 2 January on.
TEST_F(CountryClock, ResearchBegunOnTheFirstDayEndsOnTheComputedDayAndNamesTechnologyAndTeam) {
  GameRules.technology = 1;
  const float values[] = {2.0f, -0.0005f, 1.5f, 2.0f};
  std::copy(std::begin(values), std::end(values), TheGlobals->researchValues);
  struct Part {
    uint32_t type, difficulty;
    uint8_t doubleTime;
  };
  const struct {
    const char* label;
    int year;
    std::vector<Part> parts;
    bool specialised;  // in type 1
    bool blueprint;
    int steps;
    GameDate done;
  } cases[] = {
      {"of its own year", 1936, {{0, 3, 0}}, false, false, 33, GameDate(0, 3, 1, 1936)},
      {"a year ahead", 1937, {{0, 3, 0}}, false, false, 40, GameDate(0, 10, 1, 1936)},
      {"a double-time part in the team's field", 1936, {{0, 3, 0}, {1, 5, 1}}, true, false, 80,
       GameDate(0, 20, 2, 1936)},
      {"four years ahead from a blueprint", 1940, {{0, 3, 0}}, false, true, 56, GameDate(0, 26, 1, 1936)},
      {"nine years ahead, at a tenth", 1945, {{0, 3, 0}}, false, false, 327, GameDate(0, 27, 10, 1936)},
  };
  std::vector<std::vector<std::string>> told;
  qortest::ScopedLocalPlayerSide side;
  side.notifyTexts = [&](int32_t type, uint32_t country, const std::vector<std::string>& texts, const char*,
                         uint32_t) {
    if (type == 8 && country == kA) told.push_back(texts);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    told.clear();
    TechApplication technology;
    technology.SetIdParts(kTechIdType, 990);
    technology.SetName("Field radio");
    technology.year = static_cast<uint32_t>(c.year);
    for (const Part& part : c.parts) {
      auto* component = new TechComponent();
      component->researchType = part.type;
      component->difficulty = part.difficulty;
      component->doubleTime = part.doubleTime;
      technology.components[technology.componentCount++] = component;
    }
    TechTeam team;
    team.SetName("Signals Bureau");
    team.country = kA;
    team.skill = 4.0f;
    team.specialities[1] = c.specialised ? 1 : 0;
    A().known_techs.RemoveAll();
    A().blueprints.RemoveAll();
    if (c.blueprint) A().blueprints.AddTail(*technology.GetTypedId());
    auto* project = new ResearchProject(&A());
    project->SetId(NextId());
    project->SetApplication(&technology);
    project->SetTeam(&team);
    A().research_projects.AddTail(project);
    GameDate today(0, 0, 0, 1936);
    int steps = 0;
    while (!A().research_projects.IsEmpty() && steps < 400) {
      A().money = 1.0e6f;
      today.AddDays(1);
      TheGameTimer->date = today;
      Day(A());
      TheScheduler->RunAll();
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(today == c.done) << today.day + 1 << "/" << today.month + 1 << "/" << today.year;
    EXPECT_TRUE(A().known_techs.Contains(*technology.GetTypedId()));
    EXPECT_FALSE(A().blueprints.Contains(*technology.GetTypedId()));
    EXPECT_EQ(team.project, nullptr) << "the team is free again";
    // No header argument; the rows and the log line name the technology, then the team.
    EXPECT_EQ(told, (std::vector<std::vector<std::string>>{{"", "Field radio", "Signals Bureau"}}));
    // A project left over goes before its technology and team do.
    for (ListNode<RegisteredObject*>* n = A().research_projects.GetHead(); n; n = n->next) delete n->value;
    A().research_projects.RemoveAll();
  }
}

}  // namespace
