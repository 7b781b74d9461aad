// A war opened by the war setup, joined by an ally and ended by an accepted peace, and a
// puppet regime whose forces the old alliance's leader partly takes: both machines end
// equal, and what the client forges changes nothing on the host.
#include <gtest/gtest.h>

#include <vector>

#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/War.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 4, kB = 5, kC = 8;  // A the host's, B the client's, C B's computer-run ally
const GameDate kStart(0, 10, 2, 1938);

// Each test runs one scenario on a host and a client world and then compares them. The globals
// belong to whichever machine was last chosen with world.Use, so every read has to follow the
// right Use call.
class CountryPeaceTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    // This table is filled once per test, outside the per-machine setup, and emptied in TearDown;
    // otherwise the entries would pile up from one test to the next.
    for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(-30.0f);
    // The callback ignores the machine number it is given, so the setup cannot differ from one
    // machine to the other.
    world.StartTwoCountries(kStart, kA, kB, 12, [&](int) {
      CountryTable[kC] = new Country(kC);
      CountryControllerTable[kC] = 0;
      for (uint32_t c : {kA, kB, kC}) {
        CountryTable[c]->capital = c;
        CountryTable[c]->money = 200.0f;
      }
      // Provinces 1 to 4 go to A, 5 to 8 to B and 9 to 12 to C. Country C must already be in the
      // table at this point.
      for (uint32_t p = 1; p <= 12; ++p) GetProvince(p)->ChangeOwner(CountryTable[p <= 4 ? kA : p <= 8 ? kB : kC], 0);
      auto* alliance = new CountryGroup(kAllianceId, CountryGroup::kAlliance);
      // B is put in before C, and the puppet test relies on B being the leader.
      alliance->GetMembers().AddTail(kB);
      alliance->GetMembers().AddTail(kC);
      TheGlobals->alliances.AddTail(alliance);
      // Membership is held twice, in the group's list and in each country, so both have to be set.
      CountryTable[kB]->SetAlliance(alliance);
      CountryTable[kC]->SetAlliance(alliance);
    });
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      // Each machine has its own countries, so the alliance pointers must be dropped on both.
      world.Use(i);
      for (uint32_t c : {kA, kB, kC})
        if (CountryTable[c]) CountryTable[c]->SetAlliance(nullptr);
    }
    DiplomaticActionCosts.RemoveAll();
  }

  // The default comparison is exact, also for floats, and depends on order and length. Even a
  // rounding difference between the machines counts as unequal.
  struct Snapshot {
    std::vector<float> values;
    std::vector<uint32_t> flags;
    bool operator==(const Snapshot&) const = default;
  };
  // Reads the machine that is selected at the time of the call. Owners are stored as indexes,
  // because pointers would differ between the two worlds.
  Snapshot Take() const {
    Snapshot s;
    for (uint32_t c : {kA, kB, kC}) {
      const Country& country = *CountryTable[c];
      s.values.insert(s.values.end(), {country.money, country.belligerence, country.dissent});
      s.flags.push_back(country.relations.master);
      for (uint32_t o : {kA, kB, kC}) {
        s.values.push_back(country.relations.Get(o).GetValue());
        s.flags.push_back(country.relations.Get(o).war);
      }
    }
    s.flags.push_back(TheGlobals->wars.GetCount());
    s.flags.push_back(TheGlobals->peaceOffers.GetCount());
    for (uint32_t p = 1; p <= 12; ++p) s.flags.push_back(GetProvince(p)->owner ? GetProvince(p)->owner->GetIndex() : 0);
    // A unit that is gone or has no owner is stored as 0, so a unit lost on just one machine still
    // makes the snapshots differ.
    for (const TypedId& id : units) {
      const Unit* unit = TwoMachines::UnitOf(id);
      s.flags.push_back(unit && unit->owner ? unit->owner->GetIndex() : 0);
    }
    return s;
  }
  // Leaves the host selected, whichever machine was selected before.
  void ExpectEqualMachines() {
    world.Use(TwoMachines::kHost);
    const Snapshot host = Take();
    world.Use(TwoMachines::kClient);
    const Snapshot client = Take();
    EXPECT_TRUE(host == client);
    world.Use(TwoMachines::kHost);
  }

  // The ids are fixed so that the same object can be found by the same id on either machine.
  static inline const TypedId kWarId{610, 1}, kAttackersId{610, 2}, kDefendersId{610, 3}, kAllianceId{610, 4},
      kOfferId{610, 5};
  TwoMachines world;
  std::vector<TypedId> units;
};

