// The front's management pass, its reserve and merges, and its attack phase: calls for help,
// the spreading of divisions, the reserve behind the line, and launched attacks.
#include <algorithm>

#include "FrontFixture.h"
#include "ai/agents/AIMapMemory.h"
#include "country/FrontPrefs.h"
#include "data/Globals.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"

namespace {

// Builds small armies with known organisation, hands them to a front, and then drives the front
// either by ticks or by calling its passes directly. Results are read in three places: the front's
// own records, the events caught by a RecordingSink, and the events still pending in the
// scheduler. A sink has to be constructed before the call under test, because the orders of that
// call are what it is meant to record.
class FrontManagementTest : public FrontFixture {
 protected:
  void SetUp() override {
    FrontFixture::SetUp();
    // Division limits by rank 0..3 and the factor inside HQ range.
    for (int i : {26, 27, 28, 29}) globals.combatValues[i] = 12.0f;
    globals.combatValues[38] = 1.5f;
  }
  FrontPrefs& Prefs() { return computer->ai_preferences->front; }
  // Divisions whose organisation is the given share of their maximum of 30.
  LandUnit* Held(Country* owner, uint32_t province, int divisions, float share = 1.0f, int32_t type = 0) {
    LandUnit* army = Army(owner, province, divisions, type);
    for (ListNode<Division*>* n = army->divisions.GetHead(); n; n = n->next) {
      n->value->defaultorganisation = 30.0f;
      n->value->organisation = 30.0f * share;
      n->value->strength = n->value->max_strength = 100.0f;
      // The cast is unchecked, so every division that Army creates here must really be an
      // ArmyDivision; any other kind would make the three writes below undefined behaviour.
      auto* a = static_cast<ArmyDivision*>(n->value);
      a->defensiveness = 6.0f;
      a->toughness = 4.0f;
      a->softattack = 3.0f;
    }
    return army;
  }
  // Returns the army it was given so that creation and hand-over fit in one expression. It uses
  // EXPECT because the ASSERT macros of GoogleTest only work in functions returning void; a
  // refused army therefore fails the test but does not stop it.
  LandUnit* Give(Front* front, LandUnit* army) {
    EXPECT_TRUE(front->ReceiveArmy(army));
    return army;
  }
  // Calls the front directly instead of running the scheduler, so exactly n ticks reach this front
  // and the tests can count up to the one that matters.
  void Ticks(Front* front, int n) {
    for (int i = 0; i < n; ++i) front->NotifyTick(0);
  }
  // Each country keeps its own relation record, so the war is entered on both sides, for country 4
  // and for country 7.
  void AtWarWithSeven() { computer->relations.Get(7).war = other->relations.Get(4).war = 1; }
  // The divisions of the front's armies whose last march order ends in the province.
  static int DivisionsSentTo(const RecordingSink& sink, uint32_t province) {
    // Holds one entry per unit, and a later order overwrites the earlier one. An army ordered
    // first to 3 and then to 2 counts for 2 only, and is never counted twice.
    std::vector<std::pair<TypedId, uint16_t>> last;
    for (const RecordedEvent& e : sink.events) {
      if (e.type != CKQEVT_UNITMOVE_ADD_DEST) continue;
      auto at = std::find_if(last.begin(), last.end(), [&](const auto& l) { return l.first == e.Id(14); });
      if (at == last.end())
        last.emplace_back(e.Id(14), e.At<uint16_t>(20));
      else
        at->second = e.At<uint16_t>(20);
    }
    int sum = 0;
    for (const auto& [id, to] : last)
      if (const auto* u = dynamic_cast<Unit*>(FindObject(id)); u && to == province)
        sum += static_cast<int>(u->divisions.GetCount());
    return sum;
  }

