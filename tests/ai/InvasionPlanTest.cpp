// The invasion plan: how it rates landing provinces, the divisions it wants, when its landing
// is secure, the armies it takes and gives back, and the ticks that end it.
#include "ai/plans/InvasionPlan.h"

#include <gtest/gtest.h>

#include "InvasionFixture.h"
#include "ai/agents/ResourceRequest.h"
#include "platform/GameRandom.h"

namespace {

// Drives a landing plan through InvasionProbe in two states. A plan from Candidate() is rated with
// SetTarget or pointed with Aim and then questioned directly, while one from Running() is already
// counted by the King and reacts to ticks, notices and armies. The preferences, the map and both
// sides' units are shared within a test, so the loops over cases clear what one row placed before
// the next begins. Armies change hands between the King, the plan and a child plan, and many
// checks follow that ownership through GetAIAgent.
class InvasionPlanTest : public InvasionFixture {
 protected:
  // Every term but the beach, the enemies and the random addition switched off.
  void PlainRating() {
    InvasionPrefs& p = Prefs();
    p.base = 1.0f;
    p.random = 0.0f;
    p.coastal = p.distance = p.pocket = p.island = 0.0f;
    p.beach = 1.0f;
    // The two weights lie a factor of ten apart, so a score shows which term was charged: 10 for
    // enemies in the target, 100 for those beside it.
    p.enemy = 10.0f;
    p.adjacentenemy = 100.0f;
  }
};

// Each row fails a different condition, and -1 is the priority of a province that is no candidate.
TEST_F(InvasionPlanTest, NoCandidateWithoutCoastBeachOrEnemyHolder) {
  struct Case {
    const char* what;
    uint32_t province;
    int32_t beaches;
  } const cases[] = {
      {"beach 0", 5, 0},
      {"our own coast", 1, 1},
      {"inland", 6, 1},
  };
  for (const Case& c : cases) {
    GetProvince(c.province)->beaches = c.beaches;
    InvasionProbe* plan = Candidate();
    plan->SetTarget(GetProvince(c.province), nullptr);
    EXPECT_FLOAT_EQ(plan->GetPriority(), -1.0f) << c.what;
    // Puts the beach back, so that the missing beach of the first row does not outlast it.
    GetProvince(c.province)->beaches = 1;
  }
}

// Both counts are divided as integers before they are weighted. Three in the target give 3 / 2 = 1
// and cost 10, nine around it give 9 / 5 = 1 and cost 100, while one and four both round down to
// nothing.
TEST_F(InvasionPlanTest, EnemiesInAndAroundTheTargetCountHalvedAndFifthed) {
  PlainRating();
  struct Case {
    int inTarget;
    int around;
    float priority;
  } const cases[] = {
      {0, 0, 500 + 3 + 235},
      {1, 4, 500 + 3 + 235},
      {3, 0, 500 + 3 - 10 + 235},
      {0, 9, 500 + 3 - 100 + 235},
      {3, 9, 500 + 3 - 10 - 100 + 235},
  };
  for (const Case& c : cases) {
    if (c.inTarget) Army(player, 5, c.inTarget);
    if (c.around) Army(player, 6, c.around);
    InvasionProbe* plan = Candidate();
    plan->SetTarget(GetProvince(5), nullptr);
    EXPECT_FLOAT_EQ(plan->GetPriority(), c.priority) << c.inTarget << " in, " << c.around << " around";
    // Without this the rows would add up: the three enemies of the third row would still stand in
    // the target during the fourth.
    qortest::DeleteUnitsOf(player);
  }
}

TEST_F(InvasionPlanTest, ANegativeScoreIsNoCandidate) {
  PlainRating();
  // Taking the base from 1 to 0 removes 500 from the score and leaves the 3 that the next enemies
  // can push below zero.
  Prefs().base = 0.0f;
  InvasionProbe* plan = Candidate();
  plan->SetTarget(GetProvince(5), nullptr);
  EXPECT_FLOAT_EQ(plan->GetPriority(), 503.0f - 500.0f + 235.0f);
  // Two enemies cost 2 / 2 * 10 = 10. The sign is judged before the 235 is added, since 3 - 10 +
  // 235 = 228 would otherwise still pass as a candidate.
  Army(player, 5, 2);
  plan->SetTarget(GetProvince(5), nullptr);
  EXPECT_FLOAT_EQ(plan->GetPriority(), -1.0f) << "3 - 10 is below 0";
}

TEST_F(InvasionPlanTest, ARandomBelowZeroAddsNothingAndDrawsNothing) {
  PlainRating();
  for (float random : {-0.1f, -0.3f, -1.0f, -5.0f}) {
    Prefs().random = random;
    platform::AuthorityRandom().Seed(77);
    InvasionProbe* plan = Candidate();
    plan->SetTarget(GetProvince(5), nullptr);
    EXPECT_FLOAT_EQ(plan->GetPriority(), 738.0f) << random;
    const int next = platform::AuthorityRand();
    platform::AuthorityRandom().Seed(77);
    EXPECT_EQ(next, platform::AuthorityRand()) << "no draw for " << random;
  }
}

TEST_F(InvasionPlanTest, TheRandomAdditionStaysBelowItsDivisor) {
  PlainRating();
  Prefs().random = 1.0f;  // r mod 6
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    platform::AuthorityRandom().Seed(seed);
    const int r = platform::AuthorityRand();
    platform::AuthorityRandom().Seed(seed);
    InvasionProbe* plan = Candidate();
    plan->SetTarget(GetProvince(5), nullptr);
    EXPECT_FLOAT_EQ(plan->GetPriority(), 738.0f + static_cast<float>(r % 6)) << seed;
  }
}

