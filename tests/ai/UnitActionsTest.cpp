// The unit actions every agent shares: the random tick spacing, moving along a found path,
// halting, merging its own units and the redeployment choice.
#include "ai/actions/UnitActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/agents/Agent.h"
#include "military/DivisionTypes.h"
#include "core/UserSettings.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/UnitServer.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// An agent that commands armies and fleets.
class Commander : public Agent {
 public:
  // Has no superior agent, so the actions under test run without a King or a ministry behind them.
  explicit Commander(Country* c) : Agent(nullptr), home(c) {}
  List<LandUnit*>* GetArmies() override { return &armies; }
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  // Goes through the agent's own AddUnit, while ReleaseArmy only takes the army off the list.
  bool ReceiveArmy(LandUnit* army) override {
    AddUnit(army);
    return true;
  }
  void ReleaseArmy(LandUnit* army) override { armies.Remove(army); }
  Country* home;
  List<LandUnit*> armies;
  List<NavalUnit*> fleets;
};

// Gives one agent a tiny map and a country of its own. No unit server is created here, so the
// tests judge orders by the events a RecordingSink catches and not by units arriving anywhere.
class UnitActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(16);
    // Land 1-2-3-4-5 in a row, 6 and 7 apart; sea 8 off 2.
    for (uint32_t id = 1; id <= 7; ++id) Hold(id, 0);
    Hold(8, kTerrainOcean);
    for (uint32_t id = 1; id < 5; ++id) Link(id, id + 1);
    Link(2, 8);
    agent = std::make_unique<Commander>(&us);
    // The agent gets its id and is activated last, once the map is complete.
    agent->AssignNewId();
    agent->Activate();
  }
  void TearDown() override {
    // The agent first: its plans let go of the units they hold.
    agent.reset();
    // Units are deleted while the provinces they stand in still exist.
    for (Unit* u : units) delete u;
    AIEventRouter::Clear();
    DestroyProvinceArray();
  }
  // Land gets the fixture's country as owner and controller, while a sea province is left without
  // either.
  Province* Hold(uint32_t id, int32_t terrain) {
    Province* p = GetProvince(id);
    p->terrain = terrain;
    if (terrain != kTerrainOcean) p->owner = p->controller = &us;
    return p;
  }
  static void Link(uint32_t a, uint32_t b) {
    GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), 0, 0});
    GetProvince(b)->AddNeighbour({static_cast<int32_t>(a), 0, 0});
  }
  // Names the commander on the unit but doesn't enter it in the agent's lists; tests that need it
  // there add it themselves. Every division is an army division, even in a fleet, so transports
  // have to be added by hand. The units vector is what TearDown deletes from.
  template <class T>
  T* Make(uint32_t province, int divisions, AIObject* commander) {
    auto* unit = new T(kNullId, &us);
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, &us);
      d->organisation = 30.0f;
      d->unit = unit;
      unit->divisions.AddTail(d);
    }
    unit->PlaceIn(province);
    unit->SetAIAgent(commander);
    us.units.AddTail(unit);
    units.push_back(unit);
    return unit;
  }
  static std::vector<RecordedEvent> OfType(const RecordingSink& sink, uint16_t type) {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == type) out.push_back(e);
    return out;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country us{5};
  Country them{6};
  ScopedService<Country> s1{CountryTable[5], &us};
  ScopedService<Country> s2{CountryTable[6], &them};
  std::unique_ptr<Commander> agent;
  std::vector<Unit*> units;
};

TEST(AIRandomDelayTest, TheRangeShrinksWithTheAggressiveness) {
  struct Case {
    int level, base, span, low, high;
  } const cases[] = {
      {0, 12, 16, 12, 27}, {1, 12, 16, 11, 25}, {4, 12, 16, 8, 17}, {0, 3, 6, 3, 8},
      {1, 3, 6, 3, 8},     {4, 3, 6, 2, 5},     {0, 1, 1, 1, 1},    {4, 1, 1, 1, 1},
      {9, 12, 16, 8, 17},  {-3, 12, 16, 12, 27},  // out-of-range levels are held to 0..4
  };
  UserSettings settings;
  ScopedService<UserSettings> service{TheUserSettings, &settings};
  platform::AuthorityRandom().Seed(7);
  for (const Case& c : cases) {
    settings.aiAggressiveness = c.level;
    int least = 1 << 30, most = -1;
    for (int i = 0; i < 3000; ++i) {
      const int d = AIRandomDelay(c.base, c.span);
      least = std::min(least, d);
      most = std::max(most, d);
    }
    EXPECT_EQ(least, c.low) << "level " << c.level << " (" << c.base << ", " << c.span << ")";
    EXPECT_EQ(most, c.high) << "level " << c.level << " (" << c.base << ", " << c.span << ")";
  }
}

