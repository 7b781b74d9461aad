// The King's land fronts: which provinces hold a front, fronts that meet and join, an emptied
// front's end, a front's urgent call for divisions, the sharing of forces when there are none,
// the nearest air base, and the garrison's view of the fronts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/CountrySeams.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "platform/PathResolver.h"
#include "rules/ProvinceImprovement.h"
#include "support/ProvinceBuilding.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

namespace {

// Country 4 (computer) holds 1-2-3 in a row, capital 1, and 8 behind 1. Across the border
// 5 and 7 belong to country 6, at war with 4; 6 between them to country 7, at peace.
//
//   8 - 1 - 2 - 3
//       |   |   |
//       5 - 6 - 7
class KingFrontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    CreateProvinceArray();
    timer.date = GameDate(0, 1, 1, 1936);
    enemy = new Country(6);
    CountryTable[6] = enemy;
    computer = new AICountry(4);
    CountryTable[4] = computer;
    neutral = new AICountry(7);
    CountryTable[7] = neutral;
    for (uint32_t id : {1u, 2u, 3u, 8u}) Land(id, computer);
    for (uint32_t id : {5u, 7u}) Land(id, enemy);
    Land(6, neutral);
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{
             {8, 1}, {1, 2}, {2, 3}, {1, 5}, {2, 6}, {3, 7}, {5, 6}, {6, 7}})
      Connect(a, b);
    for (auto& [id, entries] : graph)
      GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                     static_cast<int32_t>(entries.size()));
    for (uint32_t id = 1; id <= 8; ++id) GetProvince(id)->SetName(("P" + std::to_string(id)).c_str());
    computer->capital = 1;
    for (uint32_t id : {1u, 2u, 3u, 8u}) computer->national_provinces.AddTail(id);
    enemy->capital = 5;
    neutral->capital = 6;
    War(computer, enemy);
    BuildControlAreas();
    RebuildAreaNeighbourLists();
    computer->StartAI();
    king = computer->GetKing();
    ASSERT_NE(king, nullptr);
    SetAILogListener([this](const char* line) { log.emplace_back(line); });
  }
  void TearDown() override {
    SetAILogListener(nullptr);
    scheduler.RunAll();  // the ends of canceled fronts
    computer->DestroyAI();
    for (Country* c : std::vector<Country*>{computer, enemy, neutral})
      while (ListNode<Unit*>* n = c->units.GetHead()) {
        Unit* unit = n->value;
        c->units.RemoveNode(n);
        delete unit;
      }
    DestroyControlAreas();
    for (uint32_t i : {4u, 6u, 7u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    AIEventRouter::Clear();
    DestroyProvinceArray();
    platform::SetDataRoot(".");
  }
  static void Land(uint32_t id, Country* holder) {
    Province* p = GetProvince(id);
    p->terrain = 0;
    p->area = 1;
    p->region = 1;
    if (!holder->owned_provinces.Contains(id)) holder->owned_provinces.AddTail(id);
    if (!holder->controlled_provinces.Contains(id)) holder->controlled_provinces.AddTail(id);
    p->owner = holder;
    p->controller = holder;
    p->army_point.x = p->city_point.x = static_cast<int32_t>(id) * 100;
    p->army_point.y = p->city_point.y = 100;
    qortest::SetBuilding(id, kInfrastructure, 1.0f);
  }
  static void War(Country* a, Country* b) {
    a->relations.Get(b->GetIndex()).war = 1;
    b->relations.Get(a->GetIndex()).war = 1;
    a->relations.atWar = b->relations.atWar = 1;
  }
  void Connect(uint32_t a, uint32_t b) {
    graph[a].push_back(NeighbourEntry{static_cast<int32_t>(b), 0, 0});
    graph[b].push_back(NeighbourEntry{static_cast<int32_t>(a), 0, 0});
  }
  LandUnit* Army(Country* owner, uint32_t province, int divisions) {
    auto* army = new LandUnit(NewTypedId(), owner);
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, owner);
      d->type = 0;
      d->organisation = 30.0f;
      d->unit = army;
      army->divisions.AddTail(d);
    }
    army->PlaceIn(province);
    owner->units.AddTail(army);
    return army;
  }
  // A land division of the pool bound for the province, ready in the given days.
  Division* PoolDivision(uint32_t province, int days) {
    auto* d = new ArmyDivision(kNullId, computer);
    d->type = 0;
    d->redeployTarget = static_cast<int32_t>(province);
    d->date = timer.date;
    d->date.AddDays(days);
    computer->division_pool.AddTail(d);
    return d;
  }
  Front* FrontOf(uint32_t id) const { return king->FindOwnFront(GetProvince(id)->front); }
  std::vector<Front*> Fronts() const {
    std::vector<Front*> out;
    garrison::ForEachLive(king->GetFronts(), [&](Front* f) { out.push_back(f); });
    return out;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : log)
      if (l == line) return true;
    return false;
  }

  std::filesystem::path dir;
  qortest::ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  std::map<uint32_t, std::vector<NeighbourEntry>> graph;
  Country* enemy = nullptr;
  AICountry* computer = nullptr;
  AICountry* neutral = nullptr;
  King* king = nullptr;
  std::vector<std::string> log;
};