// The limits apply in order: a minimum of 6, then the transports' cap, then a floor of 1. Five
// ships give trunc(5 * 66 / 100) = 3, which overrides the 6; twenty give 13, so there the enemies
// decide and 8 stands.
TEST_F(InvasionPlanTest, TheWantedPowerIsCappedByTwoThirdsOfTheTransports) {
  // The player's area grows to four provinces: 5, 6, 11, 12.
  for (uint32_t id : {11u, 12u}) {
    Land(id, player);
    // Membership is kept on both sides: the province points to its area and the area lists the
    // province, so both have to be set.
    GetProvince(id)->area_object = GetProvince(5)->area_object;
    GetProvince(5)->area_object->provinces.AddTail(GetProvince(id));
  }
  struct Case {
    int transports;
    int inTarget;
    int around;
    float wanted;
  } const cases[] = {
      {0, 1, 0, 1.0f},    // none: at least 1
      {5, 1, 0, 3.0f},    // trunc(330 / 100)
      {10, 1, 0, 6.0f},   // 2 + 2, at least 6
      {20, 3, 2, 8.0f},   // 4 + 2 + 2
      {20, 0, 0, 6.0f},
  };
  for (const Case& c : cases) {
    if (c.transports) Transports(c.transports);
    if (c.inTarget) Army(player, 5, c.inTarget);
    if (c.around) Army(player, 6, c.around);
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(5));
    EXPECT_FLOAT_EQ(plan->ComputeWantedPower(), c.wanted) << c.transports << " transports";
    qortest::DeleteUnitsOf(player);
    // Ships left from an earlier row would raise the cap of the next.
    qortest::DeleteUnitsOf(computer);
  }
}

TEST_F(InvasionPlanTest, AnIslandIsSecureAtBalanceOneTheMainlandAtThree) {
  // Both landings are ours now; the mainland one still borders the enemy's 6 (-3).
  for (uint32_t id : {5u, 9u}) GetProvince(id)->controller = computer;
  // For 5 the bordering enemy province costs 3, so five divisions make 5 - 3 = 2 and six make the
  // 3 needed. Two enemy divisions next door count in full: 7 - 3 - 2 = 2 fails and 8 - 3 - 2 = 3
  // holds.
  struct Case {
    uint32_t target;
    int ours;
    int theirsNextDoor;
    bool secured;
  } const cases[] = {
      {9, 0, 0, false}, {9, 1, 0, true},  {5, 4, 0, false}, {5, 5, 0, false},
      {5, 6, 0, true},  {5, 7, 2, false}, {5, 8, 2, true},
  };
  for (const Case& c : cases) {
    if (c.ours) Army(computer, c.target, c.ours);
    if (c.theirsNextDoor) Army(player, 6, c.theirsNextDoor);
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(c.target));
    EXPECT_EQ(plan->IsTargetSecured(), c.secured) << c.target << " with " << c.ours;
    qortest::DeleteUnitsOf(player);
    qortest::DeleteUnitsOf(computer);
  }
}

