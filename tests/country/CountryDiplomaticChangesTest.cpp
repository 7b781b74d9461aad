#include <gtest/gtest.h>

#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "net/NetSession.h"
#include "rules/CountryGroup.h"
#include "rules/RequestWorld.h"
#include "rules/Treaty.h"
#include "support/ListedTreaty.h"
#include "support/ScopedService.h"

namespace {

using CountryDiplomaticChangesTest = RequestWorld;

TEST_F(CountryDiplomaticChangesTest, PeaceMakesOneTreatyWhicheverSideCallsIt) {
  A().relations.Get(kB).war = 1;
  // The war field was written directly, so the flag that sums it up has to be refreshed by hand.
  A().relations.UpdateAtWarFlag();
  A().MakePeaceWith(kB);
  B().MakePeaceWith(kA);
  A().MakePeaceWith(kB);
  EXPECT_EQ(TreatyCount(Treaty::kPeace), 1u);
  EXPECT_EQ(A().relations.Get(kB).war, 0);
  EXPECT_FALSE(A().IsAtWar());
  EXPECT_EQ(A().war_dates[kB], GetGameDate());
  Treaty* peace = FindTreatyBetween(kA, kB, Treaty::kPeace);
  ASSERT_NE(peace, nullptr);
  EXPECT_EQ(peace->expiryDate, GameDate(0, 28, 10, 1937));
}

TEST_F(CountryDiplomaticChangesTest, WarEndsTradeAndPeaceButNotAPact) {
  // The pact comes first in the list: the war must still find the treaties behind it.
  qortest::ListedTreaty(Treaty::kNonAggression, kA, kB);
  qortest::ListedTreaty(Treaty::kTrade, kB, kA);
  qortest::ListedTreaty(Treaty::kPeace, kA, kB);
  qortest::ListedTreaty(Treaty::kTrade, kA, kC);
  A().relations.Get(kB).trade = 1;
  B().relations.Get(kA).trade = 1;
  A().relations.Get(kB).SetAccess(1);

  A().BeginWarWith(kB);

  EXPECT_EQ(TreatyCount(Treaty::kNonAggression), 1u);
  EXPECT_EQ(TreatyCount(Treaty::kPeace), 0u);
  EXPECT_EQ(TreatyCount(Treaty::kTrade), 1u);
  EXPECT_EQ(FindTreatyBetween(kA, kB, Treaty::kTrade), nullptr);
  EXPECT_EQ(A().relations.Get(kB).trade, 0);
  EXPECT_EQ(B().relations.Get(kA).trade, 0);
  EXPECT_EQ(A().relations.Get(kB).access, 0);
  EXPECT_EQ(static_cast<int>(A().relations.Get(kB).date.year), 1926);
  EXPECT_EQ(A().relations.Get(kB).war, 1);
  EXPECT_TRUE(A().IsAtWar());
}

TEST_F(CountryDiplomaticChangesTest, WarInsideAnAllianceAsksToDestroyItOnlyOnTheAuthority) {
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(kA);
  alliance.GetMembers().AddTail(kB);
  A().SetAlliance(&alliance);

  {
    NetSession session;
    session.active = true;
    ScopedService net(TheNetSession, &session);
    A().BeginWarWith(kB);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(TheScheduler->GetOutgoingCount(), 0u);
  }

  // The session went out of scope with the block above, so the same call now sends its request,
  // although the war has already begun.
  A().BeginWarWith(kB);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 196);
  EXPECT_EQ(delivered[0].Id(18), *alliance.GetTypedId());
  EXPECT_EQ(delivered[0].bytes[28], 1);
  // The alliance lives on this test's stack, so A must let go of it first.
  A().SetAlliance(nullptr);
}

TEST_F(CountryDiplomaticChangesTest, WarDisorganisesUnitsStandingWithTheEnemy) {
  ScopedValue<uint32_t> humanB(CountryControllerTable[kB], 1u);
  GetProvince(5)->controller = &B();
  Unit* guest = new LandUnit(kNullId, &B());  // B's unit that A controls, in B's province
  guest->SetControllerIndex(kA);
  guest->PlaceIn(5);
  B().units.AddTail(guest);
  auto* division = new ArmyDivision(kNullId, &B());
  division->organisation = 30;
  guest->divisions.AddTail(division);

  A().BeginWarWith(kB);
  TheScheduler->RunAll();

  EXPECT_FLOAT_EQ(division->GetOrganisation(), 0);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 136);
  EXPECT_EQ(delivered[0].Id(14), *guest->GetTypedId());
  EXPECT_EQ(delivered[0].U32(20), kA);
  // A country's unit list never keeps a unit that is gone: the countries read it when one of
  // them is destroyed.
  B().units.Remove(guest);
  delete guest;
}

}  // namespace
