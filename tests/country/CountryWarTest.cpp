#include <gtest/gtest.h>

#include "country/AIEventRouter.h"
#include "platform/GameRandom.h"
#include "WarWorld.h"

namespace {

using wartest::WarWorld;
using CountryWarTest = WarWorld;

// The starts are far apart on purpose: -150 - 400 is -550 and 30 - 400 is -370, yet both sides
// must read -200, the floor on which the two values meet.
TEST_F(CountryWarTest, ADeclarationTakesFourHundredOffAndBothSidesEndEqual) {
  C(kA).relations.Get(kD).SetValue(-150.0f);
  C(kD).relations.Get(kA).SetValue(30.0f);
  War* war = MakeWar({kA}, {kD});
  Declare(*war, kA, kD);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), -200.0f);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), -200.0f);
  EXPECT_TRUE(C(kA).IsAtWarWith(kD));
  EXPECT_TRUE(C(kD).IsAtWarWith(kA));
  EXPECT_EQ(war->involved.GetCount(), 2u);
  EXPECT_TRUE(war->involved.Contains(kA) && war->involved.Contains(kD));
}

// The loss is 3 times the distance between the categories. From kA's 4 to kE's 7 that is 3 * 3 =
// 9; from 4 to kF's 1 it is 9 again, doubled to 18 by the border. kC shares category 4, so even a
// bordering country loses nothing.
TEST_F(CountryWarTest, ThirdCountriesLoseThreeTimesTheIdeologyDistanceDoubledWhenBordering) {
  SetCategory(C(kA), 4);
  const struct {
    uint32_t third;
    int32_t category;
    bool borders;
    float loss;
  } cases[] = {{kC, 4, true, 0.0f}, {kE, 7, false, 9.0f}, {kF, 1, true, 18.0f}};
  for (const auto& c : cases) {
    SetCategory(C(c.third), c.category);
    // The border is entered in kA's table alone, yet the doubled loss is expected in both
    // directions of the relation.
    C(kA).neighbours[c.third] = c.borders ? 1 : 0;
    C(kA).relations.Get(c.third).SetValue(50.0f);
    C(c.third).relations.Get(kA).SetValue(50.0f);
  }
  War* war = MakeWar({kA}, {kD});
  // Just the CKQEVT_WE_DECLARE_WAR half runs here, without CKQEVT_THEY_DECLARE_WAR, so the losses
  // checked below come from the declaring country's event alone.
  ExecEvent(new EventSetupWar(CKQEVT_WE_DECLARE_WAR, TypedId(3, kA), *war->GetTypedId(),
                              *war->GetAttackers()->GetTypedId(), *war->GetDefenders()->GetTypedId(), kA, kD, 0));
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(C(kA).relations.Get(c.third).GetValue(), 50.0f - c.loss) << "country " << c.third;
    EXPECT_FLOAT_EQ(C(c.third).relations.Get(kA).GetValue(), 50.0f - c.loss) << "country " << c.third;
  }
}

TEST_F(CountryWarTest, AnAllyAlreadyAtWarWithTheDefenderIsNotAskedToJoin) {
  CountryGroup alliance(NewTypedId(), CountryGroup::kAlliance);
  for (uint32_t m : {kA, kC, kE}) alliance.GetMembers().AddTail(m);
  for (uint32_t m : {kA, kC, kE}) C(m).SetAlliance(&alliance);
  C(kD).relations.Get(kE).war = 1;
  C(kE).relations.Get(kD).war = 1;
  War* war = MakeWar({kA}, {kD});
  Declare(*war, kA, kD);
  TheScheduler->RunAll();
  EXPECT_EQ(Heard(kC).Count(CKQEVT_JOIN_WAR), 1u);
  EXPECT_EQ(Heard(kE).Count(CKQEVT_JOIN_WAR), 0u);
  EXPECT_EQ(Heard(kA).Count(CKQEVT_JOIN_WAR), 0u);
  // The partner took the attacking side and is at war with the defender.
  EXPECT_TRUE(war->GetAttackers()->IsMember(kC));
  EXPECT_TRUE(C(kC).IsAtWarWith(kD));
  for (uint32_t m : {kA, kC, kE}) C(m).SetAlliance(nullptr);
}

