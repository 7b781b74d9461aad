/*
 * Checks the rules that change relations, group membership and the holding of provinces by calling
 * them directly and reading the result from the same objects. Groups are built on the stack and
 * handed over by typed id, which works even when they are made with kNullId. The tests on peace
 * and on occupied land set owner and controller apart first, because the difference between the
 * two is what those rules act on.
 */
#include <gtest/gtest.h>

#include "RequestWorld.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/Treaty.h"
#include "rules/War.h"

namespace {

using DiplomaticChangesTest = RequestWorld;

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
  // Only the relation at -180 is raised, to -145; the one at -100 stays where it is.
  AddCountryToGroup(*group.GetTypedId(), kA, 1);
  EXPECT_TRUE(group.IsMember(kA));
  EXPECT_FLOAT_EQ(A().relations.Get(kB).GetValue(), -145);
  EXPECT_FLOAT_EQ(A().relations.Get(kC).GetValue(), -100);
  // A is a member already, so the second call must not list it twice: B, C and A make three.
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
  // The group is a local of this test, so A must let go of it before it is destroyed.
  A().SetAlliance(nullptr);
}

TEST_F(DiplomaticChangesTest, SeparatePeaceByTheLeaderElectsANewOne) {
  CountryGroup leaving(kNullId, CountryGroup::kWarSide);
  leaving.GetMembers().AddTail(kA);
  leaving.GetMembers().AddTail(kC);
  CountryGroup enemies(kNullId, CountryGroup::kWarSide);
  enemies.GetMembers().AddTail(kB);
  WarSide scores;
  // SetScore caps what it stores: 200 becomes 95.
  scores.GetRow(kA).SetScore(kA, 200);
  EXPECT_EQ(scores.GetRow(kA).GetScore(kA), 95);
  A().relations.Get(kB).war = 1;
  B().relations.Get(kA).war = 1;
  // Each side holds a province of the other, so the peace has to hand land back in both
  // directions.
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
  B().annexation_pending = 1;
  // The same call is made twice: while B's annexation is pending it moves nothing, and once the
  // flag is cleared both provinces go back.
  ReturnOccupiedProvinces(kA, kB);
  EXPECT_EQ(GetProvince(6)->controller, &A());
  B().annexation_pending = 0;
  ReturnOccupiedProvinces(kA, kB);
  EXPECT_EQ(GetProvince(6)->controller, &B());
  EXPECT_EQ(GetProvince(7)->controller, &B());
  EXPECT_TRUE(A().controlled_provinces.IsEmpty());

  GetProvince(6)->SetController(&A(), 0);
  // A holds only province 6 again, so only 6 changes owner; 7 is back under B's control and stays
  // B's.
  CedeOccupiedProvinces(kB, kA);
  EXPECT_EQ(GetProvince(6)->owner, &A());
  EXPECT_EQ(GetProvince(7)->owner, &B());
}

}  // namespace
