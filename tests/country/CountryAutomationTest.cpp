// A country's own management: leaders, naval brigades, convoys, trade needs and revolts, as
// the events it posts show them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../world/AreaWorld.h"
#include "core/UserSettings.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/GameReceiver.h"
#include "rules/RequestWorld.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Area.h"

namespace {

class CountryAutomation : public worldtest::AreaWorld {
 protected:
  void SetUp() override {
    AreaWorld::SetUp();
    g_delivered = &delivered;
    timer.SetDate(GameDate(0, 0, 4, 1936));
    receiver.SetServer(1, &server);
    player = &Make(1);
    computer = &Make(2, true);
  }
  void TearDown() override {
    TheScheduler->Clear();
    TheScheduler->SendOutgoing();
    units.clear();
    convoys.clear();
    AreaWorld::TearDown();
    g_delivered = nullptr;
  }
  Country& Make(uint32_t index, bool led = false) {
    RecordingLeader* leader = nullptr;
    auto made = MakeRecordingCountry(index, &leader);
    leader->computer = led;
    Country& c = *made;
    CountryTable[index] = made.get();
    countries.push_back(std::move(made));
    return c;
  }
  template <class Kind = LandUnit, class DivisionKind = ArmyDivision>
  Unit& MakeUnit(Country& owner, int32_t divisions, int32_t type = 0) {
    units.push_back(std::make_unique<Kind>(kNullId, &owner));
    for (int32_t i = 0; i < divisions; ++i) {
      auto* d = new DivisionKind(kNullId, &owner);
      d->type = type;
      d->unit = units.back().get();
      units.back()->divisions.AddTail(d);
    }
    if (!owner.units.Contains(units.back().get())) owner.units.AddTail(units.back().get());
    return *units.back();
  }
  static Leader* MakeLeader(int32_t rank, int32_t skill) {
    auto* l = new Leader(kNullId);
    l->rank = rank;
    l->skill = skill;
    return l;
  }
  size_t Count(uint16_t type) {
    TheScheduler->RunAll();
    size_t n = 0;
    for (const Delivered& d : delivered) n += d.type == type ? 1 : 0;
    return n;
  }

