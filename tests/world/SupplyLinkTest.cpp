// Supply links, supply sources, the pools and the province's convoy lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AreaWorld.h"
#include "rules/Convoy.h"
#include "rules/CountryGroup.h"

using worldtest::AreaWorld;

namespace {

class SupplyLinkTest : public worldtest::AlliedLineWorld<> {
 protected:
  // Marks every land province's link, so a re-routed one shows.
  static void MarkLinks() {
    for (uint32_t id = 1; id <= 20; ++id)
      if (GetProvince(id)->IsLand()) GetProvince(id)->supply_link = kMarked;
  }
  static constexpr int32_t kMarked = 77;
};

TEST_F(SupplyLinkTest, PoolsStayWithin0And9999) {
  struct Case {
    float before, added, after;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case k : {Case{0, 20000, 9999}, Case{3, -5, 0}, Case{5, 2.5f, 7.5f}, Case{5, nan, 0}, Case{5, inf, 9999},
                       Case{5, -inf, 0}}) {
    SCOPED_TRACE(k.added);
    Province* p = GetProvince(1);
    p->supplypool = p->oilpool = p->energypool = p->metalpool = p->rarematerialspool = k.before;
    p->AddSupplyPool(k.added);
    p->AddOilPool(k.added, false);
    p->AddEnergyPool(k.added, false);
    p->AddMetalPool(k.added, false);
    p->AddRareMaterialsPool(k.added, false);
    for (float pool : {p->supplypool, p->oilpool, p->energypool, p->metalpool, p->rarematerialspool})
      EXPECT_EQ(pool, k.after);
  }
  // The record flag keeps the addition.
  Province* p = GetProvince(1);
  p->AddOilPool(4.0f, true);
  p->AddMetalPool(6.0f, false);
  EXPECT_EQ(p->resources.oil, 4.0f);
  EXPECT_EQ(p->resources.metal, 0.0f);
}

TEST_F(SupplyLinkTest, LinksLeadToTheCapitalOrTheNearestFriendlyHub) {
  SetUpWorld();
  EXPECT_EQ(GetProvince(4)->supply_link, 1);
  // B's capital area is its own: B supplies from there.
  EXPECT_EQ(GetProvince(7)->supply_link, 8);
  // The island lies in no capital area and has no supplies: nothing.
  EXPECT_EQ(GetProvince(20)->supply_link, 0);
  GetProvince(20)->supplypool = 5.0f;
  GetProvince(20)->UpdateSupplyLink();
  EXPECT_EQ(GetProvince(20)->supply_link, 20);
  // Without a capital the search goes on to the ally's hub next door.
  a->capital = 5000;
  a->current_capital = 6000;
  GetProvince(4)->UpdateSupplyLink();
  EXPECT_EQ(GetProvince(4)->supply_link, 7);
}

TEST_F(SupplyLinkTest, DrainingANonCapitalPoolReroutesExactlyItsLinkedProvinces) {
  SetUpWorld();
  MarkLinks();
  GetProvince(3)->supply_link = 5;
  GetProvince(4)->supply_link = 5;
  GetProvince(5)->supplypool = 10.0f;
  GetProvince(5)->AddSupplyPool(-10.0f);
  for (uint32_t id = 1; id <= 20; ++id) {
    if (!GetProvince(id)->IsLand()) continue;
    SCOPED_TRACE(id);
    EXPECT_EQ(GetProvince(id)->supply_link, id == 3 || id == 4 ? 1 : kMarked);
  }
  // The capital's pool re-routes nothing.
  MarkLinks();
  GetProvince(2)->supply_link = 1;
  GetProvince(1)->supplypool = 10.0f;
  GetProvince(1)->AddSupplyPool(-10.0f);
  EXPECT_EQ(GetProvince(2)->supply_link, 1);
  EXPECT_EQ(GetProvince(4)->supply_link, kMarked);
}

TEST_F(SupplyLinkTest, FillingAnEmptyPoolReroutesTheControllersAndTheAlliesProvinces) {
  SetUpWorld();
  MarkLinks();
  GetProvince(5)->AddSupplyPool(3.0f);
  for (uint32_t id = 1; id <= 20; ++id) {
    const Province* p = GetProvince(id);
    if (!p->IsLand() || !p->controller) continue;
    SCOPED_TRACE(id);
    if (p->controller == c)
      EXPECT_EQ(p->supply_link, kMarked);
    else
      EXPECT_NE(p->supply_link, kMarked);
  }
}

TEST_F(SupplyLinkTest, SourcesAndSupplyInGroupsAndAcrossBorders) {
  SetUpWorld();
  // A's own province: its own link, even without supplies there.
  EXPECT_EQ(GetProvince(4)->FindSupplySource(a), 1);
  // In the allied group with A's capital: A's supply capital.
  EXPECT_EQ(GetProvince(7)->FindSupplySource(a), 1);
  // C's own; B, not C's friend, draws on its own province next door.
  EXPECT_EQ(GetProvince(9)->FindSupplySource(c), 9);
  EXPECT_EQ(GetProvince(9)->FindSupplySource(b), 8);
  // Access from C opens C's link to B.
  c->relations.Get(2).access = 0;
  b->relations.Get(3).access = 1;
  EXPECT_EQ(GetProvince(9)->FindSupplySource(b), 9);
  b->relations.Get(3).access = 0;
  // Sea provinces and the island.
  EXPECT_EQ(GetProvince(21)->FindSupplySource(a), -1);
  EXPECT_TRUE(GetProvince(21)->CanBeSupplied(c));
  EXPECT_FALSE(GetProvince(0)->CanBeSupplied(a));
  EXPECT_TRUE(GetProvince(4)->CanBeSupplied(a));
  EXPECT_FALSE(GetProvince(20)->CanBeSupplied(a));
  EXPECT_TRUE(GetProvince(9)->CanBeSupplied(b));  // from B's capital
}

TEST_F(SupplyLinkTest, LinkIdGivesTheOwnHubForALinkInAnotherArea) {
  SetUpWorld();
  GetProvince(20)->supply_link = 1;
  EXPECT_EQ(GetProvince(20)->GetSupplyLinkId(), GetProvince(20)->area_object->hub);
  EXPECT_EQ(GetProvince(20)->GetSupplyLinkId(), 20);
  EXPECT_EQ(GetProvince(4)->GetSupplyLinkId(), 1);
}

TEST_F(SupplyLinkTest, ConvoysAreListedOnTheirRoute) {
  Convoy convoy(3, 1, 2);
  EXPECT_EQ(convoy.GetStartProvince(), 1u);
  EXPECT_EQ(convoy.GetEndProvince(), 2u);
  Province* p = GetProvince(21);
  p->AddConvoy(&convoy);
  ASSERT_EQ(p->convoys.GetCount(), 1u);
  EXPECT_EQ(p->convoy_countries.GetAt(0), 3u);
  p->RemoveConvoy(&convoy);
  EXPECT_TRUE(p->convoys.IsEmpty());
  p->AddConvoy(&convoy);
  p->ClearConvoys();
  EXPECT_TRUE(p->convoys.IsEmpty());
}

}  // namespace
