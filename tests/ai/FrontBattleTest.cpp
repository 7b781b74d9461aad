// The front's battle phase and helpers: spent and hopeless attacks halted (a person's units
// never), support sent into a province under attack within the neighbours' spare share,
// break-off and retreat, the choice of an attacker, the armies fit for an offensive and new
// armies.
#include <algorithm>
#include <memory>

#include "FrontFixture.h"
#include "ai/plans/FrontRules.h"
#include "country/FrontPrefs.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "rules/Combat.h"
#include "support/RecordingSink.h"

namespace {

class FrontBattleTest : public FrontFixture {
 protected:
  void SetUp() override {
    FrontFixture::SetUp();
    ally = new Country(8);  // a person's country fighting beside us
    CountryTable[8] = ally;
    computer->relations.Get(8).allied = ally->relations.Get(4).allied = 1;
    ally->relations.Get(6).war = player->relations.Get(8).war = 1;
    front = Open({3, 4});
  }
  void TearDown() override {
    for (auto& [id, list] : lists) GetProvince(id)->combats = nullptr;
    battles.clear();
    while (ListNode<Unit*>* n = ally->units.GetHead()) {
      Unit* unit = n->value;
      ally->units.RemoveNode(n);
      delete unit;
    }
    delete ally;
    CountryTable[8] = nullptr;
    FrontFixture::TearDown();
  }
  // Divisions with organisation `organisation` of 30 and plain combat values.
  LandUnit* Fighter(Country* owner, uint32_t province, int divisions, float organisation = 30.0f) {
    LandUnit* army = Army(owner, province, divisions);
    for (ListNode<Division*>* n = army->divisions.GetHead(); n; n = n->next) {
      Division* d = n->value;
      d->organisation = organisation;
      d->defaultorganisation = 30.0f;
      d->strength = d->max_strength = 100.0f;
      auto* a = static_cast<ArmyDivision*>(d);
      a->defensiveness = 6.0f;
      a->toughness = 4.0f;
      a->softattack = 3.0f;
    }
    return army;
  }
  Landcombat* Fight(uint32_t province, const std::vector<Unit*>& attackers, const std::vector<Unit*>& defenders) {
    battles.push_back(std::make_unique<Landcombat>(TypedId(40, static_cast<uint32_t>(battles.size() + 1)), province,
                                                   timer.date));
    Landcombat* battle = battles.back().get();
    for (Unit* u : attackers) {
      battle->OnAddUnit(u, true);
      u->battles.AddTail(*battle->GetTypedId());
    }
    for (Unit* u : defenders) {
      battle->OnAddUnit(u, false);
      u->battles.AddTail(*battle->GetTypedId());
    }
    lists[province].AddTail(battle);
    GetProvince(province)->combats = &lists[province];
    return battle;
  }
  static bool Halted(const RecordingSink& sink, const Unit* unit) {
    return std::any_of(sink.events.begin(), sink.events.end(), [&](const RecordedEvent& e) {
      return e.type == CKQEVT_SET_TASK && e.receiver == *unit->GetTypedId();
    });
  }
  static bool Retreated(const RecordingSink& sink, const Combat* battle) {
    return std::any_of(sink.events.begin(), sink.events.end(), [&](const RecordedEvent& e) {
      return e.type == CKQEVT_COMBAT_RETREAT && e.receiver == battle->GetId();
    });
  }
  // The enemy province 5 as the front's enemy record, its defenders those given.
  FrontProvince* EnemyRecord(const std::vector<Unit*>& defenders) {
    auto* record = new FrontProvince(5);
    for (Unit* u : defenders) record->defenders.AddTail(u);
    front->GetEnemyProvinces().AddTail(record);
    return record;
  }
  FrontPrefs& Prefs() { return computer->ai_preferences->front; }

