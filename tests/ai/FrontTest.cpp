// The land front: how the King opens one, the armies it adopts and refuses, its records and
// measures, joining two fronts, its retirement, the army it gives up and its hourly tick.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include "FrontFixture.h"
#include "ai/agents/AIMapMemory.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontUnits.h"
#include "events/EventTypes.h"
#include "platform/GameRandom.h"
#include "support/RecordingSink.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

using FrontTest = FrontFixture;

TEST_F(FrontTest, TheKingOpensAFrontWithItsRecords) {
  Front* front = Open({3, 4});
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(front->IsActive());
  EXPECT_TRUE(front->IsFront());
  EXPECT_STREQ(front->GetName(), "_CAI_PLAN_DEFEND_");
  EXPECT_EQ(front->GetPriority(), 1000.0f);
  EXPECT_TRUE(front->IsHoldingLine());
  EXPECT_EQ(front->GetParent(), king);
  EXPECT_TRUE(king->GetFronts().Contains(front));
  ASSERT_EQ(front->GetProvinceCount(), 2);
  EXPECT_EQ(front->GetProvinces().GetHead()->value->GetProvinceId(), 3u);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(3)).front, front);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, front);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(2)).front, nullptr);
  EXPECT_EQ(front->GetArea(), GetProvince(3)->area_object);
  EXPECT_EQ(front->GetAssignedArea(), GetProvince(3)->area_object);
  EXPECT_EQ(front->AddProvince(3), front->FindProvince(3)) << "no province twice";
  EXPECT_EQ(front->GetProvinceCount(), 2);
  EXPECT_EQ(front->AddProvince(99999), nullptr);
  EXPECT_EQ(front->GetProvinceNames(), "P3-P4");
}

TEST_F(FrontTest, AProvinceLiesInOneFrontAtMost) {
  Front* first = Open({3, 4});
  Front* second = Open({4});
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, second);
  EXPECT_FALSE(first->HasProvince(4));
  EXPECT_EQ(first->GetProvinceNames(), "P3");
  EXPECT_TRUE(second->RemoveProvince(4));
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, nullptr);
  EXPECT_FALSE(second->RemoveProvince(4));
}

TEST_F(FrontTest, ANameListOfNoProvinceIsEmptyAndTheRatioDividesByNothing) {
  // A front may be opened on an empty list, and every getter must then cope with no province, no
  // army and no enemy. With no divisions of its own to divide by, the ratio comes back as the
  // fixed 10000.
  Front* front = Open({});
  EXPECT_EQ(front->GetProvinceNames(), "");
  EXPECT_EQ(front->GetArea(), nullptr);
  EXPECT_EQ(front->GetEnemyRatio(), 10000.0f);
  EXPECT_EQ(front->SelectArmyToRelease(), nullptr);
  EXPECT_EQ(front->GetEnemyCountry(), Front::kNoEnemy);
}

TEST_F(FrontTest, ArmiesWithGarrisonOrLockedDivisionsAreRefused) {
  Front* front = Open({4});
  LandUnit* plain = Army(computer, 4, 2);
  LandUnit* guards = Army(computer, 4, 1, kGarrison);
  LandUnit* locked = Army(computer, 4, 1);
  // This army has the same plain make-up as the first, so the lock on its single division is the
  // sole reason for the refusal.
  locked->divisions.GetHead()->value->locked = 1;
  EXPECT_TRUE(front->ReceiveArmy(plain));
  // Offering the same army again still answers true: the answer means that the front has the army,
  // not that it was added by this call.
  EXPECT_TRUE(front->ReceiveArmy(plain));
  EXPECT_FALSE(front->ReceiveArmy(guards));
  EXPECT_FALSE(front->ReceiveArmy(locked));
  EXPECT_EQ(front->GetArmies()->GetCount(), 1u) << "adopted once";
  EXPECT_EQ(plain->GetAIAgent(), front);
  EXPECT_NE(guards->GetAIAgent(), front);
  // The two divisions are those of the plain army. A refused army that was counted anyway would
  // raise both figures.
  EXPECT_EQ(front->GetDivisionCount(), 2);
  EXPECT_EQ(front->GetCommittedStrength(), 2.0f);
}

