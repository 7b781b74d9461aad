// The King's land fronts: which provinces hold a front, fronts that meet and join, an emptied
// front's end, a front's urgent call for divisions, the sharing of forces when there are none,
// the nearest air base, and the garrison's view of the fronts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/agents/AIMapMemory.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/Garrison.h"
#include "core/Log.h"
#include "country/AIPreferences.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "support/ProvinceBuilding.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

// The three countries' map with the player's country 6 at war with 4 along three stretches:
// 8 lies before 1, 9 before 3 and 5 before 4. 10 of country 4 lies behind 1; 7 of country 7,
// at peace, faces 2.
//
//   10 - 1 - 2 - 3 - 4 - 5 - 6
//        |   |   |
//        8   7   9
class KingFrontsTest : public ThreeCountryMap {
 protected:
  void SetUp() override {
    ThreeCountryMap::SetUp();
    if (HasFatalFailure()) return;
    for (uint32_t id = 1; id <= 10; ++id) GetProvince(id)->UpdateSupplyLink();
    SetAILogListener([this](const char* line) { log.emplace_back(line); });
  }
  void AddToMap() override {
    Land(10, computer);
    computer->national_provinces.AddTail(10);
    for (uint32_t id : {8u, 9u}) Land(id, player);
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 8}, {3, 9}, {10, 1}}) Connect(a, b);
    for (uint32_t id = 1; id <= 10; ++id) GetProvince(id)->SetName(("P" + std::to_string(id)).c_str());
    War(computer, player);
  }
  void TearDown() override {
    SetAILogListener(nullptr);
    scheduler.RunAll();  // the ends of canceled fronts
    ThreeCountryMap::TearDown();
  }
  static void War(Country* a, Country* b) {
    a->relations.Get(b->GetIndex()).war = 1;
    b->relations.Get(a->GetIndex()).war = 1;
    a->relations.atWar = b->relations.atWar = 1;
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
  Front* FrontOf(uint32_t id) const { return king->FindOwnFront(AIMapMemory::Of(GetProvince(id)).front); }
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
    qortest::SetBuilding(8, kInfrastructure, c.enemyInfrastructure);
    king->RebuildFronts();
    EXPECT_EQ(FrontOf(1) != nullptr, c.front);
    // 3 faces 9 either way; 2 faces the peaceful 7 and 10 no one.
    EXPECT_NE(FrontOf(3), nullptr);
    EXPECT_EQ(AIMapMemory::Of(GetProvince(2)).front, nullptr);
    EXPECT_EQ(AIMapMemory::Of(GetProvince(10)).front, nullptr);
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
  LandUnit* east = Army(computer, 4, c.eastDivisions);
  king->RebuildFronts();
  Front* westFront = FrontOf(1);
  Front* eastFront = FrontOf(3);
  ASSERT_NE(westFront, nullptr);
  ASSERT_NE(eastFront, nullptr);
  ASSERT_NE(westFront, eastFront);
  EXPECT_EQ(west->GetAIAgent(), westFront);
  EXPECT_EQ(east->GetAIAgent(), eastFront);

  // War with country 7 makes 2 a front province between the two.
  War(computer, other);
  king->RebuildFronts();
  Front* survivor = c.westSurvives ? westFront : eastFront;
  EXPECT_EQ(Fronts(), std::vector<Front*>{survivor});
  for (uint32_t id : {1u, 2u, 3u, 4u}) EXPECT_EQ(AIMapMemory::Of(GetProvince(id)).front, survivor) << id;
  EXPECT_EQ(survivor->GetProvinceCount(), 4);
  EXPECT_EQ(west->GetAIAgent(), survivor);
  EXPECT_EQ(east->GetAIAgent(), survivor);
}

INSTANTIATE_TEST_SUITE_P(Divisions, KingFrontsJoinTest,
                         testing::Values(JoinCase{2, 1, true}, JoinCase{1, 2, false}, JoinCase{2, 2, false}));

