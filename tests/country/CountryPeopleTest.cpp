// Research projects and teams, leaders and a minister's death, as the country handles them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProductionWorld.h"
#include "data/EventAction.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "military/Leader.h"
#include "rules/Combat.h"
#include "support/TestControllers.h"

namespace {

using namespace countrytest;

// Counts the technologies its country is told to switch off, and switches them off in place
// of the country's handler.
class Counting : public CountryController {
 public:
  using CountryController::CountryController;
  int Receive(CKQEvent* event) override {
    if (event->GetType() != CKQEVT_DEACTIVATE_TECH) return GetCountry().Dispatch(event);
    const auto* r = RecordOf<DeactivateTechPayload>(event);
    const uint32_t id = r->technology;  // packed: copied before use
    deactivated.push_back(id);
    GetCountry().deactivated_techs.AddTail(TypedId(kTechIdType, id));
    return 3;
  }
  std::vector<uint32_t> deactivated;
};

class CountryPeople : public ProductionWorld {
 protected:
  void SetUp() override {
    ProductionWorld::SetUp();
    delete CountryTable[kA];
    country = new Country(kA);
    counting = &qortest::Lead<Counting>(*country);
    country->SetName("Testland");
    CountryTable[kA] = country;
    TheGlobals->researchValues[2] = 1.0f;
  }
  TechTeam* Team(uint32_t id, float skill = 5.0f) {
    auto* team = new TechTeam();
    team->SetId(TypedId(kTechTeamIdType, id));
    team->country = kA;
    team->SetSkill(skill);
    teams.emplace_back(team);
    return team;
  }
  static void StartProject(const TypedId& technology, const TypedId& project, const TypedId& team) {
    auto* e = new StartProjectEvent(CKQEVT_START_PROJECT, *CountryTable[kA]->GetTypedId());
    e->Record().technology = technology;
    e->Record().project = project;
    e->Record().team = team;
    ExecEvent(e);
  }
  static void Activate(const TypedId& team, uint32_t slot) {
    auto* e = new OrderIdEvent(CKQEVT_ACTIVATE_TEAM, *CountryTable[kA]->GetTypedId());
    e->Record().object = team;
    e->Record().value = slot;
    ExecEvent(e);
  }
  static void Person(uint16_t type, const TypedId& id) {
    auto* e = new KillMinisterEvent(type, *CountryTable[kA]->GetTypedId());
    e->Record().person = id;
    ExecEvent(e);
  }