TEST_F(FrontTest, AnArmyThatLeavesLeavesTheReserveAndEveryRecord) {
  Front* front = Open({3, 4});
  LandUnit* army = Army(computer, 4, 1);
  ASSERT_TRUE(front->ReceiveArmy(army));
  // The reserve holds ids while the defender lists hold pointers, so each has to be cleared in its
  // own way. The army stands in 4 but is also listed under 3, which shows that the release sweeps
  // the records of both provinces and not just the one it stands in.
  front->GetReservedArmyIds().AddTail(*army->GetTypedId());
  front->FindProvince(4)->defenders.AddTail(army);
  front->FindProvince(3)->defenders.AddTail(army);
  front->ReleaseArmy(army);
  EXPECT_FALSE(front->GetArmies()->Contains(army));
  EXPECT_TRUE(front->GetReservedArmyIds().IsEmpty());
  EXPECT_TRUE(front->FindProvince(3)->defenders.IsEmpty());
  EXPECT_TRUE(front->FindProvince(4)->defenders.IsEmpty());
}

TEST_F(FrontTest, AnArmyBeyondOnePerProvinceMayServeAnotherPlan) {
  Front* front = Open({3, 4});
  EXPECT_FALSE(front->AllowsRelease()) << "no army";
  for (uint32_t at : {3u, 4u}) ASSERT_TRUE(front->ReceiveArmy(Army(computer, at, 1)));
  EXPECT_FALSE(front->AllowsRelease()) << "one army a province holds the line";
  ASSERT_TRUE(front->ReceiveArmy(Army(computer, 4, 1)));
  EXPECT_TRUE(front->AllowsRelease()) << "the third army is not needed for the line";
}

TEST_F(FrontTest, PoolDivisionsBoundForTheFrontCount) {
  Front* front = Open({4});
  // Of the four targets only the two 4s lie in the front; 2 is a province outside it and 0 is none
  // of its provinces, hence a count of 2.
  for (int32_t target : {4, 4, 2, 0}) {
    auto* d = new ArmyDivision(kNullId, computer);
    d->redeployTarget = target;
    computer->division_pool.AddTail(d);
  }
  EXPECT_EQ(front->GetDivisionCount(), 2);
  EXPECT_EQ(front->GetCommittedStrength(), 0.0f) << "the pool is not the front's yet";
}

TEST_F(FrontTest, FrontlineProvinces) {
  Front* front = Open({3, 4});
  EXPECT_TRUE(front->IsFrontlineProvince(4));
  EXPECT_FALSE(front->IsFrontlineProvince(3)) << "no enemy next to it";
  EXPECT_FALSE(front->IsFrontlineProvince(2)) << "country 7 is at peace with us";
  // The enemy still holds 5 next door, so only the missing infrastructure can change the answer.
  // It is restored before the link is tested, or that check would pass for the wrong reason.
  Infrastructure(4, 0.0f);
  EXPECT_FALSE(front->IsFrontlineProvince(4)) << "no infrastructure";
  Infrastructure(4, 1.0f);
  // The graph is built again without the link from 4 to 5, which is then put back as impassable.
  // The provinces see the new links only once the graph is applied.
  graph.clear();
  for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {2, 3}, {3, 4}, {5, 6}, {2, 7}}) Connect(a, b);
  Connect(4, 5, kNeighbourImpassable);
  ApplyGraph();
  EXPECT_FALSE(front->IsFrontlineProvince(4)) << "an impassable link";
}

