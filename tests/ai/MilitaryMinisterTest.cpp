// The military minister's candidates and running plans, and the King's Generals: the best two
// ratings wait a day, a better candidate pushes out the weakest plan, invasions stop at four,
// and every control area of the country has its General.
#include "ai/agents/CAIMilitaryMinister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ai/agents/General.h"
#include "ai/plans/MilitaryPlan.h"
#include "ThreeCountryMap.h"
#include "world/Area.h"

namespace {

// Rates a province by a table the test fills: unlisted provinces are no target.
class RatedPlan : public MilitaryPlan {
 public:
  RatedPlan(CAIAgent* owner, const std::map<uint32_t, float>* table, int planType)
      : MilitaryPlan(owner), ratings(table), type(planType) {}
  int GetPlanType() const override { return type; }
  MilitaryPlan* Clone(CAIAgent* owner) override { return new RatedPlan(owner, ratings, type); }
  void SetTarget(Province* province, Area* area) override {
    MilitaryPlan::SetTarget(province, area);
    const auto found = ratings->find(province ? province->GetId() : 0u);
    priority = found == ratings->end() ? -1.0f : found->second;
  }

 private:
  const std::map<uint32_t, float>* ratings;
  int type;
};

class TestMinister : public CAIMilitaryMinister {
 public:
  using CAIMilitaryMinister::CAIMilitaryMinister;
  void Start(Area* forArea, MilitaryPlan* prototype) {
    SetPrototype(0, prototype);
    StartSequence(forArea);
  }
};

class MilitaryMinisterTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    // Province 8 of country 7 lies beyond 7, away from the computer's land.
    Land(8, other);
    Connect(7, 8);
  }
  TestMinister* NewMinister(int planType = 2) {
    auto* minister = new TestMinister(king);
    minister->SetParent(king);
    king->AddChild(minister);
    minister->Start(GetProvince(1)->area_object, new RatedPlan(king, &ratings, planType));
    return minister;
  }
  void TearDown() override {
    scheduler.RunAll();  // the ends of what was canceled
    ThreeCountryMap::TearDown();
  }
  static std::vector<float> CandidatePriorities(const CAIMilitaryMinister& m) {
    std::vector<float> out;
    for (int i = 0; i < m.GetCandidateCount(); ++i) out.push_back(m.GetCandidate(i)->GetPriority());
    return out;
  }
  static std::vector<uint32_t> RunningTargets(const CAIMilitaryMinister& m) {
    std::vector<uint32_t> out;
    for (const ListNode<CAIAgent*>* n = m.GetChildren().GetHead(); n; n = n->next)
      if (!n->deleted && n->value) out.push_back(n->value->AsPlan()->GetTargetProvince()->GetId());
    return out;
  }
  std::map<uint32_t, float> ratings;
};

TEST_F(MilitaryMinisterTest, TheTwoBestCandidatesAreKeptInOrderOfPriorityAndArrival) {
  ratings = {{1, 5.0f}, {2, 3.0f}, {3, 4.0f}, {4, 3.0f}, {5, 4.0f}};
  TestMinister* minister = NewMinister();
  EXPECT_TRUE(minister->ProposeTarget(0, GetProvince(1)));
  EXPECT_TRUE(minister->ProposeTarget(0, GetProvince(2)));
  EXPECT_EQ(CandidatePriorities(*minister), (std::vector<float>{5.0f, 3.0f}));
  // A 4 comes second and the 3 is deleted; another 3 is refused and the prototype stays.
  EXPECT_TRUE(minister->ProposeTarget(0, GetProvince(3)));
  EXPECT_EQ(CandidatePriorities(*minister), (std::vector<float>{5.0f, 4.0f}));
  MilitaryPlan* prototype = minister->GetPrototype(0);
  EXPECT_FALSE(minister->ProposeTarget(0, GetProvince(4)));
  EXPECT_EQ(minister->GetPrototype(0), prototype);
  // An equal priority never passes the earlier one.
  EXPECT_FALSE(minister->ProposeTarget(0, GetProvince(5)));
  EXPECT_EQ(minister->GetCandidate(1)->GetTargetProvince()->GetId(), 3u);
  // Unrated and already waiting provinces are not taken.
  EXPECT_FALSE(minister->ProposeTarget(0, GetProvince(6)));
  ratings[3] = 9.0f;
  EXPECT_FALSE(minister->ProposeTarget(0, GetProvince(3)));
}

TEST_F(MilitaryMinisterTest, ProposalsOfOneDayScheduleOneCandidateTick) {
  ratings = {{1, 5.0f}, {2, 6.0f}, {3, 7.0f}};
  TestMinister* minister = NewMinister();
  const uint32_t before = scheduler.GetTotalCount();
  for (uint32_t id : {1u, 2u, 3u}) EXPECT_TRUE(minister->ProposeTarget(0, GetProvince(id)));
  EXPECT_EQ(scheduler.GetTotalCount(), before + 1);
  EXPECT_TRUE(minister->IsCandidateTickPending());
  // The candidate tick starts the two it kept.
  minister->NotifyTick(0);
  EXPECT_FALSE(minister->IsCandidateTickPending());
  EXPECT_EQ(RunningTargets(*minister), (std::vector<uint32_t>{3, 2}));
  EXPECT_EQ(minister->GetCandidateCount(), 0);
}

