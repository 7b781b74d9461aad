// Forty-eight game hours on two machines over the sample world: the client's army on an
// attack, its fleet on a combat patrol and its air group on air superiority, at war with the
// host's country. Only the host orders the moves; after every hour both machines hold the
// same units.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "rules/ProvinceImprovement.h"
#include "rules/UnitServer.h"
#include "shell/Seams.h"
#include "support/SampleGameScope.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr uint32_t kPOL = 13;  // led by the host's player
constexpr uint32_t kGER = 3;   // led by the client's player
const GameDate kStart(6, 10, 5, 1936);
constexpr int32_t kOil = 0, kSupplies = 5;

// Counts the move orders that reach the machine's unit server.
class CountingUnitServer : public UnitServer {
 public:
  int HandleEvent(CKQEvent* event) override {
    if (event->GetType() == CKQEVT_UNITMOVE_ADD_DEST) ++orders;
    return UnitServer::HandleEvent(event);
  }
  int orders = 0;
};

struct DivisionSeen {
  float strength, organisation;
  bool operator==(const DivisionSeen&) const = default;
};

struct UnitSeen {
  uint32_t location = 0;
  std::vector<uint32_t> path;
  uint32_t kind = 0, task = 0, taskLocation = 0;
  std::vector<DivisionSeen> divisions;
  bool operator==(const UnitSeen&) const = default;
};

class MissionsTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SampleGameScope::Available()) GTEST_SKIP() << "no sample data";
    sample = std::make_unique<SampleGameScope>();
    game = std::make_unique<ScopedValue<GameFacts* (*)()>>(TheSessionState.game, &TwoMachines::RunningGame);
    world.StartTwoCountries(kStart, kPOL, kGER, 0, [&](int i) {
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
      TwoMachines::ListCountries();
    });
    ASSERT_TRUE(world.LoadSampleWorld());
    ChooseProvinces();
    for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
      world.Use(i);
      for (auto [a, b] : {std::pair{kPOL, kGER}, std::pair{kGER, kPOL}}) {
        CountryTable[a]->relations.Get(b).war = 1;
        CountryTable[a]->relations.atWar = 1;
        CountryTable[a]->AddToStockpile(kOil, 50000.0f);
        CountryTable[a]->AddToStockpile(kSupplies, 50000.0f);
      }
      // Ours the home and the coast, theirs the province next door.
      for (uint32_t id : {home, coast}) Hold(id, kGER);
      Hold(front, kPOL);
      Province* base = GetProvince(home);
      auto* airBase = new ProvinceImprovement();
      airBase->SetKind(kAirBase);
      airBase->baseLevel = airBase->currentLevel = 2.0f;
      base->SetImprovement(kAirBase, airBase);
      if (!GetProvince(coast)->GetPort()) GetProvince(coast)->CreatePort();
    }
    world.Use(TwoMachines::kHost);
  }
  // The weather the hours drew is the process's own, not a machine's.
  void TearDown() override { ClearWeatherPatterns(); }

  static void Hold(uint32_t id, uint32_t country) {
    Province* p = GetProvince(id);
    p->owner = p->controller = CountryTable[country];
    CountryTable[country]->owned_provinces.AddTail(id);
  }

  // A land province with a land neighbour, and a coast with its sea.
  void ChooseProvinces() {
    for (uint32_t id = 1; id < kProvinceCount && (!home || !coast); ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand()) continue;
      for (int32_t i = 0; i < p->neighbour_count; ++i) {
        const auto n = static_cast<uint32_t>(p->neighbours[i].id);
        const Province* q = GetProvince(n);
        if (!q) continue;
        if (!home && q->IsLand() && q->area == p->area) {
          home = id;
          front = n;
        } else if (!coast && p->port_allowed && q->IsSea() && q->region > 0) {
          coast = id;
          sea = n;
        }
      }
    }
    if (coast == home || coast == front) coast = sea = 0;
    ASSERT_NE(home, 0u);
    ASSERT_NE(coast, 0u);
  }

  // The unit is one of its country's units, so the country hands it the hours.
  TypedId Add(uint32_t province, int kind, int32_t type, uint32_t missionKind, uint32_t target) {
    const TypedId id = world.AddUnit(kGER, province, kind, 2, type, [=, this](Unit& u) {
      u.SetOwner(u.owner);
      u.owner->units.AddTail(&u);
      u.base = kind == TwoMachines::kFleet ? coast : home;
      u.mission.Set(missionKind, target, 0.0f, true, true, GameDate(0, 1, 0, 1936), GameDate());
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        Division* d = n->value;
        d->defaultorganisation = d->organisation = 50.0f;
        d->max_strength = d->strength = 100.0f;
        d->maxspeed = 10.0f;
        d->airattack = 3.0f;
      }
    });
    tracked.push_back(id);
    return id;
  }

  std::vector<UnitSeen> Look() const {
    std::vector<UnitSeen> seen;
    for (const TypedId& id : tracked) {
      UnitSeen s;
      if (const Unit* u = TwoMachines::UnitOf(id)) {
        s = {u->location, TwoMachines::Path(u), u->mission.type, u->mission.task, u->mission.location, {}};
        for (auto* n = u->divisions.GetHead(); n; n = n->next)
          if (!n->deleted) s.divisions.push_back({n->value->strength, n->value->organisation});
      }
      seen.push_back(s);
    }
    return seen;
  }

  ScopedSeams seams{InstallSeams, RemoveSeams};
  std::unique_ptr<SampleGameScope> sample;
  TwoMachines world{kProvinceRecordCount};
  std::unique_ptr<ScopedValue<GameFacts* (*)()>> game;
  CountingUnitServer unitServer[2];
  CombatServer combatServer[2];
  uint32_t home = 0, front = 0, coast = 0, sea = 0;
  std::vector<TypedId> tracked;
};

