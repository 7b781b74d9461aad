// The force pool panel, its rows and the deploy panel on the sample world: what is listed in
// which order, which units and divisions are offered, and what each way of deploying posts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "rules/Development.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/military/DeployPanel.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/ForcePoolPanel.h"

namespace {

using playertest::PlayerWorldFixture;

constexpr int32_t kLoose = 31;
constexpr int32_t kFighter = 12;
// The current date in each test. An entry dated today is ready, one dated a month later is still
// waiting.
const GameDate kToday(0, 0, 0, 1936);

class ForcePoolTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = kToday;
    schedulerService.emplace(TheScheduler, &scheduler);
    globalsService.emplace(TheGlobals, &globals);
    globals.combatValues[41] = 2.0f;  // the wing limit
    home = Find([](const Province& p) { return p.IsLand() && p.neighbours; });
    ASSERT_GT(home, 0u);
    MakeCapital(home);
    // A building order needs the sizes of the buildings to find room for one.
    ReadBuildingCosts();
    pool = dynamic_cast<ForcePoolPanel*>(player->panels[17].get());
    deploy = dynamic_cast<DeployPanel*>(player->panels[18].get());
    ASSERT_TRUE(pool && deploy);
  }
  void TearDown() override {
    player->ShowPanel(0);
    player->SetDeployItem(nullptr);
    player->SetCurrentDivision(nullptr);
    // Units the deployments made: each takes its divisions with it.
    std::vector<Unit*> made;
    for (ListNode<Unit*>* n = player->GetCountry()->units.GetHead(); n; n = n->next) {
      bool ours = false;
      for (const auto& u : units) ours = ours || u.get() == n->value;
      if (!n->deleted && n->value && !ours) made.push_back(n->value);
    }
    for (Unit* u : made) delete u;
    for (ListNode<Development*>* n = player->GetCountry()->developments.GetHead(); n; n = n->next) delete n->value;
    player->GetCountry()->developments.RemoveAll();
    for (ListNode<Division*>* n = player->GetCountry()->division_pool.GetHead(); n; n = n->next) delete n->value;
    player->GetCountry()->division_pool.RemoveAll();
    scheduler.Clear();
    globalsService.reset();
    schedulerService.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }

  template <class D = ArmyDivision>
  D* Entry(const char* name, int32_t type = kInfantry) {
    auto* d = new D(kNullId, player->GetCountry());
    d->type = type;
    d->SetName(name);
    d->country = kPlayer;
    d->location = static_cast<int32_t>(home);
    player->GetCountry()->division_pool.AddTail(d);
    return d;
  }
  template <class O>
  O* Order(const char* name, int32_t type, int32_t state, uint16_t province = 0) {
    auto* o = new O();
    o->SetId(NewTypedId());
    std::snprintf(o->name, sizeof o->name, "%s", name);
    o->SetName(o->name);
    o->type = static_cast<int8_t>(type);
    // A building order's kind is what the rules read, as the game sets it beside the type.
    if constexpr (std::is_same_v<O, ProvinceDevelopment>) o->kind = static_cast<uint32_t>(type);
    o->size = 1;
    o->state = state;
    o->province = province;
    o->owner = player->GetCountry();
    player->GetCountry()->developments.AddTail(o);
    return o;
  }
  // The names the list shows, in list order.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (ListNode<Widget*>* n = pool->list->GetHead(); n; n = n->next) {
      if (auto* entry = dynamic_cast<ForcePoolItem*>(n->value)) names.emplace_back(entry->GetEntry()->GetName());
      if (auto* order = dynamic_cast<DevelopmentListItem*>(n->value)) names.emplace_back(order->GetDevelopment()->GetName());
    }
    return names;
  }
  // The targets the deploy panel offers: units by name, divisions by name.
  std::vector<std::string> Targets() {
    std::vector<std::string> names;
    for (ListNode<Widget*>* n = deploy->targets->GetHead(); n; n = n->next) {
      auto* item = dynamic_cast<DeployTargetItem*>(n->value);
      if (item && item->GetUnit()) names.emplace_back(item->GetUnit()->GetName());
      if (item && item->GetDivision()) names.emplace_back(item->GetDivision()->GetName());
    }
    return names;
  }
  Unit* Named(Unit* unit, const char* name) {
    unit->SetName(name);
    int i = 0;
    for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
      n->value->SetName((std::string(name) + " d" + std::to_string(++i)).c_str());
    return unit;
  }
  int Event(uint16_t type, int32_t x, int32_t y, DeployPanel* panel) {
    return panel->HandleEvent(dialogtest::Mouse(type, x, y).get());
  }
  void Tick() { player->panels[static_cast<size_t>(player->currentPanel)]->HandleEvent(dialogtest::Tick().get()); }
  static int32_t Count(const RecordingSink& sink, uint16_t type) {
    int32_t n = 0;
    for (const RecordedEvent& e : sink.events) n += e.type == type;
    return n;
  }

  Scheduler scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  Globals globals;
  std::optional<ScopedService<Globals>> globalsService;
  uint32_t home = 0;
  ForcePoolPanel* pool = nullptr;
  DeployPanel* deploy = nullptr;
};