TEST_F(KingFrontsTest, AFrontLosingItsLastProvinceEndsAndGivesItsArmiesBack) {
  LandUnit* east = Army(computer, 4, 1);
  king->RebuildFronts();
  Front* eastFront = FrontOf(3);
  ASSERT_NE(eastFront, nullptr);
  ASSERT_EQ(FrontOf(4), eastFront);
  ASSERT_EQ(east->GetAIAgent(), eastFront);
  log.clear();

  for (uint32_t id : {5u, 9u}) qortest::SetBuilding(id, kInfrastructure, 0.0f);
  king->RebuildFronts();
  for (uint32_t id : {3u, 4u}) EXPECT_EQ(AIMapMemory::Of(GetProvince(id)).front, nullptr) << id;
  EXPECT_EQ(Fronts().size(), 1u);  // the western one stays
  EXPECT_EQ(east->GetAIAgent(), king);
  for (const char* name : {"P3", "P4"})
    EXPECT_TRUE(Logged(std::string(computer->tag) + ": Province " + name + " is no longer in the front."));
  EXPECT_TRUE(Logged("\t\tFront is now of 0 size and is deleted."));
  EXPECT_TRUE(Logged("\t\t1 armies are returned to the King."));
}

TEST_F(KingFrontsTest, NoProvinceLiesInTwoFronts) {
  Army(computer, 1, 2);
  Army(computer, 4, 1);
  king->RebuildFronts();
  War(computer, other);
  king->RebuildFronts();
  for (uint32_t id : {1u, 2u, 3u, 4u, 10u}) {
    int holding = 0;
    for (Front* f : Fronts()) holding += f->FindProvince(id) ? 1 : 0;
    EXPECT_LE(holding, 1) << id;
    EXPECT_EQ(holding == 1, AIMapMemory::Of(GetProvince(id)).front != nullptr) << id;
  }
}

TEST_F(KingFrontsTest, ARequestNeverTakesAUnitThatWouldPassItsCount) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  // Nearest first: 3 at 2, then 3 more would make 6; the pair at 10 fits.
  Army(computer, 2, 3);
  Army(computer, 3, 3);
  Army(computer, 10, 2);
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
  const uint32_t before = platform::AuthorityRandom().State();
  EXPECT_EQ(king->ServeFrontRequest(1, front, 1), 1);
  EXPECT_EQ(platform::AuthorityRandom().State(), before);
}

TEST_F(KingFrontsTest, GarrisonUnitsAreOfferedWhenTheGarrisonHoldsTheWholeArea) {
  king->RebuildFronts();
  Front* front = FrontOf(1);
  ASSERT_NE(front, nullptr);
  // Two new divisions bound for 1 keep the front well supplied, so only the garrison's share
  // lets its units go: every division standing in the area is the garrison's.
  for (int i = 0; i < 2; ++i) PoolDivision(1, 30);
  LandUnit* held = Army(computer, 10, 1);
  ASSERT_TRUE(king->GetGarrison()->ReceiveArmy(held));
  for (const auto& [share, expected] : std::vector<std::pair<float, int>>{{0.99f, 1}, {1.0f, 0}}) {
    SCOPED_TRACE(share);
    computer->ai_preferences->min_garrison_prop = share;
    EXPECT_EQ(king->ServeFrontRequest(1, front, 1), expected);
  }
}

