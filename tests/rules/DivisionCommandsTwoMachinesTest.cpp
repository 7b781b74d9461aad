// The division panel's commands over two machines: a client attaches a pool brigade to its
// own division, and the command runs once on each machine; a rename or a bomb from a peer
// counts only for the peer's own divisions.
#include <gtest/gtest.h>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "support/RecordingSink.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kA = 3;   // led by the host's player
constexpr uint32_t kB = 13;  // led by the client's player
constexpr int32_t kLooseBrigade = 31;
constexpr int32_t kStrategicBomber = 14;
const GameDate kStart(0, 1, 0, 1936);
const TypedId kBrigadeEntry(4800, 1);

class DivisionCommandsTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 4, [](int) {
      for (uint32_t id = 1; id <= 2; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
      GetProvince(3)->owner = GetProvince(3)->controller = CountryTable[kA];
      CountryTable[kB]->capital = 1;
      CountryTable[kA]->capital = 3;
      // The client's pool holds one artillery brigade, on both machines under one id.
      auto* entry = new ArmyDivision(kBrigadeEntry, CountryTable[kB]);
      entry->type = kLooseBrigade;
      entry->brigadeType = kArtilleryBrigade;
      CountryTable[kB]->division_pool.AddTail(entry);
      CountryTable[kA]->nuclearWeapons = CountryTable[kB]->nuclearWeapons = 1;
    });
    SetBrigadeAllowed(kArtilleryBrigade, kInfantry);
    ownArmy = world.AddUnit(kB, 1, TwoMachines::kArmy, 1, kInfantry);
    hostArmy = world.AddUnit(kA, 3, TwoMachines::kArmy, 1, kInfantry);
    hostBombers = world.AddUnit(kA, 3, TwoMachines::kAirGroup, 1, kStrategicBomber);
  }
  void TearDown() override { ClearAllowedBrigades(kInfantry); }

  static Division* DivisionOf(const TypedId& unit) {
    Unit* u = TwoMachines::UnitOf(unit);
    return u ? u->divisions.GetHead()->value : nullptr;
  }

  TwoMachines world;
  TypedId ownArmy, hostArmy, hostBombers;
};

TEST_F(DivisionCommandsTwoMachines, AClientsAttachRunsOnceOnEachMachine) {
  RecordingSink sink;
  world.Use(TwoMachines::kClient);
  Division* division = DivisionOf(ownArmy);
  Division* entry = dynamic_cast<Division*>(FindObject(kBrigadeEntry));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(CountryTable[kB]->CanAttachBrigade(division, entry));
  PostAddBrigade(*CountryTable[kB]->GetTypedId(), *division->GetTypedId(), entry);
  world.Settle();
  int onHost = 0, onClient = 0;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_ADD_BRIGADE) (e.authority ? onHost : onClient)++;
  EXPECT_EQ(onHost, 1);
  EXPECT_EQ(onClient, 1);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(DivisionOf(ownArmy)->GetBrigadeType(), kArtilleryBrigade) << i;
    EXPECT_EQ(FindObject(kBrigadeEntry), nullptr) << "the pool entry is used up on " << i;
    EXPECT_TRUE(CountryTable[kB]->division_pool.IsEmpty()) << i;
  }
}

TEST_F(DivisionCommandsTwoMachines, APeerRenamesAndArmsOnlyItsOwnCountrysDivisions) {
  world.Use(TwoMachines::kClient);
  // The client's own division, and the host's division and bomber wing.
  for (const TypedId& unit : {ownArmy, hostArmy}) {
    Division* d = DivisionOf(unit);
    PostEventNetLocal(new RenameObjectEvent(CKQEVT_RENAME_OBJECT, *d->GetTypedId(), *d->GetTypedId(), "Renamed"));
  }
  PostLoadNuke(DivisionOf(hostBombers));
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_STREQ(DivisionOf(ownArmy)->GetName(), "Renamed") << "the client's own division";
  EXPECT_STRNE(DivisionOf(hostArmy)->GetName(), "Renamed") << "the host's division keeps its name";
  EXPECT_FALSE(DivisionOf(hostBombers)->CarriesNuke());
  EXPECT_EQ(CountryTable[kA]->nuclearWeapons, 1);
  // The host's own order stands.
  PostLoadNuke(DivisionOf(hostBombers));
  world.Settle();
  EXPECT_TRUE(DivisionOf(hostBombers)->CarriesNuke());
  EXPECT_EQ(CountryTable[kA]->nuclearWeapons, 0);
}

}  // namespace
