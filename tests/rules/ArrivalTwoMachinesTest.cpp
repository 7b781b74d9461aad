// What an arrival sets going, on the sample world over two machines: an army that reaches the
// province it attacks ends its mission, an airborne assault drops its troops over its target
// on its own, and a country that changes its tag fights its battle on under the new index.
// After each, the two machines' fingerprints of the game (the whole and record by record)
// agree.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitServer.h"
#include "scenario/SaveGameWriter.h"
#include "scenario/StateRecords.h"
#include "support/SampleGameScope.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kA = 3;   // led by the host's player
constexpr uint32_t kB = 13;  // led by the client's player
constexpr uint32_t kNewIndex = 250;
constexpr int32_t kTransportPlane = 18;
constexpr int32_t kParatroopers = 6;
const GameDate kStart(0, 1, 0, 1936);

class ArrivalTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SampleGameScope::Available()) GTEST_SKIP() << "no sample data";
    game = std::make_unique<SampleGameScope>();
    started.emplace(TheSessionState.game, &TwoMachines::RunningGame);
    world.StartTwoCountries(kStart, kA, kB, 0, [&](int i) {
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
    ASSERT_TRUE(world.LoadSampleWorld());
    ChooseLand();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      // Each country owns land, or an hour of the clock dissolves it.
      for (uint32_t id : {home, target, front}) {
        Country* holder = CountryTable[id == front ? kB : kA];
        GetProvince(id)->owner = GetProvince(id)->controller = holder;
        holder->owned_provinces.AddTail(id);
        holder->controlled_provinces.AddTail(id);
      }
      CountryTable[kA]->oil = CountryTable[kA]->supplies = 100.0f;
    }
    world.Use(TwoMachines::kHost);
  }
  void TearDown() override {
    started.reset();
    // The palettes a new tag asked for are shared by name and kept until freed.
    DeleteAllPalettes();
  }

  // Three land provinces in a row: home, the target next to it and a front beyond the target.
  void ChooseLand() {
    auto landNeighbour = [](const Province& p, uint32_t besides) -> uint32_t {
      for (int32_t i = 0; i < p.neighbour_count; ++i) {
        const NeighbourEntry& e = p.neighbours[i];
        const Province* n = GetProvince(static_cast<uint32_t>(e.id));
        if (n && e.kind == 0 && n->IsLand() && static_cast<uint32_t>(e.id) != besides && static_cast<uint32_t>(e.id) != p.GetId())
          return static_cast<uint32_t>(e.id);
      }
      return 0;
    };
    for (uint32_t id = 1; id < kProvinceCount && !front; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand()) continue;
      const uint32_t next = landNeighbour(*p, 0);
      const Province* q = next ? GetProvince(next) : nullptr;
      const uint32_t beyond = q ? landNeighbour(*q, id) : 0;
      if (!beyond || GetProvince(beyond)->IsAdjacentTo(static_cast<int32_t>(id))) continue;
      home = id;
      target = next;
      front = beyond;
    }
    ASSERT_NE(front, 0u);
  }

  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  // The province passes from one country to the other, on the current machine.
  static void Hand(uint32_t id, uint32_t from, uint32_t to) {
    CountryTable[from]->owned_provinces.Remove(id);
    CountryTable[from]->controlled_provinces.Remove(id);
    GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[to];
    CountryTable[to]->owned_provinces.AddTail(id);
    CountryTable[to]->controlled_provinces.AddTail(id);
  }
  // Infantry that fights, under a leader serving its owner.
  static void Infantry(Unit& unit) {
    unit.SetOwner(unit.owner);
    for (auto* n = unit.divisions.GetHead(); n; n = n->next) {
      auto* d = static_cast<ArmyDivision*>(n->value);
      d->softattack = 4.0f;
      d->defensiveness = 6.0f;
      d->toughness = 4.0f;
      d->softness = 100.0f;
      d->maxspeed = 5.0f;
      d->defaultorganisation = 30.0f;
      d->organisation = 30.0f;
    }
  }

  // Hour by hour until the units stand still, both machines agreeing on where they are.
  void RunUntilStill(const std::vector<TypedId>& ids, int hours) {
    GameDate now = GetGameDate();
    for (int hour = 0; hour < hours; ++hour) {
      now.AddHours(1);
      world.SetDate(now);
      world.Settle();
      world.Use(TwoMachines::kHost);
      bool still = true;
      for (const TypedId& id : ids) still = still && (!UnitOf(id) || !UnitOf(id)->IsMoving());
      if (still) return;
    }
    ADD_FAILURE() << "still moving after " << hours << " hours";
  }

  // Both machines' fingerprints of the whole game and of each record, and the first record
  // where they part.
  void ExpectMachinesAgree(const char* after) {
    SCOPED_TRACE(after);
    uint32_t whole[2] = {0, 0};
    std::vector<StateRecord> records[2];
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      whole[i] = GameStateChecksum();
      records[i] = StateRecordChecksums();
    }
    world.Use(TwoMachines::kHost);
    EXPECT_NE(whole[0], 0u) << "the game was written";
    EXPECT_EQ(whole[0], whole[1]);
    ASSERT_FALSE(records[0].empty());
    ASSERT_EQ(records[0].size(), records[1].size());
    for (size_t r = 0; r < records[0].size(); ++r) {
      EXPECT_EQ(records[0][r].name, records[1][r].name);
      if (records[0][r].hash != records[1][r].hash) {
        ADD_FAILURE() << records[0][r].name << " parts:\nhost:\n" << records[0][r].text << "\nclient:\n"
                      << records[1][r].text;
        return;
      }
    }
  }

  std::unique_ptr<SampleGameScope> game;  // made first, gone last
  std::optional<ScopedValue<GameFacts* (*)()>> started;
  TwoMachines world{kProvinceRecordCount};
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  uint32_t home = 0, target = 0, front = 0;
};