TEST_F(MissionsTwoMachines, FortyEightHoursOfAnAttackAPatrolAndAirSuperiorityEndAlike) {
  const TypedId army = Add(home, TwoMachines::kArmy, kInfantry, MISSION_ATTACK, front);
  const TypedId fleet = Add(sea, TwoMachines::kFleet, kDestroyer, MISSION_NAVAL_COMBAT_PATROL, sea);
  Add(home, TwoMachines::kAirGroup, kMultiRole, MISSION_AIR_SUPERIORITY, home);
  std::vector<std::vector<UnitSeen>> seen[2];
  world.RunHours(48, [&](int m, const GameDate&) { seen[m].push_back(Look()); });
  ASSERT_EQ(seen[TwoMachines::kHost].size(), 48u);
  for (size_t hour = 0; hour < 48; ++hour)
    EXPECT_EQ(seen[TwoMachines::kHost][hour], seen[TwoMachines::kClient][hour]) << "hour " << hour + 1;
  // Each of the three was sent somewhere by its mission in some hour.
  for (size_t u = 0; u < 3; ++u) {
    bool ordered = false;
    for (const auto& hour : seen[TwoMachines::kHost]) ordered = ordered || hour[u].task == 1;
    EXPECT_TRUE(ordered) << "unit " << u;
  }
  // The host ordered the moves; the client's hours gave none.
  EXPECT_GT(unitServer[TwoMachines::kHost].orders, 0);
  EXPECT_EQ(unitServer[TwoMachines::kClient].orders, 0);
  world.Use(TwoMachines::kHost);
  const Unit* walker = TwoMachines::UnitOf(army);
  ASSERT_NE(walker, nullptr);
  EXPECT_TRUE(walker->location == front || TwoMachines::Path(walker) == std::vector<uint32_t>{front});
  const Unit* patrol = TwoMachines::UnitOf(fleet);
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->mission.type, static_cast<uint32_t>(MISSION_NAVAL_COMBAT_PATROL));
}

// What each machine was running when it took a province: the event that came, or the one that
// ran the province's change within it.
std::vector<uint16_t> g_takenWithin;
void NoteTaking(const CKQEvent* event) {
  if (event->GetType() != CKQEVT_PROVCHANGECONTROL) return;
  const CKQEvent* running = TheScheduler->GetRunning();
  g_takenWithin.push_back(running ? running->GetType() : 0);
}

// The client's army stands in a province the host's country holds: its hour takes it, the host
// judging. The host takes it where the client does, after the hour, not amid the hour of the units
// that follow it (whose organisation, supplies and orders would see it taken before the client's).
TEST_F(MissionsTwoMachines, AnArmyTakesItsProvinceAfterTheHourOnTheHostAsOnTheClient) {
  const TypedId army = Add(front, TwoMachines::kArmy, kInfantry, MISSION_NONE, front);
  world.Use(TwoMachines::kHost);
  ASSERT_EQ(GetProvince(front)->controller, CountryTable[kPOL]);
  std::vector<std::vector<UnitSeen>> seen[2];
  uint32_t holder[2] = {};
  std::vector<uint16_t> within[2];
  g_takenWithin.clear();
  SetProcessObserver(&NoteTaking);
  world.RunHours(2, [&](int m, const GameDate&) {
    seen[m].push_back(Look());
    holder[m] = GetProvince(front)->controller ? GetProvince(front)->controller->GetIndex() : 0;
  });
  SetProcessObserver(nullptr);
  // Both machines took it, the host's change coming to the client.
  EXPECT_EQ(holder[TwoMachines::kHost], kGER);
  EXPECT_EQ(holder[TwoMachines::kClient], kGER);
  ASSERT_EQ(g_takenWithin.size(), 2u);
  // The host ran it in turn, the client as it came: neither within the clock's date.
  EXPECT_NE(g_takenWithin[0], CKQEVT_TIMER_DATE) << "the host took the province within the hour";
  EXPECT_EQ(g_takenWithin[1], CKQEVT_PROVCHANGECONTROL);
  for (size_t hour = 0; hour < 2; ++hour)
    EXPECT_EQ(seen[TwoMachines::kHost][hour], seen[TwoMachines::kClient][hour]) << "hour " << hour + 1;
  EXPECT_NE(TwoMachines::UnitOf(army), nullptr);
}

}  // namespace