  Country* ally = nullptr;
  Front* front = nullptr;
  std::map<uint32_t, List<Combat*>> lists;
  std::vector<std::unique_ptr<Landcombat>> battles;
};

TEST_F(FrontBattleTest, SpentAttackersAreHaltedButAPersonsAreNot) {
  LandUnit* empty = Army(computer, 4, 0);  // no divisions: organisation ratio 0
  LandUnit* tired = Fighter(ally, 4, 1, 3.0f);
  LandUnit* fresh = Fighter(computer, 4, 2);
  LandUnit* enemy = Fighter(player, 5, 1);
  Fight(5, {empty, tired, fresh}, {enemy});
  FrontProvince* record = EnemyRecord({enemy});
  Prefs().withdraw_odds = 0.0f;
  RecordingSink sink;
  front->ManageBattles();
  EXPECT_TRUE(Halted(sink, empty));
  EXPECT_FALSE(Halted(sink, tired)) << "a person's unit";
  EXPECT_FALSE(Halted(sink, fresh));
  EXPECT_TRUE(record->attackers.IsEmpty()) << "emptied after the pass";
}

// Odds at or below withdraw_odds halt the computer's attackers; origins thin or thicken the
// defence first (three a fifth less, none known a tenth more).
TEST_F(FrontBattleTest, HopelessOddsHaltComputerAttackersOnly) {
  struct Case {
    std::vector<uint32_t> from;  // where each attacker stands; 5 is the battle's own province
    float originFactor;
    float shift;  // withdraw_odds = the expected odds + shift
    bool halted;
  };
  Connect(3, 5);
  Connect(2, 5);
  ApplyGraph();
  const Case cases[] = {
      {{4}, 1.0f, 0.0f, true},
      {{4}, 1.0f, -0.001f, false},
      {{5}, 1.1f, 0.0f, true},
      {{5}, 1.1f, -0.001f, false},
      {{2, 3, 4}, 0.8f, -0.001f, false},
      {{2, 3, 4}, 0.8f, 0.0f, true},
  };
  for (const Case& c : cases) {
    battles.clear();
    lists.clear();
    GetProvince(5)->combats = nullptr;
    while (ListNode<FrontProvince*>* n = front->GetEnemyProvinces().GetHead()) {
      delete n->value;
      front->GetEnemyProvinces().RemoveNode(n);
    }
    std::vector<Unit*> attackers;
    for (uint32_t at : c.from) attackers.push_back(Fighter(computer, at, 1));
    LandUnit* person = Fighter(ally, c.from.front(), 1);
    attackers.push_back(person);
    LandUnit* enemy = Fighter(player, 5, 2);
    Fight(5, attackers, {enemy});
    FrontProvince* record = EnemyRecord({enemy});
    for (Unit* u : attackers) record->attackers.AddTail(u);
    const float expected = FrontRules(*computer, Prefs())
                               .GetAttackRatio(record->GetAttackStrength(1),
                                               record->GetDefenceStrength(0) * c.originFactor, *GetProvince(5));
    record->attackers.RemoveAll();
    Prefs().withdraw_odds = expected + c.shift;
    RecordingSink sink;
    front->ManageBattles();
    for (Unit* u : attackers)
      EXPECT_EQ(Halted(sink, u), u != person && c.halted) << c.from.size() << " origins, shift " << c.shift;
  }
}

TEST_F(FrontBattleTest, SupportComesOnlyFromTheNeighboursSpareShare) {
  // 4 is attacked from 5; its neighbour 3 on the front may spare a third of its divisions.
  LandUnit* defender = Fighter(computer, 4, 1);
  LandUnit* enemy = Fighter(player, 5, 2);
  Fight(4, {enemy}, {defender});
  LandUnit* two = Fighter(computer, 3, 2);
  LandUnit* one = Fighter(computer, 3, 1);
  FrontProvince* held = front->FindProvince(3);
  held->defenders.AddTail(two);
  held->defenders.AddTail(one);
  front->FindProvince(4)->defenders.AddTail(defender);
  front->ManageBattles();
  EXPECT_EQ(one->mission.type, MISSION_NONE) << "3 divisions x 0.33 spare none";

  LandUnit* more = Fighter(computer, 3, 1);
  held->defenders.AddTail(more);
  front->ManageBattles();
  EXPECT_EQ(two->mission.type, MISSION_NONE) << "2 divisions exceed the one to spare";
  // One of the single divisions goes, the share is then used up.
  LandUnit* sent = one->mission.type == MISSION_SUPPORT_DEFENSE ? one : more;
  LandUnit* kept = sent == one ? more : one;
  EXPECT_EQ(sent->mission.type, MISSION_SUPPORT_DEFENSE);
  EXPECT_EQ(sent->mission.target, 4u);
  EXPECT_EQ(kept->mission.type, MISSION_NONE);
  EXPECT_TRUE(front->FindProvince(4)->defenders.Contains(sent));
}

// Support is sent while the odds stay below base_attack_odds; without it worn defenders
// (mean organisation 5 or less) retreat. Neither order reaches a fortress or the supply capital.
TEST_F(FrontBattleTest, AFortressOrTheSupplyCapitalGetsNoOrders) {
  struct Case {
    float fort;
    bool capital;
    bool orders;
  };
  const Case cases[] = {{4.0f, false, false}, {3.0f, true, false}, {3.0f, false, true}};
  LandUnit* spare = Fighter(computer, 3, 3);
  LandUnit* spare2 = Fighter(computer, 3, 1);
  for (const Case& c : cases)
    for (const bool support : {true, false}) {
      battles.clear();
      lists.clear();
      qortest::SetBuilding(4, kLandFort, c.fort);
      computer->capital = c.capital ? 4 : 1;
      Prefs().base_attack_odds = support ? 2.5f : 0.0f;
      spare2->mission.type = MISSION_NONE;
      LandUnit* worn = Fighter(computer, 4, 1, 1.0f);
      LandUnit* enemy = Fighter(player, 5, 2);
      Landcombat* battle = Fight(4, {enemy}, {worn});
      FrontProvince* held = front->FindProvince(3);
      held->defenders.RemoveAll();
      held->defenders.AddTail(spare);
      held->defenders.AddTail(spare2);
      FrontProvince* record = front->FindProvince(4);
      record->defenders.RemoveAll();
      record->defenders.AddTail(worn);
      RecordingSink sink;
      front->ManageBattles();
      if (support)
        EXPECT_EQ(spare2->mission.type == MISSION_SUPPORT_DEFENSE, c.orders) << c.fort << " " << c.capital;
      else
        EXPECT_EQ(Retreated(sink, battle), c.orders) << c.fort << " " << c.capital;
    }
}

// Attacks out of a threatened province break off when its defenders are worn (mean
// organisation 15 or less); a person's units are left alone.
TEST_F(FrontBattleTest, AttacksOutOfAThreatenedProvinceBreakOff) {
  struct Case {
    float organisation;
    bool halted;
  };
  for (const Case& c : {Case{15.0f, true}, Case{16.0f, false}}) {
    battles.clear();
    lists.clear();
    LandUnit* ours = Fighter(computer, 4, 1, c.organisation);
    LandUnit* person = Fighter(ally, 4, 1, c.organisation);
    LandUnit* attacker = Fighter(player, 5, 1);
    LandUnit* held = Fighter(player, 5, 1);
    Fight(4, {attacker}, {ours, person});
    Fight(5, {ours, person}, {held});
    FrontProvince* record = front->FindProvince(4);
    record->defenders.RemoveAll();
    record->defenders.AddTail(ours);
    record->defenders.AddTail(person);
    Prefs().base_attack_odds = 0.0f;  // no support
    RecordingSink sink;
    front->ManageBattles();
    EXPECT_EQ(Halted(sink, ours), c.halted) << c.organisation;
    EXPECT_FALSE(Halted(sink, person));
  }
}

TEST_F(FrontBattleTest, AnHqArmyAttacksOnlyWithEnoughDivisionsBesideIt) {
  FrontProvince* own = front->FindProvince(4);
  LandUnit* hq = Fighter(computer, 4, 2);
  hq->divisions.GetHead()->value->type = 10;  // headquarters
  own->defenders.AddTail(hq);
  FrontProvince target(5);
  target.defenders.AddTail(Fighter(player, 5, 1));
  List<Unit*> none;
  EXPECT_EQ(front->ChooseAttacker(*own, target, none), nullptr);
  target.attackers.AddTail(Fighter(computer, 3, 2));
  EXPECT_EQ(front->ChooseAttacker(*own, target, none), hq);
  List<Unit*> passOver;
  passOver.AddTail(hq);
  EXPECT_EQ(front->ChooseAttacker(*own, target, passOver), nullptr);
}

TEST_F(FrontBattleTest, TheStrongestFitArmyAttacksFromAQuietProvince) {
  FrontProvince* own = front->FindProvince(4);
  LandUnit* small = Fighter(computer, 4, 1);
  LandUnit* large = Fighter(computer, 4, 3);
  LandUnit* tired = Fighter(computer, 4, 10, 15.0f);  // ratio 0.5: below 0.66
  LandUnit* moving = Fighter(computer, 4, 6);
  moving->movePath.AddTail(3);
  for (Unit* u : std::vector<Unit*>{small, large, tired, moving}) own->defenders.AddTail(u);
  FrontProvince target(5);
  target.defenders.AddTail(Fighter(player, 5, 1));
  List<Unit*> none;
  EXPECT_EQ(front->ChooseAttacker(*own, target, none), large);
  target.sharedTarget = 1;  // the least ratio falls to 0.2
  EXPECT_EQ(front->ChooseAttacker(*own, target, none), tired);
  Fight(4, {Fighter(player, 5, 1)}, {small});
  EXPECT_EQ(front->ChooseAttacker(*own, target, none), nullptr) << "a province under attack sends none";
}

TEST_F(FrontBattleTest, NoOffensiveWhileTheLineIsHeld) {
  LandUnit* army = Fighter(computer, 4, 2);
  ASSERT_TRUE(front->ReceiveArmy(army));
  computer->supplies = computer->oil = 100000.0f;
  List<Unit*> out;
  front->SelectOffensiveArmies(out);
  EXPECT_TRUE(out.IsEmpty());
  front->SetHoldLine(false);
  front->GetReservedArmyIds().AddTail(*army->GetTypedId());
  front->SelectOffensiveArmies(out);
  EXPECT_TRUE(out.IsEmpty()) << "the reserve stays out";
}

TEST_F(FrontBattleTest, ANewArmyJoinsTheFrontAndItsRecordAndMayBeLent) {
  RecordingSink sink;
  const TypedId id = front->CreateArmy(4, ally);
  auto* army = dynamic_cast<LandUnit*>(FindObject(id));
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->location, 4u);
  EXPECT_EQ(army->GetAIAgent(), front);
  EXPECT_TRUE(front->GetArmies()->Contains(army));
  EXPECT_TRUE(front->FindProvince(4)->defenders.Contains(army));
  EXPECT_TRUE(std::any_of(sink.events.begin(), sink.events.end(),
                          [](const RecordedEvent& e) { return e.type == CKQEVT_SET_ORIGINAL_OWNER; }));
  EXPECT_EQ(front->CreateArmy(99999, nullptr), kNullId);
}

}  // namespace