  // The order of these two members matters: the service holder is given the address of globals, so
  // globals must be constructed before it and destroyed after it.
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(FrontManagementTest, APanickingFrontAsksForAQuarterAtLeastTwoAndOnePerProvince) {
  // The rows fix each rule in turn. For 20 divisions a quarter is 5; for 4 it is 1 and is raised
  // to 2; 3 divisions on 10 provinces ask for 7, to reach one each. The rows with 10 and 14 fix
  // the rounding: 2.5 becomes 2 and 3.5 becomes 4, so halves go to the even number.
  struct Case {
    int own, provinces, asked;
  } cases[] = {{3, 10, 7}, {20, 4, 5}, {4, 1, 2}, {0, 10, 10}, {10, 3, 2}, {14, 3, 4}, {40, 2, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(Front::PanicRequest(c.own, c.provinces), c.asked) << c.own << " divisions on " << c.provinces;
}

TEST_F(FrontManagementTest, AgainstAComputerEnemyTheFirstPanicOnlyWaits) {
  AtWarWithSeven();
  Front* front = Open({2});
  Give(front, Held(computer, 2, 1));
  Held(other, 7, 4);
  // The eleventh tick is the first on which a front can call for help. Against a computer enemy it
  // only raises the delay to 1; the twelfth tick makes the call and sets the delay back to 0. One
  // division on one province asks for the minimum of 2.
  Ticks(front, 11);
  EXPECT_FALSE(front->FacesHuman());
  EXPECT_EQ(front->GetPanicDelay(), 1);
  EXPECT_EQ(front->GetLastRequest(), 0) << "no call yet";
  Ticks(front, 1);
  EXPECT_EQ(front->GetLastRequest(), 2);
  EXPECT_EQ(front->GetLastRequestProvince(), 2u);
  EXPECT_EQ(front->GetPanicDelay(), 0);
}

TEST_F(FrontManagementTest, AgainstAPersonTheCallComesAtOnceAndNotBeforeTheEleventhTick) {
  Front* front = Open({4});
  Give(front, Held(computer, 4, 1));
  Held(player, 5, 4);
  Ticks(front, 10);
  // The person is already recognised after ten ticks, so the missing request below is due to the
  // tick count and not to an enemy still unknown.
  EXPECT_TRUE(front->FacesHuman());
  EXPECT_EQ(front->GetLastRequest(), 0);
  Ticks(front, 1);
  EXPECT_EQ(front->GetLastRequest(), 2);
  EXPECT_EQ(front->GetLastRequestProvince(), 4u);
}

TEST_F(FrontManagementTest, BelowThePanicRatioNoCallAndNoDelay) {
  Front* front = Open({4});
  Give(front, Held(computer, 4, 4));
  Held(player, 5, 4);
  // Twelve ticks cover both the first possible call and the one a delay would postpone. Checking
  // the delay as well as the request rules out a panic that is merely waiting.
  Ticks(front, 12);
  EXPECT_EQ(front->GetLastRequest(), 0);
  EXPECT_EQ(front->GetPanicDelay(), 0);
}

TEST_F(FrontManagementTest, AFrontWithoutInfrastructureAsksForNothing) {
  Front* front = Open({4});
  // Six divisions against one are worse odds than those that bring a call in the test against a
  // person, so the zero infrastructure of the front's only province is what silences it.
  Infrastructure(4, 0.0f);
  Give(front, Held(computer, 4, 1));
  Held(player, 5, 6);
  Ticks(front, 12);
  EXPECT_EQ(front->GetLastRequest(), 0);
}

TEST_F(FrontManagementTest, ThePassMeasuresTheLineAndTheEnemyBeyondIt) {
  Front* front = Open({3, 4});
  Give(front, Held(computer, 4, 2));
  Held(player, 5, 3);
  front->Manage();
  EXPECT_TRUE(front->WasManaged());
  EXPECT_TRUE(front->FacesHuman());
  EXPECT_EQ(front->GetEnemyDivisions(), 3);
  ASSERT_EQ(front->GetEnemyProvinces().GetCount(), 1);
  EXPECT_EQ(front->GetEnemyProvinces().GetHead()->value->GetProvinceId(), 5u);
  EXPECT_EQ(front->GetEnemyProvinces().GetHead()->value->divisions, 3);
  const FrontProvince* four = front->FindProvince(4);
  const FrontProvince* three = front->FindProvince(3);
  EXPECT_GT(four->threat, 0.0f);
  EXPECT_EQ(four->adjacentEnemyDivisions, 3);
  EXPECT_FALSE(four->noEnemyInfrastructure);
  // The flag is also set where no enemy is adjacent at all, as with 3.
  EXPECT_TRUE(three->noEnemyInfrastructure);
  // The two are 2 and 4. Province 2 is not part of this front, so the count covers friendly land
  // next door and not just the front's own provinces.
  EXPECT_EQ(three->friendlyNeighbours, 2);
  EXPECT_EQ(four->friendlyNeighbours, 1);
  EXPECT_FALSE(four->exposed) << "its one friendly neighbour borders no enemy";
}

TEST_F(FrontManagementTest, EvenSpreadingGivesAnEmptyProvinceOneDivision) {
  AtWarWithSeven();
  // Which of the two settings applies depends on whether the front faces a person, so both are set
  // and the test does not rest on that choice.
  Prefs().distrib_vs_ai = Prefs().distrib_vs_human = FrontPrefs::kEven;
  Front* front = Open({2, 3, 4});
  Give(front, Held(computer, 4, 2));
  RecordingSink sink;
  front->Manage();
  EXPECT_EQ(front->FindProvince(2)->divisions, 1) << "a third of 2 rounds to nothing, yet it gets one";
  // The only army has two divisions, so sending one means splitting it; the record above holds the
  // plan, and this checks that a march order followed.
  EXPECT_EQ(DivisionsSentTo(sink, 2), 1);
}

TEST_F(FrontManagementTest, NoProvinceIsSentMoreThanTheCap) {
  AtWarWithSeven();
  globals.combatValues[26] = 2.0f;
  globals.combatValues[38] = 1.0f;
  globals.combatValues[29] = 1.0f;
  Prefs().distrib_vs_ai = Prefs().distrib_vs_human = FrontPrefs::kEven;
  Front* front = Open({2, 3, 4});
  for (int i = 0; i < 9; ++i) Give(front, Held(computer, 4, 1));
  // Guards the premise: with any other cap the figures below would prove nothing about it.
  ASSERT_EQ(Front::GetProvinceCap(), 2);
  RecordingSink sink;
  front->Manage();
  EXPECT_EQ(front->FindProvince(2)->divisions, 2) << "a third of 9 is 3, the cap 2";
  EXPECT_EQ(DivisionsSentTo(sink, 2), 2);
}

TEST_F(FrontManagementTest, WithoutAnyThreatTheThreatModesMoveNothing) {
  AtWarWithSeven();
  // No enemy has a unit on the map, so nothing threatens the line. Even spreading is the control
  // case: the same setup does produce an order there, which shows that the zeros of the other two
  // come from their mode.
  for (int32_t mode : {FrontPrefs::kReactive, FrontPrefs::kOffensive, FrontPrefs::kEven}) {
    Prefs().distrib_vs_ai = Prefs().distrib_vs_human = mode;
    Front* front = Open({2, 3, 4});
    Give(front, Held(computer, 4, 2));
    RecordingSink sink;
    front->Manage();
    EXPECT_EQ(DivisionsSentTo(sink, 2), mode == FrontPrefs::kEven ? 1 : 0) << "mode " << mode;
  }
}

TEST_F(FrontManagementTest, NoReserveFromFiveDivisionsOrFewer) {
  Front* front = Open({4});
  for (int i = 0; i < 5; ++i) Give(front, Held(computer, 4, 1, 0.3f));
  front->ManageReserves();
  // A rear province exists and the armies are badly disorganised, so the empty reserve can only be
  // due to the front's size.
  ASSERT_FALSE(front->GetRearProvinces().IsEmpty());
  EXPECT_TRUE(front->GetReservedArmyIds().IsEmpty());
}

TEST_F(FrontManagementTest, AReserveOfAFifthIsFilledWhileShortByMoreThanOne) {
  Front* front = Open({4});
  std::vector<LandUnit*> armies;
  for (int i = 0; i < 8; ++i) armies.push_back(Give(front, Held(computer, 4, 3, 0.5f)));
  // Brings the total to 8 x 3 + 1 = 25, so that a fifth is exactly 5. This army is left out of the
  // vector, otherwise its single division would spoil the count of split armies below.
  Give(front, Held(computer, 4, 1, 0.9f));
  // Its three divisions now hold 3, 15 and 15, a mean of 11 out of 30, against 15 in the other
  // seven armies of three.
  armies[2]->divisions.GetHead()->value->organisation = 3.0f;  // the most disorganised goes first
  RecordingSink sink;
  front->ManageReserves();
  EXPECT_EQ(front->GetRearProvinces().GetCount(), 1);
  EXPECT_EQ(front->GetRearProvinces().GetHead()->value, 3u);
  // 25 at 0.2 aims at 5: the most disorganised army goes whole (3), the next gives 2 of its
  // 3 divisions to a new army, and at 5 the reserve is no longer short by more than one.
  ASSERT_EQ(front->GetReservedArmyIds().GetCount(), 2);
  EXPECT_EQ(front->GetReservedArmyIds().GetHead()->value, *armies[2]->GetTypedId());
  EXPECT_EQ(
      std::count_if(armies.begin(), armies.end(), [](LandUnit* a) { return a->divisions.GetCount() == 1; }),
      1)
      << "the army split keeps one";
  const auto* split = dynamic_cast<Unit*>(FindObject(front->GetReservedArmyIds().GetTail()->value));
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->divisions.GetCount(), 2);
  EXPECT_EQ(DivisionsSentTo(sink, 3), 5) << "the reserve rests behind the line";
}

// Whether a province faces the enemy is kept for one tick only: the rear follows the map as it
// changes between ticks, whichever way.
TEST_F(FrontManagementTest, TheRearFollowsTheMapFromTickToTick) {
  Front* front = Open({4});
  Give(front, Held(computer, 4, 2));
  AtWarWithSeven();
  struct Step {
    Country* holder;  // of province 2
    bool rear3;       // province 3 is the rear
  } steps[] = {{computer, true}, {other, false}, {computer, true}, {other, false}};
  // Each change of holder is made in both directions and repeated, so an answer kept over from an
  // earlier tick would fail at some step. Once country 7 holds 2, province 3 borders an enemy
  // itself and can no longer serve as the rear.
  for (const Step& step : steps) {
    qortest::HoldLand(2, step.holder == computer ? computer : other);
    front->NotifyTick(0);
    EXPECT_EQ(front->GetRearProvinces().Contains(3u), step.rear3)
        << "province 2 held by " << step.holder->GetIndex();
    // A pass outside the tick sees the same map.
    front->ManageReserves();
    EXPECT_EQ(front->GetRearProvinces().Contains(3u), step.rear3);
  }
}

// Behind 4 lie 3 and, beyond 8 and 9, province 10, which faces the player's 6. The rear of a
// one-province front is one province: hard ground goes first, then the province with the
// fewest frontline neighbours; what the rear keeps changes as the map does.
class FrontRearTest : public FrontManagementTest {
 protected:
  void AddToMap() override {
    FrontManagementTest::AddToMap();
    for (uint32_t id : {8u, 9u, 10u}) Land(id, computer);
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{4, 8}, {4, 9}, {8, 10}, {9, 10}, {10, 6}})
      Connect(a, b);
  }
};

TEST_F(FrontRearTest, TheRearIsThinnedToHalfTheLine) {
  Front* front = Open({4});
  Give(front, Held(computer, 4, 2));
  const auto rear = [&] {
    std::vector<uint32_t> ids;
    // Nodes marked deleted can still be linked in the list, so they have to be skipped or
    // provinces already thinned out would be reported as kept.
    for (const ListNode<uint32_t>* n = front->GetRearProvinces().GetHead(); n; n = n->next)
      if (!n->deleted) ids.push_back(n->value);
    return ids;
  };
  // In the first step 8 goes for its terrain, then 3, which touches only the front line at 4,
  // while 9 touches 4 and 10. In the second, 10 no longer faces an enemy but 2 does, so 3 has two
  // such neighbours and 8 and 9 have one. In the third all have two, and the last of the list
  // remains.
  struct Step {
    const char* what;
    int32_t terrain8;  // of province 8
    Country* holder6;  // of province 6, which 10 faces
    bool warWith7;     // makes 2, beside 3, a front line
    std::vector<uint32_t> kept;
  } steps[] = {
      {"8 is mountains; 9 has two frontline neighbours, 3 one", 2, player, false, {9}},
      {"3 between two front lines, 8 and 9 beside one", 0, computer, true, {3}},
      {"all three beside two: the first go", 0, player, true, {9}},
  };
  // All steps use the same front without a reset, so neighbour counts or a choice left from the
  // previous step would show up as a wrong province.
  for (const Step& step : steps) {
    GetProvince(8)->terrain = step.terrain8;
    Land(6, step.holder6);
    computer->relations.Get(7).war = other->relations.Get(4).war = step.warWith7 ? 1 : 0;
    front->ManageReserves();
    EXPECT_EQ(rear(), step.kept) << step.what;
  }
}

TEST_F(FrontManagementTest, ARecoveredReserveArmyRejoinsButAnHQNever) {
  Front* front = Open({4});
  LandUnit* rested = Give(front, Held(computer, 3, 2, 0.96f));
  LandUnit* hq = Give(front, Held(computer, 3, 1, 1.0f, 10));
  LandUnit* tired = Give(front, Held(computer, 3, 2, 0.9f));
  for (LandUnit* army : {rested, hq, tired}) front->GetReservedArmyIds().AddTail(*army->GetTypedId());
  front->ManageReserves();
  EXPECT_FALSE(front->GetReservedArmyIds().Contains(*rested->GetTypedId()));
  EXPECT_TRUE(front->GetReservedArmyIds().Contains(*hq->GetTypedId()));
  EXPECT_TRUE(front->GetReservedArmyIds().Contains(*tired->GetTypedId()));
  EXPECT_EQ(front->GetRearHQCount(3), 1) << "kept in the front's own record";
  EXPECT_EQ(king->GetMapMemory().Of(GetProvince(3)).garrisonNeed, 0.0f) << "the garrison's value is not touched";
}

TEST_F(FrontManagementTest, ArmiesMergeOnlyWhileTheFrontHasMoreArmiesThanProvinces) {
  Front* front = Open({4});
  LandUnit* a = Give(front, Held(computer, 4, 2));
  LandUnit* b = Give(front, Held(computer, 4, 2));
  RecordingSink sink;
  front->Manage();
  const auto merges = std::count_if(sink.events.begin(), sink.events.end(), [&](const RecordedEvent& e) {
    // The order of the ids matters: the first is the army that remains, the second the one
    // absorbed.
    return e.type == CKQEVT_REQUEST_MERGE && e.Id(14) == *a->GetTypedId() && e.Id(20) == *b->GetTypedId();
  });
  EXPECT_EQ(merges, 1) << "two armies on one province become one";
  // The absorbed army leaves the front's list within the pass itself; the test never runs the
  // scheduler.
  EXPECT_FALSE(front->GetArmies()->Contains(b));
}

TEST_F(FrontManagementTest, AnHQArmyIsNeverMerged) {
  Front* front = Open({4});
  LandUnit* a = Give(front, Held(computer, 4, 2));
  // Apart from the headquarters division this is the setup of the previous test, two armies on one
  // province, where a merge does follow.
  LandUnit* hq = Give(front, Held(computer, 4, 1, 1.0f, 10));
  RecordingSink sink;
  front->Manage();
  EXPECT_TRUE(std::none_of(sink.events.begin(), sink.events.end(),
                           [](const RecordedEvent& e) { return e.type == CKQEVT_REQUEST_MERGE; }));
  EXPECT_TRUE(front->GetArmies()->Contains(hq));
  EXPECT_EQ(a->divisions.GetCount(), 2);
}

TEST_F(FrontManagementTest, AnArmySplitsWhileTheFrontHasFewerArmiesThanProvinces) {
  Front* front = Open({3, 4});
  LandUnit* a = Give(front, Held(computer, 4, 3));
  front->Manage();
  // Three divisions split into two and one, with the larger part staying in the old army. That
  // makes two armies for two provinces, and the splitting stops there.
  EXPECT_EQ(a->divisions.GetCount(), 2);
  EXPECT_EQ(front->GetArmies()->GetCount(), 2);
}

TEST_F(FrontManagementTest, CanMergeWantsAThirdToTwoThirdsArmour) {
  struct Case {
    int infantry, armour;
    bool merges;
  } cases[] = {{2, 2, true}, {3, 1, false}, {1, 3, false}, {2, 1, true}, {0, 0, false}};
  // The armour shares are 1/2, 1/4, 3/4 and 1/3, so the lower limit itself is still accepted. Two
  // armies without any divisions have no share to measure and are refused.
  for (const Case& c : cases) {
    LandUnit* x = Army(computer, 4, c.infantry);
    LandUnit* y = Army(computer, 4, c.armour, kArmor);
    EXPECT_EQ(Front::CanMerge(*x, *y), c.merges) << c.infantry << " infantry, " << c.armour << " armour";
  }
  // One division of each gives a share of one half, which the limits would allow, so the refusal
  // comes from the division type.
  LandUnit* militia = Army(computer, 4, 1, 11);
  LandUnit* armour = Army(computer, 4, 1, kArmor);
  EXPECT_FALSE(Front::CanMerge(*militia, *armour));
}

// ---- Attack phase

TEST_F(FrontManagementTest, TheRequiredOddsFallWithIdlenessToTheLeast) {
  Prefs().base_attack_odds = 2.0f;
  Prefs().min_attack_odds = 0.5f;
  // Without flags the odds fall in a straight line from 2.0 to 0.5 over ten idle ticks and then
  // stay there: after four, 2.0 - 4 x 0.15 = 1.4. Either flag brings them below the least odds
  // even with no idle tick. The two do not add up: both together give 0.25, the same as missing
  // supply alone.
  struct Case {
    int idle;
    bool shared, noSupply;
    float odds;
  } cases[] = {{0, false, false, 2.0f}, {10, false, false, 0.5f}, {20, false, false, 0.5f},
               {4, false, false, 1.4f}, {0, true, false, 0.35f},  {0, false, true, 0.25f},
               {0, true, true, 0.25f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Front::RequiredOdds(Prefs(), c.idle, c.shared, c.noSupply), c.odds) << c.idle;
}

TEST_F(FrontManagementTest, AnEnemyCapitalRanksBelowASharedTarget) {
  // Only 5 becomes a capital; 6 stays an ordinary province, so its value comes from being shared.
  // The capital reaches 100200, about half of the 200000.
  player->capital = 5;
  const int32_t capital = Front::TargetValue(*GetProvince(5), *computer, false, false);
  const int32_t shared = Front::TargetValue(*GetProvince(6), *computer, true, false);
  EXPECT_EQ(capital, 100 + 100100);
  EXPECT_EQ(shared, 200000);
  EXPECT_LT(capital, shared);
}

TEST_F(FrontManagementTest, ASingleAttackerIsSentWithoutAMoveDate) {
  Front* front = Open({4});
  LandUnit* army = Give(front, Held(computer, 4, 3));
  // The pass has to run first, since it gathers the enemy provinces and their divisions.
  front->Manage();
  front->SetHoldLine(false);
  EXPECT_EQ(front->PlanAttacks(0), 1);
  EXPECT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_ATTACK));
  EXPECT_EQ(army->mission.target, 5u);
  EXPECT_EQ(front->GetIdleTicks(), 0);
  int dates = 0;
  // Arrival dates are looked for among the events still waiting in the scheduler. A lone attacker
  // has nobody to arrive together with, so none may be there.
  scheduler.ForEach([&](CKQEvent* e) { dates += e->GetType() == CKQEVT_UNITMOVEDATE; });
  EXPECT_EQ(dates, 0);
}

