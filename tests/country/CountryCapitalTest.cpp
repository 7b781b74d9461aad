// The capital, redeployment times, the bomb programme's date, reach over land and sea, the
// starting relations, the belligerence of a declaration and the ally flags.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../world/AreaWorld.h"
#include "GovernmentFixture.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/EventTypes.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/ProvinceImprovement.h"
#include "rules/Treaty.h"
#include "support/ScopedService.h"
#include "world/PathSearch.h"

namespace {

using countrytest::Categories;
using countrytest::MakeWar;

class CountryCapital : public worldtest::AreaWorld {
 protected:
  void SetUp() override {
    AreaWorld::SetUp();
    timer.SetDate(GameDate(0, 0, 0, 1936));
  }
  static void Point(uint32_t id, int32_t x, int32_t y) {
    GetProvince(id)->army_point.x = x;
    GetProvince(id)->army_point.y = y;
  }
  // A fleet of the country with the number of ships, placed in the province.
  NavalUnit& Fleet(Country& owner, uint32_t province, int32_t ships) {
    fleets.push_back(std::make_unique<NavalUnit>(kNullId, &owner));
    for (int32_t s = 0; s < ships; ++s) {
      auto* ship = new Ship(kNullId, &owner);
      ship->type = 22;
      fleets.back()->divisions.AddTail(ship);
    }
    fleets.back()->PlaceIn(province);
    return *fleets.back();
  }
  void TearDown() override {
    fleets.clear();
    AreaWorld::TearDown();
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  std::vector<std::unique_ptr<NavalUnit>> fleets;
};

TEST_F(CountryCapital, AnOccupiedCapitalHandsOverToTheReplacement) {
  Country& a = MakeCountry(5);
  Country& enemy = MakeCountry(6);
  Land(1, &a);
  Land(2, &a);
  Land(3, &a);
  Chain(2, 3);
  FinishGraph();
  a.capital = 1;
  a.current_capital = 3;
  BuildControlAreas();
  EXPECT_EQ(a.GetSupplyCapital(), 1u);
  EXPECT_EQ(a.GetCapitalProvince(), GetProvince(1));
  EXPECT_EQ(a.GetCapitalArea(), GetProvince(1)->area_object);
  GetProvince(1)->SetController(&enemy, 0);
  EXPECT_EQ(a.GetSupplyCapital(), 3u);
  EXPECT_EQ(a.GetCapitalProvince(), GetProvince(1)) << "the capital itself stays";
  EXPECT_EQ(a.GetCapitalArea(), GetProvince(3)->area_object);
}

TEST_F(CountryCapital, RedeploymentWaitsForTransportCapacity) {
  Country& a = MakeCountry(5);
  Point(1, 0, 0);
  Point(2, 1000, 0);
  Point(3, 29000, 0);  // beyond the wrap: 952 away from 1
  LandUnit unit(kNullId, &a);
  unit.location = 1;
  unit.divisions.AddTail(new ArmyDivision(kNullId, &a));
  a.task_efficiency[3] = 1.0f;
  EXPECT_EQ(a.GetRedeployTime(nullptr, 2), 0);
  struct Case {
    int32_t tc;
    uint32_t target;
    int32_t days;
  };
  const double d2 = 1000 * 0.01 * 0.66, d3 = 952 * 0.01 * 0.66;
  for (const Case& c : {Case{10, 1, 8}, Case{0, 1, 160}, Case{10, 2, static_cast<int32_t>(std::lround(d2 * 0.6 + 8))},
                        Case{0, 2, static_cast<int32_t>(std::lround((d2 * 0.6 + 8) * 20))},
                        Case{10, 3, static_cast<int32_t>(std::lround(d3 * 0.6 + 8))}}) {
    a.tc = c.tc;
    EXPECT_EQ(a.GetRedeployTime(&unit, c.target), c.days) << c.tc << " to " << c.target;
  }
  // Half the capacity in use: twice as long; a slow transport mission stretches it further.
  a.tc = 2;
  a.tc_used = 3;
  EXPECT_EQ(a.GetRedeployTime(&unit, 1), 16);
  a.task_efficiency[3] = 0.5f;
  EXPECT_EQ(a.GetRedeployTime(&unit, 1), 32);
  a.task_efficiency[3] = 0.0f;  // never divides by 0
  EXPECT_EQ(a.GetRedeployTime(&unit, 1), 320);
}

TEST_F(CountryCapital, TheBombProgrammeFollowsTheReactor) {
  Country& a = MakeCountry(5);
  Land(1, &a);
  a.nukedate = GameDate(0, 0, 0, 1940);
  GameDate out(1, 1, 1, 1);
  EXPECT_TRUE(a.GetNextNukeDate(out).IsUndated());
  ProvinceImprovement* reactor = NewImprovement(kNuclearReactor);
  GetProvince(1)->SetImprovement(kNuclearReactor, reactor);
  struct Case {
    float level;
    uint8_t production, doubled;
    int32_t days;  // -1: the zero date
  };
  for (const Case& c : {Case{10, 1, 0, 80}, Case{10, 1, 1, 40}, Case{6, 1, 0, 400}, Case{7, 1, 1, 160},
                        Case{5, 1, 0, -1}, Case{10, 0, 0, -1}}) {
    reactor->baseLevel = reactor->currentLevel = c.level;
    a.abomb_production = c.production;
    a.double_nuke_prod = c.doubled;
    const GameDate next = a.GetNextNukeDate(out);
    EXPECT_EQ(next, out);
    GameDate expected = a.nukedate;
    if (c.days >= 0) expected.AddDays(c.days);
    EXPECT_EQ(next, c.days < 0 ? GameDate() : expected) << c.level << " " << int(c.doubled);
  }
}

TEST_F(CountryCapital, StartingRelationsFollowTheGovernments) {
  constexpr int32_t kNationalSocialist = 0, kFascist = 1, kPaternal = 2, kMarketLiberal = 4, kStalinist = 9;
  struct Case {
    int32_t own, other;
    bool atWar;
    float value;
  };
  for (const Case& c : {Case{kFascist, kFascist, false, 25}, Case{kFascist, kStalinist, false, -100},
                        Case{kStalinist, kFascist, false, -150}, Case{kPaternal, kNationalSocialist, false, 0},
                        Case{kMarketLiberal, kMarketLiberal + 1, false, 0},
                        Case{kMarketLiberal, kMarketLiberal + 1, true, -200},
                        Case{kMarketLiberal, 7, false, -25}, Case{7, kMarketLiberal, false, -25},
                        Case{kFascist, kFascist, true, 25}}) {
    Country a(5), b(6);
    ScopedValue ta(CountryTable[5], &a), tb(CountryTable[6], &b);
    Categories categories;
    categories.Set(a, c.own);
    categories.Set(b, c.other);
    if (c.atWar) MakeWar(a, b);
    a.SetInitialRelation(&b);
    EXPECT_FLOAT_EQ(a.relations.Get(6).GetValue(), c.value) << c.own << " " << c.other;
    EXPECT_FLOAT_EQ(b.relations.Get(5).GetValue(), c.value) << c.own << " " << c.other;
  }
  // A value already set stays; the whole table starts from each existing country.
  Country a(5), b(6), d(7);
  ScopedValue ta(CountryTable[5], &a), tb(CountryTable[6], &b), td(CountryTable[7], &d);
  Categories categories;
  categories.Set(a, kFascist);
  categories.Set(b, kFascist);
  categories.Set(d, kStalinist);
  a.relations.Get(6).SetValue(3);
  a.InitRelationValues();
  EXPECT_FLOAT_EQ(a.relations.Get(6).GetValue(), 3);
  EXPECT_FLOAT_EQ(b.relations.Get(5).GetValue(), 0);
  EXPECT_FLOAT_EQ(d.relations.Get(5).GetValue(), -100);
  EXPECT_FLOAT_EQ(a.relations.Get(5).GetValue(), 0) << "nothing towards itself";
}

TEST_F(CountryCapital, ADeclarationRaisesBelligerenceByTargetAndTreaty) {
  constexpr int32_t kFascist = 1, kMarketLiberal = 4;
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country& a = MakeCountry(5);
  Country& minor = MakeCountry(8);
  Country& major = MakeCountry(3);  // GER
  Categories categories;
  categories.Set(a, kMarketLiberal);
  minor.belligerence = 30.0f;
  a.RaiseBelligerenceOnWar(8);
  EXPECT_FLOAT_EQ(a.belligerence, 0.0f) << "10 - 30 is nothing";
  auto* peace = new Treaty(kNullId);
  peace->Init(Treaty::kPeace);
  peace->first = 8;
  peace->second = 5;
  AddTreaty(peace);
  a.RaiseBelligerenceOnWar(8);
  EXPECT_FLOAT_EQ(a.belligerence, 10.0f);
  major.belligerence = 20.0f;
  a.RaiseBelligerenceOnWar(3);
  EXPECT_FLOAT_EQ(a.belligerence, 15.0f);
  categories.Set(a, kFascist);
  a.RaiseBelligerenceOnWar(3);
  EXPECT_FLOAT_EQ(a.belligerence, 40.0f);
  minor.regular_id = 5;  // our own offshoot: only the treaty counts
  a.RaiseBelligerenceOnWar(8);
  EXPECT_FLOAT_EQ(a.belligerence, 50.0f);
}

TEST_F(CountryCapital, AllyFlagsMarkTheMembersAndAreClearedApart) {
  Country& a = MakeCountry(5);
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(5);
  alliance.GetMembers().AddTail(9);
  a.SetAllyFlag(12, 1);
  a.SetAlliance(&alliance);
  EXPECT_EQ(a.alliance, &alliance);
  EXPECT_EQ(a.IsAllyFlagSet(9), 1);
  EXPECT_EQ(a.IsAllyFlagSet(12), 1) << "other flags stay";
  EXPECT_EQ(a.IsAllyFlagSet(13), 0);
  a.SetAllyFlag(999, 1);
  EXPECT_EQ(a.IsAllyFlagSet(999), 0);
  a.ClearAllyFlags();
  EXPECT_EQ(a.IsAllyFlagSet(9), 0);
  a.SetAlliance(&alliance);
  a.SetAlliance(nullptr);
  EXPECT_EQ(a.IsAllyFlagSet(9), 0) << "no alliance, no allies";
}

// Reach: A's capital 1 with its port at 2, the sea 10..13, B's capital 20 with its port at 21;
// C holds 30 between A's 3 and B's 22 over land.
class CountryReach : public CountryCapital {
 protected:
  void SetUp() override {
    CountryCapital::SetUp();
    a = &MakeCountry(5);
    b = &MakeCountry(6);
    c = &MakeCountry(7);
    enemy = &MakeCountry(8);
    rebels = &MakeCountry(kRebelCountry);
    for (uint32_t id : {1u, 2u, 3u}) Land(id, a);
    for (uint32_t id : {20u, 21u, 22u}) Land(id, b);
    Land(30, c);
    Land(40, enemy);
    Chain(1, 3);
    Chain(20, 22);
    Connect(3, 30);
    Connect(30, 22);
    for (uint32_t id = 10; id <= 13; ++id) {
      Sea(id, 100);
      Point(id, 100 * static_cast<int32_t>(id), 0);
    }
    Chain(10, 13);
    Connect(2, 10);
    Connect(13, 21);
    FinishGraph();
    GetProvince(2)->CreatePort();
    GetProvince(21)->CreatePort();
    a->capital = 1;
    b->capital = 20;
    c->capital = 30;
    enemy->capital = 40;
    BuildControlAreas();
    MakeWar(*a, *enemy);  // A is at war, so the reach is worked out
  }
  float Reach(uint32_t i) {
    a->UpdateReach();
    return a->per_country_factor[i];
  }
  // Cuts C's land between A and B out of reach: another alliance.
  void SplitByAlliance() {
    c->SetAlliance(&other);
  }
  void TearDown() override {
    c->SetAlliance(nullptr);
    CountryCapital::TearDown();
  }