  qortest::ScopedIdRegistries ids;
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  GameReceiver receiver;
  ScopedService<GameReceiver> receiverService{TheGameReceiver, &receiver};
  RecordingServer server{1};
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  ScopedValue<uint32_t> localPlayer{CountryControllerTable[1], 1u};
  std::vector<Delivered> delivered;
  std::vector<std::unique_ptr<Unit>> units;
  std::vector<std::unique_ptr<Convoy>> convoys;
  Country* player = nullptr;
  Country* computer = nullptr;
};

// A rank 3 leader may command no division here, a rank 2 one a single division.
TEST_F(CountryAutomation, ThePlayerNeverReplacesACommanderTheComputerDoes) {
  globals.combatValues[29] = 0.0f;
  globals.combatValues[28] = 1.0f;
  for (Country* c : {player, computer}) {
    Unit& unit = MakeUnit(*c, 1);
    Leader* present = MakeLeader(3, 0);
    unit.leader = present;
    present->unit = &unit;
    c->leaders.AddTail(MakeLeader(2, 3));
  }
  player->AssignLeaders();
  EXPECT_EQ(Count(CKQEVT_REPLACE_LEADER), 0u);
  computer->AssignLeaders();
  ASSERT_EQ(Count(CKQEVT_REPLACE_LEADER), 1u);
  EXPECT_EQ(delivered.back().receiver, *computer->GetTypedId());
  // A unit of the player without a leader is filled.
  MakeUnit(*player, 1);
  player->AssignLeaders();
  EXPECT_EQ(Count(CKQEVT_REPLACE_LEADER), 2u);
}

TEST_F(CountryAutomation, LeaderFitFollowsTheDivisionLimit) {
  globals.combatValues[28] = 3.0f;  // a rank 2 leader commands three
  struct Case {
    int32_t divisions;
    float fit;
  } cases[] = {{3, 4 * 10.0f + 2.0f}, {2, 4 / 2.0f + 1.0f}, {1, 4 / 3.0f + 1.0f}, {4, 1.0f / 2.0f}, {5, 1.0f / 3.0f}};
  std::unique_ptr<Leader> leader(MakeLeader(2, 4));
  for (const Case& k : cases) {
    Unit& unit = MakeUnit(*computer, k.divisions);
    EXPECT_FLOAT_EQ(computer->GetLeaderFit(*leader, unit), k.fit) << k.divisions;
  }
}

TEST_F(CountryAutomation, OneNavalBrigadePerPass) {
  Land(5, computer);
  computer->capital = 5;
  SetBrigadeAllowed(17, 22);
  Unit& fleet = MakeUnit<NavalUnit, Ship>(*computer, 2, 22);
  fleet.PlaceIn(5);
  for (int i = 0; i < 3; ++i) {
    auto* brigade = new ArmyDivision(kNullId, computer);
    brigade->brigadeType = 17;
    computer->division_pool.AddTail(brigade);
  }
  computer->AttachPooledBrigades(true, false);
  EXPECT_EQ(Count(CKQEVT_ADD_BRIGADE), 1u);
  computer->AttachPooledBrigades(false, true);  // the second switch alone does nothing
  EXPECT_EQ(Count(CKQEVT_ADD_BRIGADE), 1u);
  computer->RunAutomation(false);
  EXPECT_EQ(Count(CKQEVT_ADD_BRIGADE), 2u);
}

// The player's land 1..3 with a port at 3, the sea 4 and the island 5 with a port.
class OverseasSupply : public CountryAutomation {
 protected:
  void SetUp() override {
    CountryAutomation::SetUp();
    for (uint32_t id : {1u, 2u, 3u}) Land(id, player);
    Sea(4, 100);
    Land(5, player)->area = 2;
    Chain(1, 5);
    GetProvince(3)->CreatePort();
    GetProvince(5)->CreatePort();
    FinishGraph();
    player->capital = 1;
    BuildControlAreas();
    for (uint32_t id = 1; id <= 5; ++id) GetProvince(id)->UpdateSupplyLink();
    GetProvince(5)->supply_delivered_today = 1.0f;
  }
  Convoy& AddConvoy(uint32_t start, uint32_t end, bool supply) {
    convoys.push_back(std::make_unique<Convoy>(player->GetIndex(), start, end));
    Convoy& c = *convoys.back();
    c.AssignNewId();
    c.supplies = supply ? 1 : 0;
    c.oil = 0;
    player->convoys.AddTail(&c);
    return c;
  }
  void TearDown() override {
    for (auto& c : convoys) player->convoys.Remove(c.get());
    CountryAutomation::TearDown();
  }
};

TEST_F(OverseasSupply, NoSecondHomeSupplyConvoyForAnArea) {
  ASSERT_NE(AreaOf(5), AreaOf(1));
  player->ManageSupplyConvoys();
  EXPECT_EQ(Count(CKQEVT_CREATE_CONVOY), 1u);
  AddConvoy(3, 5, true);
  player->ManageSupplyConvoys();
  EXPECT_EQ(Count(CKQEVT_CREATE_CONVOY), 1u);
  EXPECT_EQ(Count(CKQEVT_CONVOY_CANCEL), 0u);  // the convoy from home is still needed
}

// The convoy the country holds is what counts: a second automation run makes none.
TEST_F(OverseasSupply, NoSecondResourceConvoyFromAnArea) {
  GetProvince(5)->base_metal = 4;
  player->ManageResourceConvoys();
  ASSERT_EQ(Count(CKQEVT_CREATE_CONVOY), 1u);
  AddConvoy(5, 3, false);
  player->ManageResourceConvoys();
  player->ManageResourceConvoys();
  EXPECT_EQ(Count(CKQEVT_CREATE_CONVOY), 1u);
}

// A master ships home's resources once for each puppet; a convoy that would start and end in
// home is never made, wherever home's hub was left.
TEST_F(OverseasSupply, AMasterShipsFromHomeForEachPuppetOnlyWhenHomesHubLiesAbroad) {
  Area* home = AreaOf(1);
  ASSERT_NE(AreaOf(5), home);
  GetProvince(2)->base_metal = 4;  // home has something to ship; the island has not
  home->FreeLinks();               // nor is home linked to another area of the player's
  for (uint32_t id : {3u, 5u}) GetProvince(id)->port_sea_zone = 4;
  const int32_t ownHub = home->hub;
  const struct {
    const char* what;
    int32_t hub;
    uint32_t puppets;
    size_t made;
  } cases[] = {
      {"no puppet", ownHub, 0, 0},
      {"a puppet, the hub at home", ownHub, 1, 0},
      {"a puppet, the hub left on the island", 5, 1, 1},
      {"two puppets, the hub left on the island", 5, 2, 2},
      {"no puppet, the hub left on the island", 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    home->hub = c.hub;
    computer->relations.master = c.puppets > 0 ? player->GetIndex() : 0;
    Country& other = Make(3);
    other.relations.master = c.puppets > 1 ? player->GetIndex() : 0;
    delivered.clear();
    player->ManageResourceConvoys();
    EXPECT_EQ(Count(CKQEVT_CREATE_CONVOY), c.made);
    CountryTable[3] = nullptr;
  }
  home->hub = ownHub;
  computer->relations.master = 0;
}

// Each run takes the convoys the lists hold at the time: one added, one gone, a list of
// another country asked in between, a convoy moved to the head of its list.
TEST_F(OverseasSupply, EachRunCancelsTheConvoysTheListHoldsThen) {
  GetProvince(5)->controller = computer;  // the player has no access there
  Convoy& first = AddConvoy(3, 5, false);
  Convoy& open = AddConvoy(1, 3, false);
  auto theirs = std::make_unique<Convoy>(computer->GetIndex(), 3, 5);
  theirs->AssignNewId();
  const auto cancelled = [&](Country& c) {
    delivered.clear();
    c.CancelConvoysWithoutAccess();
    TheScheduler->RunAll();
    std::vector<TypedId> ids;
    for (const Delivered& d : delivered)
      if (d.type == CKQEVT_CONVOY_CANCEL) ids.push_back(d.Id(14));
    return ids;
  };
  Convoy* second = nullptr;
  const struct {
    const char* what;
    std::function<void()> change;
    Country* asking;
    std::function<std::vector<TypedId>()> expected;
  } steps[] = {
      {"as made", [] {}, player, [&] { return std::vector<TypedId>{*first.GetTypedId()}; }},
      {"asked again", [] {}, player, [&] { return std::vector<TypedId>{*first.GetTypedId()}; }},
      {"another added", [&] { second = &AddConvoy(2, 5, false); }, player,
       [&] {
         return std::vector<TypedId>{*first.GetTypedId(), *second->GetTypedId()};
       }},
      {"the first gone", [&] { player->convoys.Remove(&first); }, player,
       [&] { return std::vector<TypedId>{*second->GetTypedId()}; }},
      {"another country's, which has no access to the player's land",
       [&] { computer->convoys.AddTail(theirs.get()); }, computer,
       [&] { return std::vector<TypedId>{*theirs->GetTypedId()}; }},
      {"the player's after it", [] {}, player, [&] { return std::vector<TypedId>{*second->GetTypedId()}; }},
      {"the first back, at the head, and the open one sent abroad",
       [&] {
         player->convoys.AddHead(&first);
         open.end_province = 5;
       },
       player,
       [&] {
         return std::vector<TypedId>{*first.GetTypedId(), *open.GetTypedId(), *second->GetTypedId()};
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(cancelled(*step.asking), step.expected());
  }
  computer->convoys.Remove(theirs.get());
  GetProvince(5)->controller = player;
}

TEST_F(OverseasSupply, ASupplyConvoyStartingAbroadIsCancelled) {
  AddConvoy(3, 5, true);
  AddConvoy(5, 3, true);
  player->ManageSupplyConvoys();
  ASSERT_EQ(Count(CKQEVT_CONVOY_CANCEL), 1u);
  EXPECT_EQ(delivered.back().Id(14), *convoys[1]->GetTypedId());
}

TEST_F(OverseasSupply, EscortsGoToAnIdleConvoyWithoutAnyNeed) {
  player->escorts = 5.0f;
  Convoy& idle = AddConvoy(3, 5, true);
  idle.wantedEscorts = 3;
  idle.attack = GameDate(0, 0, 3, 1936);  // losses a month ago
  player->MaintainConvoys();
  ASSERT_EQ(Count(CKQEVT_ADD_ESCORTS), 1u);
  EXPECT_EQ(delivered.back().U32(20), 3u);  // the ratio of no need is 1
}

TEST_F(OverseasSupply, AWeakConvoyWithoutRecentLossesGivesItsEscortsBack) {
  Convoy& weak = AddConvoy(5, 3, false);
  weak.route.AddTail(5);
  weak.route.AddTail(4);
  weak.route.AddTail(3);
  weak.sourceProduction.metal = 1.0f;
  weak.escorts = 2;
  player->metal = 1000.0f;  // stocked: not worth running
  player->MaintainConvoys();
  ASSERT_GE(Count(CKQEVT_REM_ESCORTS), 1u);
  bool gaveBack = false;
  for (const Delivered& d : delivered) gaveBack = gaveBack || (d.type == CKQEVT_REM_ESCORTS && d.U32(20) == 2u);
  EXPECT_TRUE(gaveBack);
  EXPECT_EQ(Count(CKQEVT_ADD_ESCORTS), 0u);
}

// Each upkeep judges a resource convoy by the owner's stocks of that day: one not worth running
// asks for its escorts back (even for none), one worth running does not.
TEST_F(OverseasSupply, EachUpkeepJudgesAConvoyByTheOwnersStocksOfTheDay) {
  GetProvince(5)->base_metal = 4;
  Convoy& c = AddConvoy(5, 3, false);
  for (uint32_t id : {5u, 4u, 3u}) c.route.AddTail(id);
  player->oil = player->energy = player->rare_materials = 1000.0f;
  size_t weakDays = 0;
  for (const float metal : {1000.0f, 0.0f, 0.0f, 1000.0f, 0.0f}) {
    player->metal = metal;
    player->MaintainConvoys();
    if (metal > 0.0f) ++weakDays;  // stocked: not worth running
    EXPECT_EQ(Count(CKQEVT_REM_ESCORTS), weakDays) << metal;
  }
}

TEST_F(CountryAutomation, TradeNeedsOnTwoDaysOfThree) {
  settings.autoTradeReply = 1;
  player->oil = 10000.0f;  // a surplus of oil: the need falls each pass
  int32_t passes = 0;
  for (int day = 0; day < 9; ++day) {
    timer.SetDate(GameDate(0, day, 4, 1936));
    const float before = player->trade_needs[0];
    player->RunAutomation(false);
    if (player->trade_needs[0] != before) ++passes;
    EXPECT_EQ(player->trade_needs[0] != before, (day + 1) % 3 != 0) << day;
  }
  EXPECT_EQ(passes, 6);
  // With both trade switches off nothing is tracked.
  settings.autoTradeReply = 0;
  const float before = player->trade_needs[0];
  player->RunAutomation(false);
  EXPECT_EQ(player->trade_needs[0], before);
}

TEST_F(CountryAutomation, NoRevoltWithinFourteenDaysOfTheLast) {
  Country& rebels = Make(kRebelCountry);
  (void)rebels;
  Land(1, player);
  Land(2, player);
  GetProvince(1)->effective_revolt_risk = 200;  // every draw is below
  struct Case {
    GameDate last;
    size_t armies;
  } cases[] = {{GameDate(0, 20, 3, 1936), 0}, {GameDate(0, 16, 3, 1936), 0}, {GameDate(0, 15, 3, 1936), 1}};
  size_t total = 0;
  for (const Case& k : cases) {
    GetProvince(1)->last_revolt = k.last;
    player->DailyRevoltCheck();
    total += k.armies;
    EXPECT_EQ(Count(CKQEVT_CREATE_ARMY), total);
  }
  // The rising is dated today: the next day is quiet.
  EXPECT_EQ(GetProvince(1)->last_revolt, timer.date);
  player->DailyRevoltCheck();
  EXPECT_EQ(Count(CKQEVT_CREATE_ARMY), total);
}

// Twenty land divisions want one general at the ratio 0.05; the best placed candidate wins.
TEST_F(CountryAutomation, PromotionFillsAWantedRankWithTheBestCandidate) {
  computer->ai_preferences->leader_ratio.ratio[0][0] = 0.0f;  // no field marshal wanted
  computer->ai_preferences->leader_ratio.ratio[0][2] = 0.0f;
  computer->ai_preferences->leader_ratio.ratio[0][1] = 0.05f;
  MakeUnit(*computer, 19);
  Leader* waiting = MakeLeader(2, 6);
  waiting->rankYear[1] = 1940;  // his year as a general has not come
  Leader* ready = MakeLeader(2, 2);
  ready->rankYear[1] = 1936;
  computer->leaders.AddTail(waiting);
  computer->leaders.AddTail(ready);
  computer->PromoteLeaders();
  EXPECT_EQ(Count(CKQEVT_PROMOTE_LEADER), 0u);  // 19 x 0.05 wants none
  MakeUnit(*computer, 1);
  computer->PromoteLeaders();
  ASSERT_EQ(Count(CKQEVT_PROMOTE_LEADER), 1u);
  EXPECT_EQ(delivered.back().Id(14), *ready->GetTypedId());
}

// Every category counts its own leaders and divisions: land, naval and air each want one
// leader of rank 1 at their ratio and get it in category order; a category whose divisions
// fall short of its ratio, or whose rank is filled, gets none.
TEST_F(CountryAutomation, EachCategoryPromotesByItsOwnLeadersAndDivisions) {
  struct Case {
    const char* what;
    int32_t landDivisions, shipDivisions, wingDivisions;
    int32_t filledCategory;         // a category already holding an active leader of rank 1, or -1
    std::vector<int32_t> promoted;  // the categories whose candidate is promoted, in order
  };
  const Case cases[] = {
      {"all three", 20, 10, 10, -1, {0, 1, 2}},
      {"the fleet too small", 20, 9, 10, -1, {0, 2}},
      {"only the air", 19, 9, 10, -1, {2}},
      {"the naval rank filled", 20, 10, 10, 1, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t category = 0; category < 3; ++category)
      for (int32_t rank = 0; rank < 3; ++rank)
        computer->ai_preferences->leader_ratio.ratio[category][rank] = rank == 1 ? 0.1f : 0.0f;
    computer->ai_preferences->leader_ratio.ratio[0][1] = 0.05f;
    MakeUnit(*computer, c.landDivisions);
    MakeUnit<NavalUnit, Ship>(*computer, c.shipDivisions);
    MakeUnit<AirUnit, AirWing>(*computer, c.wingDivisions);
    Leader* candidates[3] = {};
    for (int32_t category = 0; category < 3; ++category) {
      candidates[category] = MakeLeader(2, 3);
      candidates[category]->category = category;
      candidates[category]->rankYear[1] = 1936;
      computer->leaders.AddTail(candidates[category]);
    }
    if (c.filledCategory >= 0) {
      Leader* holder = MakeLeader(1, 1);
      holder->category = c.filledCategory;
      computer->leaders.AddTail(holder);
    }
    delivered.clear();
    computer->PromoteLeaders();
    TheScheduler->RunAll();
    std::vector<TypedId> got, wanted;
    for (const Delivered& d : delivered)
      if (d.type == CKQEVT_PROMOTE_LEADER) got.push_back(d.Id(14));
    for (int32_t category : c.promoted) wanted.push_back(*candidates[category]->GetTypedId());
    EXPECT_EQ(got, wanted);
    for (ListNode<Leader*>* n = computer->leaders.GetHead(); n; n = n->next) delete n->value;
    computer->leaders.RemoveAll();
    units.clear();
    computer->units.RemoveAll();
  }
}

}  // namespace