TEST_F(KingFrontsTest, ProvincesFacingAnEnemyAcrossInfrastructureHoldFronts) {
  struct Case {
    float ownInfrastructure;
    float enemyInfrastructure;
    bool front;
  };
  for (const Case& c : {Case{1.0f, 1.0f, true}, Case{1.0f, 0.0f, false}, Case{0.0f, 1.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.ownInfrastructure << " against " << c.enemyInfrastructure);
    qortest::SetBuilding(1, kInfrastructure, c.ownInfrastructure);
    qortest::SetBuilding(5, kInfrastructure, c.enemyInfrastructure);
    king->RebuildFronts();
    EXPECT_EQ(FrontOf(1) != nullptr, c.front);
    // 3 faces 7 either way; 2 faces the neutral 6 and 8 no one.
    EXPECT_NE(FrontOf(3), nullptr);
    EXPECT_EQ(GetProvince(2)->front, nullptr);
    EXPECT_EQ(GetProvince(8)->front, nullptr);
  }
}

struct JoinCase {
  int westDivisions;
  int eastDivisions;
  bool westSurvives;
};

class KingFrontsJoinTest : public KingFrontsTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(KingFrontsJoinTest, FrontsMeetingAtANewFrontProvinceJoinIntoTheStronger) {
  const JoinCase& c = GetParam();
  LandUnit* west = Army(computer, 1, c.westDivisions);
  LandUnit* east = Army(computer, 3, c.eastDivisions);
  king->RebuildFronts();
  Front* westFront = FrontOf(1);
  Front* eastFront = FrontOf(3);
  ASSERT_NE(westFront, nullptr);
  ASSERT_NE(eastFront, nullptr);
  ASSERT_NE(westFront, eastFront);
  EXPECT_EQ(west->GetAIAgent(), westFront);
  EXPECT_EQ(east->GetAIAgent(), eastFront);

  // War with the neutral makes 2 a front province between the two.
  War(computer, neutral);
  king->RebuildFronts();
  Front* survivor = c.westSurvives ? westFront : eastFront;
  EXPECT_EQ(Fronts(), std::vector<Front*>{survivor});
  for (uint32_t id : {1u, 2u, 3u}) EXPECT_EQ(GetProvince(id)->front, survivor) << id;
  EXPECT_EQ(survivor->GetProvinceCount(), 3);
  EXPECT_EQ(west->GetAIAgent(), survivor);
  EXPECT_EQ(east->GetAIAgent(), survivor);
}

INSTANTIATE_TEST_SUITE_P(Divisions, KingFrontsJoinTest,
                         testing::Values(JoinCase{2, 1, true}, JoinCase{1, 2, false}, JoinCase{2, 2, false}));

TEST_F(KingFrontsTest, AFrontLosingItsLastProvinceEndsAndGivesItsArmiesBack) {
  LandUnit* east = Army(computer, 3, 1);
  king->RebuildFronts();
  Front* eastFront = FrontOf(3);
  ASSERT_NE(eastFront, nullptr);
  ASSERT_EQ(east->GetAIAgent(), eastFront);
  log.clear();

  qortest::SetBuilding(7, kInfrastructure, 0.0f);
  king->RebuildFronts();
  EXPECT_EQ(GetProvince(3)->front, nullptr);
  EXPECT_EQ(FrontOf(3), nullptr);
  EXPECT_EQ(Fronts().size(), 1u);  // the western one stays
  EXPECT_EQ(east->GetAIAgent(), king);
  EXPECT_TRUE(Logged(std::string(computer->tag) + ": Province P3 is no longer in the front."));
  EXPECT_TRUE(Logged("\t\tFront is now of 0 size and is deleted."));
  EXPECT_TRUE(Logged("\t\t1 armies are returned to the King."));
}

TEST_F(KingFrontsTest, NoProvinceLiesInTwoFronts) {
  Army(computer, 1, 2);
  Army(computer, 3, 1);
  king->RebuildFronts();
  War(computer, neutral);
  king->RebuildFronts();
  for (uint32_t id : {1u, 2u, 3u, 8u}) {
    int holding = 0;
    for (Front* f : Fronts()) holding += f->FindProvince(id) ? 1 : 0;
    EXPECT_LE(holding, 1) << id;
    EXPECT_EQ(holding == 1, GetProvince(id)->front != nullptr) << id;
  }
}

TEST_F(KingFrontsTest, ARequestNeverTakesAUnitThatWouldPassItsCount) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  // Nearest first: 3 at 2, then 3 more would make 6; the pair at 8 fits.
  Army(computer, 2, 3);
  Army(computer, 3, 3);
  Army(computer, 8, 2);
  log.clear();
  EXPECT_EQ(king->ServeFrontRequest(5, front, 1), 5);
  int given = 0;
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("(3 divs) in P3"), std::string::npos) << line;
    if (line.find("given to requesting agent") != std::string::npos) ++given;
  }
  EXPECT_EQ(given, 2);
}