// A province found with no enemy beside it is asked again after each change that could give it one.
TEST_F(FrontTest, AProvinceWithoutEnemiesBesideItIsAskedAgainAfterEachChange) {
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  // Each change gives province 2 an enemy neighbour by a different route: war with the country
  // holding 7, the player taking over 7, or a link to the player's 5. An answer remembered from
  // before must be dropped in all three.
  const std::vector<Case> cases = {
      {"a war", [&] { computer->relations.Get(7).war = other->relations.Get(4).war = 1; }},
      {"a neighbour changing hands", [&] { GetProvince(7)->SetController(player, 0); }},
      {"a new link",
       [&] {
         Connect(2, 5);
         ApplyGraph();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new front on 2 takes the province over from the front of the previous case, so the cases
    // differ only in the change they make.
    Front* front = Open({2});
    // 2 lies beside 7 of country 7, at peace with us; asked twice, the second time as first found.
    EXPECT_FALSE(front->IsFrontlineProvince(2));
    EXPECT_FALSE(front->IsFrontlineProvince(2));
    c.make();
    EXPECT_TRUE(front->IsFrontlineProvince(2));
    // Back as it was for the next case.
    computer->relations.Get(7).war = other->relations.Get(4).war = 0;
    // Every change is undone, whichever case ran, since any one left in place would give 2 an
    // enemy from the start of the next case. Clearing the graph is what removes the extra link to
    // 5.
    GetProvince(7)->SetController(other, 0);
    graph.clear();
    for (auto [a, b] :
         std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {2, 7}})
      Connect(a, b);
    ApplyGraph();
  }
}

// A province found with an enemy beside it is asked again after each change that could take it away.
TEST_F(FrontTest, AProvinceWithAnEnemyBesideItIsAskedAgainAfterEachChange) {
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const auto links = [&](int32_t fourFive) {
    graph.clear();
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {2, 3}, {3, 4}, {5, 6}, {2, 7}})
      Connect(a, b);
    Connect(4, 5, fourFive);
    ApplyGraph();
  };
  const std::vector<Case> cases = {
      {"a peace", [&] { computer->relations.Get(6).war = player->relations.Get(4).war = 0; }},
      {"the neighbour taken", [&] { GetProvince(5)->SetController(computer, 0); }},
      {"the link cut", [&] { links(kNeighbourImpassable); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Front* front = Open({4});
    // 4 lies beside 5 of the player's country, at war with us; asked twice, the second time as first found.
    EXPECT_TRUE(front->IsFrontlineProvince(4));
    EXPECT_TRUE(front->IsFrontlineProvince(4));
    c.make();
    EXPECT_FALSE(front->IsFrontlineProvince(4));
    // Back as it was for the next case.
    computer->relations.Get(6).war = player->relations.Get(4).war = 1;
    GetProvince(5)->SetController(player, 0);
    links(0);
    EXPECT_TRUE(front->IsFrontlineProvince(4));
  }
}

// Province 5 borders 4 and, once linked, 3: its enemy divisions count once per front province.
TEST_F(FrontTest, EnemyDivisionsCountOncePerBorderingFrontProvince) {
  Front* front = Open({3, 4});
  Army(player, 5, 3);
  Army(player, 4, 2);     // in our province
  Army(other, 3, 5);      // at peace: not counted
  Army(computer, 5, 1);   // our own
  front->CountEnemyDivisions();
  // The 3 divisions in 5 count once, through 4, and the 2 inside 4 are added: 3 + 2 = 5.
  EXPECT_EQ(front->GetEnemyDivisions(), 5);
  Connect(3, 5);
  ApplyGraph();
  front->CountEnemyDivisions();
  // Now 5 borders both front provinces, so its divisions count twice: 2 x 3 + 2 = 8. The count
  // starts afresh; adding to the earlier 5 would give 13.
  EXPECT_EQ(front->GetEnemyDivisions(), 8);
  LandUnit* mine = Army(computer, 4, 4);
  front->ReceiveArmy(mine);
  // Enemy divisions over our own: 8 / 4 = 2. Our army of one division in 5 was never given to the
  // front, so it is not in the divisor.
  EXPECT_EQ(front->GetEnemyRatio(), 2.0f);
  EXPECT_EQ(front->GetEnemyCountry(), 6);
}

TEST_F(FrontTest, StandingArmiesAreStillAndNotRetreating) {
  Front* front = Open({4});
  LandUnit* a = Army(computer, 4, 1);
  LandUnit* b = Army(computer, 4, 1);
  LandUnit* c = Army(computer, 4, 1);
  LandUnit* d = Army(computer, 3, 1);
  // All four belong to the front, so only their state and place tell them apart. In 4, b is
  // retreating and c has a path to walk, which leaves a; d is alone in 3.
  for (LandUnit* u : {a, b, c, d}) front->ReceiveArmy(u);
  b->retreat = 1;
  c->movePath.AddTail(3);
  EXPECT_EQ(front->CountStandingArmies(4), 1);
  EXPECT_EQ(front->CountIdleUnitsIn(4), 1);
  EXPECT_EQ(front->CountStandingArmies(3), 1);
}

TEST_F(FrontTest, JoiningTakesEveryRecordAndCancelsTheOther) {
  Front* keeper = Open({4});
  Front* joined = Open({2, 3});
  LandUnit* army = Army(computer, 3, 2);
  LandUnit* guards = Army(computer, 2, 1);
  ASSERT_TRUE(joined->ReceiveArmy(army));
  ASSERT_TRUE(joined->ReceiveArmy(guards));
  // A garrison division joins later: the keeper refuses it.
  auto* g = new ArmyDivision(kNullId, computer);
  g->type = kGarrison;
  g->unit = guards;
  guards->divisions.AddTail(g);
  LandUnit* gone = Army(computer, 3, 1);
  joined->GetReservedArmyIds().AddTail(*army->GetTypedId());
  joined->GetReservedArmyIds().AddTail(*gone->GetTypedId());
  computer->units.Remove(gone);
  delete gone;

  keeper->JoinFront(joined);
  EXPECT_EQ(keeper->GetProvinceNames(), "P4-P2-P3");
  EXPECT_EQ(AIMapMemory::Of(GetProvince(2)).front, keeper);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(3)).front, keeper);
  EXPECT_TRUE(keeper->GetArmies()->Contains(army));
  EXPECT_EQ(army->GetAIAgent(), keeper);
  EXPECT_EQ(keeper->GetReservedArmyIds().GetCount(), 1u) << "only ids of living units";
  EXPECT_TRUE(joined->IsCanceled());
  EXPECT_EQ(joined->GetProvinceCount(), 0);
  EXPECT_FALSE(king->GetFronts().Contains(joined));
  EXPECT_EQ(guards->GetAIAgent(), king) << "what the keeper refuses ends with the King";
  scheduler.RunAll();  // the canceled front's end
}

