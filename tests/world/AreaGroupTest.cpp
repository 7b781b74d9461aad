// Area groups, the lead country of a group, the area path search and the walk that reaches
// what it finds.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "AreaWorld.h"
#include "rules/CountryGroup.h"

using worldtest::AreaWorld;

namespace {

class AreaGroupTest : public AreaWorld {
 protected:
  void Ally(Country& a, Country& b) {
    alliance.GetMembers().AddTail(a.GetIndex());
    alliance.GetMembers().AddTail(b.GetIndex());
    a.SetAlliance(&alliance);
    b.SetAlliance(&alliance);
  }
  CountryGroup alliance{TypedId(6, 901), CountryGroup::kAlliance};
};

TEST_F(AreaGroupTest, TouchingAlliesShareOneGroupANeutralHasItsOwnTwoBlocksGiveTwo) {
  // 1-2 A, 3 B (A's ally), 4 C (neutral), 5 A again beyond C.
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  Country& c = MakeCountry(3);
  Ally(a, b);
  Land(1, &a);
  Land(2, &a);
  Land(3, &b);
  Land(4, &c);
  Land(5, &a);
  Chain(1, 5);
  FinishGraph();
  BuildControlAreas();

  auto group = [](uint32_t id) { return GetProvince(id)->area_object->AsCountryArea()->group; };
  ASSERT_NE(group(1), nullptr);
  EXPECT_EQ(group(1), group(3));
  EXPECT_NE(group(4), group(1));
  EXPECT_NE(group(5), group(1));
  EXPECT_NE(group(5), group(4));
  EXPECT_EQ(a.area_groups.GetCount(), 2u);
  EXPECT_EQ(b.area_groups.GetCount(), 1u);
  EXPECT_EQ(c.area_groups.GetCount(), 1u);
  EXPECT_EQ(group(1)->CountProvinces(), 3u);
  EXPECT_TRUE(group(1)->ContainsController(&b));
  EXPECT_FALSE(group(1)->ContainsController(&c));
  List<Province*> provinces;
  provinces.AddTail(GetProvince(9));
  group(1)->CollectProvinces(provinces);
  ASSERT_EQ(provinces.GetCount(), 3u);
  EXPECT_EQ(provinces.GetAt(0)->GetId(), 1u);
  EXPECT_EQ(provinces.GetAt(2)->GetId(), 3u);

  // The groups follow a change of control.
  Hold(4, &b);
  EXPECT_EQ(group(5), group(1));
  EXPECT_EQ(a.area_groups.GetCount(), 1u);
  EXPECT_TRUE(c.area_groups.IsEmpty());
}

TEST_F(AreaGroupTest, LeadCountryScoresTheMembersAndFallsBackToTheAsker) {
  Country& a = MakeCountry(1);   // a major power
  Country& b = MakeCountry(20);  // not one
  Country& asker = MakeCountry(30);
  Ally(a, b);
  Land(1, &a);
  for (uint32_t id = 2; id <= 5; ++id) Land(id, &b);
  Chain(1, 5);
  FinishGraph();
  BuildControlAreas();
  AreaGroup* group = GetProvince(1)->area_object->AsCountryArea()->group;

  // A: 1 province + 5 major; B: 4 provinces.
  EXPECT_EQ(group->ChooseLeadCountry(&asker), 1u);
  a.capital = 1;
  EXPECT_EQ(group->ChooseLeadCountry(&asker), 1u);
  a.capital = 0;
  b.capital = 2;  // B: 4 + 5 beats 6
  EXPECT_EQ(group->ChooseLeadCountry(&asker), 20u);
  // Members the asker fights, puppets and countries under military control do not qualify.
  asker.relations.Get(20).war = 1;
  EXPECT_EQ(group->ChooseLeadCountry(&asker), 1u);
  a.relations.master = 5;
  EXPECT_EQ(group->ChooseLeadCountry(&asker), 30u);
  a.relations.master = 0;
  a.military_control[7] = 1;
  EXPECT_EQ(group->ChooseLeadCountry(&asker), 30u);
}

TEST_F(AreaGroupTest, PathSearchFindsChainsOfCountryAreasAndClearsItsMarks) {
  // 1 A - 2 B - 3 C - 4 D; 5 E linked to A only over the sea province 10.
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  Country& c = MakeCountry(3);
  Country& d = MakeCountry(4);
  Country& e = MakeCountry(5);
  Land(1, &a);
  Land(2, &b);
  Land(3, &c);
  Land(4, &d);
  Land(5, &e);
  Chain(1, 4);
  Sea(10, 100);
  Connect(1, 10);
  Connect(10, 5);
  FinishGraph();
  BuildControlAreas();
  Area* start = AreaOf(1);

  List<Area*> path;
  path.AddTail(AreaOf(5));
  EXPECT_TRUE(FindAreaPath(start, start, AccessibleAreaCost(&a), path));
  EXPECT_EQ(path.GetCount(), 1u);  // left as it was
  path.RemoveAll();

  // Nobody grants A entry: no neighbour may be entered.
  EXPECT_FALSE(FindAreaPath(start, AreaOf(3), AccessibleAreaCost(&a), path));
  // Access to B and C opens the way to D, whose first province A may not enter.
  a.relations.Get(2).access = 1;  // A's own entries: what A may enter
  a.relations.Get(3).access = 1;
  EXPECT_TRUE(FindAreaPath(start, AreaOf(4), AccessibleAreaCost(&a), path));
  ASSERT_EQ(path.GetCount(), 3u);
  EXPECT_EQ(path.GetAt(0), AreaOf(2));
  EXPECT_EQ(path.GetAt(2), AreaOf(4));
  // ... but not when the closed area is a direct neighbour of the start.
  path.RemoveAll();
  EXPECT_FALSE(FindAreaPath(AreaOf(3), AreaOf(4), AccessibleAreaCost(&a), path));
  // A sea between two areas is never crossed.
  a.relations.Get(5).access = 1;
  EXPECT_FALSE(FindAreaPath(start, AreaOf(5), AccessibleAreaCost(&a), path));
  EXPECT_TRUE(path.IsEmpty());
  for (Area* area : worldtest::AllAreas()) EXPECT_EQ(area->mark, 0);

  // Own provinces cost nothing, provinces without owner may not be entered.
  CountryArea& own = *start->AsCountryArea();
  EXPECT_EQ(OwnOrAccessibleAreaCost(&a).GetCost(own), 1.0f);
  EXPECT_EQ(OwnOrAccessibleAreaCost(&a).GetCost(*AreaOf(4)->AsCountryArea()), -1.0f);
  GetProvince(4)->owner = nullptr;
  EXPECT_EQ(OwnOrAccessibleAreaCost(&a).GetCost(*AreaOf(4)->AsCountryArea()), -1.0f);
  GetProvince(4)->owner = &d;
}

TEST_F(AreaGroupTest, OneWalkReachesWhatTheSearchFindsForEveryPairOfAreas) {
  // 1 A - 2 B - 3 C - 4 D - 5 A, 6 E off 3, 7 F off 2 that sees 1 but is not seen by it (a
  // one-way border), 8 G over the sea province 10 from 1.
  Country& a = MakeCountry(1);
  std::vector<Country*> others;
  for (uint32_t index = 2; index <= 7; ++index) others.push_back(&MakeCountry(index));
  Land(1, &a);
  for (uint32_t id = 2; id <= 4; ++id) Land(id, others[id - 2]);
  Land(5, &a);
  Land(6, others[3]);
  Land(7, others[4]);
  Land(8, others[5]);
  Chain(1, 5);
  Connect(3, 6);
  Connect(2, 7);
  graph[7].push_back(NeighbourEntry{1, 0, 0});
  Sea(10, 100);
  Connect(1, 10);
  Connect(10, 8);
  FinishGraph();
  BuildControlAreas();

  // Which countries A may enter, case by case: none, a way round the closed C, all of them.
  const std::vector<std::vector<uint32_t>> accesses = {{}, {2, 4}, {2, 3, 5}, {2, 3, 4, 5, 6, 7}};
  for (const std::vector<uint32_t>& access : accesses) {
    for (uint32_t index = 2; index <= 7; ++index) a.relations.Get(index).access = 0;
    for (uint32_t index : access) a.relations.Get(index).access = 1;
    const AccessibleAreaCost accessible(&a);
    const OwnOrAccessibleAreaCost ownOrAccessible(&a);
    for (const AreaCostRule* rule : std::initializer_list<const AreaCostRule*>{&accessible, &ownOrAccessible})
      for (Area* from : worldtest::AllAreas()) {
        const AreaReach reach(from, *rule);
        for (Area* to : worldtest::AllAreas()) {
          List<Area*> path;
          EXPECT_EQ(reach.Reaches(to), FindAreaPath(from, to, *rule, path))
              << "from the area of " << from->GetFirstProvince()->GetId() << " to that of "
              << to->GetFirstProvince()->GetId() << " with access to " << access.size() << " countries";
        }
        for (Area* area : worldtest::AllAreas()) EXPECT_EQ(area->mark, 0);
      }
  }
  EXPECT_FALSE(AreaReach(nullptr, AccessibleAreaCost(&a)).Reaches(AreaOf(1)));
  EXPECT_FALSE(AreaReach(AreaOf(1), AccessibleAreaCost(&a)).Reaches(nullptr));
}

}  // namespace