TEST_F(KingFrontsTest, EmptyFrontsTakeDivisionsFromTheGarrison) {
  king->RebuildFronts();
  Front* west = FrontOf(1);
  Front* east = FrontOf(3);
  ASSERT_NE(west, nullptr);
  ASSERT_NE(east, nullptr);
  Garrison* garrison = king->GetGarrison();
  LandUnit* reserve = Army(computer, 10, 4);
  ASSERT_TRUE(garrison->ReceiveArmy(reserve));
  ASSERT_TRUE(GetProvince(10)->CanBeSupplied(computer));
  king->DeployToFronts();
  // Fronts without divisions take at most their province count: 1 for the western front, 2
  // for the eastern one of 3 and 4; the garrison keeps the rest.
  for (const auto& [f, divisions] : std::vector<std::pair<Front*, uint32_t>>{{west, 1}, {east, 2}}) {
    ASSERT_EQ(f->GetArmies()->GetCount(), 1u);
    EXPECT_EQ(f->GetArmies()->GetHead()->value->divisions.GetCount(), divisions);
  }
  int kept = 0;
  garrison::ForEachLive(*garrison->GetArmies(), [&](LandUnit* u) { kept += static_cast<int>(u->divisions.GetCount()); });
  EXPECT_EQ(kept, 1);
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
                                         {{10}, 2, 10},
                                         {{2, 10}, 2, 2},
                                         {{1, 10}, 2, 10},  // 1 borders the enemy at 8
                                         {{3, 10}, 10, 10}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.expected);
    for (uint32_t id : {1u, 2u, 3u, 4u, 10u}) GetProvince(id)->SetImprovement(kAirBase, nullptr);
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
  // 10 stands behind the front and holds the reserves.
  garrison->EvaluateProvince(GetProvince(10));
  EXPECT_NE(king->GetMapMemory().Of(GetProvince(10)).garrisonFlags & Garrison::kNearFront, 0u);
}

TEST_F(KingFrontsTest, WarAndPeaceReplanTheFronts) {
  War(computer, other);
  king->NotifyWar(computer, other);
  EXPECT_NE(FrontOf(2), nullptr);
  computer->relations.Get(6).war = player->relations.Get(4).war = 0;
  computer->relations.Get(7).war = other->relations.Get(4).war = 0;
  computer->relations.atWar = player->relations.atWar = other->relations.atWar = 0;
  king->NotifyPeace(computer, other);
  EXPECT_TRUE(Fronts().empty());
  for (uint32_t id : {1u, 2u, 3u, 4u}) EXPECT_EQ(AIMapMemory::Of(GetProvince(id)).front, nullptr) << id;
  // A change of control of one of its provinces replans too; one of a stranger's does not.
  War(computer, player);
  king->NotifyProvinceControlChanged(other, GetProvince(7));
  EXPECT_TRUE(Fronts().empty());
  king->NotifyProvinceControlChanged(player, GetProvince(4));
  EXPECT_NE(FrontOf(1), nullptr);
  EXPECT_NE(FrontOf(4), nullptr);
}

TEST_F(KingFrontsTest, AQuietTheatreIsLookedAtAgainAfterEachChangeItCouldMiss) {
  // Peace with the player; war with 7, whose province the player holds for now. Every province
  // of country 4 is then on no front with no enemy beside it.
  const auto peace = [](Country* a, Country* b) {
    a->relations.Get(b->GetIndex()).war = b->relations.Get(a->GetIndex()).war = 0;
  };
  struct Case {
    const char* change;
    std::function<void()> make;
    uint32_t frontProvince;  // 0: no front at all
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"a war", [&] { War(computer, player); }, 1},
      {"a province changing hands", [&] { GetProvince(7)->SetController(other, 0); }, 2},
      {"a front taking a province in", [&] { Front::Open(king, {10}); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    peace(computer, player);
    War(computer, other);
    GetProvince(7)->SetController(player, 0);
    king->RebuildFronts();
    ASSERT_TRUE(Fronts().empty());
    // Asked twice, so that the second pass goes by what the first found.
    king->RebuildFronts();
    ASSERT_TRUE(Fronts().empty());
    c.make();
    king->RebuildFronts();
    if (c.frontProvince == 0) {
      EXPECT_TRUE(Fronts().empty());
      EXPECT_EQ(AIMapMemory::Of(GetProvince(10)).front, nullptr);
    } else {
      EXPECT_NE(FrontOf(c.frontProvince), nullptr);
    }
    scheduler.RunAll();
  }
}

}  // namespace