TEST_F(FrontManagementTest, NothingToAttackCountsAnIdleTick) {
  Front* front = Open({3});
  Give(front, Held(computer, 3, 2));
  // Province 3 borders only the country's own land here, so the pass finds no target and the
  // planning returns 0 attacks.
  front->Manage();
  EXPECT_EQ(front->PlanAttacks(0), 0);
  EXPECT_EQ(front->GetIdleTicks(), 1);
  EXPECT_TRUE(front->GetBattleProvinces().IsEmpty());
}

TEST_F(FrontManagementTest, TargetsAreSetOnceEach) {
  Front* front = Open({4});
  front->SetTargets({5, 6, 5}, true);
  ASSERT_EQ(front->GetBattleProvinces().GetCount(), 2);
  // With false the list is extended: 6 is already in it, so the count stays 2, whereas a
  // replacement would leave 1. With true, as in the calls before and after, the old targets are
  // dropped first.
  front->SetTargets({6}, false);
  EXPECT_EQ(front->GetBattleProvinces().GetCount(), 2);
  front->SetTargets({}, true);
  EXPECT_TRUE(front->GetBattleProvinces().IsEmpty()) << "no army fights";
}

}  // namespace

namespace {

// The player's land widened to four provinces, 5 and 6 both next to 4.
class FrontHoldBackTest : public FrontManagementTest {
 protected:
  void AddToMap() override {
    FrontManagementTest::AddToMap();
    Land(8, player);
    Land(9, player);
    Connect(5, 8);
    Connect(8, 9);
    // Gives 4 a second enemy neighbour, so that one province can be attacked while the other
    // threatens the province the attack starts from.
    Connect(4, 6);
  }
};

TEST_F(FrontHoldBackTest, AThreatenedLaunchProvinceKeepsPartUnlessReckless) {
  for (int32_t reckless : {1, 3}) {
    Prefs().recklessness = reckless;
    // Province 9 does not touch 4, so neither possible target gains value from being the capital.
    player->capital = 9;
    Front* front = Open({4});
    LandUnit* army = Give(front, Held(computer, 4, 3));
    // The four divisions stand on 6 and leave 5 empty: 5 is the easy target, and 6 is the threat
    // that makes it worth keeping troops back.
    Held(player, 6, 4);
    front->Manage();
    // Taken after the management pass, which can itself split or merge armies, so that the
    // difference below belongs to the attack planning alone.
    const size_t before = front->GetArmies()->GetCount();
    EXPECT_EQ(front->PlanAttacks(0), 1);
    EXPECT_EQ(army->mission.type, static_cast<uint32_t>(MISSION_ATTACK));
    EXPECT_EQ(army->mission.target, 5u);
    // At recklessness 1 the army marches with one division and the other two stay behind as a new
    // army, hence the extra army below. At 3 all three divisions go.
    EXPECT_EQ(army->divisions.GetCount(), reckless == 3 ? 3 : 1) << "recklessness " << reckless;
    EXPECT_EQ(front->GetArmies()->GetCount(), before + (reckless == 3 ? 0 : 1));
    // Clears the enemy before the next round, which would otherwise find eight divisions on 6
    // instead of four.
    qortest::DeleteUnitsOf(player);
  }
}

// Provinces 3 and 4 of the computer both face the player's 5; 8 lies beside 4 and 9 beside 3,
// bare provinces that no attack aims at. The player holds 8, the computer 9.
class FrontLaunchOrderTest : public FrontManagementTest {
 protected:
  void AddToMap() override {
    FrontManagementTest::AddToMap();
    Land(8, player);
    Land(9, computer);
    Connect(3, 5);
    Connect(4, 8);
    Connect(3, 9);
    Infrastructure(8, 0.0f);
    Infrastructure(9, 0.0f);
  }
};

TEST_F(FrontLaunchOrderTest, TheArmyBesideFewerEnemiesAttacksFirstAndTheCountFollowsTheBorders) {
  Prefs().max_attack_odds = Prefs().base_attack_odds = Prefs().min_attack_odds = 0.01f;  // one army will do
  // Province 4 is listed first while the army on 3 is handed over first, and the attacker changes
  // between the two halves. No fixed order of provinces or armies could satisfy both.
  Front* front = Open({4, 3});
  LandUnit* at3 = Give(front, Held(computer, 3, 2));
  LandUnit* at4 = Give(front, Held(computer, 4, 2));
  front->Manage();
  front->SetHoldLine(false);
  ASSERT_EQ(front->PlanAttacks(0), 1);
  EXPECT_EQ(at3->mission.type, static_cast<uint32_t>(MISSION_ATTACK)) << "3 faces one enemy, 4 two";
  EXPECT_EQ(at3->mission.target, 5u);
  EXPECT_EQ(at4->mission.type, static_cast<uint32_t>(MISSION_NONE));

  // 8 falls to the computer and 9 to the player: now 4 faces one enemy and 3 two.
  at3->mission.IssueNoMission(at3);
  GetProvince(8)->controller = computer;
  GetProvince(9)->controller = player;
  // Managing again lets the front see the new borders: 3 now touches enemies on 5 and 9, and 4
  // only the one on 5.
  front->Manage();
  front->SetHoldLine(false);
  ASSERT_EQ(front->PlanAttacks(0), 1);
  EXPECT_EQ(at4->mission.type, static_cast<uint32_t>(MISSION_ATTACK));
  EXPECT_EQ(at4->mission.target, 5u);
  EXPECT_EQ(at3->mission.type, static_cast<uint32_t>(MISSION_NONE));
}

TEST_F(FrontManagementTest, AttackersFromTwoArmiesAreToldWhenToArrive) {
  Prefs().max_attack_odds = 1.0e9f;  // never strong enough: every army goes
  Prefs().base_attack_odds = Prefs().min_attack_odds = 0.01f;
  Front* front = Open({4});
  LandUnit* a = Give(front, Held(computer, 4, 2));
  LandUnit* b = Give(front, Held(computer, 4, 2, 0.6f));  // too far apart to merge
  front->Manage();
  EXPECT_EQ(front->PlanAttacks(0), 1);
  EXPECT_EQ(a->mission.type, static_cast<uint32_t>(MISSION_ATTACK));
  EXPECT_EQ(b->mission.type, static_cast<uint32_t>(MISSION_ATTACK));
  std::vector<TypedId> told;
  scheduler.ForEach([&](CKQEvent* e) {
    if (e->GetType() == CKQEVT_UNITMOVEDATE) told.push_back(e->GetReceiver());
  });
  // The order in which the events wait does not matter, so both lists are sorted by id. Comparing
  // whole lists also catches an army that is told twice.
  std::sort(told.begin(), told.end(), [](const TypedId& x, const TypedId& y) { return x.id < y.id; });
  std::vector<TypedId> both{*a->GetTypedId(), *b->GetTypedId()};
  std::sort(both.begin(), both.end(), [](const TypedId& x, const TypedId& y) { return x.id < y.id; });
  EXPECT_EQ(told, both);
}

}  // namespace

