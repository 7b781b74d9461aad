// What every attack plan shares: when gathering turns to attacking and back, readiness, the
// losing-battle test, when a target is secure, and where the units gather.
#include "ai/plans/AttackPlan.h"

#include <gtest/gtest.h>

#include "InvasionFixture.h"

namespace {

// Checks the rules shared by attack plans through an invasion probe. Most tests aim a candidate
// plan at a province, give it armies with Held, and use Set to force its state, gathering
// province, wanted power and current power; one call then shows the decision. Where orders matter,
// a running plan is engaged and a sink records the moves. Calls written with AIAttack:: bypass the
// invasion's own overrides, so that the shared rule itself is tested.
class AttackPlanTest : public InvasionFixture {
 protected:
  // An army of the plan with one division of the given organisation and strength.
  LandUnit* Held(InvasionProbe* plan, uint32_t province, int divisions = 1) {
    LandUnit* army = Army(computer, province, divisions);
    plan->AddUnit(army);
    return army;
  }
  // Puts the unit in a battle and gives all its divisions the same figures. The pending losses are
  // kept apart from the current values, so a case can look strong now and be nearly spent once
  // they are taken off.
  static void Fighting(Unit* unit, float strength, float organisation, float strengthLoss, float organisationLoss) {
    unit->battles.AddTail(TypedId(9, 1));
    for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next) {
      n->value->strength = strength;
      n->value->organisation = organisation;
      n->value->pendingStrengthLoss = strengthLoss;
      n->value->pendingOrganisationLoss = organisationLoss;
    }
  }
};

TEST_F(AttackPlanTest, GatheringTurnsToAttackingOnceMoreThanThreeQuartersStandReady) {
  // Wanted 4, five armies of one division: the sum at the gathering province must pass 3.0.
  for (int there : {3, 4, 5}) {
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(5));
    // All five armies belong to the plan, so its power is 5 in every round; only the number
    // standing in province 1 changes. With 3 there the sum is exactly 3.0, three quarters of 4,
    // and that is not enough.
    for (int i = 0; i < 5; ++i) Held(plan, i < there ? 1 : 2);
    plan->Set(AIAttack::kGathering, GetProvince(1), 4.0f, 5.0f);
    plan->UpdateState();
    EXPECT_EQ(plan->GetState(), there > 3 ? AIAttack::kAttacking : AIAttack::kGathering) << there << " there";
    // The plan goes first, so that it never holds pointers to deleted armies.
    candidate.reset();
    qortest::DeleteUnitsOf(computer);
  }
}

TEST_F(AttackPlanTest, TooLittlePowerKeepsGatheringAndNoGatheringProvinceAttacksAtOnce) {
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(5));
  Held(plan, 1);
  plan->Set(AIAttack::kGathering, GetProvince(1), 4.0f, 3.0f);
  plan->UpdateState();
  EXPECT_EQ(plan->GetState(), AIAttack::kGathering) << "3.0 is not above 3.0";
  // A current power of 0 would send an attacking plan back to gathering, yet this one update ends
  // at attacking: without a gathering province there is nothing to wait for.
  plan->Set(AIAttack::kGathering, nullptr, 4.0f, 0.0f);
  plan->UpdateState();
  EXPECT_EQ(plan->GetState(), AIAttack::kAttacking);
}

TEST_F(AttackPlanTest, OnlyAGatheringPlanWithPowerToSpareLetsAnArmyGo) {
  struct Case {
    uint32_t state;
    float wanted, current;
    bool releases;
  } const cases[] = {{AIAttack::kGathering, 4.0f, 5.0f, true},
                     {AIAttack::kGathering, 4.0f, 4.0f, false},
                     {AIAttack::kGathering, 4.0f, 2.0f, false},
                     {AIAttack::kAttacking, 4.0f, 6.0f, false}};
  for (const Case& c : cases) {
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(5));
    plan->Set(c.state, GetProvince(1), c.wanted, c.current);
    EXPECT_EQ(plan->AllowsRelease(), c.releases) << c.state << " wanting " << c.wanted << " holding " << c.current;
    candidate.reset();
  }
}