TEST_F(InvasionPlanTest, ATargetHeldByTheEnemyIsNeverSecureOneHeldByNoneAlways) {
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(9));
  Army(computer, 9, 10);
  EXPECT_FALSE(plan->IsTargetSecured());
  // With no controller the balance is not what decides: the enemy's ten now stand there against
  // our ten, and the target still counts as secure.
  GetProvince(9)->controller = nullptr;
  Army(player, 9, 10);
  EXPECT_TRUE(plan->IsTargetSecured());
}

// The plan counts itself when it starts, so three before it make four, which is allowed, and four
// make five, which is not.
TEST_F(InvasionPlanTest, AFifthInvasionCancelsItselfOnItsFirstTick) {
  Transports(10);
  for (int before : {3, 4}) {
    king->AddRunningInvasions(before);
    InvasionProbe* plan = Running(9);
    EXPECT_EQ(king->GetRunningInvasions(), before + 1);
    plan->NotifyTick(0);
    EXPECT_EQ(plan->IsCanceled(), before == 4) << before << " running before";
    // In the second round the plan has already canceled itself, so this second call must not lower
    // the King's count again.
    plan->Cancel();
    EXPECT_EQ(king->GetRunningInvasions(), before) << "counted out once";
    king->AddRunningInvasions(-before);
  }
}

TEST_F(InvasionPlanTest, ACanceledTransportCancelsTheInvasionOnItsNextTick) {
  Transports(10);
  InvasionProbe* plan = Running(9);
  auto* child = new InvasionProbe(king);
  child->SetParent(plan);
  plan->AddChild(child);
  // The notice only leaves a mark on the plan. The mark outlives the child, which is deleted
  // before the tick that acts on it.
  plan->OnChildCanceled(child);
  delete child;  // its kill event is not run here
  EXPECT_FALSE(plan->IsCanceled()) << "not at once";
  EXPECT_TRUE(plan->HasChildCanceled());
  plan->NotifyTick(0);
  EXPECT_TRUE(plan->IsCanceled());
}

TEST_F(InvasionPlanTest, ArmiesBeyondTheTransportsCancelTheInvasion) {
  Transports(2);
  InvasionProbe* plan = Running(9);
  LandUnit* army = Army(computer, 9, 3);
  // Set up before the army is handed over, so that a move ordered inside ReceiveArmy would be
  // seen. LastStep gives 0 when there was none.
  RecordingSink sink;
  ASSERT_TRUE(plan->ReceiveArmy(army)) << "standing in the target: only taken";
  EXPECT_EQ(army->GetAIAgent(), plan);
  EXPECT_EQ(LastStep(sink, army), 0u) << "no move ordered";
  plan->NotifyTick(0);
  EXPECT_TRUE(plan->IsCanceled());
  EXPECT_EQ(army->GetAIAgent(), king) << "its army went back";
}

// Control alone ends the plan: no division of ours stands on 9, so the balance of 0 would not make
// it secure. Finishing counts the plan out just as canceling does.
TEST_F(InvasionPlanTest, TheTargetTakenFinishesThePlan) {
  Transports(10);
  InvasionProbe* plan = Running(9);
  GetProvince(9)->controller = computer;
  plan->NotifyTick(0);
  EXPECT_TRUE(plan->IsFinished());
  EXPECT_EQ(king->GetRunningInvasions(), 0);
}

