#include <gtest/gtest.h>

#include "RequestWorld.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "net/NetSession.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/Treaty.h"
#include "rules/War.h"

namespace {

using DiplomaticChangesTest = RequestWorld;

size_t TreatyCount(uint32_t type) {
  size_t n = 0;
  for (ListNode<Treaty*>* t = TreatyList.GetHead(); t; t = t->next)
    if (!t->deleted && t->value->type == type) ++n;
  return n;
}

Treaty* AddTreaty(uint32_t type, uint32_t a, uint32_t b) {
  auto* t = new Treaty(NewTypedId());
  t->Init(type);
  t->first = a;
  t->second = b;
  TreatyList.AddTail(t);
  return t;
}

TEST_F(DiplomaticChangesTest, RelationValuesStayInRange) {
  Relation& r = A().relations.Get(kB);
  struct Row {
    float set, expected;
  };
  for (const Row& row : {Row{250, 200}, Row{-300, -200}, Row{12.5f, 12.5f}}) {
    r.SetValue(row.set);
    EXPECT_FLOAT_EQ(r.GetValue(), row.expected);
  }
  r.value = 999;  // a value stored past the setter still reads clamped
  EXPECT_FLOAT_EQ(r.GetValue(), 200);
}

TEST_F(DiplomaticChangesTest, JoiningAGroupRaisesBadRelationsTowardsMembers) {
  CountryGroup group(kNullId, CountryGroup::kWarSide);
  group.GetMembers().AddTail(kB);
  group.GetMembers().AddTail(kC);
  A().relations.Get(kB).SetValue(-180);
  A().relations.Get(kC).SetValue(-100);
  AddCountryToGroup(*group.GetTypedId(), kA, 1);
  EXPECT_TRUE(group.IsMember(kA));
  EXPECT_FLOAT_EQ(A().relations.Get(kB).GetValue(), -145);
  EXPECT_FLOAT_EQ(A().relations.Get(kC).GetValue(), -100);
  AddCountryToGroup(*group.GetTypedId(), kA, 0);
  EXPECT_EQ(group.GetMembers().GetCount(), 3u);
  RemoveCountryFromGroup(*group.GetTypedId(), kA);
  EXPECT_FALSE(group.IsMember(kA));
}

TEST_F(DiplomaticChangesTest, AMemberOfAnotherAllianceJoinsOnlyWarSides) {
  CountryGroup own(kNullId, CountryGroup::kAlliance);
  own.GetMembers().AddTail(kA);
  A().SetAlliance(&own);
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  CountryGroup side(kNullId, CountryGroup::kWarSide);
  AddCountryToGroup(*alliance.GetTypedId(), kA, 0);
  AddCountryToGroup(*side.GetTypedId(), kA, 0);
  EXPECT_FALSE(alliance.IsMember(kA));
  EXPECT_TRUE(side.IsMember(kA));
  A().SetAlliance(nullptr);
}

TEST_F(DiplomaticChangesTest, PeaceMakesOneTreatyWhicheverSideCallsIt) {
  A().relations.Get(kB).war = 1;
  A().relations.UpdateAtWarFlag();
  A().MakePeaceWith(kB);
  B().MakePeaceWith(kA);
  A().MakePeaceWith(kB);
  EXPECT_EQ(TreatyCount(Treaty::kPeace), 1u);
  EXPECT_EQ(A().relations.Get(kB).war, 0);
  EXPECT_FALSE(A().IsAtWar());
  EXPECT_EQ(A().lastPeace[kB], GetGameDate());
  Treaty* peace = FindTreatyBetween(kA, kB, Treaty::kPeace);
  ASSERT_NE(peace, nullptr);
  EXPECT_EQ(peace->expiryDate, GameDate(0, 28, 10, 1937));
}

TEST_F(DiplomaticChangesTest, WarEndsTradeAndPeaceButNotAPact) {
  // The pact comes first in the list: the war must still find the treaties behind it.
  AddTreaty(Treaty::kNonAggression, kA, kB);
  AddTreaty(Treaty::kTrade, kB, kA);
  AddTreaty(Treaty::kPeace, kA, kB);
  AddTreaty(Treaty::kTrade, kA, kC);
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

TEST_F(DiplomaticChangesTest, WarInsideAnAllianceAsksToDestroyItOnlyOnTheAuthority) {
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(kA);
  alliance.GetMembers().AddTail(kB);
  A().SetAlliance(&alliance);

  NetSession session;
  session.active = true;
  TheNetSession = &session;
  A().BeginWarWith(kB);
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(TheScheduler->GetOutgoingCount(), 0u);
  TheNetSession = nullptr;

  A().BeginWarWith(kB);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 196);
  EXPECT_EQ(delivered[0].Id(18), *alliance.GetTypedId());
  EXPECT_EQ(delivered[0].bytes[28], 1);
  A().SetAlliance(nullptr);
}

TEST_F(DiplomaticChangesTest, WarDisorganisesUnitsStandingWithTheEnemy) {
  CountryControllerTable[kB] = 1;
  GetProvince(5)->controller = &B();
  Unit* guest = new LandUnit(kNullId, &B());  // B's unit that A controls, in B's province
  guest->controller = &A();
  guest->PlaceIn(5);
  B().units.AddTail(guest);
  auto* division = new Division(kNullId, &B());
  division->organisation = 30;
  guest->divisions.AddTail(division);

  A().BeginWarWith(kB);
  TheScheduler->RunAll();

  EXPECT_FLOAT_EQ(division->GetOrganisation(), 0);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 136);
  EXPECT_EQ(delivered[0].Id(14), *guest->GetTypedId());
  EXPECT_EQ(delivered[0].U32(20), kA);
  CountryControllerTable[kB] = 0;
  delete guest;
}