TEST_F(MilitaryMinisterTest, ABetterCandidatePushesOutTheWeakestRunningPlan) {
  struct Case {
    float candidate;
    std::vector<uint32_t> running;
    bool weakCanceled;
  } const cases[] = {
      {5.0f, {6, 5}, true},
      {2.0f, {2, 6}, false},
  };
  for (const Case& c : cases) {
    ratings = {{2, 2.0f}, {6, 6.0f}, {5, c.candidate}};
    TestMinister* minister = NewMinister();
    minister->ProposeTarget(0, GetProvince(2));
    minister->ProposeTarget(0, GetProvince(6));
    minister->StartCandidates();
    ASSERT_EQ(RunningTargets(*minister), (std::vector<uint32_t>{6, 2}));
    CAIAgent* weak = minister->FindPlanForProvince(GetProvince(2));
    ASSERT_NE(weak, nullptr);
    ASSERT_TRUE(minister->ProposeTarget(0, GetProvince(5)));
    minister->StartCandidates();
    std::vector<uint32_t> running = RunningTargets(*minister);
    std::sort(running.begin(), running.end());
    std::vector<uint32_t> expected = c.running;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(running, expected) << c.candidate;
    EXPECT_EQ(weak->IsCanceled(), c.weakCanceled) << c.candidate;
    EXPECT_EQ(minister->GetCandidateCount(), 0);
  }
}

TEST_F(MilitaryMinisterTest, InvasionCandidatesWaitForFewerThanFourRunningInvasions) {
  ratings = {{1, 5.0f}};
  TestMinister* minister = NewMinister(16);
  king->AddRunningInvasions(4);
  ASSERT_TRUE(minister->ProposeTarget(0, GetProvince(1)));
  minister->StartCandidates();
  EXPECT_TRUE(minister->GetChildren().IsEmpty());
  EXPECT_EQ(minister->GetCandidateCount(), 0) << "deleted, not kept";
  king->AddRunningInvasions(-1);
  ASSERT_TRUE(minister->ProposeTarget(0, GetProvince(1)));
  minister->StartCandidates();
  EXPECT_EQ(RunningTargets(*minister), (std::vector<uint32_t>{1}));
  king->AddRunningInvasions(-3);
}

TEST_F(MilitaryMinisterTest, EveryAreaOfTheCountryHasOneGeneralTheCapitalsFirst) {
  ASSERT_EQ(king->GetGenerals().GetCount(), 1u);
  General* capital = king->FindGeneral(GetProvince(1)->area_object);
  ASSERT_NE(capital, nullptr);
  EXPECT_EQ(king->GetGenerals().GetHead()->value, capital);
  EXPECT_TRUE(capital->IsActive());
  EXPECT_EQ(capital->GetPlanLimit(), 2);
  EXPECT_NE(capital->GetPrototype(General::kInvasionKind), nullptr);
  EXPECT_EQ(capital->GetPrototype(0), nullptr);
  // Province 8 changes hands: a new area of the country, whose General comes last.
  Province* p = GetProvince(8);
  p->controller = computer;
  OnProvinceControllerChanged(p, computer, other);
  const Area* island = p->area_object;
  General* second = king->FindGeneral(island);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(king->GetGenerals().GetTail()->value, second);
  // And back: the area is gone and so is its General.
  p->controller = other;
  OnProvinceControllerChanged(p, other, computer);
  EXPECT_EQ(king->GetGenerals().GetCount(), 1u);
  EXPECT_TRUE(second->IsCanceled());
  EXPECT_EQ(king->GetGenerals().GetHead()->value, capital);
}

TEST_F(MilitaryMinisterTest, AGeneralHearsOnlyOfItsOwnAreaAndNothingOnceDeactivated) {
  General* general = king->FindGeneral(GetProvince(1)->area_object);
  ASSERT_NE(general, nullptr);
  const uint32_t before = scheduler.GetTotalCount();
  // A revolt in its own province: no landing there, so no candidate and no tick.
  general->NotifyRevolt(GetProvince(2));
  // Another area's province is not its business.
  general->NotifyProvinceControlChanged(player, GetProvince(5));
  general->NotifyRevolt(GetProvince(7));
  EXPECT_EQ(general->GetCandidateCount(), 0);
  EXPECT_FALSE(general->IsCandidateTickPending());
  EXPECT_EQ(scheduler.GetTotalCount(), before);
  // Deactivated, it has no prototype left.
  general->Deactivate();
  EXPECT_EQ(general->GetPrototype(General::kInvasionKind), nullptr);
}

}  // namespace

namespace {

TEST_F(MilitaryMinisterTest, AnArmyNoPlanTakesIsWatchedByItsAreasGeneralAndStaysTheKings) {
  // Province 8 becomes an area of the country with a General of its own.
  Province* p = GetProvince(8);
  p->controller = computer;
  OnProvinceControllerChanged(p, computer, other);
  General* home = king->FindGeneral(GetProvince(1)->area_object);
  General* island = king->FindGeneral(p->area_object);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(island, nullptr);
  LandUnit* army = Army(computer, 8, 2);
  ASSERT_TRUE(king->ReceiveArmy(army));
  EXPECT_FALSE(king->OfferArmyToGenerals(army));
  EXPECT_TRUE(island->IsWatchingUnit(army));
  EXPECT_FALSE(home->IsWatchingUnit(army));
  EXPECT_EQ(army->GetAIAgent(), king);
  EXPECT_TRUE(island->GetArmies()->IsEmpty());
  // Its periodic tick lets it go.
  island->NotifyTick(1);
  EXPECT_FALSE(island->IsWatchingUnit(army));
}

}  // namespace