TEST_F(ArrivalTwoMachines, AnArmyThatReachesTheProvinceItAttacksEndsItsMission) {
  const TypedId army = world.AddUnit(kA, home, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { u.divisions.GetHead()->value->maxspeed = 200.0f; });
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->units.AddTail(UnitOf(army));
  }
  world.Use(TwoMachines::kHost);
  UnitOf(army)->mission.IssueOrder(UnitOf(army), MISSION_ATTACK, target, 1.0f, 1, 1, GameDate(), GameDate(), 1);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    ASSERT_EQ(UnitOf(army)->mission.type, static_cast<uint32_t>(MISSION_ATTACK)) << "machine " << i;
  }
  world.Use(TwoMachines::kHost);
  RunUntilStill({army}, 1000);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(UnitOf(army)->location, target) << "machine " << i;
    EXPECT_EQ(UnitOf(army)->mission.type, static_cast<uint32_t>(MISSION_NONE)) << "machine " << i;
  }
  world.Use(TwoMachines::kHost);
  ExpectMachinesAgree("the arrival");
}

TEST_F(ArrivalTwoMachines, AnAirborneAssaultDropsItsTroopsOverItsTargetUnasked) {
  const TypedId plane = world.AddUnit(kA, home, TwoMachines::kAirGroup, 1, kTransportPlane, [&](Unit& u) {
    auto* wing = static_cast<AirWing*>(u.divisions.GetHead()->value);
    wing->transportcapability = 2.5f;
    wing->maxspeed = 600.0f;
    wing->range = 5000.0f;
    u.base = home;
  });
  const TypedId troops = world.AddUnit(kA, home, TwoMachines::kArmy, 2, kParatroopers);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    for (const TypedId& id : {plane, troops}) CountryTable[kA]->units.AddTail(UnitOf(id));
  }
  world.Use(TwoMachines::kHost);
  PostLoadParatroopersInto(UnitOf(plane), UnitOf(troops));
  world.Settle();
  ASSERT_EQ(UnitOf(troops)->location, 0u) << "aboard";
  const uint32_t clientSeed = world.RandomState(TwoMachines::kClient);
  UnitOf(plane)->mission.IssueOrder(UnitOf(plane), MISSION_AIRBORNE_ASSAULT, target, 0.2f, 1, 1, GameDate(),
                                    GameDate(), 1);
  world.Settle();
  // The air group acts on its mission in its hourly step: the countries hear the hours.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    TwoMachines::ListCountries();
  }
  world.Use(TwoMachines::kHost);
  bool landed = false;
  for (int hour = 0; hour < 200 && !landed; ++hour) {
    world.RunHours(1);
    ASSERT_NE(UnitOf(plane), nullptr) << "hour " << hour;
    ASSERT_NE(UnitOf(troops), nullptr) << "hour " << hour;
    landed = UnitOf(troops)->location == target;
  }
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    const auto* carrier = UnitOf(plane)->AsAirUnit();
    EXPECT_EQ(carrier->location, target) << "machine " << i;
    EXPECT_TRUE(carrier->carried.IsEmpty()) << "machine " << i;
    EXPECT_EQ(UnitOf(troops)->location, target) << "dropped over the target, machine " << i;
    EXPECT_EQ(UnitOf(troops)->GetCarrier(), nullptr) << "machine " << i;
  }
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(world.RandomState(TwoMachines::kClient), clientSeed) << "the client never draws";
  ExpectMachinesAgree("the drop");
}