namespace {

TEST_F(FrontBattleTest, ArmiesFitForAnOffensive) {
  front->SetHoldLine(false);
  computer->supplies = computer->oil = 100000.0f;
  LandUnit* fit = Fighter(computer, 4, 2);
  LandUnit* worn = Fighter(computer, 4, 2, 20.0f);  // a third short of organisation
  for (LandUnit* u : {fit, worn}) ASSERT_TRUE(front->ReceiveArmy(u));
  List<Unit*> out;
  front->SelectOffensiveArmies(out);
  EXPECT_TRUE(out.Contains(fit));
  EXPECT_FALSE(out.Contains(worn));
  // An army that burns fuel finds none in an empty stock.
  for (ListNode<Division*>* n = fit->divisions.GetHead(); n; n = n->next) n->value->fuelconsumption = 1.0f;
  computer->oil = 0.0f;
  out.RemoveAll();
  front->SelectOffensiveArmies(out);
  EXPECT_FALSE(out.Contains(fit));
}

}  // namespace

namespace {

// An exposed province's defenders retreat unless a neighbouring front province is quiet; one
// without neighbours retreats. Healthy defenders would otherwise hold.
TEST_F(FrontBattleTest, AnExposedProvinceRetreatsUnlessANeighbourIsQuiet) {
  Prefs().base_attack_odds = 0.0f;
  for (const bool withNeighbour : {false, true}) {
    battles.clear();
    lists.clear();
    LandUnit* holder = Fighter(computer, 4, 2);
    Landcombat* battle = Fight(4, {Fighter(player, 5, 1)}, {holder});
    FrontProvince* record = front->FindProvince(4);
    record->Reset();
    record->defenders.AddTail(holder);
    record->exposed = 1;
    if (withNeighbour) record->AddNeighbour(front->FindProvince(3));
    RecordingSink sink;
    front->ManageBattles();
    EXPECT_EQ(Retreated(sink, battle), !withNeighbour);
  }
}

}  // namespace

namespace {

// The tick gathers its records itself: a spent attacker out of the front is halted, unless a
// person holds the country's military control, when the tick gives no order at all.
TEST_F(FrontBattleTest, TheTickHaltsASpentAttackUnlessAPersonCommands) {
  for (const bool controlled : {true, false}) {
    battles.clear();
    lists.clear();
    LandUnit* spent = Fighter(computer, 4, 1, 1.0f);
    ASSERT_TRUE(front->ReceiveArmy(spent));
    Fight(5, {spent}, {Fighter(player, 5, 1)});
    computer->military_control[0] = controlled ? 1 : 0;
    RecordingSink sink;
    scheduler.RunAll();
    EXPECT_EQ(Halted(sink, spent), !controlled);
    if (controlled) {
      for (const RecordedEvent& e : sink.events) EXPECT_EQ(e.type, CKQEVT_AI_TICK);
    }
    timer.date.AddHours(2);
  }
}

}  // namespace