TEST_F(InvasionPlanTest, TheRequestFollowsWhatIsMissingAndIsWithdrawnNearTheGoal) {
  Transports(10);
  Army(player, 9, 3);
  InvasionProbe* plan = Running(9);
  ResourceRequest* request = plan->requests[ResourceRequest::kArmies];
  ASSERT_NE(request, nullptr);
  EXPECT_FLOAT_EQ(request->GetAmount(), 4.0f);
  // Sets 4 wanted and 1 in hand, so 3 are missing. The request read at the start is adjusted in
  // place, which is why the same pointer shows the new amount.
  plan->Set(AIAttack::kGathering, GetProvince(1), 4.0f, 1.0f);
  plan->RequestPower();
  EXPECT_FLOAT_EQ(request->GetAmount(), 3.0f);
  plan->Set(AIAttack::kGathering, GetProvince(1), 4.0f, 3.0f);
  plan->RequestPower();
  EXPECT_TRUE(request->IsSatisfied()) << "one missing division is not worth a request";
}

TEST_F(InvasionPlanTest, AnArmyArrivesAtThePortOfItsAreaAndMarchesThere) {
  Transports(10);
  InvasionProbe* plan = Running(9);
  LandUnit* army = Army(computer, 3, 2);
  RecordingSink sink;
  // The gathering province is chosen and the march ordered within this call; no tick is needed.
  ASSERT_TRUE(plan->ReceiveArmy(army));
  EXPECT_EQ(plan->GetGatheringProvince(), GetProvince(1)) << "the only port of its area";
  EXPECT_EQ(army->GetAIAgent(), plan);
  EXPECT_EQ(LastStep(sink, army), 1u) << "the road to the capital's area is open";
}

TEST_F(InvasionPlanTest, WithoutAPortTheArmyGathersWhereItStands) {
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(9));
  LandUnit* army = Army(computer, 7, 1);
  EXPECT_EQ(plan->ChooseGatheringProvince(army), GetProvince(7)) << "7's area has no port";
  // Without an army to go by, the choice falls back to the target itself.
  EXPECT_EQ(plan->ChooseGatheringProvince(nullptr), GetProvince(9));
}

TEST_F(InvasionPlanTest, ARetreatingArmyIsRefusedAndSoIsAnyByAnEndedPlan) {
  Transports(10);
  InvasionProbe* plan = Running(9);
  LandUnit* army = Army(computer, 2, 1);
  army->retreat = 1;
  EXPECT_FALSE(plan->ReceiveArmy(army));
  // The retreat is lifted first, so that the second refusal can only come from the plan having
  // ended.
  army->retreat = 0;
  plan->Cancel();
  EXPECT_FALSE(plan->ReceiveArmy(army)) << "an ended plan would lose it";
  EXPECT_NE(army->GetAIAgent(), plan);
}

TEST_F(InvasionPlanTest, AnArmyThatCanNeitherMarchNorSailGoesBackToTheKing) {
  // No transports: the sea leg to the island is refused, and no road leads there.
  InvasionProbe* plan = Running(9);
  LandUnit* army = Army(computer, 2, 1);
  // AddUnit attaches the army directly, without going through ReceiveArmy, and Set then puts the
  // plan into its attack, so that Engage alone decides what becomes of the army.
  plan->AddUnit(army);
  plan->Set(AIAttack::kAttacking, GetProvince(1), 1.0f, 1.0f);
  plan->Engage();
  EXPECT_EQ(army->GetAIAgent(), king);
  EXPECT_TRUE(plan->GetArmies()->IsEmpty());
}

TEST_F(InvasionPlanTest, APlanOfTheKingWithAnOpenRequestEndsWithTheGame) {
  Army(player, 9, 3);
  auto* plan = new InvasionProbe(king);
  // Linked in both directions, so that ending the King's agents reaches this plan while its
  // request is still open.
  plan->SetParent(king);
  king->AddChild(plan);
  plan->Aim(GetProvince(9));
  plan->Activate();
  ASSERT_NE(plan->requests[ResourceRequest::kArmies], nullptr);
  // TearDown ends the computer's agents: the King's queue must not name the deleted plan.
}

