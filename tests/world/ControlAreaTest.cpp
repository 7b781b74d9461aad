// Control areas: building, splitting, merging and destroying them as control changes, the hub
// choice and the cached division count.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "AreaWorld.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"

using worldtest::AreaWorld;
using worldtest::CheckAreas;

namespace {

class ControlAreaTest : public AreaWorld {};

TEST_F(ControlAreaTest, BuildMakesConnectedPiecesSeasByRegionAndLakesApart) {
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  // 1-2-3 A, 4 B, 5-6 A; 10-11 ocean of region 100, 12 ocean of region 101; 20-21 lake.
  for (uint32_t id : {1u, 2u, 3u, 5u, 6u}) Land(id, &a);
  Land(4, &b);
  Chain(1, 6);
  Sea(10, 100);
  Sea(11, 100);
  Sea(12, 101);
  Connect(10, 11);
  Connect(11, 12);
  Connect(3, 10);
  Connect(6, 12);
  Sea(20, 94, kTerrainRiver, kLakeArea);
  Sea(21, 94, kTerrainRiver, kLakeArea);
  Connect(20, 21);
  Connect(1, 20);
  // A river outside the lakes stays without area.
  Sea(30, 100, kTerrainRiver, 460);
  Connect(6, 30);
  FinishGraph();
  BuildControlAreas();

  EXPECT_EQ(CheckAreas(), "");
  EXPECT_EQ(AreaCount(a), 2u);
  EXPECT_EQ(AreaCount(b), 1u);
  EXPECT_EQ(AreaOf(1), AreaOf(3));
  EXPECT_NE(AreaOf(3), AreaOf(5));
  EXPECT_EQ(SeaAreaList.GetCount(), 2u);
  EXPECT_EQ(AreaOf(10), AreaOf(11));
  EXPECT_NE(AreaOf(11), AreaOf(12));
  EXPECT_EQ(LakeAreaList.GetCount(), 1u);
  EXPECT_EQ(AreaOf(20), AreaOf(21));
  EXPECT_EQ(AreaOf(30), nullptr);
  EXPECT_EQ(AreaOf(1)->GetLinkCount(AreaOf(4)), 1);
  EXPECT_EQ(AreaOf(1)->GetLinkCount(AreaOf(20)), 1);
  EXPECT_FALSE(AreaOf(1)->IsLandlocked());
  // Each piece keeps its own hub: its first province without ports.
  EXPECT_EQ(AreaOf(1)->hub, 1);
  EXPECT_EQ(AreaOf(5)->hub, 5);

  DestroyControlAreas();
  EXPECT_EQ(AreaCount(a), 0u);
  EXPECT_EQ(AreaOf(1), nullptr);
  EXPECT_TRUE(SeaAreaList.IsEmpty());
}

TEST_F(ControlAreaTest, CapturingTheConnectingProvinceSplitsTheAreaAndRelinksItsSupply) {
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  for (uint32_t id = 1; id <= 5; ++id) Land(id, &a);
  Land(6, &b);
  Chain(1, 6);
  FinishGraph();
  a.capital = 1;
  BuildControlAreas();
  for (uint32_t id = 1; id <= 5; ++id) GetProvince(id)->UpdateSupplyLink();
  EXPECT_EQ(GetProvince(5)->supply_link, 1);

  Hold(3, &b);
  EXPECT_EQ(CheckAreas(), "");
  EXPECT_EQ(AreaCount(a), 2u);
  EXPECT_EQ(AreaOf(1), AreaOf(2));
  EXPECT_EQ(AreaOf(4), AreaOf(5));
  EXPECT_NE(AreaOf(2), AreaOf(4));
  EXPECT_EQ(AreaCount(b), 2u);  // 3 does not touch 6
  // The cut-off piece has no supply source any more; the capital's piece keeps it.
  EXPECT_EQ(GetProvince(2)->supply_link, 1);
  EXPECT_EQ(GetProvince(4)->supply_link, 0);
  EXPECT_EQ(GetProvince(5)->supply_link, 0);
}

TEST_F(ControlAreaTest, JoiningTwoAreasMergesIntoTheLargerOrTheOneFoundFirst) {
  struct Case {
    uint32_t leftEnd;  // A holds 1..leftEnd, 4..7 beyond the free province 3 up to rightEnd
    uint32_t rightEnd;
    uint32_t keeperProvince;
  };
  for (const Case c : {Case{2, 6, 4}, Case{2, 5, 2}, Case{2, 4, 2}}) {
    SCOPED_TRACE(c.keeperProvince);
    SetUp();
    graph.clear();
    Country& a = MakeCountry(1);
    for (uint32_t id = 1; id <= 2; ++id) Land(id, id <= c.leftEnd ? &a : nullptr);
    Land(3, nullptr);
    for (uint32_t id = 4; id <= c.rightEnd; ++id) Land(id, &a);
    Chain(1, c.rightEnd);
    FinishGraph();
    BuildControlAreas();
    Area* keeper = AreaOf(c.keeperProvince);
    Hold(3, &a);
    EXPECT_EQ(CheckAreas(), "");
    EXPECT_EQ(AreaCount(a), 1u);
    EXPECT_EQ(AreaOf(3), keeper);
    EXPECT_EQ(AreaOf(c.rightEnd), keeper);
    TearDown();
  }
}

TEST_F(ControlAreaTest, LosingTheLastProvinceDestroysTheAreaAndEveryLinkToIt) {
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  Land(1, &b);
  Land(2, &a);
  Land(3, &b);
  Chain(1, 3);
  Sea(10, 100);
  Connect(2, 10);
  FinishGraph();
  BuildControlAreas();
  EXPECT_EQ(AreaCount(a), 1u);
  EXPECT_EQ(AreaCount(b), 2u);

  Hold(2, &b);
  EXPECT_EQ(CheckAreas(), "");
  EXPECT_EQ(AreaCount(a), 0u);
  EXPECT_EQ(AreaCount(b), 1u);
  EXPECT_EQ(AreaOf(10)->links.GetCount(), 1u);
  EXPECT_TRUE(a.area_groups.IsEmpty());
}

TEST_F(ControlAreaTest, RandomCapturesKeepEveryAreaAndLinkCount) {
  constexpr uint32_t kSide = 8;
  Country* holders[4] = {nullptr, &MakeCountry(1), &MakeCountry(2), &MakeCountry(3)};
  std::mt19937 random(39);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint32_t id = 1 + y * kSide + x;
      Land(id, holders[random() % 4]);
      if (x + 1 < kSide) Connect(id, id + 1);
      if (y + 1 < kSide) Connect(id, id + kSide);
    }
  // A sea of two regions along the west coast.
  for (uint32_t y = 0; y < kSide; ++y) {
    const uint32_t sea = 100 + y;
    Sea(sea, y < kSide / 2 ? 100 : 101);
    Connect(sea, 1 + y * kSide);
    if (y > 0) Connect(sea, sea - 1);
  }
  FinishGraph();
  BuildControlAreas();
  ASSERT_EQ(CheckAreas(), "");
  for (int step = 0; step < 400; ++step) {
    const uint32_t id = 1 + random() % (kSide * kSide);
    Hold(id, holders[random() % 4]);
    ASSERT_EQ(CheckAreas(), "") << "step " << step << " province " << id;
  }
}