TEST_F(CountryPeaceTwoMachines, AWarSetUpJoinedAndEndedByPeaceLeavesBothMachinesEqual) {
  world.Use(TwoMachines::kHost);
  ExecEventNetLocal(
      new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, TypedId(3, kA), kWarId, kAttackersId, kDefendersId, kA, kB, 0));
  world.Settle();
  // Settle lets both machines work, so the host is chosen again before its state is read.
  world.Use(TwoMachines::kHost);
  ASSERT_NE(FindObject(kWarId), nullptr);
  EXPECT_TRUE(CountryTable[kC]->IsAtWarWith(kA));  // the ally joined
  ExpectEqualMachines();

  // The `demanding` flag is left unset, so the pair of province 5 and owner 0 is something A
  // offers. A does not own province 5, and it stays with B.
  ExecEventNetLocal(new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, TypedId(3, kB), kOfferId, kWarId,
                                                 kA, kB, std::vector<uint32_t>{5}, std::vector<uint32_t>{0}));
  ExecEventNetLocal(new OfferPeaceEvent(CKQEVT_OFFER_PEACE, TypedId(3, kB), kOfferId, kA));
  // The offer was put to one recipient, so this single acceptance ends the war. The three events
  // must go out in this order, as each needs the result of the one before.
  ExecEventNetLocal(new OfferPeaceEvent(CKQEVT_EXEC_ACCEPT_PEACE, TypedId(3, kA), kOfferId, kA));
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(FindObject(kWarId), nullptr);
  EXPECT_FALSE(CountryTable[kA]->IsAtWarWith(kB));
  // Neither side asked for a separate peace, so C's war with A ends together with B's.
  EXPECT_FALSE(CountryTable[kA]->IsAtWarWith(kC));
  EXPECT_EQ(GetProvince(5)->owner, CountryTable[kB]);  // the offering side gave, not took
  ExpectEqualMachines();
}

// A peace that disarms the giving side: the host decides it, and the giver's units leave the
// game on both machines, not on the host alone.
TEST_F(CountryPeaceTwoMachines, ADisarmingPeaceTakesTheGiversUnitsOffBothMachines) {
  for (uint32_t p : {1u, 2u, 6u, 7u}) {
    const uint32_t owner = p <= 4 ? kA : kB;
    units.push_back(world.AddUnit(owner, p, TwoMachines::kArmy, 1, 0,
                                  [owner](Unit& u) { CountryTable[owner]->units.AddTail(&u); }));
  }
  world.Use(TwoMachines::kHost);
  ExecEventNetLocal(
      new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, TypedId(3, kA), kWarId, kAttackersId, kDefendersId, kA, kB, 0));
  world.Settle();
  world.Use(TwoMachines::kHost);
  auto* offer = new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, TypedId(3, kB), kOfferId, kWarId, kA,
                                             kB, std::vector<uint32_t>{5}, std::vector<uint32_t>{0});
  offer->Record().disarm = 1;
  ExecEventNetLocal(offer);
  ExecEventNetLocal(new OfferPeaceEvent(CKQEVT_OFFER_PEACE, TypedId(3, kB), kOfferId, kA));
  ExecEventNetLocal(new OfferPeaceEvent(CKQEVT_EXEC_ACCEPT_PEACE, TypedId(3, kA), kOfferId, kA));
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(FindObject(kWarId), nullptr);
  std::vector<bool> kept;
  for (const TypedId& id : units) kept.push_back(TwoMachines::UnitOf(id) != nullptr);
  EXPECT_EQ(kept, (std::vector<bool>{false, false, true, true}));
  ExpectEqualMachines();
}

TEST_F(CountryPeaceTwoMachines, APuppetsForcesAreSharedOutAlikeOnBothMachines) {
  // C's units stand in B's provinces: the old alliance's leader B may take them.
  for (uint32_t p : {5u, 6u, 7u, 8u, 5u, 6u}) units.push_back(world.AddUnit(kC, p, TwoMachines::kArmy, 1, 0));
  world.Use(TwoMachines::kHost);
  // This makes A the master of C, as the check on GetMasterIndex below shows.
  ExecEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, TypedId(3, kC), 16, 2, kA, kC, 1, kNullId));
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(CountryTable[kC]->GetMasterIndex(), kA);
  // The six units are listed in `units`, so their new owners are part of the comparison: any unit
  // given to B on one machine and kept on the other would fail here.
  ExpectEqualMachines();
}

TEST_F(CountryPeaceTwoMachines, AWarSetupForgedByTheClientChangesNothingOnTheHost) {
  world.Use(TwoMachines::kHost);
  // Taken on the host before the client sends anything, as the state the host must still have at
  // the end.
  const Snapshot before = Take();
  world.Use(TwoMachines::kClient);
  // Posted while the client is selected, so the host receives it as a message from the other
  // machine and not as an order of its own.
  PostEventNetLocal(
      new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, TypedId(3, kB), kWarId, kAttackersId, kDefendersId, kB, kA, 0));
  auto* leave = new AllianceMemberEvent(CKQEVT_EXEC_LEAVE_ALLIANCE, TypedId(3, kC));
  leave->Record().alliance = kAllianceId;
  leave->Record().requester = kC;
  PostEventNetLocal(leave);
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_TRUE(Take() == before);
  EXPECT_EQ(FindObject(kWarId), nullptr);
}

}  // namespace