// The result is 0 when orders were sent, 1 when there is nothing to walk and 2 when no path
// exists. stopShort cuts provinces off the end of the path: 2, 3, 4 with a cut of 2 leaves just 2,
// and a cut of 3 or more leaves nothing.
TEST_F(UnitActionsTest, APathBecomesOneMoveOrderPerProvinceTheFirstReplacing) {
  struct Case {
    uint32_t target;
    int stopShort;
    int result;
    std::vector<uint16_t> steps;
  } const cases[] = {
      {4, 0, 0, {2, 3, 4}}, {4, 1, 0, {2, 3}}, {4, 2, 0, {2}},
      {4, 3, 1, {}},  // nothing left: halted, and a unit at rest sends nothing
      {4, 9, 1, {}},
      {1, 0, 1, {}},  // already there
      {7, 0, 2, {}},  // an island of its own: no path
  };
  for (const Case& c : cases) {
    LandUnit* army = Make<LandUnit>(1, 2, agent.get());
    RecordingSink sink;
    EXPECT_EQ(agent->OrderUnitMove(army, GetProvince(c.target), c.stopShort), c.result)
        << c.target << " short " << c.stopShort;
    const std::vector<RecordedEvent> orders = OfType(sink, CKQEVT_UNITMOVE_ADD_DEST);
    ASSERT_EQ(orders.size(), c.steps.size()) << c.target << " short " << c.stopShort;
    for (size_t i = 0; i < orders.size(); ++i) {
      EXPECT_EQ(orders[i].Id(14), *army->GetTypedId());
      EXPECT_EQ(orders[i].At<uint16_t>(20), c.steps[i]);
      // The first order wipes any earlier route and the rest are appended. If a later one replaced
      // too, the army would lose the steps before it.
      EXPECT_EQ(orders[i].U8(22), i == 0 ? 1 : 0) << "only the first order replaces";
      EXPECT_EQ(orders[i].receiver, kUnitServerId);
    }
    if (c.steps.empty()) {
      // Checks for events of all types, so halting or failing must not send even a stop order.
      EXPECT_TRUE(sink.events.empty()) << c.target << " short " << c.stopShort;
    }
  }
}

TEST_F(UnitActionsTest, TheCautiousStrategyGoesAroundAnEnemyButMayEndOnIt) {
  us.relations.Get(6).war = them.relations.Get(5).war = 1;
  // Adds a detour 1-6-3 as long as the straight road 1-2-3. Both need two orders, so only the
  // first step shows which one was taken.
  Link(1, 6);
  Link(6, 3);
  Hold(6, 0);
  // Made as one of our units and then given to the enemy, so TearDown still deletes it.
  Make<LandUnit>(2, 1, nullptr)->owner = &them;  // an enemy on the straight road
  for (const bool cautious : {false, true}) {
    LandUnit* army = Make<LandUnit>(1, 1, agent.get());
    RecordingSink sink;
    EXPECT_EQ(cautious ? agent->MoveArmySafely(army, GetProvince(3), 0) : agent->OrderUnitMove(army, GetProvince(3), 0), 0);
    const std::vector<RecordedEvent> orders = OfType(sink, CKQEVT_UNITMOVE_ADD_DEST);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].At<uint16_t>(20), cautious ? 6 : 2);
  }
  LandUnit* army = Make<LandUnit>(1, 1, agent.get());
  RecordingSink sink;
  // Avoiding enemies applies to the provinces on the way and not to the goal; otherwise no army
  // could be sent to attack.
  EXPECT_EQ(agent->MoveArmySafely(army, GetProvince(2), 0), 0) << "the enemy's own province is the goal";
}