TEST_F(DiplomaticChangesTest, SeparatePeaceByTheLeaderElectsANewOne) {
  CountryGroup leaving(kNullId, CountryGroup::kWarSide);
  leaving.GetMembers().AddTail(kA);
  leaving.GetMembers().AddTail(kC);
  CountryGroup enemies(kNullId, CountryGroup::kWarSide);
  enemies.GetMembers().AddTail(kB);
  WarScoreTable scores;
  scores.GetRow(kA).SetScore(kA, 200);
  EXPECT_EQ(scores.GetRow(kA).GetScore(kA), 95);
  A().relations.Get(kB).war = 1;
  B().relations.Get(kA).war = 1;
  GetProvince(6)->owner = &B();
  GetProvince(6)->SetController(&A(), 0);
  GetProvince(7)->owner = &A();
  GetProvince(7)->SetController(&B(), 0);

  MakeSeparatePeace({&leaving, nullptr, 1, kA}, {&enemies, &scores, 0, kB});

  EXPECT_FALSE(leaving.IsMember(kA));
  EXPECT_EQ(leaving.GetLeader(), kC);
  EXPECT_EQ(A().relations.Get(kB).war, 0);
  EXPECT_EQ(B().relations.Get(kA).war, 0);
  EXPECT_EQ(scores.GetRow(kA).GetScore(kA), 0);
  EXPECT_EQ(GetProvince(6)->controller, &B());
  EXPECT_EQ(GetProvince(7)->controller, &A());
  EXPECT_EQ(TreatyCount(Treaty::kPeace), 1u);
}

TEST_F(DiplomaticChangesTest, OccupiedProvincesGoBackOrPassUnlessGuarded) {
  for (uint32_t id : {6u, 7u}) {
    GetProvince(id)->owner = &B();
    GetProvince(id)->SetController(&A(), 0);
  }
  B().annexationPending = 1;
  ReturnOccupiedProvinces(kA, kB);
  EXPECT_EQ(GetProvince(6)->controller, &A());
  B().annexationPending = 0;
  ReturnOccupiedProvinces(kA, kB);
  EXPECT_EQ(GetProvince(6)->controller, &B());
  EXPECT_EQ(GetProvince(7)->controller, &B());
  EXPECT_TRUE(A().controlledProvinces.IsEmpty());

  GetProvince(6)->SetController(&A(), 0);
  AnnexOccupiedProvinces(kB, kA);
  EXPECT_EQ(GetProvince(6)->owner, &A());
  EXPECT_EQ(GetProvince(7)->owner, &B());
}

}  // namespace