TEST_F(FrontTest, FrontsOfTwoCountriesDoNotJoin) {
  Front* ours = Open({4});
  other->StartAI();
  Front* theirs = Front::Open(qortest::ComputerKing(other), {7});
  ASSERT_NE(theirs, nullptr);
  ours->JoinFront(theirs);
  EXPECT_FALSE(theirs->IsCanceled());
  EXPECT_EQ(AIMapMemory::Of(GetProvince(7)).front, theirs);
  EXPECT_EQ(ours->GetProvinceCount(), 1);
  other->DestroyAI();
}

TEST_F(FrontTest, ARetiredFrontFreesItsProvincesAndGivesItsArmiesBack) {
  Front* front = Open({3, 4});
  LandUnit* army = Army(computer, 4, 1);
  ASSERT_TRUE(front->ReceiveArmy(army));
  front->Cancel();
  EXPECT_FALSE(front->IsActive());
  EXPECT_EQ(front->GetProvinceCount(), 0);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(3)).front, nullptr);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, nullptr);
  EXPECT_FALSE(king->GetFronts().Contains(front));
  EXPECT_EQ(army->GetAIAgent(), king);
  EXPECT_TRUE(king->GetArmies()->Contains(army));
  EXPECT_FALSE(front->ReceiveArmy(army)) << "an ended front takes no army";
  EXPECT_EQ(army->GetAIAgent(), king);
  scheduler.RunAll();
  EXPECT_TRUE(king->GetChildren().Find(front) == nullptr);
}

TEST_F(FrontTest, AFrontDeletedWithItsKingLeavesNoProvinceNamingIt) {
  Open({3, 4});
  computer->DestroyAI();
  EXPECT_EQ(AIMapMemory::Of(GetProvince(3)).front, nullptr);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, nullptr);
}

}  // namespace

