// A deployment from the force pool in a network game: the client's map click makes one unit
// with the entry on both machines, and the host takes it once; a deployment of a country the
// sender does not lead is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "country/Country.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "shell/Seams.h"
#include "support/RecordingSink.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "ui/military/DeployPanel.h"

namespace {

// The tests run a host and a client side by side, each with its own copy of two countries and
// their pool entries. A test picks a machine with Use, posts a deployment there, lets Settle carry
// the events across, and then looks at the machines again. The lookups answer for the machine in
// use at that moment, so Use must come before each look at a country or an entry.
constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(5, 1, 0, 1936);
// The country's number is added to the id, which gives 901 for country 1 and 902 for country 2.
// The ids are the same on both machines, so an event from one names the matching entry on the
// other.
const TypedId kEntry(4712, 900);
constexpr uint32_t kProvince = 2;

class ForcePoolTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      for (uint32_t c : {kA, kB}) {
        auto* entry = new ArmyDivision(TypedId(kEntry.type, kEntry.id + c), CountryTable[c]);
        entry->type = kInfantry;
        entry->country = c;
        CountryTable[c]->division_pool.AddTail(entry);
      }
      // The four provinces go to the client's country, so the target province 2 is its own soil.
      for (uint32_t id = 1; id <= 4; ++id) GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
      TwoMachines::ListCountries();
      world.AtEnd(i, [] {
        for (uint32_t c : {kA, kB}) {
          // The units are gathered before the first is deleted, so the walk does not depend on
          // what deleting a unit does to the list.
          std::vector<Unit*> made;
          for (ListNode<Unit*>* n = CountryTable[c]->units.GetHead(); n; n = n->next)
            if (!n->deleted && n->value) made.push_back(n->value);
          for (Unit* u : made) delete u;
          CountryTable[c]->units.RemoveAll();
          for (ListNode<Division*>* n = CountryTable[c]->division_pool.GetHead(); n; n = n->next) delete n->value;
          CountryTable[c]->division_pool.RemoveAll();
        }
      });
    });
  }
  // Gives the copy of the machine in use, so the same call after another Use returns a different
  // object. The result is null when the id is unknown there.
  static Division* Entry(uint32_t country) {
    return dynamic_cast<Division*>(FindObject(TypedId(kEntry.type, kEntry.id + country)));
  }
  static int32_t Count(const std::vector<RecordedEvent>& events, uint16_t type) {
    int32_t n = 0;
    for (const RecordedEvent& e : events) n += e.type == type;
    return n;
  }

  // Members are built in this order and destroyed in reverse, so the seams are in place before the
  // two machines exist and stay until they are gone.
  ScopedSeams seams{InstallSeams, RemoveSeams};
  TwoMachines world;
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &TwoMachines::RunningGame};
};

TEST_F(ForcePoolTwoMachines, TheClientsDeploymentMakesOneUnitOnBothMachines) {
  RecordingSink sink;
  world.Use(TwoMachines::kClient);
  ASSERT_TRUE(PostDeployEntryToProvince(*CountryTable[kB], *Entry(kB), kProvince));
  world.Settle();
  const std::vector<RecordedEvent> host = sink.OnAuthority(true);
  EXPECT_EQ(Count(host, CKQEVT_CREATE_ARMY), 1) << "the host made the unit once";
  EXPECT_EQ(Count(host, CKQEVT_ADD_DIVISION), 1) << "and added the division once";
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    SCOPED_TRACE(m);
    world.Use(m);
    Division* entry = Entry(kB);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->GetUnit(), nullptr) << "the division stands in a unit";
    EXPECT_EQ(entry->GetUnit()->location, kProvince);
    // One unit on the client as well: the events coming back from the host must not make a second
    // one there.
    EXPECT_EQ(CountryTable[kB]->units.GetCount(), 1u);
    EXPECT_FALSE(CountryTable[kB]->division_pool.Contains(entry));
  }
}

TEST_F(ForcePoolTwoMachines, ADeploymentOfAnotherPlayersCountryIsDroppedByTheHost) {
  world.Use(TwoMachines::kClient);
  // The client's machine posts for the host's country A: the host drops both events.
  ASSERT_TRUE(PostDeployEntryToProvince(*CountryTable[kA], *Entry(kA), kProvince));
  world.Settle();
  world.Use(TwoMachines::kHost);
  ASSERT_NE(Entry(kA), nullptr);
  // The client's call itself returned true, so posting is no sign of success. The refusal shows
  // only in the host's own copy, where the entry has no unit.
  EXPECT_EQ(Entry(kA)->GetUnit(), nullptr) << "the host's entry stays in its pool";
  EXPECT_EQ(CountryTable[kA]->units.GetCount(), 0u);
}

TEST_F(ForcePoolTwoMachines, OnlyAnEntryOfTheCountrysOwnPoolIsPosted) {
  world.Use(TwoMachines::kClient);
  // The country and the entry are each valid, but the entry lies in the other country's pool. The
  // call must refuse on the client itself, so the host's inbox is checked without settling first.
  EXPECT_FALSE(PostDeployEntryToProvince(*CountryTable[kB], *Entry(kA), kProvince));
  EXPECT_TRUE(world.machine(TwoMachines::kHost).inbox.empty()) << "nothing went out";
}

}  // namespace