TEST_F(CountryWarTest, TheAttackerPaysGainsDissentAndTheDefenderLosesBelligerence) {
  C(kD).belligerence = 20.0f;
  C(kA).SetDissent(10.0f);
  C(kA).money = 100.0f;
  // Cost and dissent are worked out before Declare, which changes the money, dissent, belligerence
  // and relations of these countries.
  const float cost = CostOf(kA, 0, kD);
  const float dissent = C(kD).GetInterventionScore(&C(kA));
  // A cost of zero would let the money check below pass without any payment.
  ASSERT_GT(cost, 0.0f);
  War* war = MakeWar({kA}, {kD});
  Declare(*war, kA, kD);
  EXPECT_FLOAT_EQ(C(kA).money, 100.0f - cost);
  // Dissent is capped at 100, so a high score from GetInterventionScore cannot push the sum past
  // it.
  EXPECT_FLOAT_EQ(C(kA).dissent, std::min(100.0f, 10.0f + dissent));
  EXPECT_FLOAT_EQ(C(kD).belligerence, 15.0f);  // A is no major power
}

TEST_F(CountryWarTest, GuarantorsOnTheDefendersContinentGrowMoreInterventionist) {
  // kC moves two steps, from 3 to 5. kE would reach 10 from 8 but stops at 9, the top of the
  // slider. kF sits on continent 2, away from the other two, and stays at 3.
  const struct {
    uint32_t guarantor;
    int32_t continent;
    bool guarantees;
    int32_t slider, expected;
  } cases[] = {{kC, 1, true, 3, 5}, {kE, 1, true, 8, 9}, {kF, 2, true, 3, 3}};
  for (const auto& c : cases) {
    // The country's number also serves as the number of the province whose continent is set.
    GetProvince(c.guarantor)->continent = c.continent;
    // The guarantee towards kD is expressed by a date in the relation, here the current day.
    C(c.guarantor).relations.Get(kD).date = timer.date;
    C(c.guarantor).policy->sliders[kSliderInterventionism] = c.slider;
  }
  War* war = MakeWar({kA}, {kD});
  Declare(*war, kA, kD);
  for (const auto& c : cases)
    EXPECT_EQ(C(c.guarantor).policy->sliders[kSliderInterventionism], c.expected) << "country " << c.guarantor;
}

TEST_F(CountryWarTest, TheDefenderHearsOneOfTheBadWordsWithoutMovingTheGamesSequence) {
  MakeLocalPlayer(kD);
  War* war = MakeWar({kA}, {kD});
  // The word is picked for the local player's message, so a draw from the shared generator would
  // shift the game's sequence on that player's machine alone.
  const uint32_t before = platform::GameRandom().State();
  Declare(*war, kA, kD);
  EXPECT_EQ(platform::GameRandom().State(), before);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, 18);
  EXPECT_EQ(messages[0].country, kA);
  ASSERT_EQ(messages[0].texts.size(), 2u);
  // Searching from position 0 makes this a prefix test: whichever word was picked, it has to come
  // from the list.
  EXPECT_EQ(messages[0].texts[0].rfind("Word ", 0), 0u);
  EXPECT_EQ(messages[0].texts[1], "Austria");
  EXPECT_EQ(messages[0].province, kA);
}

TEST_F(CountryWarTest, AWarOfTheLocalPlayerRefreshesHisDiplomacyPanelOnce) {
  const struct {
    int32_t player;  // -1: neither side
    int refreshes;
  } cases[] = {{static_cast<int32_t>(kA), 1}, {static_cast<int32_t>(kD), 1}, {static_cast<int32_t>(kC), 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.player);
    // Clears the local player of the round before, who would otherwise still count as one in this
    // round.
    for (uint32_t i : {kA, kC, kD}) CountryControllerTable[i] = 0;
    if (c.player >= 0) MakeLocalPlayer(static_cast<uint32_t>(c.player));
    // The last round left both at war; with the flags down, each declaration starts from peace.
    for (uint32_t i : {kA, kD}) C(i).relations.Get(i == kA ? kD : kA).war = 0;
    side.diplomacyRefreshes = 0;
    War* war = MakeWar({kA}, {kD});
    Declare(*war, kA, kD);
    // Makes sure the war did begin, so that an expected count of 0 is due to the player and not to
    // a declaration that did nothing.
    ASSERT_TRUE(C(kA).IsAtWarWith(kD));
    EXPECT_EQ(side.diplomacyRefreshes, c.refreshes);
  }
}

// No local player is set up here, and the message is type 42 instead of the defender's 18. It
// names the declaring country, then the whole attacking side including kC, then the defenders.
TEST_F(CountryWarTest, OthersHearBothSidesNamed) {
  War* war = MakeWar({kA, kC}, {kD});
  Declare(*war, kA, kD);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, 42);
  EXPECT_EQ(messages[0].texts, (std::vector<std::string>{"Austria", "Austria and Chile", "Denmark"}));
}