TEST_F(ForcePoolTest, FinishedOrdersComeFirstThenReadyEntriesNewestFirstThenWaitingOnesInOrder) {
  // The expected list shows each rule. "Series done" is newer than "Fort" and comes first; "B" and
  // "A" are ready and stand newest first; "C" and "D" wait for their date and keep their order.
  // The dormant "X", the fort that already has a province, the convoy escorts and the unfinished
  // order do not appear.
  GameDate later = kToday;
  later.AddMonths(1);
  Entry("A");
  Entry("C")->date = later;
  Entry("B");
  Entry("D")->date = later;
  Entry("X")->dormant = 1;
  Order<ProvinceDevelopment>("Fort", kLandFort, 1);
  Order<ProvinceDevelopment>("Placed fort", kLandFort, 1, static_cast<uint16_t>(home));
  Order<ConvoyDevelopment>("Escorts", 1, 1);
  // State 0 with three to build and none of them marked as done keeps this order out, while
  // "Series done" below also has state 0 but is listed for the one already done.
  Order<DivisionDevelopment>("Unfinished", kInfantry, 0)->size = 3;
  Order<ProvinceDevelopment>("Series done", kIndustry, 0)->done = 1;
  player->ShowPanel(17);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Series done", "Fort", "B", "A", "C", "D"}));
}

TEST_F(ForcePoolTest, AnEmptyPoolListsNothingAndAGoneEntryRebuildsKeepingTheFirstVisibleRow) {
  player->ShowPanel(17);
  EXPECT_TRUE(Listed().empty());
  std::vector<Division*> entries;
  for (int i = 0; i < 20; ++i) entries.push_back(Entry(("E" + std::to_string(i)).c_str()));
  player->ShowPanel(17);
  ASSERT_EQ(Listed().size(), 20u);
  // The list shows E19 first; scrolled to E15.
  ListNode<Widget*>* ninth = pool->list->GetHead()->next->next->next->next;
  pool->list->SetFirstVisible(ninth);
  ASSERT_STREQ(dynamic_cast<ForcePoolItem*>(pool->list->firstVisible->value)->GetEntry()->GetName(), "E15");
  // E0 deployed elsewhere: its row goes at the next event, E15 stays the first shown.
  player->GetCountry()->division_pool.Remove(entries[0]);
  delete entries[0];
  Tick();
  EXPECT_EQ(Listed().size(), 19u);
  ASSERT_NE(pool->list->firstVisible, nullptr);
  EXPECT_STREQ(dynamic_cast<ForcePoolItem*>(pool->list->firstVisible->value)->GetEntry()->GetName(), "E15");
}