TEST_F(InvasionPlanTest, AnArmyWithoutARoadSailsInAChildPlanAndStillCounts) {
  Transports(10);
  InvasionProbe* plan = Running(9);
  LandUnit* army = Army(computer, 1, 2);
  plan->AddUnit(army);
  plan->Set(AIAttack::kAttacking, GetProvince(1), 2.0f, 2.0f);
  plan->Engage();
  ASSERT_EQ(plan->GetChildren().GetCount(), 1u) << "a sea transport carries it";
  CAIAgent* transport = plan->GetChildren().GetHead()->value;
  EXPECT_EQ(army->GetAIAgent(), transport);
  EXPECT_TRUE(plan->GetArmies()->IsEmpty());
  // UpdatePower takes in the armies of child plans, GetOwnPower only those the plan holds itself.
  // Divisions at sea therefore still count towards what is wanted.
  EXPECT_FLOAT_EQ(plan->UpdatePower(), 2.0f) << "the child's army is the plan's power";
  EXPECT_FLOAT_EQ(plan->GetOwnPower(), 0.0f);
}

TEST_F(InvasionPlanTest, AnArmyFightingOutsideTheTargetGoesBackOneInsideEngages) {
  Transports(10);
  InvasionProbe* plan = Running(5);
  LandUnit* outside = Army(computer, 3, 1);
  LandUnit* inside = Army(computer, 5, 1);
  ASSERT_TRUE(plan->ReceiveArmy(inside));
  plan->AddUnit(outside);
  // The place of the fight decides: a battle in 3 costs the plan that army and leaves it
  // unengaged, while one in the target starts the engagement and keeps the army.
  plan->NotifyArmyCombatStarted(outside);
  EXPECT_EQ(outside->GetAIAgent(), king);
  EXPECT_FALSE(plan->IsEngaged());
  plan->NotifyArmyCombatStarted(inside);
  EXPECT_TRUE(plan->IsEngaged());
  EXPECT_EQ(inside->GetAIAgent(), plan);
}

TEST_F(InvasionPlanTest, AnArmyLeavingASecuredTargetForTheSeaFinishesThePlan) {
  Transports(10);
  InvasionProbe* plan = Running(9);
  GetProvince(9)->controller = computer;
  // One division gives the balance of 1 an island needs, so the target is secure before any army
  // leaves it.
  Army(computer, 9, 1);
  LandUnit* leaving = Army(computer, 10, 1);
  leaving->prevprov = 2;
  plan->NotifyArmyArrived(leaving);
  EXPECT_FALSE(plan->IsFinished()) << "it did not come from the target";
  // Nothing but the province it came from changes between the two notices, so that alone finishes
  // the plan.
  leaving->prevprov = 9;
  plan->NotifyArmyArrived(leaving);
  EXPECT_TRUE(plan->IsFinished()) << "no advance into the sea";
}

TEST_F(InvasionPlanTest, ATargetPassingToAnyoneButOurSideCancelsThePlan) {
  Transports(10);
  InvasionProbe* plan = Running(5);
  plan->NotifyProvinceControlChanged(player, GetProvince(4));
  GetProvince(5)->controller = computer;
  // The first argument is the former holder; the plan judges by the controller the province has
  // now, which must therefore be set before the notice.
  plan->NotifyProvinceControlChanged(player, GetProvince(5));
  EXPECT_FALSE(plan->IsCanceled()) << "ours now";
  GetProvince(5)->controller = player;
  plan->NotifyProvinceControlChanged(computer, GetProvince(5));
  EXPECT_TRUE(plan->IsCanceled()) << "retaken";
}

TEST_F(InvasionPlanTest, ACloneIsAFreshCandidateOfTheSameKind) {
  InvasionProbe* plan = Candidate();
  Prefs().random = 0.0f;
  plan->SetTarget(GetProvince(5), nullptr);
  // The original is aimed at 5, yet its copy has target 0 and is inactive: the kind is carried
  // over, the state is not.
  std::unique_ptr<MilitaryPlan> copy(plan->Clone(king));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPlanType(), 16);
  EXPECT_EQ(copy->GetTargetId(), 0);
  EXPECT_FALSE(copy->IsActive());
}

}  // namespace