// Each candidate in province 2 differs from the keeper in one respect: another commander, a
// retreat, a different destination, or being a fleet. Only the one that matches in all of them may
// be merged.
TEST_F(UnitActionsTest, MergesTakeOnlyTheAgentsOwnUnitsBoundTheSameWay) {
  LandUnit* keeper = Make<LandUnit>(2, 1, agent.get());
  agent->armies.AddTail(keeper);
  struct Candidate {
    const char* what;
    bool merged;
  };
  LandUnit* same = Make<LandUnit>(2, 1, agent.get());
  LandUnit* foreign = Make<LandUnit>(2, 1, nullptr);
  LandUnit* retreating = Make<LandUnit>(2, 1, agent.get());
  retreating->retreat = 1;
  LandUnit* elsewhere = Make<LandUnit>(2, 1, agent.get());
  // A step in its path means this army is leaving for 3, while the keeper stays.
  elsewhere->movePath.AddTail(3);
  NavalUnit* fleet = Make<NavalUnit>(2, 1, agent.get());
  // The foreign army has no agent and so stays off the list, though it stands in the same
  // province.
  for (Unit* u : std::vector<Unit*>{same, foreign, retreating, elsewhere})
    if (u->IsLand() && u->GetAIAgent() == agent.get()) agent->armies.AddTail(static_cast<LandUnit*>(u));
  agent->fleets.AddTail(fleet);

  // In a battle nothing is merged, nor for a retreating unit.
  List<Combat*> battles;
  // An empty entry is enough, since what counts is that the province's list of battles isn't
  // empty. The list is local, so the province's pointer is cleared again below.
  battles.AddTail(nullptr);
  GetProvince(2)->combats = &battles;
  {
    RecordingSink sink;
    EXPECT_FALSE(agent->MergeSimilarUnits(keeper, agent->GetArmies()));
    EXPECT_TRUE(sink.events.empty());
  }
  GetProvince(2)->combats = nullptr;
  {
    RecordingSink sink;
    EXPECT_FALSE(agent->MergeSimilarUnits(retreating, agent->GetArmies()));
    EXPECT_TRUE(sink.events.empty());
  }

  RecordingSink sink;
  EXPECT_TRUE(agent->MergeSimilarUnits(keeper, agent->GetArmies()));
  const std::vector<RecordedEvent> merges = OfType(sink, CKQEVT_REQUEST_MERGE);
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].receiver, kAllServersId);
  // Field 14 names the unit that stays and field 20 the one absorbed.
  EXPECT_EQ(merges[0].Id(14), *keeper->GetTypedId());
  EXPECT_EQ(merges[0].Id(20), *same->GetTypedId());
  const std::vector<std::pair<Unit*, bool>> outcome = {
      {same, true}, {foreign, false}, {retreating, false}, {elsewhere, false}, {fleet, false}};
  for (const auto& [unit, merged] : outcome) {
    // The merged army loses its agent and its place on the list as soon as the request is sent.
    // The foreign army had no agent to begin with, hence the second half of the condition.
    EXPECT_EQ(unit->GetAIAgent() == nullptr, merged || unit == foreign) << unit->GetTypedId()->id;
    if (unit->IsLand()) {
      EXPECT_EQ(agent->armies.Contains(static_cast<LandUnit*>(unit)), !merged && unit != foreign);
    }
  }
}

TEST_F(UnitActionsTest, NoRedeploymentWhenMarchingTakesAtMostADayLonger) {
  LandUnit* army = Make<LandUnit>(1, 2, agent.get());
  us.tc = 100;
  const int32_t days = us.GetRedeployTime(army, 2);
  // Guards the premise of the test. Redeployment is counted in days and marching in hours, so a
  // redeployment of 2 days would allow a march of up to 72 hours.
  ASSERT_LE(UnitServer::GetMoveTime(army, 1, 2), 24 * (days + 1));
  EXPECT_FALSE(agent->ShouldRedeploy(army, 2));
  EXPECT_FALSE(agent->ShouldRedeploy(army, 0));
}

// Each row breaks one condition and meets those that would fail before it. The army without
// divisions, for example, has ships enough and a path, so its 3 can only come from the army
// itself.
TEST_F(UnitActionsTest, ShippingIsRefusedWithoutShipsPathOrUsableArmy) {
  struct Case {
    uint32_t from;
    int divisions;
    int transports;
    uint32_t target;
    int result;
    size_t orders;
  } const cases[] = {
      {3, 2, 2, 3, 1, 0},  // already there
      {1, 2, 1, 3, 2, 0},  // one transport for two divisions
      {1, 2, 2, 7, 2, 0},  // no path to the island
      {1, 0, 2, 3, 3, 0},  // no divisions: not usable
  };
  for (const Case& c : cases) {
    // Starts without divisions because Make would add army divisions; the transports are put in
    // below. The fleet waits in sea 8, off province 2.
    NavalUnit* fleet = Make<NavalUnit>(8, 0, nullptr);
    for (int i = 0; i < c.transports; ++i) {
      auto* ship = new Ship(kNullId, &us);
      ship->type = kTransport;
      ship->unit = fleet;
      fleet->divisions.AddTail(ship);
    }
    LandUnit* army = Make<LandUnit>(c.from, c.divisions, agent.get());
    agent->armies.AddTail(army);
    RecordingSink sink;
    EXPECT_EQ(agent->ShipArmyTo(army, GetProvince(c.target)), c.result) << c.from << " to " << c.target;
    EXPECT_EQ(OfType(sink, CKQEVT_UNITMOVE_ADD_DEST).size(), c.orders) << c.from << " to " << c.target;
    EXPECT_TRUE(agent->GetChildren().IsEmpty()) << "a refused plan is deleted at once";

    // The army leaves the agent's list, and both units leave the vector, before they are deleted;
    // otherwise TearDown would delete them a second time.
    agent->armies.Remove(army);
    for (Unit* u : {static_cast<Unit*>(fleet), static_cast<Unit*>(army)}) {
      units.erase(std::find(units.begin(), units.end(), u));
      delete u;
    }
    // Runs what the case left in the scheduler, so that nothing carries over into the next one.
    scheduler.RunAll();
  }
}

}  // namespace