TEST_F(ForcePoolTest, AnEntryDueLaterHasADisabledPlateAndSaysWhenItIsReady) {
  GameDate later = kToday;
  later.AddMonths(1);
  Division* due = Entry("Due");
  due->date = later;
  // The row is tested on its own, without a list around it. It sets its disabled state when it
  // handles an event, which is why a mouse move comes before each check.
  ForcePoolItem item(due, nullptr);
  item.SetPosition(8, 128);
  item.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get());
  EXPECT_TRUE(item.plate->disabled);
  const char* tip = item.GetTooltip(8 + 150, 128 + 40);
  ASSERT_NE(tip, nullptr);
  // rfind() with position 0 tests for a beginning: only the first five characters of the text are
  // compared, as the date is filled in further on.
  EXPECT_EQ(std::string(tip).rfind(std::string(GetText("DEV_READY")).substr(0, 5), 0), 0u) << tip;
  EXPECT_EQ(std::string(tip).find("%s"), std::string::npos) << "the date is filled in: " << tip;
  // A click does nothing.
  item.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, 8 + 150, 128 + 40).get());
  item.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, 8 + 150, 128 + 40).get());
  EXPECT_NE(player->currentPanel, 18);
  // A redeploying entry is disabled too; a ready one is not.
  due->date = kToday;
  due->redeployTarget = static_cast<int32_t>(home);
  item.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get());
  EXPECT_TRUE(item.plate->disabled);
  // The date is today and no target is set, so nothing holds the entry back. This shows that the
  // redeployment alone disabled it just before.
  due->redeployTarget = 0;
  item.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get());
  EXPECT_FALSE(item.plate->disabled);
}

TEST_F(ForcePoolTest, ALooseBrigadeShowsItsCancelButtonAndAWholeDivisionNone) {
  Division* brigade = Entry("Loose", kLoose);
  brigade->brigadeType = kArtilleryBrigade;
  Division* whole = Entry("Whole");
  ForcePoolItem loose(brigade, nullptr), division(whole, nullptr);
  loose.SetPosition(8, 128);
  division.SetPosition(8, 200);
  // The button has its place at 200 pixels into the row. A whole division's button is put at -100,
  // off the screen, so it can be neither seen nor hit.
  EXPECT_EQ(loose.cancelButton->GetPosition().x, 8 + 200);
  EXPECT_EQ(division.cancelButton->GetPosition().x, -100);
  EXPECT_STREQ(loose.GetTooltip(8 + 200 + 2, 128 + 2 + 2), GetText("DISBAND_BRIGADE"));
  EXPECT_EQ(loose.brigadeIcon->GetPosition().x, 8 + 16);
  // Gone, or joined to a unit: the row answers 1.
  Unit* army = Add(kPlayer, kArmy, home, kInfantry);
  // Only the division's own pointer is set and the army's list does not know it. It is reset
  // below, because the entry is still in the pool and is deleted from there.
  whole->unit = army;
  EXPECT_EQ(division.HandleEvent(dialogtest::Tick().get()), 1);
  whole->unit = nullptr;
}

TEST_F(ForcePoolTest, ABuildingOrderOffersNoTargetAndNoOkAndNeverDeploysOverTheSidebar) {
  Add(kPlayer, kArmy, home, kInfantry);
  Development* fort = Order<ProvinceDevelopment>("Fort", kLandFort, 1);
  player->SetDeployItem(fort);
  player->ShowPanel(18);
  EXPECT_TRUE(Targets().empty());
  RecordingSink sink;
  Event(CKQEVT_MOUSEMOVE, 2, 2, deploy);
  EXPECT_TRUE(deploy->ok->disabled);
  Event(CKQEVT_MOUSELBUP, 100, 400, deploy);  // on the sidebar
  EXPECT_EQ(Count(sink, CKQEVT_DEPLOY_DEVELOPMENT), 0);
  EXPECT_EQ(player->currentPanel, 18);
  // A left release over a province where it may stand places it there.
  player->GetCountry()->allowed_buildings[kLandFort] = 1;
  ASSERT_TRUE(player->GetCountry()->CanBuildInProvince(fort, home, nullptr));
  const MapPoint at = At(home);
  EXPECT_EQ(Event(CKQEVT_MOUSELBUP, at.x, at.y, deploy), 3);
  ASSERT_EQ(Count(sink, CKQEVT_DEPLOY_DEVELOPMENT), 1);
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_DEPLOY_DEVELOPMENT) {
      EXPECT_EQ(e.Id(20), *fort->GetTypedId());
      EXPECT_EQ(e.U32(38), home) << "the province clicked";
    }
  EXPECT_EQ(player->currentPanel, 17);
}