TEST_F(CountryWarTest, APuppetAttackedByItsMasterIsFreedAndAnotherMasterJoins) {
  C(kD).relations.master = kA;
  War* war = MakeWar({kA}, {kD});
  Declare(*war, kA, kD);
  EXPECT_EQ(C(kD).relations.master, 0u);

  C(kE).relations.master = kC;
  War* second = MakeWar({kA}, {kE});
  Declare(*second, kA, kE);
  TheScheduler->RunAll();
  EXPECT_EQ(Heard(kC).Count(CKQEVT_JOIN_WAR), 1u);
  EXPECT_TRUE(second->GetDefenders()->IsMember(kC));
  EXPECT_TRUE(C(kC).IsAtWarWith(kA));
}

TEST_F(CountryWarTest, JoiningClearsTheJoinersScoresAndMakesWarOnEveryEnemy) {
  War* war = MakeWar({kA, kC}, {kD});
  Declare(*war, kA, kD);
  // Rows belong to a member of the side and columns to an enemy. Joining wipes kE's own row and
  // the cells other rows hold against kE, while kD's 20 against kA has nothing to do with kE and
  // stays.
  war->defenderScores.GetRow(kE).SetScore(kA, 40);
  war->defenderScores.GetRow(kD).SetScore(kE, 30);
  war->defenderScores.GetRow(kD).SetScore(kA, 20);
  C(kE).relations.Get(kA).SetValue(-190.0f);
  Join(*war, *war->GetDefenders(), kE, kA);
  EXPECT_TRUE(war->GetDefenders()->IsMember(kE));
  EXPECT_EQ(war->defenderScores.GetRow(kE).GetScore(kA), 0);
  EXPECT_EQ(war->defenderScores.GetRow(kD).GetScore(kE), 0);
  EXPECT_EQ(war->defenderScores.GetRow(kD).GetScore(kA), 20);
  EXPECT_FLOAT_EQ(C(kE).relations.Get(kA).GetValue(), -190.0f);  // an enemy is no member of the side
  // Join names kA alone, but kE must end at war with kC too, since kC stands on the same enemy
  // side.
  for (uint32_t enemy : {kA, kC}) {
    EXPECT_TRUE(C(kE).IsAtWarWith(enemy));
    EXPECT_TRUE(C(enemy).IsAtWarWith(kE));
  }
  Join(*war, *war->GetDefenders(), kE, kA);
  EXPECT_EQ(war->involved.GetCount(), 3u);  // each country once
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, 44);
  // The joiner is named first, and its side is then listed without it: "Denmark", not "Egypt and
  // Denmark".
  EXPECT_EQ(messages.back().texts, (std::vector<std::string>{"Egypt", "Egypt", "Denmark", "Austria and Chile"}));
}

TEST_F(CountryWarTest, JoiningTheAttackersOnTheFirstDayRaisesBelligerenceButNotTheDayAfter) {
  for (const bool sameDay : {true, false}) {
    War* war = MakeWar({kA}, {kD});
    // The date moves on after the war is built, so the joiner arrives when the war is a day old.
    if (!sameDay) timer.date.AddDays(1);
    C(kC).belligerence = 0.0f;
    Join(*war, *war->GetAttackers(), kC, kD);
    if (sameDay)
      EXPECT_GT(C(kC).belligerence, 0.0f);
    else
      EXPECT_FLOAT_EQ(C(kC).belligerence, 0.0f);
    // Drops this round's war, so the next round begins without it.
    globals.ClearDiplomacy();
  }
}

TEST_F(CountryWarTest, AJoinerWithAPactAsksTheEnemyToCancelIt) {
  War* war = MakeWar({kA}, {kD});
  auto* pact = new Treaty(NewTypedId());
  pact->Init(Treaty::kNonAggression);
  pact->first = kA;
  pact->second = kE;
  AddTreaty(pact);
  C(kE).relations.Get(kA).nonAggression = C(kA).relations.Get(kE).nonAggression = 1;
  Join(*war, *war->GetDefenders(), kE, kA);
  TheScheduler->RunAll();
  EXPECT_EQ(Heard(kA).Count(CKQEVT_DIPLOMATIC_EVENT), 1u);
  EXPECT_EQ(C(kA).relations.Get(kE).nonAggression, 0);
  EXPECT_EQ(C(kE).relations.Get(kA).nonAggression, 0);
  EXPECT_EQ(FindTreatyBetween(kA, kE, Treaty::kNonAggression), nullptr);
}