TEST_F(KingFrontsTest, ARequestInAnAreaWithoutDivisionsGivesNothing) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(king->ServeFrontRequest(3, front, 1), 0);
}

TEST_F(KingFrontsTest, AFrontWithoutProvincesDrawsNoProvinceOfItsOwn) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  front->RemoveProvince(1);
  Army(computer, 2, 1);
  const uint32_t before = platform::GameRandom().State();
  EXPECT_EQ(king->ServeFrontRequest(1, front, 1), 1);
  EXPECT_EQ(platform::GameRandom().State(), before);
}

TEST_F(KingFrontsTest, GarrisonUnitsAreOfferedWhenTheGarrisonHoldsTheWholeArea) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  // Two new divisions bound for 1 keep the front well supplied, so only the garrison's share
  // lets its units go: every division standing in the area is the garrison's.
  for (int i = 0; i < 2; ++i) PoolDivision(1, 30);
  LandUnit* held = Army(computer, 8, 1);
  ASSERT_TRUE(king->GetGarrison()->ReceiveArmy(held));
  for (const auto& [share, expected] : std::vector<std::pair<float, int>>{{0.99f, 1}, {1.0f, 0}}) {
    SCOPED_TRACE(share);
    computer->ai_preferences->min_garrison_prop = share;
    EXPECT_EQ(king->ServeFrontRequest(1, front, 1), expected);
  }
}

TEST_F(KingFrontsTest, SharingForcesWithNoneOnTheMapGivesNothing) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  // A division still in production counts for the front, but nothing stands anywhere: the
  // garrison's share of no forces at all is no share.
  PoolDivision(1, 30);
  const size_t units = computer->units.GetCount();
  king->DeployToFronts();
  EXPECT_EQ(computer->units.GetCount(), units);
  EXPECT_EQ(front->GetDivisionCount(), 1);
  EXPECT_TRUE(front->GetArmies()->IsEmpty());
}

TEST_F(KingFrontsTest, TheNearestAirBaseShunsTheBorder) {
  struct Case {
    std::vector<uint32_t> bases;
    uint32_t from;
    uint32_t expected;
  };
  for (const Case& c : std::vector<Case>{{{}, 2, 0},
                                         {{8}, 2, 8},
                                         {{2, 8}, 2, 2},
                                         {{1, 8}, 2, 8},  // 1 borders the enemy at 5
                                         {{3, 8}, 8, 8}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.expected);
    for (uint32_t id : {1u, 2u, 3u, 8u}) GetProvince(id)->SetImprovement(kAirBase, nullptr);
    for (uint32_t id : c.bases) qortest::SetBuilding(id, kAirBase, 1.0f);
    const Province* found = king->FindNearestAirBase(static_cast<int>(c.from));
    EXPECT_EQ(found ? found->GetId() : 0u, c.expected);
  }
}

TEST_F(KingFrontsTest, TheGarrisonLeavesAFrontProvinceOfTheCapitalAreaToTheFront) {
  Garrison* garrison = king->GetGarrison();
  ASSERT_NE(garrison, nullptr);
  garrison->RebuildNeighbourThreats();
  EXPECT_GT(garrison->EvaluateProvince(GetProvince(1)), 0.0f);
  king->RebuildFronts();
  ASSERT_NE(FrontOf(1), nullptr);
  EXPECT_EQ(garrison->EvaluateProvince(GetProvince(1)), 0.0f);
  // 8 stands behind the front and holds the reserves.
  garrison->EvaluateProvince(GetProvince(8));
  EXPECT_NE(GetProvince(8)->garrisonFlags & Garrison::kNearFront, 0u);
}

TEST_F(KingFrontsTest, WarAndPeaceReplanTheFronts) {
  War(computer, neutral);
  king->NotifyWar(computer, neutral);
  EXPECT_NE(FrontOf(2), nullptr);
  computer->relations.Get(6).war = enemy->relations.Get(4).war = 0;
  computer->relations.Get(7).war = neutral->relations.Get(4).war = 0;
  computer->relations.atWar = enemy->relations.atWar = neutral->relations.atWar = 0;
  king->NotifyPeace(computer, neutral);
  EXPECT_TRUE(Fronts().empty());
  for (uint32_t id : {1u, 2u, 3u}) EXPECT_EQ(GetProvince(id)->front, nullptr) << id;
}

}  // namespace