TEST_F(ForcePoolTest, TargetsFollowTheKindTheWingLimitAndTheBrigadeSlots) {
  Build(home, kAirBase);
  Unit* army = Named(Add(kPlayer, kArmy, home, kInfantry, 2), "Army");
  // Fills the slot of the first division, so that only "Army d2" is left for a brigade.
  army->divisions.GetHead()->value->brigadeType = kArtilleryBrigade;
  // The wing limit is 2 in this fixture. This group has reached it and takes no further wing,
  // though its divisions can still take brigades; "One wing" has room for one more.
  Named(Add(kPlayer, kAirGroup, home, kFighter, 2), "Full wings");
  Named(Add(kPlayer, kAirGroup, home, kFighter, 1), "One wing");
  Named(Add(kPlayer, kFleet, home, 22, 1), "Fleet");
  SetBrigadeAllowed(kEscortBrigade, kFighter);
  SetBrigadeAllowed(kArtilleryBrigade, kInfantry);
  struct Case {
    const char* what;
    // Runs only when its row is reached, so that the order or entry of one case does not exist
    // during the cases before it.
    std::function<void()> choose;
    bool divisions;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"an air division order", [&] { player->SetDeployItem(Order<DivisionDevelopment>("Air", kFighter, 1)); }, false,
       {"One wing"}},
      {"a land division order", [&] { player->SetDeployItem(Order<DivisionDevelopment>("Land", kInfantry, 1)); }, false,
       {"Army"}},
      {"a brigade order", [&] { player->SetDeployItem(Order<BrigadeDevelopment>("Guns", kArtilleryBrigade, 1)); }, true,
       {"Army d2", "Full wings d1", "Full wings d2", "One wing d1", "Fleet d1"}},
      {"an air wing", [&] { player->SetCurrentDivision(Entry<AirWing>("Wing", kFighter)); }, false, {"One wing"}},
      {"a land division", [&] { player->SetCurrentDivision(Entry("Infantry")); }, false, {"Army"}},
      {"a loose escort brigade", [&] {
         Division* b = Entry<AirWing>("Escorts", kLoose);
         b->brigadeType = kEscortBrigade;
         player->SetCurrentDivision(b);
       }, true, {"Full wings d1", "Full wings d2", "One wing d1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are cleared because the panel can work from either. A selection left from the previous
    // row could decide what is offered instead of the one just made.
    player->SetDeployItem(nullptr);
    player->SetCurrentDivision(nullptr);
    c.choose();
    player->ShowPanel(18);
    // Brigades are offered to single divisions, everything else to whole units. The brigade order
    // expects each division with a free slot, wings and ship included, while the loose escort
    // brigade is offered only to the fighters, which may take it.
    EXPECT_EQ(deploy->divisionMode, c.divisions);
    EXPECT_EQ(Targets(), c.expected);
    player->ShowPanel(0);
  }
  // TearDown does not undo the allowed brigades, so the test does it itself.
  ClearAllowedBrigades(kFighter);
  ClearAllowedBrigades(kInfantry);
}

TEST_F(ForcePoolTest, OkPutsTheEntryIntoTheChosenUnitAndAMapClickMakesANewOne) {
  Unit* army = Named(Add(kPlayer, kArmy, home, kInfantry), "Army");
  Division* entry = Entry("Reserve");
  player->SetCurrentDivision(entry);
  const int32_t modeBefore = map.GetMapMode();
  player->ShowPanel(18);
  EXPECT_EQ(map.GetMapMode(), 5);
  ASSERT_EQ(Targets(), std::vector<std::string>{"Army"});
  Display::backBuffer->Fill(0);
  deploy->Draw(0);
  // The row chosen, OK pressed: one ADD_DIVISION for the unit, back to the pool.
  ListNode<Widget*>* row = deploy->targets->GetHead();
  const int32_t rx = row->value->x + 20, ry = row->value->y + 20;
  Event(CKQEVT_MOUSELBDOWN, rx, ry, deploy);
  Event(CKQEVT_MOUSELBUP, rx, ry, deploy);
  ASSERT_NE(deploy->targets->chosen, nullptr);
  RecordingSink sink;
  const Point ok = deploy->ok->GetPosition();
  Event(CKQEVT_MOUSELBDOWN, ok.x + 10, ok.y + 5, deploy);
  Event(CKQEVT_MOUSELBUP, ok.x + 10, ok.y + 5, deploy);
  scheduler.RunAll();
  ASSERT_EQ(Count(sink, CKQEVT_ADD_DIVISION), 1);
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_ADD_DIVISION) {
      EXPECT_EQ(e.Id(14), *army->GetTypedId());
    }
  EXPECT_EQ(player->currentPanel, 17);
  EXPECT_EQ(map.GetMapMode(), modeBefore) << "the old map mode is back";
  if (entry->unit) {
    army->divisions.Remove(entry);
    entry->unit = nullptr;
    if (!player->GetCountry()->division_pool.Contains(entry)) player->GetCountry()->division_pool.AddTail(entry);
  }
  entry->location = static_cast<int32_t>(home);

  // A left release over the map: a new army and the entry added to it, one each.
  player->SetCurrentDivision(entry);
  player->ShowPanel(18);
  sink.Clear();
  const MapPoint at = At(home);
  ASSERT_FALSE(player->IsOverInterface(at.x, at.y));
  EXPECT_EQ(Event(CKQEVT_MOUSERBUP, at.x, at.y, deploy), 0) << "a right release never deploys";
  EXPECT_EQ(Event(CKQEVT_MOUSELBUP, at.x, at.y, deploy), 3);
  scheduler.RunAll();
  EXPECT_EQ(Count(sink, CKQEVT_CREATE_ARMY), 1);
  ASSERT_EQ(Count(sink, CKQEVT_ADD_DIVISION), 1);
  TypedId created;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_CREATE_ARMY) created = e.Id(24);
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_ADD_DIVISION) {
      EXPECT_EQ(e.Id(14), created) << "into the unit just made";
    }
  EXPECT_EQ(player->currentPanel, 17);
}