namespace {

// A long line of the computer's provinces 100..399 from province 1 to the player's 5.
class FrontLongLineTest : public FrontManagementTest {
 protected:
  void AddToMap() override {
    FrontManagementTest::AddToMap();
    for (uint32_t id = 100; id < 400; ++id) {
      Land(id, computer);
      // Province 100 has no predecessor in the line and is joined to 1 below instead.
      if (id > 100) Connect(id - 1, id);
    }
    Connect(1, 100);
    Connect(399, 5);
  }
};

TEST_F(FrontLongLineTest, DonorsAreFoundAcrossTheWholeLine) {
  Prefs().distrib_vs_ai = Prefs().distrib_vs_human = FrontPrefs::kEven;
  std::vector<uint32_t> line;
  for (uint32_t id = 100; id < 400; ++id) line.push_back(id);
  Front* front = Open(line);
  // Both divisions stand at one end, 299 steps from 399, the province that faces the player's 5. A
  // search for donors that gave up after some distance would leave that end empty.
  Give(front, Held(computer, 100, 2));
  RecordingSink sink;
  front->Manage();
  EXPECT_EQ(front->FindProvince(399)->divisions, 1) << "the far end of the line gives one";
  EXPECT_EQ(DivisionsSentTo(sink, 399), 1);
}

}  // namespace