TEST_F(AttackPlanTest, ABledOutAttackGathersAgain) {
  struct Case {
    float current;
    uint32_t state;
  } const cases[] = {{0.9f, AIAttack::kGathering}, {1.0f, AIAttack::kAttacking}, {4.0f, AIAttack::kAttacking}};
  // The limit is a quarter of the wanted power: of 4.0 that is 1.0, so 0.9 gathers again while
  // exactly 1.0 goes on attacking.
  for (const Case& c : cases) {
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(9));
    plan->Set(AIAttack::kAttacking, GetProvince(1), 4.0f, c.current);
    plan->UpdateState();
    EXPECT_EQ(plan->GetState(), c.state) << c.current;
    if (c.state == AIAttack::kGathering) {
      EXPECT_EQ(plan->GetGatheringProvince(), GetProvince(9)) << "an invasion gathers on its target";
    }
  }
}

TEST_F(AttackPlanTest, NinetySevenPercentOrganisationBlocksAttackingNotGathering) {
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(5));
  LandUnit* army = Held(plan, 2);
  Division* d = army->divisions.GetHead()->value;
  d->defaultorganisation = 50.0f;
  struct Case {
    float share;
    uint32_t state;
    bool ready;
  } const cases[] = {
      {0.97f, AIAttack::kAttacking, false},
      {0.97f, AIAttack::kGathering, true},
      {0.98f, AIAttack::kAttacking, true},
      {1.0f, AIAttack::kAttacking, true},
  };
  for (const Case& c : cases) {
    // The share is taken of GetMaxOrganisation(), not of the 50 set above, so the test does not
    // depend on how the maximum is worked out.
    d->organisation = c.share * d->GetMaxOrganisation();
    plan->Set(c.state, GetProvince(1), 1.0f, 1.0f);
    EXPECT_EQ(plan->IsReady(), c.ready) << c.share << " in state " << c.state;
  }
}

TEST_F(AttackPlanTest, EngagingWhileGatheringSendsTheUnitsToTheGatheringProvince) {
  InvasionProbe* plan = Running(5);
  LandUnit* far = Held(plan, 3);
  LandUnit* there = Held(plan, 2);
  // Created after the armies are placed and before Engage, so the steps read below come from the
  // plan's orders.
  RecordingSink sink;
  plan->Set(AIAttack::kGathering, GetProvince(2), 2.0f, 2.0f);
  plan->Engage();
  EXPECT_TRUE(plan->IsEngaged());
  EXPECT_EQ(LastStep(sink, far), 2u);
  EXPECT_EQ(LastStep(sink, there), 0u) << "already at the gathering province";
}

TEST_F(AttackPlanTest, EngagingWhileAttackingSendsThemIntoTheTargetByLandOnlyWhereTheRoadIsOpen) {
  struct Case {
    const char* what;
    uint32_t target;
    uint32_t step;
  } const cases[] = {
      // A target at home, lost to a raid: the road there is open.
      {"at home", 4, 4},
      // The enemy's target bars the road: the army would sail, and without ships goes back.
      {"enemy land", 5, 0},
  };
  for (const Case& c : cases) {
    InvasionProbe* plan = Running(c.target);
    LandUnit* army = Held(plan, 2);
    RecordingSink sink;
    plan->Set(AIAttack::kAttacking, GetProvince(3), 1.0f, 1.0f);
    plan->Engage();
    EXPECT_EQ(LastStep(sink, army), c.step) << c.what;
    // An army that cannot reach the target does not stay with the plan: its agent is the king
    // again.
    EXPECT_EQ(army->GetAIAgent(), c.step ? static_cast<CAIAgent*>(plan) : king) << c.what;
  }
}

TEST_F(AttackPlanTest, TheLosingBattleTest) {
  struct Side {
    float strength, organisation, strengthLoss, organisationLoss;
  };
  struct Case {
    const char* what;
    Side own, enemy;
    bool losing;
  } const cases[] = {
      {"even", {100, 50, 0, 0}, {100, 50, 0, 0}, false},
      {"all ours weak, theirs not", {100, 50, 0, 40}, {100, 50, 0, 0}, true},
      {"our value under half theirs", {100, 20, 0, 0}, {100, 50, 0, 0}, true},
      {"our value half theirs", {100, 25, 0, 0}, {100, 50, 0, 0}, false},
      {"both spent: no value on either side", {10, 50, 10, 50}, {10, 50, 10, 50}, false},
      {"their value nothing", {100, 50, 0, 0}, {10, 0, 0, 0}, false},
  };
  // Organisation decides most rows. Ours of 50 less a pending 40 leaves 10 against 50, a loss; 20
  // against 50 is under half, also a loss; 25 against 50 is exactly half and is not. Where their
  // value is nothing, or both are, no battle counts as losing.
  for (const Case& c : cases) {
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(5));
    const Side& o = c.own;
    const Side& e = c.enemy;
    Fighting(Held(plan, 4, 2), o.strength, o.organisation, o.strengthLoss, o.organisationLoss);
    Fighting(Army(player, 5, 2), e.strength, e.organisation, e.strengthLoss, e.organisationLoss);
    EXPECT_EQ(plan->Review(), c.losing) << c.what;
    candidate.reset();
    qortest::DeleteUnitsOf(computer);
    qortest::DeleteUnitsOf(player);
  }
}

