// Game hours on two machines: an overloaded fleet loses its troops one division an hour on
// both, and an army on an attack mission, ordered by the host alone, walks to its target the
// same way on both; the mission ends on the target.
#include <gtest/gtest.h>

#include <vector>

#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "shell/Seams.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/Weather.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(5, 1, 0, 1936);
constexpr int32_t kOil = 0, kSupplies = 5;

class UnitUpkeepTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      // Each country owns land, or the hour dissolves it.
      for (uint32_t id = 1; id <= 4; ++id) {
        GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
        CountryTable[kB]->owned_provinces.AddTail(id);
        if (id > 1) TwoMachines::Link(id - 1, id);
      }
      GetProvince(6)->owner = GetProvince(6)->controller = CountryTable[kA];
      CountryTable[kA]->owned_provinces.AddTail(6);
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
      TwoMachines::ListCountries();
    });
  }
  // The weather the hours drew is the process's own, not a machine's.
  void TearDown() override { ClearWeatherPatterns(); }
  // The unit is one of its country's units, so the country hands it the hours.
  TypedId Add(uint32_t province, int kind, uint32_t divisions, int32_t type) {
    return world.AddUnit(kB, province, kind, divisions, type, [](Unit& u) {
      u.owner->units.AddTail(&u);
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        n->value->defaultorganisation = n->value->organisation = 50.0f;
        n->value->max_strength = n->value->strength = 100.0f;
      }
    });
  }

  ScopedSeams seams{InstallSeams, RemoveSeams};
  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &TwoMachines::RunningGame};
};

TEST_F(UnitUpkeepTwoMachines, AnOverloadedFleetLosesADivisionAnHourUntilItsTransportsSuffice) {
  const TypedId fleet = Add(1, TwoMachines::kFleet, 2, kTransport);
  const TypedId first = Add(1, TwoMachines::kArmy, 3, kInfantry);
  const TypedId second = Add(1, TwoMachines::kArmy, 2, kInfantry);
  world.Board(first, fleet);
  world.Board(second, fleet);
  ASSERT_NE(TwoMachines::UnitOf(fleet), nullptr);
  ASSERT_EQ(TwoMachines::UnitOf(fleet)->AsNavalUnit()->GetCarriedDivisionCount(), 5);
  std::vector<int32_t> carried[2];
  world.RunHours(6, [&](int m, const GameDate&) {
    Unit* f = TwoMachines::UnitOf(fleet);
    ASSERT_NE(f, nullptr) << m << " " << carried[m].size();
    carried[m].push_back(f->AsNavalUnit()->GetCarriedDivisionCount());
  });
  EXPECT_EQ(carried[TwoMachines::kHost], (std::vector<int32_t>{4, 3, 2, 2, 2, 2}));
  EXPECT_EQ(carried[TwoMachines::kClient], carried[TwoMachines::kHost]);
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    const Unit* emptied = TwoMachines::UnitOf(first);
    EXPECT_TRUE(!emptied || emptied->deleteRequested || emptied->ignoreEvents) << m;
  }
}

TEST_F(UnitUpkeepTwoMachines, OnlyTheHostOrdersAnAttackAndBothMachinesSeeItWalked) {
  const TypedId army = Add(1, TwoMachines::kArmy, 1, kInfantry);
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    TwoMachines::UnitOf(army)->mission.Set(MISSION_ATTACK, 2, 0.0f, true, true, GameDate(), GameDate());
    // Stocks to draw from: a moving army draws more fuel than a waiting one.
    CountryTable[kB]->AddToStockpile(kOil, 1000.0f);
    CountryTable[kB]->AddToStockpile(kSupplies, 1000.0f);
    for (auto* n = TwoMachines::UnitOf(army)->divisions.GetHead(); n; n = n->next) n->value->fuelconsumption = 2.0f;
  }
  // The client alone, with its hour step run by hand, gives no order.
  world.Use(TwoMachines::kClient);
  Mission::Execute(TwoMachines::UnitOf(army));
  EXPECT_TRUE(TwoMachines::UnitOf(army)->movePath.IsEmpty());
  EXPECT_EQ(TwoMachines::UnitOf(army)->mission.task, 0u);
  world.Use(TwoMachines::kHost);
  struct Seen {
    uint32_t location, kind;
    std::vector<uint32_t> path;
    float organisation, oil, supplies;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen[2];
  // One step over land without roads takes about a week.
  world.RunHours(200, [&](int m, const GameDate&) {
    const Unit* u = TwoMachines::UnitOf(army);
    const Country& owner = *CountryTable[kB];
    seen[m].push_back({u->location, u->mission.type, TwoMachines::Path(u), u->divisions.GetHead()->value->organisation,
                       owner.GetStockpile(kOil), owner.GetStockpile(kSupplies)});
  });
  // The order's hour drew the same on both machines.
  for (size_t h = 0; h < seen[TwoMachines::kHost].size(); ++h)
    EXPECT_EQ(seen[TwoMachines::kHost][h], seen[TwoMachines::kClient][h]) << "hour " << h + 1;
  EXPECT_EQ(seen[TwoMachines::kHost], seen[TwoMachines::kClient]);
  EXPECT_EQ(seen[TwoMachines::kHost].back().location, 2u);
  EXPECT_EQ(seen[TwoMachines::kHost].back().kind, static_cast<uint32_t>(MISSION_NONE));
}

}  // namespace
