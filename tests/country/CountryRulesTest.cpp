// The rules questions a country answers: diplomatic targets, war declarations, alliances,
// guarantees, buildings, research slots, espionage and reach over land.
#include <gtest/gtest.h>


#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "../world/AreaWorld.h"
#include "GovernmentFixture.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/RevoltDefinition.h"
#include "military/Unit.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/UnitList.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "rules/War.h"
#include "support/ScopedService.h"

namespace {

using countrytest::Categories;
using countrytest::MakeWar;

constexpr int32_t kMarketLiberal = 4;
constexpr int32_t kFascist = 1;

// Puts five countries into the global table and leaves the other entries alone, so an index such
// as 8 or 40 means a country not in play. Indices 163 and 283 are filled on purpose: they have to
// be refused although a country stands there.
class CountryRules : public ::testing::Test {
 protected:
  CountryRules() {
    // The clock is set before the countries are made. Dates in the tests are earlier or later than
    // this one, so moving it would change their outcome.
    timer.SetDate(GameDate(0, 0, 0, 1936));
    for (uint32_t i : {5u, 6u, 7u, 163u, 283u}) {
      owned.push_back(std::make_unique<Country>(i));
      CountryTable[i] = owned.back().get();
    }
  }
  ~CountryRules() override {
    // The table only borrows the countries, so its entries are cleared before the vector deletes
    // them.
    for (auto& c : owned) CountryTable[c->GetIndex()] = nullptr;
  }
  Country& At(uint32_t i) { return *CountryTable[i]; }