namespace {

// The game hours of the front's queued ticks.
std::vector<int> QueuedTicks(Scheduler& scheduler, const Front* front) {
  std::vector<int> hours;
  scheduler.ForEach([&](CKQEvent* e) {
    // The queue is shared with other receivers, so ticks are matched by the front's id as well as
    // by their type.
    if (e->GetType() == CKQEVT_AI_TICK && e->GetReceiver() == *front->GetTypedId())
      hours.push_back(e->GetPayload()->stamp.ToHours());
  });
  return hours;
}

TEST_F(FrontTest, ANewFrontTicksInItsHourThenEveryOneOrTwoHours) {
  Front* front = Open({4});
  ASSERT_EQ(QueuedTicks(scheduler, front), std::vector<int>{timer.date.ToHours()});
  std::vector<int> gaps;
  for (int i = 0; i < 20; ++i) {
    const int now = timer.date.ToHours();
    // Each round runs the tick that is due, expects exactly one successor in the queue and moves
    // the clock to its hour. The gap is therefore measured from tick to tick, and a tick that
    // queued none or two would stop the test.
    scheduler.RunAll();
    const std::vector<int> next = QueuedTicks(scheduler, front);
    ASSERT_EQ(next.size(), 1u);
    gaps.push_back(next[0] - now);
    timer.date.FromHours(next[0]);
  }
  EXPECT_EQ(front->GetTickCount(), 20);
  EXPECT_TRUE(std::all_of(gaps.begin(), gaps.end(), [](int g) { return g == 1 || g == 2; }));
  // Both gaps must turn up among the 20, since a fixed interval would satisfy the check above.
  EXPECT_TRUE(std::count(gaps.begin(), gaps.end(), 1) > 0 && std::count(gaps.begin(), gaps.end(), 2) > 0);
  EXPECT_TRUE(front->FacesHuman()) << "the enemy next to it is a person's";
  EXPECT_EQ(front->GetIdleTicks(), 20) << "the line is held";
}

TEST_F(FrontTest, AnEmptyFrontOnlyReschedulesItself) {
  // The tick does run, but with no province it is counted neither as a tick nor as an idle one. It
  // still queues its successor, so the front goes on ticking.
  Front* front = Open({});
  scheduler.RunAll();
  EXPECT_EQ(front->GetTickCount(), 0);
  EXPECT_EQ(front->GetIdleTicks(), 0);
  EXPECT_EQ(QueuedTicks(scheduler, front).size(), 1u);
}

TEST_F(FrontTest, UnderAPersonsMilitaryControlATickGivesNoOrder) {
  Front* front = Open({3, 4});
  // A new front holds its line, which alone makes its ticks idle. Switching that off leaves the
  // person's military control as the reason for the idle tick.
  front->SetHoldLine(false);
  LandUnit* army = Army(computer, 4, 2);
  army->divisions.GetHead()->value->organisation = 0.0f;
  ASSERT_TRUE(front->ReceiveArmy(army));
  computer->military_control[0] = 1;
  // The sink is set up after the army has been handed over, so events of the preparation are not
  // among those checked.
  RecordingSink sink;
  scheduler.RunAll();
  EXPECT_EQ(front->GetTickCount(), 1);
  EXPECT_EQ(front->GetIdleTicks(), 1);
  for (const RecordedEvent& e : sink.events) EXPECT_EQ(e.type, CKQEVT_AI_TICK);
  EXPECT_TRUE(front->GetEnemyProvinces().IsEmpty()) << "no management pass either";
}

TEST_F(FrontTest, WhileATutorialHaltsTheComputerATickPlansNothingAndComesBackInAThousandHours) {
  Front* front = Open({3, 4});
  front->SetHoldLine(false);
  ASSERT_TRUE(front->ReceiveArmy(Army(computer, 4, 2)));
  qortest::ScopedLocalPlayerSide side;
  side.haltsComputerOpponents = true;
  const int now = timer.date.ToHours();
  const uint32_t seed = platform::AuthorityRandom().State();
  RecordingSink sink;
  scheduler.RunAll();
  EXPECT_EQ(platform::AuthorityRandom().State(), seed) << "no draw either";
  EXPECT_EQ(front->GetTickCount(), 0);
  EXPECT_EQ(front->GetIdleTicks(), 0);
  EXPECT_TRUE(front->GetEnemyProvinces().IsEmpty());
  for (const RecordedEvent& e : sink.events) EXPECT_EQ(e.type, CKQEVT_AI_TICK);
  EXPECT_EQ(QueuedTicks(scheduler, front), std::vector<int>{now + 1000});
}

TEST_F(FrontTest, AUnitGoneBetweenTicksIsNeverFollowed) {
  Front* front = Open({3, 4});
  LandUnit* own = Army(computer, 4, 1);
  LandUnit* lent = Army(computer, 4, 1);  // another agent's, listed by a support order
  ASSERT_TRUE(front->ReceiveArmy(own));
  // The lent army is only in the defender list and not among the front's armies, so leaving its
  // agents does not reach this entry. Once the unit is deleted the entry is a dangling pointer,
  // which the next tick must discard without following.
  front->FindProvince(4)->defenders.AddTail(lent);
  for (LandUnit* u : {own, lent}) {
    computer->units.Remove(u);
    u->LeaveAgents();
    delete u;
  }
  EXPECT_FALSE(front->GetArmies()->Contains(own));
  scheduler.RunAll();  // rebuilds the records without reading what they held
  EXPECT_TRUE(front->FindProvince(4)->defenders.IsEmpty());
  EXPECT_EQ(front->GetEnemyProvinces().GetCount(), 1u) << "province 5";
}

TEST_F(FrontTest, TheArmyToReleaseIsNeverALoneHolderNorOneFacingTheEnemyHere) {
  Front* front = Open({3, 4});
  LandUnit* alone = Army(computer, 4, 1);
  front->ReceiveArmy(alone);
  EXPECT_EQ(front->SelectArmyToRelease(), nullptr) << "the only standing army of 4";

  LandUnit* second = Army(computer, 4, 1);
  front->ReceiveArmy(second);
  LandUnit* intruder = Army(player, 4, 1);
  EXPECT_EQ(front->SelectArmyToRelease(), nullptr) << "an enemy army stands in 4";
  // With the intruder gone, 4 has two standing armies and no enemy in it, so neither of the
  // earlier reasons to keep them applies any longer.
  intruder->PlaceIn(5);

  LandUnit* hq = Army(computer, 3, 2);
  hq->divisions.GetHead()->value->type = 10;  // headquarters
  LandUnit* plain = Army(computer, 3, 1);
  front->ReceiveArmy(hq);
  front->ReceiveArmy(plain);
  LandUnit* elsewhere = Army(computer, 2, 1);
  front->ReceiveArmy(elsewhere);
  // An army outside provinces 3 and 4 holds nothing for this front, so it is preferred even though
  // armies inside could now be spared.
  EXPECT_EQ(front->SelectArmyToRelease(), elsewhere) << "outside the front's provinces";
  // Moved into 4, it loses that preference and the choice falls among armies inside the front. The
  // test leaves open which one is picked, as long as there is one and it is not the headquarters.
  elsewhere->PlaceIn(4);
  LandUnit* chosen = front->SelectArmyToRelease();
  EXPECT_NE(chosen, hq) << "an HQ comes last";
  EXPECT_NE(chosen, nullptr);
}

// An army of a kind made from LandUnit: the lookups find it as a cast does.
class MarkedArmy : public LandUnit {
 public:
  using LandUnit::LandUnit;
};

TEST_F(FrontTest, AUnitIsFoundByItsIdWhateverItsKindAndAnyOtherObjectIsNone) {
  LandUnit* army = Army(computer, 1, 1);
  auto marked = std::make_unique<MarkedArmy>(NewTypedId(), computer);
  auto fleet = std::make_unique<NavalUnit>(NewTypedId(), computer);
  auto wing = std::make_unique<AirUnit>(NewTypedId(), computer);
  struct Case {
    const TypedId id;
    Unit* unit;
    LandUnit* army;
  };
  const Case cases[] = {
      {*army->GetTypedId(), army, army},
      {*marked->GetTypedId(), marked.get(), marked.get()},
      {*fleet->GetTypedId(), fleet.get(), nullptr},
      {*wing->GetTypedId(), wing.get(), nullptr},
      {*computer->GetTypedId(), nullptr, nullptr},
      {kNullId, nullptr, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(frontunits::UnitById(c.id), c.unit) << "case " << i;
    EXPECT_EQ(frontunits::ArmyById(c.id), c.army) << "case " << i;
    EXPECT_EQ(frontunits::UnitById(c.id), dynamic_cast<Unit*>(FindObject(c.id))) << "case " << i;
  }
}

}  // namespace