// The controller an area answers is kept between questions: each change it is made of is seen
// at the next one, whether it moves the border epoch (a capture, a country gone) or only the
// province list (the first province another's), and a sea's is never kept.
TEST_F(ControlAreaTest, TheAreasControllerFollowsEveryChangeItIsMadeOf) {
  Country* b = nullptr;
  struct Case {
    const char* what;
    uint32_t asked;  // the province whose area is asked after the change
    std::function<void()> change;
    uint32_t expected;  // the country's index, 0 for none
  } const cases[] = {
      {"nothing changed", 2, [] {}, 1},
      {"the first province captured", 2, [&] { Hold(1, b); }, 1},
      {"the captured one's own area", 1, [&] { Hold(1, b); }, 2},
      {"a province of another put first", 2, [] { AreaOf(2)->provinces.AddHead(GetProvince(4)); }, 2},
      {"the first province taken off the list", 2,
       [] {
         AreaOf(2)->provinces.AddHead(GetProvince(4));
         EXPECT_EQ(AreaOf(2)->GetController()->GetIndex(), 2u);
         AreaOf(2)->provinces.Remove(GetProvince(4));
       },
       1},
      {"the controller gone with its country", 2,
       [] {
         // As the country's destructor leaves its provinces.
         for (uint32_t id = 1; id <= 3; ++id) GetProvince(id)->controller = nullptr;
         Province::NoteBorderChanged();
       },
       0},
      {"a sea's controller written alone", 10, [&] { GetProvince(10)->controller = b; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Country& a = MakeCountry(1);
    b = &MakeCountry(2);
    // 1-2-3 A, 4 B, the sea 10 off 3.
    for (uint32_t id : {1u, 2u, 3u}) Land(id, &a);
    Land(4, b);
    Chain(1, 4);
    Sea(10, 100);
    Connect(3, 10);
    FinishGraph();
    BuildControlAreas();
    // Asked before the change, so that an answer is kept.
    for (uint32_t id : {1u, 2u, 10u}) (void)AreaOf(id)->GetController();
    c.change();
    const Country* got = AreaOf(c.asked)->GetController();
    EXPECT_EQ(got ? got->GetIndex() : 0u, c.expected);
    // Leave the lists as the areas were built, for the tear-down.
    AreaOf(2)->provinces.Remove(GetProvince(4));
  }
}

// Whether an area borders an enemy is kept between questions too: a war or a peace, a
// neighbour passing to another holder, a link gained and a sea's controller are each seen at
// the next question.
TEST_F(ControlAreaTest, BorderingAnEnemyFollowsTheWarsTheNeighboursAndTheLinks) {
  Country *a = nullptr, *b = nullptr, *c = nullptr;
  const auto peace = [](Country& x, Country& y) {
    x.relations.Get(y.GetIndex()).war = 0;
    y.relations.Get(x.GetIndex()).war = 0;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool borders;  // of A's area holding 2
  } const cases[] = {
      {"nothing changed, at peace", [] {}, false},
      {"war with the neighbour", [&] { SetWar(*a, *b); }, true},
      {"war with a country beyond it", [&] { SetWar(*a, *c); }, false},
      {"the neighbour taken by the one at war",
       [&] {
         SetWar(*a, *c);
         Hold(3, c);
       },
       true},
      {"war, then peace",
       [&] {
         SetWar(*a, *b);
         EXPECT_TRUE(AreaOf(2)->BordersWarEnemy());
         peace(*a, *b);
       },
       false},
      {"a link gained towards the one at war",
       [&] {
         SetWar(*a, *c);
         Hold(5, c);
       },
       true},
      {"the sea off it held by the one at war",
       [&] {
         SetWar(*a, *c);
         GetProvince(10)->SetController(c, 0);
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Restart();
    a = &MakeCountry(1);
    b = &MakeCountry(2);
    c = &MakeCountry(3);
    // 1-2 A, 3 B, 4 C; 5 free beside 2; the sea 10 off 1 and 2.
    Land(1, a);
    Land(2, a);
    Land(3, b);
    Land(4, c);
    Land(5, nullptr);
    Chain(1, 4);
    Connect(2, 5);
    Sea(10, 100);
    Connect(1, 10);
    Connect(2, 10);
    FinishGraph();
    BuildControlAreas();
    // Asked before the change, so that an answer is kept.
    EXPECT_FALSE(AreaOf(2)->BordersWarEnemy());
    k.change();
    EXPECT_EQ(AreaOf(2)->BordersWarEnemy(), k.borders);
  }
}

TEST_F(ControlAreaTest, HubScoreRanksPortsByFortIndustryPointsConvoysAndSupplies) {
  Country& a = MakeCountry(1);
  Province* p = Land(1, &a);
  EXPECT_EQ(GetHubScore(*p), 1);
  p->CreatePort();
  auto level = [](int32_t kind, float value) {
    auto* i = new ProvinceImprovement();
    i->SetKind(kind);
    i->baseLevel = i->currentLevel = value;
    return i;
  };
  p->SetImprovement(kCoastalFort, level(kCoastalFort, 2.0f));
  p->SetImprovement(kIndustry, level(kIndustry, 5.0f));
  EXPECT_EQ(GetHubScore(*p), 20007);
  p->points = 3;
  a.convoys.AddTail(new Convoy(1, 1, 9));
  a.convoys.AddTail(new Convoy(1, 9, 1));
  p->supplypool = 10.75f;
  EXPECT_EQ(GetHubScore(*p), 20007 + 3 + 250 + 50 + 10);
  for (auto* n = a.convoys.GetHead(); n; n = n->next) delete n->value;
  a.convoys.RemoveAll();

  // The port outranks the first province of its area.
  Land(2, &a);
  Connect(1, 2);
  FinishGraph();
  a.controlled_provinces.Remove(1);
  a.controlled_provinces.AddTail(1);
  BuildControlAreas();
  EXPECT_EQ(AreaOf(2)->GetFirstProvince()->GetId(), 2u);
  EXPECT_EQ(AreaOf(2)->hub, 1);
  // A province without a port sea zone gets the hub.
  EXPECT_EQ(AreaOf(2)->FindNearestProvinceWithPort(&a, 2), 1);
}

// A game read from a file picks its hubs afresh: the running game's hub has to be that pick after
// every change a port's score counts, or a saved game would load into another game. Each step is
// followed by a fresh build of the areas, which must keep the hub the running game holds.
TEST_F(ControlAreaTest, TheHubIsPickedAgainAfterEveryChangeAPortsScoreCounts) {
  struct Step {
    const char* what;
    std::function<void(Country&)> change;
    int32_t hub;
  };
  const auto fort = [](uint32_t id, float value) {
    auto* i = new ProvinceImprovement();
    i->SetKind(kCoastalFort);
    i->baseLevel = i->currentLevel = value;
    i->province = id;
    GetProvince(id)->SetImprovement(kCoastalFort, i);
  };
  const auto setStart = [](Country& a, uint32_t start) {
    auto* convoy = static_cast<Convoy*>(a.convoys.GetHead()->value);
    ConvoyEvent move(CKQEVT_CONVOY_SET_START, kNullId);
    move.Record().value = start;
    convoy->HandleEvent(&move);
  };
  const std::vector<std::vector<Step>> cases = {
      {{"a pool filled at the other port", [](Country&) { GetProvince(2)->AddSupplyPool(5.0f); }, 2},
       {"that pool drawn again", [](Country&) { GetProvince(2)->AddSupplyPool(-5.0f); }, 1}},
      {{"the hub's coastal fort bombed", [](Country&) { GetProvince(1)->ApplyFortressDamage(0, 2); }, 2},
       {"the fort repaired", [](Country&) { GetProvince(1)->GetImprovement(kCoastalFort)->Repair(30.0f); }, 1}},
      {{"industry built at the other port", [](Country&) { AddImprovementAmount(*GetProvince(2), kIndustry, 3.0f); }, 2}},
      {{"a convoy set to start at the other port", [&](Country& a) { setStart(a, 2); }, 2},
       {"the convoy set to start inland", [&](Country& a) { setStart(a, 3); }, 1}},
  };
  for (const auto& steps : cases) {
    SCOPED_TRACE(steps.front().what);
    Country& a = MakeCountry(1);
    for (uint32_t id : {1u, 2u, 3u}) Land(id, &a);
    Chain(1, 3);
    FinishGraph();
    GetProvince(1)->CreatePort();
    GetProvince(2)->CreatePort();
    fort(1, 2.0f);
    fort(2, 1.0f);
    a.convoys.AddTail(new Convoy(1, 3, 9));
    BuildControlAreas();
    ASSERT_EQ(AreaOf(1)->hub, 1) << "the stronger fort";
    for (const Step& step : steps) {
      step.change(a);
      EXPECT_EQ(AreaOf(1)->hub, step.hub) << step.what;
      BuildControlAreas();
      EXPECT_EQ(AreaOf(1)->hub, step.hub) << step.what << ": picked afresh";
    }
    for (auto* n = a.convoys.GetHead(); n; n = n->next) delete n->value;
    a.convoys.RemoveAll();
    Restart();
  }
}

TEST_F(ControlAreaTest, DivisionCountIsTakenOncePerGameHour) {
  GameTimer timer;
  ScopedService clock(TheGameTimer, &timer);
  Country& a = MakeCountry(1);
  Land(1, &a);
  FinishGraph();
  BuildControlAreas();
  CountryArea* area = AreaOf(1)->AsCountryArea();
  LandUnit unit(kNullId, &a);
  unit.divisions.AddTail(new ArmyDivision(kNullId, &a));
  GetProvince(1)->GetUnits()->AddTail(&unit);
  EXPECT_EQ(area->GetDivisionCount(), 1.0f);
  unit.divisions.AddTail(new ArmyDivision(kNullId, &a));
  EXPECT_EQ(area->GetDivisionCount(), 1.0f);
  timer.date.hour = static_cast<int8_t>(timer.date.hour + 1);
  EXPECT_EQ(area->GetDivisionCount(), 2.0f);
  GetProvince(1)->GetUnits()->RemoveAll();
}

}  // namespace