  // The order of these members counts. They are destroyed from the last to the first, so the
  // countries go while the timer is still installed, and the timer goes last.
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  std::vector<std::unique_ptr<Country>> owned;
};

TEST_F(CountryRules, TheReservedEntryAndTheRebelsAreNoDiplomaticTarget) {
  Country& a = At(5);
  EXPECT_TRUE(a.IsValidDiplomaticTarget(6));
  // The asker itself is 5, and 8 is an entry the fixture does not fill, while 163 and 283 do hold
  // countries. An index as large as 9999 has to be refused like the rest.
  for (uint32_t target : {0u, 5u, 8u, 163u, 283u, 284u, 9999u}) {
    EXPECT_FALSE(a.IsValidDiplomaticTarget(target)) << target;
    for (uint32_t action : {6u, 7u, 8u, 19u, 24u}) EXPECT_FALSE(a.CanPerformDiplomaticAction(action, 0, target)) << target;
    EXPECT_FALSE(a.CanDeclareWarOn(target, false)) << target;
  }
  EXPECT_FALSE(a.CanDeclareWarOn(283, true));
  EXPECT_TRUE(Country::IsRegularCountryIndex(1));
  EXPECT_FALSE(Country::IsRegularCountryIndex(163));
  // The date before which no new action is allowed.
  a.diplomatic_dates[6] = GameDate(0, 0, 1, 1936);
  EXPECT_FALSE(a.IsValidDiplomaticTarget(6));
  a.diplomatic_dates[6] = GameDate(0, 0, 0, 1936);
  EXPECT_TRUE(a.IsValidDiplomaticTarget(6));
}

TEST_F(CountryRules, AForcedDeclarationBreaksAPactButNeverAnAlliance) {
  Country& a = At(5);
  EXPECT_TRUE(a.CanDeclareWarOn(6, false));
  a.relations.Get(6).warOverride = 1;
  EXPECT_FALSE(a.CanDeclareWarOn(6, false));
  EXPECT_TRUE(a.CanDeclareWarOn(6, true));
  a.relations.Get(6).warOverride = 0;
  // The bond is written on the puppet's side: its relations name 5 as the master, and nothing
  // changes on ours.
  At(6).relations.master = 5;
  EXPECT_FALSE(a.CanDeclareWarOn(6, false)) << "a puppet of ours";
  EXPECT_TRUE(a.CanDeclareWarOn(6, true));
  At(6).relations.master = 0;
  // Sets one flag, checks that even a forced declaration fails, and clears it again, so each flag
  // is tried alone. Action 0 is the declaration of war and has to give the same answer.
  const auto refuses = [&](auto Relation::*flag) {
    a.relations.Get(6).*flag = 1;
    EXPECT_FALSE(a.CanDeclareWarOn(6, true));
    EXPECT_FALSE(a.CanPerformDiplomaticAction(0, 0, 6));
    a.relations.Get(6).*flag = 0;
  };
  for (uint8_t Relation::*flag :
       {&Relation::allied, &Relation::access, &Relation::warDeclared, &Relation::coBelligerent})
    refuses(flag);
  refuses(&Relation::war);
  EXPECT_FALSE(a.CanDeclareWarOn(5, true)) << "never on itself";
  // With all flags cleared again the declaration is open, which shows that the refusals above came
  // from the flags and not from something left behind.
  EXPECT_TRUE(a.CanPerformDiplomaticAction(0, 0, 6));
}

TEST_F(CountryRules, ADemocracyWaitsForItsTargetsBelligerence) {
  Country& a = At(5);
  Categories categories;
  categories.Set(a, kMarketLiberal);
  ASSERT_TRUE(a.IsDemocratic());
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  struct Case {
    int32_t interventionism;
    float belligerence;
    bool allowed;
  };
  // Slider 6 at 9: (9 - 9) x 10 is raised to 2, so the threshold is 1; at 7 it is 19.
  for (const Case& c : {Case{9, 0.5f, false}, Case{9, 1.0f, true}, Case{7, 18.9f, false}, Case{7, 19.0f, true}}) {
    a.policy->sliders[kSliderInterventionism] = c.interventionism;
    At(6).belligerence = c.belligerence;
    EXPECT_EQ(a.CanDeclareWarOn(6, false), c.allowed) << c.interventionism << " " << c.belligerence;
    // The bar taken once, as the computer takes it for a round of candidates, answers the same.
    EXPECT_EQ(a.CanDeclareWarOnWith(6, a.GetDeclarationBar()), c.allowed) << c.interventionism;
  }
  const Country::DeclarationBar restrained = a.GetDeclarationBar();
  EXPECT_TRUE(restrained.restrained);
  EXPECT_EQ(restrained.threshold, 19.0f);
  a.relations.Get(6).warOverride = 1;
  EXPECT_FALSE(a.CanDeclareWarOnWith(6, restrained)) << "the standing arrangements refuse first";
  a.relations.Get(6).warOverride = 0;
  settings.democracyWar = 1;  // the game's option lets democracies go to war freely
  EXPECT_TRUE(a.CanDeclareWarOn(6, false));
  EXPECT_FALSE(a.GetDeclarationBar().restrained);
  At(6).belligerence = 0.0f;
  EXPECT_TRUE(a.CanDeclareWarOnWith(6, a.GetDeclarationBar()));
  settings.democracyWar = 0;
  categories.Set(a, kFascist);  // no democracy waits
  EXPECT_FALSE(a.GetDeclarationBar().restrained);
  EXPECT_EQ(a.CanDeclareWarOnWith(6, a.GetDeclarationBar()), a.CanDeclareWarOn(6, false));
  EXPECT_TRUE(a.CanDeclareWarOn(6, false));
}

TEST_F(CountryRules, AnIsolationistDemocracyGuaranteesNobodyAndTradesNoAllianceAtPeace) {
  Country& a = At(5);
  Country& b = At(6);
  Categories categories;
  categories.Set(a, kMarketLiberal);
  categories.Set(b, kFascist);
  // At 4 the democracy is too isolationist for action 14, the guarantee, and for alliances in
  // peacetime. One step more, 5, opens both further down.
  a.policy->sliders[kSliderInterventionism] = 4;
  EXPECT_FALSE(a.CanPerformDiplomaticAction(14, 0, 6));
  EXPECT_FALSE(a.CanOfferAlliance(6));
  // The rule works in both directions: the democracy may not offer, and nobody may offer to it.
  EXPECT_FALSE(b.CanOfferAlliance(5));
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(6);
  alliance.GetMembers().AddTail(7);
  b.SetAlliance(&alliance);
  At(7).SetAlliance(&alliance);
  EXPECT_FALSE(a.CanJoinAllianceByPolicy(&alliance));
  EXPECT_FALSE(b.CanOfferAlliance(5));

  // At war the democracy takes and offers alliances; guarantees still wait for slider 6.
  a.relations.Get(283).war = 1;  // the rebels are a real enemy to declare on too
  // IsAtWar reads a stored flag, so changing a relation by hand is not enough and the flag has to
  // be worked out again. The same is done after the war is taken back.
  a.relations.UpdateAtWarFlag();
  ASSERT_TRUE(a.IsAtWar());
  EXPECT_TRUE(b.CanOfferAlliance(5));
  EXPECT_TRUE(a.CanJoinAllianceByPolicy(&alliance));
  EXPECT_FALSE(a.CanPerformDiplomaticAction(14, 0, 6));
  a.relations.Get(283).war = 0;
  a.relations.UpdateAtWarFlag();

  a.policy->sliders[kSliderInterventionism] = 5;
  EXPECT_TRUE(a.CanPerformDiplomaticAction(14, 0, 6));
  EXPECT_TRUE(b.CanOfferAlliance(5));
  a.relations.Get(6).date = GameDate(0, 0, 0, 1935);  // a running guarantee
  EXPECT_FALSE(a.CanPerformDiplomaticAction(14, 0, 6));
  // Both pointers lead to a local group and are cleared before it is destroyed.
  b.SetAlliance(nullptr);
  At(7).SetAlliance(nullptr);
}

TEST_F(CountryRules, AlliancesAskForTheLeaderAndStandingGroups) {
  Country& a = At(5);
  Country& b = At(6);
  Categories categories;
  categories.Set(a, kFascist);
  categories.Set(b, kFascist);
  categories.Set(At(7), kFascist);
  // One of the standing alliances, which follow stricter rules than the ordinary group made below:
  // the leader may not leave it, but it may draw in members of an ordinary alliance.
  AxisAlliance axis;
  axis.GetMembers().AddTail(5);
  a.SetAlliance(&axis);
  EXPECT_TRUE(a.CanInviteToAlliance(&axis, 6));
  EXPECT_TRUE(a.CanOfferAlliance(6));
  EXPECT_FALSE(b.CanInviteToAlliance(&axis, 5)) << "not the leader";
  EXPECT_FALSE(a.CanLeaveAlliance(&axis)) << "the leader stays in a standing alliance";
  CountryGroup small(kNullId, CountryGroup::kAlliance);
  // The first member leads, so 6 is the leader of this group and 7 only belongs to it. The tests
  // on inviting, leaving and banning depend on this order.
  small.GetMembers().AddTail(6);
  small.GetMembers().AddTail(7);
  b.SetAlliance(&small);
  At(7).SetAlliance(&small);
  EXPECT_TRUE(a.CanInviteToAlliance(&axis, 6)) << "from an ordinary alliance into a standing one";
  EXPECT_FALSE(At(7).CanInviteToAlliance(&small, 5)) << "not the leader";
  EXPECT_TRUE(b.CanLeaveAlliance(&small));
  EXPECT_TRUE(b.CanBanFromAlliance(&small, 7));
  b.relations.Get(7).coBelligerent = 1;
  EXPECT_FALSE(b.CanBanFromAlliance(&small, 7));
  // From here on 5 fights 7, which is a member of the small alliance but not its leader. That is
  // enough to close the offer to 7 and to keep 7 from leaving.
  MakeWar(a, At(7));
  EXPECT_FALSE(a.CanOfferAlliance(7));
  EXPECT_FALSE(At(7).CanLeaveAlliance(&small)) << "while at war";
  EXPECT_TRUE(a.IsAtWarWithAllianceMember(&small));
  EXPECT_FALSE(a.IsSameAlliance(6));
  EXPECT_TRUE(b.IsSameAlliance(7));
  for (Country* c : {&a, &b, &At(7)}) c->SetAlliance(nullptr);
}

// An alliance's leader at peace may leave it, but not while a member fights a war of the game.
TEST_F(CountryRules, TheLeaderStaysInAnAllianceWhileItFights) {
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country& leader = At(5);
  CountryGroup group(kNullId, CountryGroup::kAlliance);
  group.GetMembers().AddTail(5);
  group.GetMembers().AddTail(6);
  leader.SetAlliance(&group);
  At(6).SetAlliance(&group);
  EXPECT_EQ(group.CountRunningWars(), 0);
  EXPECT_TRUE(leader.CanLeaveAlliance(&group));
  auto* war = new War(kNullId);
  auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
  auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
  attackers->GetMembers().AddTail(7);
  defenders->GetMembers().AddTail(6);
  war->SetAttackers(attackers);
  war->SetDefenders(defenders);
  globals.wars.AddTail(war);
  EXPECT_EQ(group.CountRunningWars(), 1);
  EXPECT_FALSE(leader.CanLeaveAlliance(&group)) << "its member 6 is at war";
  EXPECT_TRUE(At(6).CanLeaveAlliance(&group)) << "only the leader is held";
  globals.wars.Remove(war);
  delete war;
  EXPECT_TRUE(leader.CanLeaveAlliance(&group)) << "the war is over";
  for (Country* c : {&leader, &At(6)}) c->SetAlliance(nullptr);
}

TEST_F(CountryRules, ResearchSlotsGrowWithGrossIC) {
  Country& a = At(5);
  // The count is one slot plus one for each full 20 IC, kept between 1 and 5. So 79 gives 1 + 3 =
  // 4, 80 gives 5, and 500 stays at 5, while -40 is raised to 1.
  for (auto [ic, slots] : std::vector<std::pair<int32_t, int32_t>>{
           {-40, 1}, {0, 1}, {19, 1}, {20, 2}, {79, 4}, {80, 5}, {500, 5}}) {
    a.gross_ic = ic;
    EXPECT_EQ(a.GetResearchSlotCount(), slots) << ic;
  }
}

TEST_F(CountryRules, EspionageIsPaidFromTheAskingCountrysMoney) {
  Country& a = At(5);
  Country& b = At(6);
  ScopedValue local(CountryControllerTable[6], 1u);  // the local player is someone else
  // The target is made rich while the asker has nothing, so a check that looked at the wrong purse
  // would let the action through.
  b.money = 1000.0f;
  a.money = 0.0f;
  // One agent is already in place, because the first checks are about money and must not fail for
  // want of an agent.
  a.per_country_value[6] = 1;
  EXPECT_FALSE(a.CanDoEspionageAction(0, 0, 6)) << "the costs list is empty, so any money above 0 pays";
  a.money = 1.0f;
  EXPECT_TRUE(a.CanDoEspionageAction(0, 0, 6));
  a.allies[6] = 1;
  EXPECT_FALSE(a.CanDoEspionageAction(0, 0, 6)) << "no agents work among allies";
  a.allies[6] = 0;
  a.per_country_value[6] = 10;
  EXPECT_FALSE(a.CanDoEspionageAction(2, 0, 6)) << "ten agents are the most";
  // The limit of ten only stops the action that would add an agent, so another action is still
  // open with ten in place.
  EXPECT_TRUE(a.CanDoEspionageAction(13, 0, 6));
  EXPECT_FALSE(a.CanDoEspionageAction(6, 0, 6)) << "no research teams to steal from";
  EXPECT_FALSE(a.CanDoEspionageAction(99, 0, 6));
  // The counter is held at both ends: at 10 it does not rise, at 0 it does not wrap round below
  // zero, and an index without a country reads as 0.
  EXPECT_EQ(a.IncrementPerCountryValue(6), 10u);
  EXPECT_EQ(a.DecrementPerCountryValue(6), 9u);
  a.per_country_value[6] = 0;
  EXPECT_EQ(a.DecrementPerCountryValue(6), 0u);
  EXPECT_EQ(a.GetPerCountryValue(999), 0u);
}

// The date a mission's notice left for a target holds every mission against it, and a spy
// mode change, until it has passed; the intelligence panel greys them and names that date. The
// scenario's end date has nothing to do with it.
TEST_F(CountryRules, EspionageWaitsForTheTargetsWaitDateToPass) {
  Country& a = At(5);
  a.money = 100.0f;
  a.per_country_value[6] = 1;
  a.per_country_value[5] = 1;
  const GameDate today = GetGameDate();
  GameDate later = today;
  later.AddDays(10);
  GameDate earlier = today;
  earlier.AddDays(-1);
  struct Case {
    const char* what;
    GameDate wait;
    bool allowed;
  } cases[] = {{"no wait set", GameDate(), true}, {"passed yesterday", earlier, true},
               {"until today", today, false}, {"ten days ahead", later, false}};
  for (const Case& c : cases) {
    a.spy_report_dates[6] = c.wait;
    a.spy_report_dates[5] = c.wait;
    for (uint32_t action : {0u, 1u, 3u, 13u, 14u}) EXPECT_EQ(a.CanDoEspionageAction(action, 0, 6), c.allowed) << c.what << " " << action;
    for (uint32_t action : {2u, 14u}) EXPECT_EQ(a.CanDoEspionageAction(action, 0, 5), c.allowed) << c.what << " at home " << action;
  }
  a.spy_report_dates[6] = GameDate();
  a.spy_report_dates[5] = GameDate();
}

TEST_F(CountryRules, ParentNationsFollowTheRevoltRecordsOfCountriesNotInPlay) {
  Country& a = At(5);
  Country& b = At(6);
  EXPECT_FALSE(a.IsSameParentNation(5));
  EXPECT_FALSE(a.IsSameParentNation(6));
  // A country names its parent in regular_id. The question has to give the same answer whichever
  // of the two is asked.
  b.regular_id = 5;  // an offshoot of ours
  EXPECT_TRUE(a.IsSameParentNation(6));
  EXPECT_TRUE(b.IsSameParentNation(5));
  At(7).regular_id = 5;  // two offshoots of one parent
  EXPECT_TRUE(b.IsSameParentNation(7));
  // Not in play: the revolt record names the parent.
  ScopedValue parent(RevoltDefinitions[40].regularId, 6u);
  EXPECT_TRUE(b.IsSameParentNation(40));
  // The link goes one step only: 40 leads to 6 and 6 leads to 5, but that does not tie 40 to 5.
  EXPECT_FALSE(a.IsSameParentNation(40)) << "its parent is our offshoot, not us";
  b.regular_id = 0;
  At(7).regular_id = 0;
  EXPECT_FALSE(a.IsSameParentNation(40));
}

TEST_F(CountryRules, AWingLoadsABombOnlyAtRestAndOfAKindThatMayCarryOne) {
  Country& a = At(5);
  AirUnit group(kNullId, &a);
  AirWing wing(kNullId, &a);
  wing.unit = &group;
  struct Case {
    const char* what;
    int32_t type;
    uint8_t rockets;
    bool moving, bombarding, fighting;
    bool may;
  };
  // Type 14 needs no flag, types 19 and 20 need it, and type 12 is refused even with it. The last
  // three rows take the permitted bomber and change one thing about its group, so the refusal can
  // only come from that.
  const Case cases[] = {
      {"a strategic bomber at rest", 14, 0, false, false, false, true},
      {"a flying bomb with the rocket flag", 19, 1, false, false, false, true},
      {"a flying rocket without it", 20, 0, false, false, false, false},
      {"a fighter", 12, 1, false, false, false, false},
      {"a bomber on the move", 14, 0, true, false, false, false},
      {"a bomber bombarding", 14, 0, false, true, false, false},
      {"a bomber in battle", 14, 0, false, false, true, false},
  };
  for (const Case& c : cases) {
    wing.type = c.type;
    a.nuclear_carrier = c.rockets;
    if (c.moving) group.movePath.AddTail(1);
    // The id only has to differ from the null id for the group to count as bombarding.
    if (c.bombarding) group.currentCombat = TypedId(9999, 2);
    if (c.fighting) group.battles.AddTail(TypedId(9999, 1));
    EXPECT_EQ(a.CanLoadNuke(&wing), c.may) << c.what;
    // One group serves all the cases, so whatever a case added is removed before the next one
    // begins.
    group.movePath.RemoveAll();
    group.battles.RemoveAll();
    group.currentCombat = kNullId;
  }
  EXPECT_FALSE(a.CanLoadNuke(nullptr));
  // The wing was linked to the group by hand and is not in its list of divisions, so the link is
  // also cut by hand before the two are destroyed.
  wing.unit = nullptr;
}

TEST_F(CountryRules, UnitKindsAndSmallTests) {
  Country& a = At(5);
  ArmyDivision division(kNullId, &a);
  // The carrier flag matters for types 19 and 20 only: 14 passes without it, and 1 is refused with
  // it.
  for (auto [type, carrier, allowed] : std::vector<std::tuple<int32_t, uint8_t, bool>>{
           {14, 0, true}, {19, 0, false}, {19, 1, true}, {20, 1, true}, {1, 1, false}}) {
    division.type = type;
    a.nuclear_carrier = carrier;
    EXPECT_EQ(a.MayUseUnitKind(&division), allowed) << type;
  }
  EXPECT_FALSE(a.MayUseUnitKind(nullptr));
  EXPECT_TRUE(a.AlwaysAllowed());
  a.relations.Get(6).war = 1;
  EXPECT_FALSE(a.IsAtPeaceWith(6));
  EXPECT_TRUE(a.IsAtPeaceWith(7));
  a.relations.Get(7).coBelligerent = 1;
  EXPECT_TRUE(a.HasSecondAccessFlag(7));
  // Intervention: the other's democracy and interventionism sliders.
  At(7).policy->sliders[kSliderDemocratic] = 6;
  At(7).policy->sliders[kSliderInterventionism] = 3;
  EXPECT_FLOAT_EQ(a.GetInterventionScore(&At(7)), 12.0f * 1.1111112f);
  // The war with 6 was written straight into the relation, so the stored flag has to be renewed
  // before the score can take the war into account.
  a.relations.UpdateAtWarFlag();
  At(7).relations.Get(6).date = GameDate(0, 0, 0, 1935);  // it guarantees our enemy
  EXPECT_FLOAT_EQ(a.GetInterventionScore(&At(7)), 0.0f);
}

// ---- Buildings and reach, on a small map.

class CountryRulesMap : public worldtest::AreaWorld {
 protected:
  void SetUp() override {
    AreaWorld::SetUp();
    timer.SetDate(GameDate(0, 0, 0, 1936));
  }
  // Base and current level are set alike, so it makes no difference which of the two a rule reads.
  // A second call for the same province and kind puts a new level in the place of the old one.
  ProvinceImprovement* Build(uint32_t id, int32_t kind, float level) {
    ProvinceImprovement* improvement = NewImprovement(kind);
    improvement->baseLevel = improvement->currentLevel = level;
    GetProvince(id)->SetImprovement(kind, improvement);
    return improvement;
  }
  // Adds an order of size 1 to the country's own list, where the reactor limit counts it together
  // with what is already built.
  static ProvinceDevelopment* Order(Country& c, uint32_t kind, uint16_t province) {
    auto* order = new ProvinceDevelopment;
    order->kind = kind;
    order->province = province;
    order->size = 1;
    c.developments.AddTail(order);
    return order;
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
};

TEST_F(CountryRulesMap, BuildingsNeedSupplyRoomInfrastructureAndTheReactorLimit) {
  Country& a = MakeCountry(5);
  Country& player = MakeCountry(6);
  for (uint32_t id = 1; id <= 4; ++id) Land(id, &a);
  Chain(1, 4);
  Sea(10, 100);
  // Only province 4 touches the sea, which makes it the one place on the chain where a naval base
  // may stand.
  Connect(4, 10);
  Land(20, &player);
  FinishGraph();
  a.capital = 1;
  player.capital = 20;
  BuildControlAreas();
  // Everything is allowed at first, so a refusal below comes from the land or the limit until one
  // kind is switched off.
  for (int32_t k = 1; k < kBuildingKinds; ++k) a.allowed_buildings[k] = 1;

  // IC needs infrastructure of 0.33.
  EXPECT_FALSE(a.CanBuildBuilding(kIndustry, 2));
  Build(2, kInfrastructure, 0.32f);
  EXPECT_FALSE(a.CanBuildBuilding(kIndustry, 2));
  Build(2, kInfrastructure, 0.33f);
  // A level of exactly 0.33 is enough. The kind is switched off right after this, and the same
  // province is then refused despite its infrastructure.
  EXPECT_TRUE(a.CanBuildBuilding(kIndustry, 2));
  a.allowed_buildings[kIndustry] = 0;
  EXPECT_FALSE(a.CanBuildBuilding(kIndustry, 2));
  // Coastal forts and naval bases only on the coast; nothing where the country cannot supply.
  EXPECT_FALSE(a.CanBuildBuilding(kNavalBase, 2));
  EXPECT_TRUE(a.CanBuildBuilding(kNavalBase, 4));
  EXPECT_FALSE(a.CanBuildBuilding(kLandFort, 20));
  // Province 0 asks whether the kind can be built at all, without naming a place, so the tests of
  // coast, supply and infrastructure do not apply.
  EXPECT_TRUE(a.CanBuildBuilding(kLandFort, 0));
  EXPECT_FALSE(a.CanBuildBuilding(99, 0));

  // A second reactor is refused once orders and the built level reach max_reactor_size.
  a.max_reactor_size = 1;
  EXPECT_TRUE(a.CanBuildBuilding(kNuclearReactor, 0));
  EXPECT_TRUE(a.CanBuildBuilding(kNuclearReactor, 3));
  Order(player, kNuclearReactor, 20);  // the local player's orders are not ours
  ScopedValue local(CountryControllerTable[6], 1u);
  EXPECT_TRUE(a.CanBuildBuilding(kNuclearReactor, 3));
  // This one order uses up the limit of 1, both for the province and for the question without a
  // place. Raising the limit to 3 opens the province again.
  Order(a, kNuclearReactor, 3);
  EXPECT_FALSE(a.CanBuildBuilding(kNuclearReactor, 3));
  EXPECT_FALSE(a.CanBuildBuilding(kNuclearReactor, 0));
  a.max_reactor_size = 3;
  EXPECT_TRUE(a.CanBuildBuilding(kNuclearReactor, 3));
  // Once it has one, a reactor grows only where one stands.
  Build(3, kNuclearReactor, 1.0f);
  EXPECT_EQ(a.GetNuclearReactorLevel(), 1);
  EXPECT_FALSE(a.CanBuildBuilding(kNuclearReactor, 2));
  EXPECT_TRUE(a.CanBuildBuilding(kNuclearReactor, 3));
  // One level stands and one is on order, which makes 2. That was below the limit of 3 a line ago,
  // but it reaches a limit of 2 and is refused.
  a.max_reactor_size = 2;
  EXPECT_FALSE(a.CanBuildBuilding(kNuclearReactor, 3));
}

TEST_F(CountryRulesMap, LandReachAgreesWithTheProvincesTheCountryMayEnter) {
  Country& a = MakeCountry(5);
  Country& c = MakeCountry(7);
  Country& b = MakeCountry(6);
  // A 1-2, C 3, B 4-5, C 6 apart; the chain 1..5.
  Land(1, &a);
  Land(2, &a);
  Land(3, &c);
  Land(4, &b);
  Land(5, &b);
  Land(6, &c);
  Chain(1, 5);
  FinishGraph();
  BuildControlAreas();
  // A walk over the provinces the country may enter: what the area search must agree with.
  const auto walk = [](const Country& who, uint32_t from, uint32_t to) {
    std::set<uint32_t> seen{from};
    std::vector<uint32_t> open{from};
    while (!open.empty()) {
      const uint32_t id = open.back();
      open.pop_back();
      if (id == to) return true;
      // A province goes on the stack only when it is new to the set, so the search ends even where
      // the map has loops.
      for (Province* n : worldtest::UsableNeighbours(*GetProvince(id)))
        if (n->IsLand() && who.CanEnterProvince(n) && seen.insert(n->GetId()).second) open.push_back(n->GetId());
    }
    return false;
  };
  struct Case {
    uint8_t accessC, accessB;
  };
  // All four mixes of access are compared for five targets each. B's provinces need both flags,
  // since access to B is of no use while C bars the way.
  for (const Case k : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    a.relations.Get(7).access = k.accessC;
    a.relations.Get(6).access = k.accessB;
    for (uint32_t to : {2u, 3u, 4u, 5u, 6u}) {
      EXPECT_EQ(a.IsReachableByLand(1, to), walk(a, 1, to)) << int(k.accessC) << int(k.accessB) << " to " << to;
    }
  }
  // The last case leaves access to both countries switched on, and this check and the ones after
  // it build on that.
  EXPECT_TRUE(a.IsReachableByLand(1, 5));
  EXPECT_FALSE(a.IsReachableByLand(1, 6)) << "no land joins it";
  EXPECT_FALSE(a.IsReachableByLand(1, 99)) << "no area";
  // B's access is still on, so closing C alone is what cuts the road to 4.
  a.relations.Get(7).access = 0;
  EXPECT_FALSE(a.IsReachableByLand(1, 4));
  // A shared alliance opens the way; two countries without one are not one alliance.
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  // Only A and C are members. B needs no place in the alliance, because its access flag is still
  // set from the loop.
  alliance.GetMembers().AddTail(5);
  alliance.GetMembers().AddTail(7);
  a.SetAlliance(&alliance);
  c.SetAlliance(&alliance);
  EXPECT_TRUE(a.IsReachableByLand(1, 4));
  // The group is a local object, so both pointers are cleared before it goes. The last check then
  // needs the countries to be without an alliance again.
  a.SetAlliance(nullptr);
  c.SetAlliance(nullptr);
  EXPECT_FALSE(a.IsReachableByLand(1, 4));
}

// A revolt record made for one test and emptied after it.
class ScopedRevolt {
 public:
  ScopedRevolt(uint32_t nation, std::initializer_list<int32_t> provinces, int32_t capital, uint32_t parent = 0,
               uint32_t government = kFascist)
      : record(RevoltDefinitions[nation]) {
    for (int32_t id : provinces) record.minimum.AddTail(id);
    record.capital = capital;
    record.regularId = parent;
    record.intrinsicGovType = government;
    record.liberate = 1;
  }
  ~ScopedRevolt() {
    record.minimum.RemoveAll();
    record.capital = 0;
    record.regularId = 0;
    record.intrinsicGovType = 4;
    record.date = record.expiryDate = GameDate();
  }
  // Public, so that a test can change a single field of the record and ask again.
  RevoltDefinition& record;
};

// Keeps the order of the list, so the comparisons also check in which order the nations are
// offered.
std::vector<uint32_t> Values(const List<uint32_t>& list) {
  std::vector<uint32_t> out;
  for (auto* n = list.GetHead(); n; n = n->next) out.push_back(n->value);
  return out;
}

TEST_F(CountryRulesMap, NationsAreSetFreeFromWhatTheCountryHolds) {
  Country& a = MakeCountry(5);
  for (uint32_t id = 1; id <= 8; ++id) Land(id, &a);
  Land(9, nullptr);
  a.capital = 1;
  Categories categories;
  categories.Set(a, kFascist);
  // Asks afresh at each call, so that every change to a record or a province is seen at once.
  const auto nations = [&] {
    List<uint32_t> out;
    a.GetLiberatableNations(out);
    return Values(out);
  };
  EXPECT_TRUE(nations().empty());
  EXPECT_FALSE(a.CanLiberateAnyNation());
  // Provinces 2, 3 and 4 count and the capital 1 does not, which gives 3 of 4, or 0.75, and is
  // above 0.51.
  ScopedRevolt held(40, {1, 2, 3, 4}, 2);  // our own capital does not count as held
  ScopedRevolt part(41, {5, 9}, 0);         // one of two: short of 0.51
  EXPECT_EQ(nations(), (std::vector<uint32_t>{40}));
  EXPECT_TRUE(a.CanLiberateAnyNation());
  EXPECT_TRUE(a.CanPerformDiplomaticAction(26, 0, 0));
  // Province 5 alone is half of what the nation needs, 0.5. The held capital adds 0.25, and 0.75
  // passes the mark.
  part.record.capital = 5;  // its capital held: a quarter more
  EXPECT_EQ(nations(), (std::vector<uint32_t>{40, 41}));
  part.record.capital = 0;
  // Only our foreign conquests: all of them national to us frees nobody.
  for (uint32_t id : {2u, 3u, 4u}) {
    GetProvince(id)->table_id = static_cast<int32_t>(id);
    // With 2, 3 and 4 national to the country, nothing among the nation's provinces is a foreign
    // conquest any more, so there is nothing to give up.
    a.national_provinces.AddTail(id);
  }
  EXPECT_TRUE(nations().empty());
  a.national_provinces.RemoveAll();
  // Dated records, records not to be liberated, our own offshoots and countries in play.
  held.record.date = GameDate(0, 0, 0, 1937);
  EXPECT_TRUE(nations().empty());
  held.record.date = GameDate();
  held.record.expiryDate = GameDate(0, 0, 0, 1935);
  EXPECT_TRUE(nations().empty());
  held.record.expiryDate = GameDate();
  held.record.liberate = 0;
  EXPECT_TRUE(nations().empty());
  held.record.liberate = 1;
  held.record.regularId = 5;
  EXPECT_TRUE(nations().empty());
  held.record.regularId = 0;
  // This comes last because nothing in the test takes the country out of play again.
  Country& inPlay = MakeCountry(40);
  (void)inPlay;
  EXPECT_TRUE(nations().empty());
}

TEST_F(CountryRulesMap, OfAParentAndItsOffshootTheCloserGovernmentIsOffered) {
  Country& a = MakeCountry(5);
  for (uint32_t id = 1; id <= 6; ++id) Land(id, &a);
  Categories categories;
  categories.Set(a, kFascist);
  constexpr uint32_t kStalinist = 9;
  struct Case {
    uint32_t parentGovernment, offshootGovernment, kept;
  };
  // The offshoot wins only where its government matches the country's and the parent's does not.
  // If both match, or neither does, the parent is kept.
  for (const Case& c : {Case{kFascist, kStalinist, 40}, Case{kStalinist, kFascist, 42},
                        Case{kStalinist, kStalinist, 40}, Case{kFascist, kFascist, 40}}) {
    // The records live for one round of the loop, so the next round starts with empty ones. Parent
    // and offshoot share province 3, while 44 is unrelated and has to be offered each time.
    ScopedRevolt parent(40, {2, 3}, 0, 0, c.parentGovernment);
    ScopedRevolt offshoot(42, {3, 4}, 0, 40, c.offshootGovernment);
    ScopedRevolt other(44, {5, 6}, 0, 0, kStalinist);
    List<uint32_t> out;
    a.GetLiberatableNations(out);
    EXPECT_EQ(Values(out), (std::vector<uint32_t>{c.kept, 44})) << c.parentGovernment << " " << c.offshootGovernment;
  }
}

TEST_F(CountryRulesMap, PuppetsAndAnnexationOffers) {
  Country& a = MakeCountry(5);
  Country& b = MakeCountry(6);
  Land(1, &a);
  for (uint32_t id = 2; id <= 4; ++id) Land(id, &b);
  b.capital = 2;
  // The points are 4 in the capital and 2 in province 3, six in all, so the capital alone is worth
  // two thirds.
  GetProvince(2)->points = 4;
  GetProvince(3)->points = 2;
  MakeWar(a, b);
  EXPECT_FALSE(a.CanForcePuppet(6)) << "its capital is still its own";
  // Only the controller changes and B remains the owner, which is what holding a conquered
  // province means to these rules.
  GetProvince(2)->SetController(&a, 0);
  EXPECT_TRUE(a.CanForcePuppet(6)) << "4 of 6 points: two thirds";
  EXPECT_TRUE(a.CanPerformDiplomaticAction(16, 0, 6));
  // One more point in B's hands turns the share into 4 of 7, about 0.57, which is below two
  // thirds.
  GetProvince(4)->points = 1;
  EXPECT_FALSE(a.CanForcePuppet(6)) << "4 of 7";
  GetProvince(4)->points = 0;
  // Its army may be at most half of ours.
  LandUnit theirs(kNullId, &b), ours(kNullId, &a);
  theirs.divisions.AddTail(new ArmyDivision(kNullId, &b));
  // One division against none is too strong. With two divisions on our side it is exactly half,
  // and that is still allowed.
  b.units.AddTail(&theirs);
  EXPECT_FALSE(a.CanForcePuppet(6));
  for (int k = 0; k < 2; ++k) ours.divisions.AddTail(new ArmyDivision(kNullId, &a));
  a.units.AddTail(&ours);
  EXPECT_TRUE(a.CanForcePuppet(6));
  // Conquest: at war, its capital ours, no victory points left in its hands.
  EXPECT_FALSE(a.HasConquered(6));
  // Province 4 is still B's but is worth no points, so a conquest does not ask for every last
  // province.
  GetProvince(3)->SetController(&a, 0);
  EXPECT_TRUE(a.HasConquered(6));
  EXPECT_TRUE(a.CanPerformDiplomaticAction(15, 0, 6));
  // The units are local objects, so both lists let go of them before the test goes on.
  b.units.RemoveAll();
  a.units.RemoveAll();

  // Annexation: at peace, in an alliance, a neighbour.
  a.relations.Get(6).war = b.relations.Get(5).war = 0;
  a.relations.UpdateAtWarFlag();
  b.relations.UpdateAtWarFlag();
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  b.SetAlliance(&alliance);
  EXPECT_FALSE(a.CanOfferAnnexation(6)) << "no common border";
  // The table of neighbours is filled by hand, because no border is drawn on this map.
  a.neighbours[6] = 1;
  EXPECT_TRUE(a.CanOfferAnnexation(6));
  // Without its alliance the same neighbour can no longer be offered annexation, so the border
  // alone is not enough.
  b.SetAlliance(nullptr);
  EXPECT_FALSE(a.CanOfferAnnexation(6));
  EXPECT_FALSE(a.CanOfferAnnexation(283));
}

// ---- Stationing, brigades and merging, on A's provinces 1-3 (capital 1), B's 4-5 and an
// unheld 6.

class CountryUnitRules : public CountryRulesMap {
 protected:
  void SetUp() override {
    CountryRulesMap::SetUp();
    a = &MakeCountry(5);
    b = &MakeCountry(6);
    for (uint32_t id = 1; id <= 3; ++id) Land(id, a);
    Land(4, b);
    Land(5, b);
    Land(6, nullptr);
    Chain(1, 6);
    FinishGraph();
    a->capital = 1;
    b->capital = 4;
    BuildControlAreas();
    // The supply links come last, when the land, the capitals and the control areas are all in
    // place.
    for (uint32_t id = 1; id <= 6; ++id) GetProvince(id)->UpdateSupplyLink();
  }
  // A unit of A at the province with one division of the type.
  template <class U, class D>
  static std::unique_ptr<U> Make(Country* owner, uint32_t province, int32_t type) {
    auto unit = std::make_unique<U>(kNullId, owner);
    auto* division = new D(kNullId, owner);
    division->type = type;
    division->organisation = 50.0f;
    division->unit = unit.get();
    unit->divisions.AddTail(division);
    unit->location = province;
    return unit;
  }
  Country* a = nullptr;
  Country* b = nullptr;
};

TEST_F(CountryUnitRules, StationingNeedsAnIdleSuppliedUnitOnOpenGround) {
  auto unit = Make<LandUnit, ArmyDivision>(a, 2, kInfantry);
  // The plain unit has to pass first, otherwise the refusals below would prove nothing.
  ASSERT_TRUE(a->CanStationUnit(unit.get()));
  struct Case {
    const char* what;
    void (*change)(Unit&);
  };
  const Case refusals[] = {
      {"being removed", [](Unit& u) { u.ignoreEvents = 1; }},
      {"in battle", [](Unit& u) { u.battles.AddTail(TypedId(1, 77)); }},
      {"lent by another country", [](Unit& u) { u.SetControllerIndex(6); }},
      {"in ground held by B without access", [](Unit& u) { u.location = 4; }},
      {"on unheld ground without supply", [](Unit& u) { u.location = 6; }},
  };
  for (const Case& c : refusals) {
    // Each case gets a new unit, so that one change cannot hide behind another.
    auto probe = Make<LandUnit, ArmyDivision>(a, 2, kInfantry);
    c.change(*probe);
    EXPECT_FALSE(a->CanStationUnit(probe.get())) << c.what;
    EXPECT_FALSE(a->CanStationUnitIn(probe.get(), 3)) << c.what;
    probe->battles.RemoveAll();
  }
  LandUnit empty(kNullId, a);
  empty.location = 2;
  EXPECT_FALSE(a->CanStationUnit(&empty)) << "no divisions";
  EXPECT_FALSE(a->CanStationUnit(nullptr));
  auto fleet = Make<NavalUnit, Ship>(a, 2, kDestroyer);
  EXPECT_FALSE(a->CanStationUnit(fleet.get())) << "fleets are never redeployed";
  auto air = Make<AirUnit, AirWing>(a, 2, 12);
  EXPECT_TRUE(a->CanStationUnit(air.get()));
  // The army is only borrowed by the air unit and is taken off again below, because it is needed
  // for the checks of the target.
  air->carried.AddTail(unit.get());
  EXPECT_FALSE(a->CanStationUnit(air.get())) << "an air unit carrying an army";
  air->carried.RemoveAll();

  // The target: held, open to A and supplied.
  EXPECT_TRUE(a->CanStationUnitIn(unit.get(), 3));
  EXPECT_FALSE(a->CanStationUnitIn(unit.get(), 4)) << "B gave no access";
  EXPECT_FALSE(a->CanStationUnitIn(unit.get(), 6)) << "nobody holds it";
  EXPECT_FALSE(a->CanStationUnitIn(unit.get(), 0));
  b->relations.Get(5).access = a->relations.Get(6).access = 1;
  // The expected answer is worked out from the supply search instead of being written down, so the
  // check holds whichever way the supply goes: given access, the two have to agree.
  EXPECT_EQ(a->CanStationUnitIn(unit.get(), 4), GetProvince(4)->FindSupplySource(a) >= 1);
  EXPECT_EQ(a->CanStationUnit(Make<LandUnit, ArmyDivision>(a, 4, kInfantry).get()),
            GetProvince(4)->FindSupplySource(a) >= 1)
      << "with access only the supply decides";
}

TEST_F(CountryUnitRules, ABrigadeJoinsAFreeDivisionOfItsOwnersGround) {
  // Just two pairs are entered, artillery with infantry and 16 with the destroyer. Brigade 5 is in
  // neither, and its row below has to be refused.
  SetBrigadeAllowed(kArtilleryBrigade, kInfantry);
  SetBrigadeAllowed(16, kDestroyer);
  struct Case {
    const char* what;
    bool ship;
    int32_t brigade;
    int32_t entryAt;      // 0: the capital
    uint32_t heldBy;      // the controller of the division's province 2
    bool inBattle, hasBrigade, offensive;
    bool allowed;
  };
  // The first row fits in all respects and most others change one thing about it. The holder of
  // the ground matters differently by kind: a land division may stand on B's ground, but a ship
  // may not lie in a port B holds.
  const Case cases[] = {
      {"a fitting pair", false, kArtilleryBrigade, 0, 5, false, false, false, true},
      {"placed in the same owner's province", false, kArtilleryBrigade, 3, 5, false, false, false, true},
      {"placed on B's ground", false, kArtilleryBrigade, 4, 5, false, false, false, false},
      {"its unit fights", false, kArtilleryBrigade, 0, 5, true, false, false, false},
      {"no free slot", false, kArtilleryBrigade, 0, 5, false, true, false, false},
      {"on an offensive", false, kArtilleryBrigade, 0, 5, false, false, true, false},
      {"an army in ground B holds", false, kArtilleryBrigade, 0, 6, false, false, false, true},
      {"a ship's brigade on a land division", false, 16, 0, 5, false, false, false, false},
      {"not in the matrix", false, 5, 0, 5, false, false, false, false},
      {"a fitting ship", true, 16, 0, 5, false, false, false, true},
      {"a ship in a port B holds", true, 16, 0, 6, false, false, false, false},
      {"a land brigade on a ship", true, kArtilleryBrigade, 0, 5, false, false, false, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Unit> unit;
    if (c.ship)
      unit = Make<NavalUnit, Ship>(a, 2, kDestroyer);
    else
      unit = Make<LandUnit, ArmyDivision>(a, 2, kInfantry);
    Division* division = unit->divisions.GetHead()->value;
    if (c.inBattle) unit->battles.AddTail(TypedId(1, 77));
    // A brigade type already set means the division's slot is taken.
    if (c.hasBrigade) division->brigadeType = 2;
    if (c.offensive) division->offensiveDate = GameDate(0, 0, 5, 1936);
    GetProvince(2)->SetController(c.heldBy == 6 ? b : a, 0);
    ArmyDivision entry(kNullId, a);
    // Without a division type the entry is a brigade alone, waiting to be placed.
    entry.type = kNoDivisionType;
    entry.brigadeType = c.brigade;
    entry.location = c.entryAt;
    EXPECT_EQ(a->CanAttachBrigade(division, &entry), c.allowed) << c.what;
    // The province goes back to A after each case, because the next one puts its unit there too.
    GetProvince(2)->SetController(a, 0);
  }
  ArmyDivision loose(kNullId, a);
  loose.brigadeType = kArtilleryBrigade;
  ArmyDivision outside(kNullId, a);
  // This division was never linked to a unit, so the rule has to refuse it before it looks at a
  // unit's battles or place.
  outside.type = kInfantry;
  EXPECT_FALSE(a->CanAttachBrigade(&outside, &loose)) << "a division in no unit";
}

TEST_F(CountryUnitRules, UnitsActTogetherWhenIdleOwnedAndCarryingNothing) {
  struct Case {
    const char* what;
    void (*change)(Unit& second, Country& other);
    bool allowed;
  };
  const Case cases[] = {
      {"two idle armies", [](Unit&, Country&) {}, true},
      {"apart", [](Unit& u, Country&) { u.location = 3; }, false},
      {"on the move", [](Unit& u, Country&) { u.movePath.AddTail(3); }, false},
      {"in battle", [](Unit& u, Country&) { u.battles.AddTail(TypedId(1, 77)); }, false},
      {"another owner's", [](Unit& u, Country& other) { u.owner = &other; }, false},
      {"lent to us", [](Unit& u, Country&) { u.SetControllerIndex(6); }, false},
  };
  for (const Case& c : cases) {
    auto first = Make<LandUnit, ArmyDivision>(a, 2, kInfantry);
    auto second = Make<LandUnit, ArmyDivision>(a, 2, kInfantry);
    // Only the second unit is changed, so a refusal shows that the rule looks beyond the first
    // unit of the group.
    c.change(*second, *b);
    UnitList group;
    group.AddTail(first.get());
    group.AddTail(second.get());
    EXPECT_EQ(a->CanUnitActHere(group), c.allowed) << c.what;
    group.RemoveAll();
    // The list is filled again with just the first unit, which is itself fit to act. It is refused
    // because acting together needs at least two.
    group.AddTail(first.get());
    EXPECT_FALSE(a->CanUnitActHere(group)) << "one unit alone";
    second->battles.RemoveAll();
    second->movePath.RemoveAll();
  }
  // Carriers must be empty; missiles only merge with missiles.
  auto fleet = Make<NavalUnit, Ship>(a, 2, kDestroyer);
  auto fleet2 = Make<NavalUnit, Ship>(a, 2, kDestroyer);
  auto army = Make<LandUnit, ArmyDivision>(a, 2, kInfantry);
  UnitList fleets;
  fleets.AddTail(fleet.get());
  fleets.AddTail(fleet2.get());
  EXPECT_TRUE(a->CanUnitActHere(fleets));
  // The fleets are the same as in the check before, so the army on board is the only reason for
  // the refusal. It is taken off again, since the fleet merely borrows it.
  fleet2->carried.AddTail(army.get());
  EXPECT_FALSE(a->CanUnitActHere(fleets)) << "a fleet carrying an army";
  fleet2->carried.RemoveAll();
  auto rockets = Make<AirUnit, AirWing>(a, 2, kFlyingBomb);
  auto rockets2 = Make<AirUnit, AirWing>(a, 2, kFlyingBomb);
  auto fighters = Make<AirUnit, AirWing>(a, 2, 12);
  UnitList air;
  air.AddTail(rockets.get());
  air.AddTail(rockets2.get());
  EXPECT_TRUE(a->CanUnitActHere(air));
  // Two missile units may act together, and adding one fighter unit spoils the whole group.
  air.AddTail(fighters.get());
  EXPECT_FALSE(a->CanUnitActHere(air)) << "missiles with other wings";
}

TEST_F(CountryRules, ResearchIsOpenToWhatIsNeitherKnownNorBlockedNorABlueprint) {
  Country& a = At(5);
  Technology* area = GetTechnologyArea(0);
  // Adds an application to the shared technology area. All the ids in the first list have to be
  // known, while one id from the second is enough.
  auto add = [&](uint32_t id, std::initializer_list<uint32_t> required, std::initializer_list<uint32_t> either) {
    auto* app = new TechApplication();
    app->SetIdParts(kTechIdType, id);
    for (uint32_t r : required) app->required.AddTail({kTechIdType, r});
    for (uint32_t r : either) app->orRequired.AddTail({kTechIdType, r});
    area->applications.AddTail(app);
    return app;
  };
  add(901, {}, {});
  add(902, {901}, {});
  // Of its two alternatives only 901 will be known, and that already opens it.
  add(903, {}, {901, 904});
  add(904, {}, {});
  add(905, {}, {});
  add(906, {}, {});
  // One id goes into each of the three lists that close research: 901 is known, 905 deactivated
  // and 906 a blueprint. That leaves 902, 903 and 904.
  a.GetKnownTechs()->AddTail({kTechIdType, 901});
  a.GetDeactivatedTechs()->AddTail({kTechIdType, 905});
  a.GetBlueprints()->AddTail({kTechIdType, 906});
  // The returned list belongs to the caller, and the smart pointer deletes it.
  std::unique_ptr<List<TechApplication*>> open(a.GetResearchableTechs());
  std::set<uint32_t> ids;
  for (auto* n = open->GetHead(); n; n = n->next) {
    const TypedId id = *n->value->GetTypedId();  // packed: copied before reading
    ids.insert(static_cast<uint32_t>(id.id));
  }
  EXPECT_EQ(ids, (std::set<uint32_t>{902, 903, 904}));
  for (auto [id, allowed] : std::vector<std::pair<uint32_t, bool>>{
           {901, false}, {902, true}, {903, true}, {904, true}, {905, false}, {906, false}})
    EXPECT_EQ(a.CanResearch(FindTechApplication({kTechIdType, id})), allowed) << id;
  // Forgetting 901 takes away the requirement of 902 and the only known alternative of 903, so
  // both close.
  a.GetKnownTechs()->RemoveAll();
  EXPECT_FALSE(a.CanResearch(FindTechApplication({kTechIdType, 902}))) << "its requirement is gone";
  EXPECT_FALSE(a.CanResearch(FindTechApplication({kTechIdType, 903}))) << "no alternative known";
  EXPECT_FALSE(a.CanResearch(nullptr));
  // The applications were added to the shared database, which has to be emptied so that later
  // tests do not find them.
  ClearTechnologyDatabase();
}

TEST_F(CountryRules, AnUnheldPoolEntryIsWaitingToBeDeployed) {
  Country& a = At(5);
  EXPECT_FALSE(a.HasUndeployedOrFinished());
  auto* held = new ArmyDivision(kNullId, &a);
  // A dormant entry does not count as waiting. The second entry, added without the flag, is what
  // turns the answer to true.
  held->dormant = 1;
  a.division_pool.AddTail(held);
  EXPECT_FALSE(a.HasUndeployedOrFinished()) << "a held entry waits for nothing";
  a.division_pool.AddTail(new ArmyDivision(kNullId, &a));
  EXPECT_TRUE(a.HasUndeployedOrFinished());
}

}  // namespace