TEST_F(CountryWarTest, TheLastMemberLeavingASideEndsTheWar) {
  War* war = MakeWar({kA}, {kD, kC});
  Declare(*war, kA, kD);
  Join(*war, *war->GetDefenders(), kC, kA);
  ExecEvent(new LeaveWarEvent(CKQEVT_LEAVE_WAR, TypedId(3, kC)));
  // The event was built without its war: nothing changes.
  EXPECT_TRUE(C(kC).IsAtWarWith(kA));

  auto* leave = new LeaveWarEvent(CKQEVT_LEAVE_WAR, TypedId(3, kC));
  leave->Record().war = *war->GetTypedId();
  ExecEvent(leave);
  EXPECT_TRUE(IsWarListed(war));
  EXPECT_FALSE(war->GetDefenders()->IsMember(kC));
  EXPECT_FALSE(C(kC).IsAtWarWith(kA));
  EXPECT_FALSE(C(kA).IsAtWarWith(kC));
  EXPECT_TRUE(C(kA).IsAtWarWith(kD));

  // The id is copied while the war still exists, because the pointer must not be used once the
  // last leave has destroyed it.
  const TypedId warId = *war->GetTypedId();
  // kA is the sole member of the attacking side, so its leaving empties that side and ends the
  // war, although kD never left.
  leave = new LeaveWarEvent(CKQEVT_LEAVE_WAR, TypedId(3, kA));
  leave->Record().war = warId;
  ExecEvent(leave);
  EXPECT_EQ(globals.wars.GetCount(), 0u);
  EXPECT_EQ(FindObject(warId), nullptr);
  EXPECT_FALSE(C(kA).IsAtWarWith(kD));
  EXPECT_FALSE(C(kD).IsAtWarWith(kA));
}

TEST_F(CountryWarTest, ASeparatePeaceSplitsTheWarAndCapsTheCopiedScores) {
  War* war = MakeWar({kA, kC}, {kD, kE});
  Declare(*war, kA, kD);
  Join(*war, *war->GetAttackers(), kC, kD);
  Join(*war, *war->GetDefenders(), kE, kA);
  // 120 and 200 lie above the 95 that a copied score may reach; 40 and 7 lie below it and must
  // come over unchanged.
  war->attackerScores.GetRow(kA).cells[kE] = 120;
  war->defenderScores.GetRow(kE).cells[kA] = 40;
  war->defenderScores.GetRow(kD).cells[kC] = 200;
  war->attackerScores.GetRow(kC).cells[kD] = 7;

  auto* split = new SplitWarEvent(CKQEVT_SPLIT_WAR, TypedId(3, kD));
  // The event carries ids for two wars and their four sides, chosen beforehand, so the new objects
  // can be found by them afterwards.
  TypedId ids[6];
  for (TypedId& id : ids) id = NewTypedId();
  auto& r = split->Record();
  r.oldWar = Opaque6::From(*war->GetTypedId());
  r.firstWar = Opaque6::From(ids[0]);
  r.secondWar = Opaque6::From(ids[1]);
  r.firstAttackingSide = Opaque6::From(ids[2]);
  r.secondAttackingSide = Opaque6::From(ids[3]);
  r.firstDefendingSide = Opaque6::From(ids[4]);
  r.secondDefendingSide = Opaque6::From(ids[5]);
  r.firstCountry = kD;  // either order
  r.secondCountry = kA;
  ExecEvent(split);

  EXPECT_FALSE(C(kA).IsAtWarWith(kD));
  EXPECT_TRUE(IsWarListed(war));
  EXPECT_FALSE(war->GetAttackers()->IsMember(kA));
  EXPECT_FALSE(war->GetDefenders()->IsMember(kD));
  // With kA gone from the old war, the lead passes to kC, which fights on against kE.
  EXPECT_EQ(war->GetAttackers()->GetLeader(), kC);

  auto* first = dynamic_cast<War*>(FindObject(ids[0]));
  auto* second = dynamic_cast<War*>(FindObject(ids[1]));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first->GetAttackers()->GetTypedId(), ids[2]);
  EXPECT_EQ(*first->GetDefenders()->GetTypedId(), ids[4]);
  EXPECT_EQ(first->GetAttackers()->GetLeader(), kA);
  EXPECT_TRUE(first->GetDefenders()->IsMember(kE));
  EXPECT_EQ(first->attackerScores.GetRow(kA).GetScore(kE), 95);
  EXPECT_EQ(first->defenderScores.GetRow(kE).GetScore(kA), 40);
  EXPECT_EQ(first->startDate, war->startDate);
  // kD defended in the old war but leads the attacking side in this one, so the score tables
  // change places: its 200 against kC arrives in attackerScores as 95, and kC's 7 against kD in
  // defenderScores.
  EXPECT_EQ(second->GetAttackers()->GetLeader(), kD);
  EXPECT_TRUE(second->GetDefenders()->IsMember(kC));
  EXPECT_EQ(second->attackerScores.GetRow(kD).GetScore(kC), 95);
  EXPECT_EQ(second->defenderScores.GetRow(kC).GetScore(kD), 7);
  // The fighting goes on between the others.
  EXPECT_TRUE(C(kA).IsAtWarWith(kE));
  EXPECT_TRUE(C(kC).IsAtWarWith(kD));
}

}  // namespace