  Country* country = nullptr;
  Counting* counting = nullptr;
  std::vector<std::unique_ptr<TechTeam>> teams;
};

TEST_F(CountryPeople, AProjectSwitchesOffWhatItReplacesAndCancellingBringsItBack) {
  auto technology = std::make_unique<TechApplication>();
  technology->SetIdParts(kTechIdType, 700);
  for (int32_t replaced : {701, 702}) {
    auto* command = new EventCommand();
    command->type = 205;
    command->which = replaced;
    technology->effects.commands.AddTail(command);
  }
  TechTeam* team = Team(1);
  const TypedId project = NextId();
  StartProject(*technology->GetTypedId(), project, *team->GetTypedId());
  EXPECT_EQ(counting->deactivated, (std::vector<uint32_t>{701, 702}));
  ASSERT_EQ(country->research_projects.GetCount(), 1u);
  auto* made = dynamic_cast<ResearchProject*>(FindObject(project));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(team->project, made);
  EXPECT_EQ(made->GetApplication(), technology.get());
  EXPECT_FLOAT_EQ(country->money_on_research, team->GetDailyCost());
  EXPECT_GT(country->money_on_research, 0.0f);
  // A busy team starts nothing else.
  StartProject(*technology->GetTypedId(), NextId(), *team->GetTypedId());
  EXPECT_EQ(country->research_projects.GetCount(), 1u);
  auto* cancel = new OrderIdEvent(CKQEVT_CANCEL_PROJECT, *country->GetTypedId());
  cancel->Record().object = project;
  ExecEvent(cancel);
  EXPECT_TRUE(country->research_projects.IsEmpty());
  EXPECT_EQ(team->project, nullptr);
  EXPECT_TRUE(country->deactivated_techs.IsEmpty());
}

TEST_F(CountryPeople, ATeamPutIntoABusySlotEndsTheProjectThereFirst) {
  TechTeam* busy = Team(1);
  TechTeam* fresh = Team(2);
  Activate(*busy->GetTypedId(), 7);  // clamped to the last slot
  // The order asked for slot 7 and the team sits in slot 4, so the slots run from 0 to 4.
  EXPECT_EQ(country->GetResearchTeam(4), *busy->GetTypedId());
  // No technology 999 is set up in this test. The project starts all the same, which is enough to
  // make the team busy.
  StartProject(TypedId(kTechIdType, 999), NextId(), *busy->GetTypedId());
  ASSERT_NE(busy->project, nullptr);
  // Slot 4 is named directly this time. The old team's project has to end before the slot changes
  // hands, or it would go on costing money without a team in place.
  Activate(*fresh->GetTypedId(), 4);
  EXPECT_EQ(busy->project, nullptr);
  EXPECT_TRUE(country->research_projects.IsEmpty());
  EXPECT_EQ(country->GetResearchTeam(4), *fresh->GetTypedId());
  EXPECT_FLOAT_EQ(country->money_on_research, 0.0f);
}

TEST_F(CountryPeople, ASleepingTeamIsOutOfTheYearsAndAWokenOneBackFromLastYear) {
  TechTeam* team = Team(1);
  Person(CKQEVT_SLEEP_TEAM, *team->GetTypedId());
  // Sleeping moves the team's years to 2001 and 2002, far beyond the date of the game.
  EXPECT_EQ(team->startYear, 2001u);
  EXPECT_EQ(team->endYear, 2002u);
  world.SetDate(GameDate(0, 0, 0, 1941));
  Person(CKQEVT_WAKE_TEAM, *team->GetTypedId());
  // Waking sets the start to the year before the current one, 1941 - 1 = 1940, so the team is
  // available at once. The end year keeps the value that sleeping gave it.
  EXPECT_EQ(team->startYear, 1940u);
  EXPECT_EQ(team->endYear, 2002u);
}

TEST_F(CountryPeople, ReplacingALeaderCostsAPlayersDivisionsAFifthOfTheirOrganisation) {
  // The callback also enters the unit in the country's own list, which AddUnit is not relied on to
  // do.
  const TypedId unit = world.AddUnit(kA, 1, TwoMachines::kArmy, 2, kInfantry,
                                     [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  Unit* u = TwoMachines::UnitOf(unit);
  for (auto* n = u->divisions.GetHead(); n; n = n->next) n->value->organisation = 50.0f;
  auto* first = new Leader(TypedId(kLeaderIdType, 901));
  auto* second = new Leader(TypedId(kLeaderIdType, 902));
  // A leader without a command stands in country->leaders. Taking a command removes him from that
  // list, and losing it puts him back.
  for (Leader* l : {first, second}) {
    l->SetCountry(country);
    country->leaders.AddTail(l);
  }
  auto replace = [&](const TypedId& leader) {
    auto* e = new EventSize26(CKQEVT_REPLACE_LEADER, *country->GetTypedId());
    e->Record().unit = unit;
    e->Record().leader = leader;
    ExecEvent(e);
  };
  replace(*first->GetTypedId());
  EXPECT_EQ(u->leader, first);
  EXPECT_EQ(first->unit, u);
  EXPECT_FALSE(country->leaders.Contains(first));
  // A fifth is lost: 50 * 0.8 = 40. The unit had no leader before, so a first appointment costs as
  // much as a change.
  EXPECT_FLOAT_EQ(u->divisions.GetHead()->value->organisation, 40.0f);
  replace(*first->GetTypedId());  // the same leader: nothing
  // Had the repeated order been charged, the value would be 40 * 0.8 = 32 already here.
  EXPECT_FLOAT_EQ(u->divisions.GetHead()->value->organisation, 40.0f);
  replace(*second->GetTypedId());
  EXPECT_EQ(u->leader, second);
  EXPECT_EQ(first->unit, nullptr);
  EXPECT_TRUE(country->leaders.Contains(first));
  // The loss is taken from the present value and not from the first one: 40 * 0.8 = 32.
  EXPECT_FLOAT_EQ(u->divisions.GetHead()->value->organisation, 32.0f);
  // Killed in command: the unit has none and the leader is gone.
  auto* kill = new KillLeaderEvent(CKQEVT_KILL_LEADER, *country->GetTypedId());
  kill->Record().leader = *second->GetTypedId();
  ExecEvent(kill);
  EXPECT_EQ(u->leader, nullptr);
  // The leader is looked up by id, because `second` must not be used once he has been killed.
  EXPECT_EQ(FindLeaderById(TypedId(kLeaderIdType, 902)), nullptr);
}

TEST_F(CountryPeople, ALeaderFallingInBattleCountsInTheBattlePointsOnce) {
  // The leader's rank, whether his unit fights or bombards, and the battle points his death gives.
  struct Case {
    // In combat the points are 25 plus the rank: 27 for rank 2, 25 for rank 0. The third case both
    // fights and bombards and still gives 28, not double. The last is in no combat and gives 0.
    int32_t rank;
    bool fighting, bombarding;
    float points;
  } cases[] = {
      {2, true, false, 27.0f}, {0, false, true, 25.0f}, {3, true, true, 28.0f}, {1, false, false, 0.0f}};
  // Each case needs a leader id of its own. The counter has already moved on when the combat ids
  // are formed, so the first case has leader 910 and battle 9000 + 911 = 9911.
  uint32_t nextId = 910;
  for (const Case& c : cases) {
    const TypedId unit = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry,
                                       [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
    Unit* u = TwoMachines::UnitOf(unit);
    auto* leader = new Leader(TypedId(kLeaderIdType, nextId++));
    leader->SetCountry(country);
    leader->rank = c.rank;
    country->leaders.AddTail(leader);
    auto* assign = new EventSize26(CKQEVT_REPLACE_LEADER, *country->GetTypedId());
    assign->Record().unit = unit;
    assign->Record().leader = *leader->GetTypedId();
    ExecEvent(assign);
    // The loss can be counted only if the leader really commands the unit, so a failed appointment
    // stops the test here.
    ASSERT_EQ(u->leader, leader);
    if (c.fighting) u->battles.AddTail(TypedId(4712, 9000 + nextId));
    if (c.bombarding) u->currentCombat = TypedId(4712, 9500 + nextId);

    // The points add up from case to case, so each case compares against the values just before
    // its own loss.
    const float battle = country->base_vp.points[2], total = country->victory_points;
    // The daily roll of a country whose misc table makes every loss certain.
    TheGlobals->combatValues[59] = c.fighting || c.bombarding ? 2.0f : 0.0f;
    // For the idle unit the chance was set to 0, so this roll must leave its leader alive for the
    // kill order below.
    country->RollLeaderLosses();
    // A leader outside combat is killed by a direct order instead, which shows that such a death
    // gives no points.
    if (!c.fighting && !c.bombarding) {
      auto* kill = new KillLeaderEvent(CKQEVT_KILL_LEADER, *country->GetTypedId());
      kill->Record().leader = *leader->GetTypedId();
      ExecEvent(kill);
    }
    EXPECT_EQ(u->leader, nullptr) << c.rank;
    EXPECT_FLOAT_EQ(country->base_vp.points[2] - battle, c.points) << c.rank;
    EXPECT_FLOAT_EQ(country->victory_points - total, c.points) << c.rank;
    // The units stay in the country's list through the later cases, so their combat marks are
    // removed to keep them from counting as still fighting.
    u->battles.Clear();
    u->currentCombat = kNullId;
  }
}

// A leader who falls while his unit bombards leaves no side of the bombardment pointing at him,
// as none of its battles does.
TEST_F(CountryPeople, ALeaderFallingWhileHisUnitBombardsLeavesTheBombardmentWithoutHim) {
  const TypedId unit = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  Unit* u = TwoMachines::UnitOf(unit);
  auto* leader = new Leader(TypedId(kLeaderIdType, 950));
  leader->SetCountry(country);
  country->leaders.AddTail(leader);
  auto* assign = new EventSize26(CKQEVT_REPLACE_LEADER, *country->GetTypedId());
  assign->Record().unit = unit;
  assign->Record().leader = *leader->GetTypedId();
  ExecEvent(assign);
  ASSERT_EQ(u->leader, leader);
  Landcombat battle(TypedId(4712, 9601), 1, GameDate());
  Landcombat bombardment(TypedId(4712, 9602), 1, GameDate());
  for (Combat* c : {&battle, &bombardment}) c->attacker->SetLeader(leader);
  u->battles.AddTail(*battle.GetTypedId());
  u->currentCombat = *bombardment.GetTypedId();
  auto* kill = new KillLeaderEvent(CKQEVT_KILL_LEADER, *country->GetTypedId());
  kill->Record().leader = *leader->GetTypedId();
  ExecEvent(kill);
  EXPECT_EQ(FindLeaderById(TypedId(kLeaderIdType, 950)), nullptr);
  EXPECT_EQ(battle.attacker->leader, nullptr) << "the battle";
  EXPECT_EQ(bombardment.attacker->leader, nullptr) << "the bombardment";
  u->battles.Clear();
  u->currentCombat = kNullId;
}

// A leader who falls while he leads the side of a battle his unit's list does not hold (a
// bombardment of his unit) leaves it to the next leader of the side: the side never keeps him.
TEST_F(CountryPeople, AFallenLeaderLeadsNoSideOfABombardmentOfHisUnit) {
  Unit* units[2] = {};
  Leader* leaders[2] = {};
  for (int i = 0; i < 2; ++i) {
    const TypedId id = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
    units[i] = TwoMachines::UnitOf(id);
    leaders[i] = new Leader(TypedId(kLeaderIdType, 930 + static_cast<uint32_t>(i)));
    leaders[i]->SetCountry(country);
    leaders[i]->rank = 1 + i;  // the first outranks the second
    country->leaders.AddTail(leaders[i]);
    auto* assign = new EventSize26(CKQEVT_REPLACE_LEADER, *country->GetTypedId());
    assign->Record().unit = id;
    assign->Record().leader = *leaders[i]->GetTypedId();
    ExecEvent(assign);
    ASSERT_EQ(units[i]->leader, leaders[i]);
  }
  Province* here = GetProvince(1);
  Combat* strike = here->StartCombat(kNullId, kGroundStrike, TypedId(4712, 9901));
  ASSERT_NE(strike, nullptr);
  for (Unit* u : units) strike->OnAddUnit(u, false);
  ASSERT_EQ(strike->defender->leader, leaders[0]) << "the higher rank leads the side";
  ASSERT_EQ(units[0]->currentCombat, *strike->GetTypedId());
  ASSERT_TRUE(units[0]->battles.IsEmpty()) << "a bombardment is no battle of the unit's list";
  auto* kill = new KillLeaderEvent(CKQEVT_KILL_LEADER, *country->GetTypedId());
  kill->Record().leader = *leaders[0]->GetTypedId();
  ExecEvent(kill);
  ASSERT_EQ(FindLeaderById(TypedId(kLeaderIdType, 930)), nullptr) << "he is gone";
  EXPECT_EQ(strike->defender->leader, leaders[1]) << "the side is led by the next leader";
  // A unit joining after his death is weighed against the living leader only.
  const TypedId late = world.AddUnit(kA, 1, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  strike->OnAddUnit(TwoMachines::UnitOf(late), false);
  EXPECT_NE(strike->defender->leader, nullptr);
  here->RemoveCombat(*strike->GetTypedId());
}

TEST_F(CountryPeople, AMinisterInTwoPostsAndThePoolDiesFromAllThree) {
  Globals& globals = *TheGlobals;
  // The minister is put in the global list and tied to the country. The caller chooses the id, so
  // the test can check later which ones are gone.
  auto minister = [&](uint32_t id, const char* name) {
    auto* m = new Minister();
    m->SetId(TypedId(kMinisterIdType, id));
    m->SetName(name);
    m->ownerCountry = static_cast<int32_t>(kA);
    globals.ministers.AddTail(m);
    return m;
  };
  Minister* dead = minister(80001, "Anton Weiss");
  // The same man under a second id, his name differing only in upper and lower case. He must die
  // with the first.
  Minister* alias = minister(80002, "ANTON WEISS");
  Minister* other = minister(80003, "Karl Brandt");
  country->SetMinister(2, *dead->GetTypedId());
  country->SetMinister(5, *dead->GetTypedId());
  // The number next to the id is the post the candidate is meant for. Karl Brandt is listed for
  // post 2, so he can take over that post but not post 5.
  country->minister_pool.AddTail(new MinisterRecord{*alias->GetTypedId(), 3});
  country->minister_pool.AddTail(new MinisterRecord{*other->GetTypedId(), 2});
  Person(CKQEVT_KILL_MINISTER, TypedId(kMinisterIdType, 80001));
  // The order named 80001 alone; 80002 is gone as well because of the matching name.
  for (uint32_t id : {80001u, 80002u}) EXPECT_EQ(FindObject(TypedId(kMinisterIdType, id)), nullptr) << id;
  // The vacant post 2 goes to the pool's candidate for it, so no new minister has to be made
  // there.
  EXPECT_EQ(country->ministers[2], TypedId(kMinisterIdType, 80003));
  // No candidate for post 5: a made minister holds it and waits in the pool as well.
  auto* made = dynamic_cast<Minister*>(FindObject(country->ministers[5]));
  // A null here would also mean that post 5 still names the dead minister, whose object can no
  // longer be found.
  ASSERT_NE(made, nullptr);
  EXPECT_STRNE(made->GetName(), "");
  EXPECT_EQ(made->personality, 53);
  EXPECT_EQ(made->year, 1900);
  EXPECT_TRUE(globals.ministers.Contains(made));
  EXPECT_TRUE(country->IsInMinisterPool(country->ministers[5]));
  for (auto* n = country->minister_pool.GetHead(); n; n = n->next) {
    const uint32_t listed = n->value->minister.id;  // packed: copied before comparing
    EXPECT_NE(listed, 80001u);
  }
}

// Both machines make the minister of a post left without a candidate; their own id counters
// differ, the minister they make does not.
TEST_F(CountryPeople, AMinisterMadeForAnEmptyPostIsTheSameOnBothMachines) {
  // Both machines get the same minister in post 5 and no candidate in the pool, so each has to
  // make a replacement by itself.
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    auto* dead = new Minister();
    dead->SetId(TypedId(kMinisterIdType, 80001));
    dead->SetName("Anton Weiss");
    dead->ownerCountry = static_cast<int32_t>(kA);
    TheGlobals->ministers.AddTail(dead);
    CountryTable[kA]->SetMinister(5, *dead->GetTypedId());
  }
  // The client has made objects of its own meanwhile.
  world.Use(TwoMachines::kClient);
  // These calls move just the client's id counter on. If the new minister took his id from that
  // counter, the ids compared below would differ.
  for (int i = 0; i < 3; ++i) NewTypedId();
  world.Use(TwoMachines::kHost);
  auto* kill = new KillMinisterEvent(CKQEVT_KILL_MINISTER, *CountryTable[kA]->GetTypedId());
  kill->Record().person = TypedId(kMinisterIdType, 80001);
  // Sent once from the host; Settle then lets the client carry it out too, before either result is
  // read.
  ExecEventNetLocal(kill);
  world.Settle();
  TypedId made[2];
  std::string names[2];
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    // The arrays are indexed by machine number, so the host and client constants must be 0 and 1.
    made[m] = CountryTable[kA]->ministers[5];
    const auto* minister = dynamic_cast<Minister*>(FindObject(made[m]));
    ASSERT_NE(minister, nullptr) << m;
    names[m] = minister->GetName();
    EXPECT_TRUE(CountryTable[kA]->IsInMinisterPool(made[m])) << m;
  }
  EXPECT_EQ(made[0], made[1]);
  EXPECT_EQ(names[0], names[1]);
  // Equal ids alone would also fit two machines that both kept the dead minister, so his id is
  // ruled out here.
  EXPECT_NE(made[0], TypedId(kMinisterIdType, 80001));
}

}  // namespace