TEST_F(ForcePoolTest, AnotherCountrysEntryIsNeverDeployed) {
  // The player's own army would be offered for an infantry division of the player, so the empty
  // list below is due to the owner of the entry.
  Add(kPlayer, kArmy, home, kInfantry);
  auto* foreign = new ArmyDivision(kNullId, countries[kAlly]);
  foreign->type = kInfantry;
  foreign->location = static_cast<int32_t>(home);
  // The division is not in the player's pool, so TearDown would not free it.
  std::unique_ptr<Division> owned(foreign);
  player->SetCurrentDivision(foreign);
  player->ShowPanel(18);
  EXPECT_TRUE(Targets().empty());
  RecordingSink sink;
  const MapPoint at = At(home);
  // A point where the player's own entry would become a new army. Here it only closes the panel,
  // and running the scheduler confirms that no command was queued.
  Event(CKQEVT_MOUSELBUP, at.x, at.y, deploy);
  scheduler.RunAll();
  EXPECT_EQ(Count(sink, CKQEVT_CREATE_ARMY), 0);
  EXPECT_EQ(Count(sink, CKQEVT_ADD_DIVISION), 0);
  EXPECT_EQ(player->currentPanel, 17) << "nothing of the player's to deploy: back to the pool";
}

TEST_F(ForcePoolTest, AnOrderWithoutAModelPictureShowsTheDefaultOne) {
  Development* order = Order<DivisionDevelopment>("No picture", kInfantry, 1);
  order->model = 10;
  DevelopmentListItem item(order, nullptr);
  // Checked before the file name is turned into a std::string, which must not be built from null.
  ASSERT_NE(item.picture->GetImageFileName(), nullptr);
  EXPECT_NE(std::string(item.picture->GetImageFileName()).find("dummy"), std::string::npos);
}

}  // namespace
