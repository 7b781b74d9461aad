// A war between the host's country and the client's, declared as the war setup declares it,
// leaves both machines with the same game; what the client forges changes nothing on the host.
#include <gtest/gtest.h>

#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 4, kB = 5, kC = 8;  // A the host's, B the client's, C B's computer-run ally
const GameDate kStart(0, 10, 2, 1938);

// Holds a host and a client in one process, each with its own copy of the game. SetUp builds the
// same countries, alliance, pact and war on both; a test picks a machine with world.Use, sends
// events, lets world.Settle carry them through and compares Snapshots. The globals refer to
// whichever machine was picked last, so Use must come before any look at them.
class CountryWarTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cost list is filled before the machines start and emptied again in TearDown, so that
    // entries do not pile up from test to test.
    for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(-30.0f);
    world.StartTwoCountries(kStart, kA, kB, 8, [&](int) {
      CountryTable[kC] = new Country(kC);
      // Controller 0 leaves kC to the computer, so it answers the alliance's call without a
      // player.
      CountryControllerTable[kC] = 0;
      for (uint32_t c : {kA, kB, kC}) {
        CountryTable[c]->capital = c;
        CountryTable[c]->money = 200.0f;
      }
      auto* alliance = new CountryGroup(kAllianceId, CountryGroup::kAlliance);
      alliance->GetMembers().AddTail(kB);
      alliance->GetMembers().AddTail(kC);
      TheGlobals->alliances.AddTail(alliance);
      CountryTable[kB]->SetAlliance(alliance);
      CountryTable[kC]->SetAlliance(alliance);
      // C holds a pact with A that the war must end.
      auto* pact = new Treaty(kPactId);
      pact->Init(Treaty::kNonAggression);
      pact->first = kA;
      pact->second = kC;
      TheGlobals->treaties.AddTail(pact);
      // The pact needs its flag in both relations as well as the treaty object.
      CountryTable[kA]->relations.Get(kC).nonAggression = CountryTable[kC]->relations.Get(kA).nonAggression = 1;
      CountryTable[kA]->relations.Get(kB).SetValue(-20.0f);
      CountryTable[kB]->relations.Get(kA).SetValue(-20.0f);
      // The war as the war setup builds it on every machine.
      auto* war = new War(kWarId);
      war->SetAttackers(new CountryGroup(kAttackersId, CountryGroup::kWarSide));
      war->SetDefenders(new CountryGroup(kDefendersId, CountryGroup::kWarSide));
      war->GetAttackers()->GetMembers().AddTail(kA);
      war->GetDefenders()->GetMembers().AddTail(kB);
      war->startDate = war->endDate = kStart;
      TheGlobals->wars.AddTail(war);
    });
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      // Each machine's countries drop their alliance here, before the world member is destroyed.
      // The null check covers a setup that stopped before the countries were made.
      for (uint32_t c : {kB, kC})
        if (CountryTable[c]) CountryTable[c]->SetAlliance(nullptr);
    }
    DiplomaticActionCosts.RemoveAll();
  }

  // What both machines must agree on.
  struct Snapshot {
    std::vector<float> values;
    std::vector<int> flags;
    // Floats are compared exactly, without tolerance, so a tiny difference in money or relations
    // between the machines counts as a mismatch.
    bool operator==(const Snapshot&) const = default;
  };
  // Reads the machine currently in use, walking the countries in a fixed order so that equal
  // positions in two snapshots mean the same thing.
  static Snapshot Take() {
    Snapshot s;
    for (uint32_t c : {kA, kB, kC}) {
      const Country& country = *CountryTable[c];
      s.values.insert(s.values.end(), {country.money, country.belligerence, country.dissent});
      for (uint32_t o : {kA, kB, kC}) {
        s.values.push_back(country.relations.Get(o).GetValue());
        s.flags.push_back(country.relations.Get(o).war);
        s.flags.push_back(country.relations.Get(o).nonAggression);
      }
    }
    const War* war = dynamic_cast<War*>(FindObject(kWarId));
    s.flags.push_back(war ? 1 : 0);
    // With the war missing, nine flags fewer are stored, so such a snapshot differs in length from
    // one that has it.
    if (war) {
      for (uint32_t c : {kA, kB, kC}) {
        s.flags.push_back(war->GetAttackers()->IsMember(c));
        s.flags.push_back(war->GetDefenders()->IsMember(c));
        s.flags.push_back(war->involved.Contains(c));
      }
    }
    s.flags.push_back(FindObject(kPactId) != nullptr);
    return s;
  }

  // Fixed ids give the objects the same identity on both machines, which lets an event sent from
  // one name them on the other.
  static inline const TypedId kWarId{600, 1}, kAttackersId{600, 2}, kDefendersId{600, 3}, kAllianceId{600, 4},
      kPactId{600, 5};
  TwoMachines world;
};

TEST_F(CountryWarTwoMachines, BothMachinesEndWithTheSameWar) {
  world.Use(TwoMachines::kHost);
  // The host sends one event for each side: kA declares, kB is declared upon. Both carry the same
  // war, sides and countries.
  for (uint16_t type : {CKQEVT_WE_DECLARE_WAR, CKQEVT_THEY_DECLARE_WAR})
    ExecEventNetLocal(new EventSetupWar(type, TypedId(3, type == CKQEVT_WE_DECLARE_WAR ? kA : kB), kWarId,
                                        kAttackersId, kDefendersId, kA, kB, 0));
  // The ally's joining and the end of its pact follow from the declaration, so snapshots are taken
  // only after everything has run.
  world.Settle();

  world.Use(TwoMachines::kHost);
  const Snapshot host = Take();
  world.Use(TwoMachines::kClient);
  const Snapshot client = Take();
  EXPECT_TRUE(host == client);

  // Equal snapshots would also come from two machines on which nothing happened; these checks
  // prove that the war took place.
  world.Use(TwoMachines::kHost);
  EXPECT_TRUE(CountryTable[kA]->IsAtWarWith(kB));
  EXPECT_TRUE(CountryTable[kC]->IsAtWarWith(kA));  // the ally joined
  EXPECT_EQ(CountryTable[kC]->relations.Get(kA).nonAggression, 0);
  EXPECT_EQ(FindObject(kPactId), nullptr);
  EXPECT_LT(CountryTable[kA]->money, 200.0f);
}

TEST_F(CountryWarTwoMachines, AForgedDiplomaticEventFromTheClientChangesNothingOnTheHost) {
  world.Use(TwoMachines::kHost);
  const Snapshot before = Take();
  world.Use(TwoMachines::kClient);
  // The client pretends the host's country accepted a pact and cancelled its guarantee.
  PostEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, TypedId(3, kA), 19, 2, kB, kA, 3, TypedId(600, 9)));
  // The roles are turned round: the client's kB appears as the declaring country and the host's kA
  // as the defender, against the way the war was set up.
  for (uint16_t type : {CKQEVT_WE_DECLARE_WAR, CKQEVT_THEY_DECLARE_WAR})
    PostEventNetLocal(new EventSetupWar(type, TypedId(3, type == CKQEVT_WE_DECLARE_WAR ? kB : kA), kWarId,
                                        kAttackersId, kDefendersId, kB, kA, 0));
  world.Settle();
  world.Use(TwoMachines::kHost);
  // The comparison is with the host's own earlier state; what the client made of its events is not
  // looked at.
  EXPECT_TRUE(Take() == before);
  // This id came with the forged diplomatic event, so no object may exist under it on the host.
  EXPECT_EQ(FindObject(TypedId(600, 9)), nullptr);
}

}  // namespace