// The host's hourly look at the step ahead finds it closed (a neutral's land): the army stops
// where it stands, and the hour in which it stops is the same on both machines: the hour is
// that of an army still under way (its organisation, its digging in undone) until the host's
// stop arrives everywhere.
TEST_F(ArrivalTwoMachines, AnArmyWhoseNextStepClosesStopsInTheSameHourOnBothMachines) {
  const TypedId army = world.AddUnit(kA, home, TwoMachines::kArmy, 1, kInfantry, [](Unit& u) {
    Infantry(u);
    u.divisions.GetHead()->value->organisation = 15.0f;
  });
  // The way runs through the army's own land, by the target to the front; the other country
  // keeps land of its own elsewhere.
  uint32_t elsewhere = 1;
  while (!GetProvince(elsewhere)->IsLand() || GetProvince(elsewhere)->owner || elsewhere == home ||
         elsewhere == target || elsewhere == front)
    ++elsewhere;
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->units.AddTail(UnitOf(army));
    Hand(front, kB, kA);
    GetProvince(elsewhere)->owner = GetProvince(elsewhere)->controller = CountryTable[kB];
    CountryTable[kB]->owned_provinces.AddTail(elsewhere);
    CountryTable[kB]->controlled_provinces.AddTail(elsewhere);
  }
  world.Use(TwoMachines::kHost);
  UnitServer::SetDestination(UnitOf(army), front, 1, GameDate(), 0);
  world.Settle();
  // The army takes its hourly step as its country hears the hours.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    TwoMachines::ListCountries();
  }
  world.Use(TwoMachines::kHost);
  ASSERT_TRUE(UnitOf(army)->IsMoving()) << "the army set out";
  world.RunHours(2);
  ASSERT_TRUE(UnitOf(army)->IsMoving()) << "the army is on its way, at " << UnitOf(army)->location;
  ASSERT_TRUE(UnitOf(army)->IsUnderWay()) << "the army set out";
  ASSERT_EQ(UnitOf(army)->GetNextPathProvince(), target);
  // The province ahead passes to the other country, at peace with the army's.
  // The army had dug in where it waited: a march under way undoes it.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Hand(target, kA, kB);
    UnitOf(army)->AsLandUnit()->digIn = 5.0f;
  }
  world.Use(TwoMachines::kHost);
  world.RunHours(1);
  ExpectMachinesAgree("the hour the host found the step closed");
  world.RunHours(1);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_FALSE(UnitOf(army)->IsMoving()) << "machine " << i;
    EXPECT_EQ(UnitOf(army)->location, home) << "machine " << i;
  }
  world.Use(TwoMachines::kHost);
  ExpectMachinesAgree("the hour after it");
}

TEST_F(ArrivalTwoMachines, ABattleGoesOnUnderTheCountrysNewTag) {
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->relations.Get(kB).war = 1;
    CountryTable[kB]->relations.Get(kA).war = 1;
  }
  world.Use(TwoMachines::kHost);
  const TypedId attacker = world.AddUnit(kA, target, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) { Infantry(u); });
  const TypedId defender = world.AddUnit(kB, front, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) { Infantry(u); });
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->units.AddTail(UnitOf(attacker));
    CountryTable[kB]->units.AddTail(UnitOf(defender));
  }
  world.Use(TwoMachines::kHost);
  UnitServer::SetDestination(UnitOf(attacker), front, 1, GameDate(), 0);
  world.Settle();
  // The host's hourly check of the province ahead, which an enemy army holds.
  CheckProvinceOccupation(UnitOf(attacker), front);
  world.Settle();
  world.Use(TwoMachines::kHost);
  ASSERT_FALSE(UnitOf(attacker)->battles.IsEmpty()) << "no battle came of the attack";
  GameDate now = GetGameDate();
  const TypedId battle = UnitOf(attacker)->battles.GetHead()->value;
  auto* change = new BreakGuaranteeEvent(CKQEVT_CHANGE_TAG, TypedId(3, kA));
  change->Record().country = kNewIndex;
  ExecEventNetLocal(change);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    ASSERT_NE(CountryTable[kNewIndex], nullptr) << "machine " << i;
    const Combat* fought = FindCombat(battle);
    ASSERT_NE(fought, nullptr) << "machine " << i;
    const CombatSide& side = fought->attacker->Contains(UnitOf(attacker)) ? *fought->attacker : *fought->defender;
    EXPECT_TRUE(side.HasCountry(kNewIndex)) << "machine " << i;
    EXPECT_FALSE(side.HasCountry(kA)) << "machine " << i;
  }
  world.Use(TwoMachines::kHost);
  ExpectMachinesAgree("the tag change");
  // A few more phases under the new index.
  for (int hour = 0; hour < 3; ++hour) {
    now.AddHours(1);
    world.SetDate(now);
    world.Settle();
  }
  world.Use(TwoMachines::kHost);
  ExpectMachinesAgree("the phases after it");
  // The fixture frees the countries by their old places.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA] = CountryTable[kNewIndex];
    CountryTable[kNewIndex] = nullptr;
  }
  world.Use(TwoMachines::kHost);
}

}  // namespace