  Country* a = nullptr;
  Country* b = nullptr;
  Country* c = nullptr;
  Country* enemy = nullptr;
  Country* rebels = nullptr;
  CountryGroup other{kNullId, CountryGroup::kAlliance};
};

TEST_F(CountryReach, PeaceReachesEveryoneAndWarNobody) {
  ASSERT_EQ(GetProvince(2)->area_object, GetProvince(1)->area_object);
  ASSERT_EQ(GetProvince(1)->area_object->hub, 2) << "the port is the hub";
  MakeWar(*a, *enemy);
  enemy->relations.Get(5).war = a->relations.Get(8).war = 0;
  a->relations.UpdateAtWarFlag();
  enemy->relations.UpdateAtWarFlag();
  ASSERT_FALSE(a->IsAtWar());
  for (uint32_t i : {6u, 7u, 8u}) EXPECT_FLOAT_EQ(Reach(i), 1.0f) << i;
  for (uint32_t i : {0u, 9u, 163u, kRebelCountry}) EXPECT_FLOAT_EQ(Reach(i), 0.0f) << i;
  MakeWar(*a, *enemy);
  EXPECT_FLOAT_EQ(Reach(8), 0.0f);
  // Without a supply capital in an area nothing is reached.
  a->capital = a->current_capital = 0;
  a->per_country_factor[6] = 0.5f;
  EXPECT_FLOAT_EQ(Reach(6), 0.0f);
}

TEST_F(CountryReach, OverLandThroughTheSameAllianceAndNeighbours) {
  EXPECT_FLOAT_EQ(Reach(7), 1.0f) << "C's capital area borders A's";
  EXPECT_FLOAT_EQ(Reach(6), 1.0f) << "through C: neither has an alliance, and that counts as the same";
  SplitByAlliance();
  a->UpdateReach();
  const float bySea = a->per_country_factor[6];
  EXPECT_FLOAT_EQ(bySea, 1.0f) << "then by sea, past no fleet";
  const List<uint32_t>& route = a->per_country_lists[6];
  ASSERT_EQ(route.GetCount(), 6u);
  std::vector<uint32_t> ids;
  for (auto* n = route.GetHead(); n; n = n->next) ids.push_back(n->value);
  EXPECT_EQ(ids, (std::vector<uint32_t>{2, 10, 11, 12, 13, 21})) << "hub to hub";
}

TEST_F(CountryReach, HostileFleetsOnTheSeaRouteCutTheReach) {
  SplitByAlliance();
  constexpr float kLength = 6.0f;
  Fleet(*b, 11, 4);  // not hostile
  EXPECT_FLOAT_EQ(Reach(6), 1.0f);
  NavalUnit& raiders = Fleet(*enemy, 11, 3);
  // C = max(2, 0 + 0) = 2, max(1, 2 / 6) = 1: a third of the way through, one province of six.
  EXPECT_FLOAT_EQ(Reach(6), (1.0f / 3.0f) * (1.0f - 1.0f / kLength));
  Fleet(*rebels, 12, 1);
  EXPECT_FLOAT_EQ(Reach(6), (1.0f / 4.0f) * (1.0f - 2.0f / kLength));
  // Capacity: transports / 10 + ports / 6 against the route's length.
  a->transports = 240.0f;  // C = 24, 24 / 6 = 4
  EXPECT_FLOAT_EQ(Reach(6), 1.0f * (1.0f - 2.0f / kLength));
  a->transports = 0.0f;
  // A pact suspends the war: the raiders pass as friends.
  a->relations.Get(8).warOverride = 1;
  EXPECT_FLOAT_EQ(Reach(6), (1.0f / 1.0f) * (1.0f - 1.0f / kLength));
  a->relations.Get(8).warOverride = 0;
  raiders.PlaceIn(0);
  EXPECT_FLOAT_EQ(Reach(6), 1.0f * (1.0f - 1.0f / kLength));
  // A sea with no way through reaches nothing, and a stale cache is not trusted.
  a->per_country_lists[6].RemoveAll();
  a->per_country_lists[6].AddTail(99);
  GetProvince(12)->terrain = 0;  // land in the way: the search finds no route
  GetProvince(12)->area = 1;
  EXPECT_FLOAT_EQ(Reach(6), 0.0f);
  EXPECT_TRUE(a->per_country_lists[6].IsEmpty());
}

// A saved game keeps the capital and not the one in use while it is lost: the start of a loaded
// game chooses that one as the hours do, so the reach it works out is the reach of the game saved.
TEST_F(CountryReach, ALoadedGameStartsFromTheCapitalInUseWhileItsOwnIsLost) {
  ScenarioHeader header;
  header.saved = 1;
  ScopedService<ScenarioHeader> savedGame{TheScenarioHeader, &header};
  GetProvince(1)->SetController(enemy, 0);
  a->current_capital = a->capital;  // as the save's country block reads back
  SimpleEvent started(CKQEVT_GAME_STARTED, *a->GetTypedId());
  a->HandleEvent(&started);
  const uint32_t inUse = a->GetSupplyCapital();
  const float reach = a->per_country_factor[6];
  EXPECT_EQ(GetProvince(inUse)->controller, a) << inUse;
  a->ChooseReplacementCapital();
  EXPECT_EQ(a->GetSupplyCapital(), inUse) << "the hour keeps the start's choice";
  EXPECT_FLOAT_EQ(Reach(6), reach);
  EXPECT_FLOAT_EQ(reach, 1.0f) << "over the sea from the port the country still holds";
}

}  // namespace