TEST_F(AttackPlanTest, NoLosingBattleWithoutALandNeighbourOfOurSide) {
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(9));  // an island: only sea around it
  // Organisation falls to 50 - 45 = 5 against 50, figures that would lose elsewhere, so only the
  // missing land neighbour can explain the answer.
  Fighting(Held(plan, 9, 2), 100, 50, 0, 45);
  Fighting(Army(player, 9, 2), 100, 50, 0, 0);
  EXPECT_FALSE(plan->Review());
}

TEST_F(AttackPlanTest, TheSharedSecuredTest) {
  struct Case {
    const char* what;
    Country* controller;
    bool hostile;
    bool retreating;
    bool secured;
  } const cases[] = {
      {"owned, held by the enemy", nullptr, false, false, false},
      {"owned and held, empty", nullptr, false, false, true},
      {"owned and held, enemy inside", nullptr, true, false, false},
      {"owned and held, enemy retreating", nullptr, true, true, true},
  };
  GetProvince(5)->owner = computer;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    GetProvince(5)->controller = i == 0 ? static_cast<Country*>(player) : static_cast<Country*>(computer);
    // A retreating enemy no longer keeps the target from being secure, though it still stands in
    // the province.
    if (c.hostile) Army(player, 5, 1)->retreat = c.retreating ? 1 : 0;
    InvasionProbe* plan = Candidate();
    plan->Aim(GetProvince(5));
    EXPECT_EQ(plan->AIAttack::IsTargetSecured(), c.secured) << c.what;
    qortest::DeleteUnitsOf(player);
  }
}

TEST_F(AttackPlanTest, PeaceBetweenOthersDoesNotFinishThePlan) {
  InvasionProbe* plan = Running(5);
  GetProvince(5)->controller = computer;
  Army(computer, 5, 3);
  // Both war flags are cleared and the target is held before the first call, so the two calls
  // differ only in who makes peace.
  computer->relations.Get(6).war = player->relations.Get(4).war = 0;
  plan->NotifyPeace(player, other);
  EXPECT_FALSE(plan->IsFinished());
  plan->NotifyPeace(computer, player);
  EXPECT_TRUE(plan->IsFinished());
}

TEST_F(AttackPlanTest, TheUnitsGatherNextToTheTarget) {
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(5));
  // Asked of AIAttack by name, since an invasion gathers on its target instead.
  EXPECT_EQ(plan->AIAttack::ChooseGatheringProvince(nullptr), GetProvince(4)) << "adjacent to the target";
}

TEST_F(AttackPlanTest, EqualCandidatesGoToTheLowestIdWhateverTheListOrder) {
  // Every province of ours lies on the straight line from the capital to the island: a tie.
  computer->controlled_provinces.RemoveAll();
  // Listed from the highest id down, so taking the first of equals would give 4 and not the
  // expected 1.
  for (uint32_t id : {4u, 3u, 2u, 1u}) computer->controlled_provinces.AddTail(id);
  // Province 0 is no province, however well it would score.
  Province* none = GetProvince(0);
  // Province 0 is made the most tempting choice: ours, next to the target, at no distance from it
  // and first in the list. Only a rule that skips id 0 keeps it from winning.
  none->controller = computer;
  none->AddNeighbour(NeighbourEntry{9, 0, 0});
  none->city_point = none->army_point = GetProvince(9)->city_point;
  computer->controlled_provinces.AddHead(0u);
  InvasionProbe* plan = Candidate();
  plan->Aim(GetProvince(9));
  EXPECT_EQ(plan->AIAttack::ChooseGatheringProvince(nullptr), GetProvince(1));
}

}  // namespace
