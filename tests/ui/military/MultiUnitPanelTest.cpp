// The multi-unit and reorganise panels on the sample world: which group commands they allow,
// what the merge, the transfers and the clean-up on leaving post, the order and scrolling of
// the division rows, and the tooltips with their formats.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/MultiUnitPanel.h"
#include "ui/military/ReorganisePanel.h"
#include "ui/military/UnitListItem.h"

namespace {

using playertest::PlayerWorldFixture;

// Drives the multi-unit panel and the reorganise panel the way a player would, with simulated
// mouse and key events. A test adds units to the sample world, makes a selection in a given order
// and shows one panel, whose drawing puts its widgets in place for clicks and tooltips. Commands
// go out as events that wait in the scheduler until the fixture runs them, and the recording sink
// then tells what was asked for. Tests therefore clear the sink just before the action and read it
// afterwards. The two numbers here are both the index into the player's panels and the value that
// ShowPanel takes.
constexpr int32_t kUnitsPanel = 6, kReorganisePanel = 7;
// Written into the combat values by SetUp. Groups of 3 and 2 wings make 5 and go over it, while
// one group of 4 stands exactly at it.
constexpr float kWingLimit = 4.0f;

class GroupPanelTest : public PlayerWorldFixture {
 protected:
  // The base world has to exist before provinces and panels can be looked up, and the scheduler
  // service comes last, after the lookups have succeeded.
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = GameDate(0, 0, 0, 1936);
    // The globals belong to the fixture, so the tests know the wing limit instead of taking it
    // from game data.
    globals.combatValues[41] = kWingLimit;
    land = Find([](const Province& p) { return p.IsLand(); });
    // A second land province different from the first, for selections spread over two places.
    other = Find([&](const Province& p) { return p.IsLand() && p.GetId() != land; });
    ASSERT_TRUE(land && other);
    // The cast gives null if another kind of panel stands at this index, and the check below then
    // stops the test.
    multi = dynamic_cast<MultiUnitPanel*>(player->panels[kUnitsPanel].get());
    reorganise = dynamic_cast<ReorganisePanel*>(player->panels[kReorganisePanel].get());
    ASSERT_TRUE(multi && reorganise);
    schedulerService.emplace(TheScheduler, &scheduler);
  }
  // The panel is left while the scheduler is still in place, because leaving can post merge or
  // disband requests. Clear then drops those requests before the service itself goes.
  void TearDown() override {
    player->selectedUnits->DeselectAll();
    player->ShowPanel(0);
    scheduler.Clear();
    schedulerService.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  // Organised enough to act together.
  static void Ready(std::initializer_list<Unit*> chosen) {
    // Goes through the division list of each unit, so a unit without divisions is simply left as
    // it is.
    for (Unit* u : chosen)
      for (auto* n = u->divisions.GetHead(); n; n = n->next) n->value->organisation = 50.0f;
  }
  // The units selected in order and the panel shown and drawn.
  void Select(std::initializer_list<Unit*> chosen, int32_t panel) {
    // Emptying the selection first makes its order exactly the order of the arguments. Tests rely
    // on that: the first unit is the merge target and decides the title.
    player->selectedUnits->DeselectAll();
    for (Unit* u : chosen) player->SelectUnit(u);
    player->ShowPanel(panel);
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(player->currentPanel, panel);
    Draw();
  }
  // Draws whichever panel is current, on a cleared back buffer. Repeat it after scrolling, so that
  // later clicks use the new row positions.
  void Draw() {
    Display::backBuffer->Fill(0);
    player->panels[static_cast<size_t>(player->currentPanel)]->Draw(0);
  }
  // Relies on positions set by drawing, so call it after Select or Draw.
  static Point Centre(Drawable& d) {
    const Point at = d.GetPosition();
    return {at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2};
  }
  // Press and release at the same point; the result is that of the release.
  int Click(SidebarPanel& panel, Drawable& d) {
    const Point c = Centre(d);
    panel.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, c.x, c.y).get());
    return panel.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, c.x, c.y).get());
  }
  // The position is of no interest: handing the panel an event makes it work out its button states
  // again before a test reads them.
  void Refresh(SidebarPanel& panel) { panel.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get()); }
  // A null tooltip becomes readable text, since a string must not be built from a null pointer.
  std::string TooltipOver(SidebarPanel& panel, Drawable& d) {
    const Point c = Centre(d);
    const char* t = panel.GetTooltip(c.x, c.y);
    return t ? t : "(none)";
  }
  // The posted events of the type, once every queued one has run.
  std::vector<RecordedEvent> Ran(uint16_t type) {
    // Runs what is queued and then filters the whole record. Nothing is cleared here, so a second
    // call for another type still finds events that ran during the first.
    scheduler.RunAll();
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == type) out.push_back(e);
    return out;
  }
  // Takes for granted that the rows are ReorganiseItems, which holds for the upper and lower lists
  // of the reorganise panel. An entry may be null if its row finds no division.
  static std::vector<Division*> Divisions(const WidgetList& list) {
    std::vector<Division*> out;
    for (const ListNode<Widget*>* n = list.GetHead(); n; n = n->next)
      out.push_back(static_cast<ReorganiseItem*>(n->value)->GetDivision());
    return out;
  }
  // Counts from 0 and gives null past the end. Index 1 follows one link and then stops, because
  // the counter has reached 0.
  static ReorganiseItem* Row(const WidgetList& list, size_t i) {
    const ListNode<Widget*>* n = list.GetHead();
    while (n && i--) n = n->next;
    return n ? static_cast<ReorganiseItem*>(n->value) : nullptr;
  }

  // Zero means that no province was found, which SetUp rejects.
  uint32_t land = 0, other = 0;
  MultiUnitPanel* multi = nullptr;
  ReorganisePanel* reorganise = nullptr;
  // Declared before the service that points to it, so that it is destroyed after that service.
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Scheduler scheduler;
  // Optional, so that SetUp and TearDown decide when the scheduler is in place, rather than the
  // lifetime of the fixture.
  std::optional<ScopedService<Scheduler>> schedulerService;
  RecordingSink sink;
};

// ---- Multi-unit panel

TEST_F(GroupPanelTest, MergeAndReorganiseFollowThePlaceAndTheNumberOfUnits) {
  // With apart set, the second unit goes to the other province. The last two flags are the
  // expected enabled states of the buttons.
  struct Case {
    const char* what;
    int units;
    bool apart;
    bool merge, reorganise;
  };
  // Merging needs one common province and takes three units as well as two, while reorganising
  // needs exactly two units in one place.
  const Case cases[] = {
      {"two provinces", 2, true, false, false},
      {"three together", 3, false, true, false},
      {"two together", 2, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Units of earlier cases stay in the world. They don't disturb this one, because the selection
    // is made anew.
    Unit* a = Add(kPlayer, kArmy, land, kInfantry, 2);
    Unit* b = Add(kPlayer, kArmy, c.apart ? other : land, kInfantry, 2);
    Unit* third = c.units == 3 ? Add(kPlayer, kArmy, land, kInfantry, 1) : nullptr;
    Ready({a, b});
    if (third) Ready({third});
    if (third)
      Select({a, b, third}, kUnitsPanel);
    else
      Select({a, b}, kUnitsPanel);
    Refresh(*multi);
    EXPECT_EQ(!multi->mergeButton->disabled, c.merge);
    EXPECT_EQ(!multi->reorganiseButton->disabled, c.reorganise);
    // The tooltip has to change with the button: an enabled command and a disabled one have
    // separate texts.
    EXPECT_EQ(TooltipOver(*multi, *multi->mergeButton),
              GetText(c.merge ? "UIW_MERGE_IRO" : "UIW_MERGE_DIS_IRO"));
    EXPECT_EQ(TooltipOver(*multi, *multi->reorganiseButton),
              GetText(c.reorganise ? "UIW_REORG_IRO" : "UIW_REORG_DIS_IRO"));
  }
}

// Three and two wings would make a group of 5, above the limit of 4. Both groups stand in one
// province and are organised, so the limit is the reason left for refusing, and it has a tooltip
// of its own.
TEST_F(GroupPanelTest, TooManyWingsDisableTheMergeWithTheAirReason) {
  Unit* a = Add(kPlayer, kAirGroup, land, kMultiRole, 3);
  Unit* b = Add(kPlayer, kAirGroup, land, kMultiRole, 2);
  Ready({a, b});
  Select({a, b}, kUnitsPanel);
  Refresh(*multi);
  EXPECT_TRUE(multi->mergeButton->disabled);
  EXPECT_EQ(TooltipOver(*multi, *multi->mergeButton), GetText("UIW_MERGE_AIR_DIS_IRO"));
}

TEST_F(GroupPanelTest, UnitsListByProvinceWithSpacersBetween) {
  const uint32_t third =
      Find([&](const Province& p) { return p.IsLand() && p.GetId() != land && p.GetId() != other; });
  Unit* a = Add(kPlayer, kArmy, land, kInfantry);
  Unit* b = Add(kPlayer, kArmy, other, kInfantry);
  Unit* c = Add(kPlayer, kArmy, land, kInfantry);
  Unit* d = Add(kPlayer, kArmy, third, kInfantry);
  Add(kPlayer, kArmy, land, kInfantry);  // not selected
  // The selection names the provinces land, other, land, third. The first occurs twice but must
  // get a single plate, with both of its units below it.
  Select({a, b, c, d}, kUnitsPanel);
  std::vector<std::string> rows;
  // Each row becomes a short mark: p and the number for a province plate, a letter for a unit and
  // a dash for anything else, which here means a spacer. The whole layout can then be compared at
  // once.
  for (const ListNode<Widget*>* n = multi->unitList->GetHead(); n; n = n->next) {
    if (auto* plate = dynamic_cast<ProvinceListItem*>(n->value))
      rows.push_back("p" + std::to_string(plate->province));
    else if (auto* row = dynamic_cast<UnitListItem*>(n->value))
      rows.push_back(row->GetUnit() == a ? "a" : row->GetUnit() == b ? "b" : row->GetUnit() == c ? "c" : "d");
    else
      rows.push_back("-");
  }
  const std::string p1 = "p" + std::to_string(land), p2 = "p" + std::to_string(other),
                    p3 = "p" + std::to_string(third);
  // Provinces in the order the selection names them; units in their province's order, where
  // the player's own come first, the latest at the head.
  EXPECT_EQ(rows, (std::vector<std::string>{p1, "c", "a", "-", p2, "b", "-", p3, "d"}));
}

TEST_F(GroupPanelTest, TheTitleCountsTheUnitsAndTheDivisionsOfTheFirstUnitsKind) {
  Unit* a = Add(kPlayer, kArmy, land, kInfantry, 3);
  Unit* b = Add(kPlayer, kArmy, land, kInfantry, 2);
  Unit* wings = Add(kPlayer, kAirGroup, land, kMultiRole, 1);
  Select({a, b}, kUnitsPanel);
  EXPECT_EQ(multi->GetTitle(), "2 corps, 5 divisions");
  // Three units are selected but one wing is counted: the five infantry divisions are left out
  // because an air group comes first.
  Select({wings, a, b}, kUnitsPanel);
  EXPECT_EQ(multi->GetTitle(), "3 air groups, 1 wings") << "the first unit's kind is counted";
  // The title is worked out from the current selection, so it turns empty without the panel being
  // shown again.
  player->selectedUnits->DeselectAll();
  EXPECT_EQ(multi->GetTitle(), "");
}

TEST_F(GroupPanelTest, GMergesTheOthersIntoTheFirstAndReselectsTheLastStillStanding) {
  Unit* a = Add(kPlayer, kArmy, land, kInfantry, 2);
  Unit* b = Add(kPlayer, kArmy, land, kInfantry, 2);
  Unit* c = Add(kPlayer, kArmy, land, kInfantry, 1);
  Ready({a, b, c});
  Select({a, b, c}, kUnitsPanel);
  // The flag makes the reselection pass over c and settle on b, although c is still named in a
  // merge request.
  c->ignoreEvents = 1;  // on its way out already
  sink.Clear();
  multi->HandleEvent(dialogtest::Key('g').get());
  const auto merges = Ran(CKQEVT_REQUEST_MERGE);
  ASSERT_EQ(merges.size(), 2u);
  // The id at offset 14 is the unit that takes the divisions, and the one at offset 20 is the unit
  // merged into it.
  EXPECT_EQ(merges[0].Id(14), *a->GetTypedId());
  EXPECT_EQ(merges[0].Id(20), *b->GetTypedId());
  EXPECT_EQ(merges[1].Id(14), *a->GetTypedId());
  EXPECT_EQ(merges[1].Id(20), *c->GetTypedId());
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, b);
  // Panel 5 shows a single unit, which fits the one unit left in the selection.
  EXPECT_EQ(player->currentPanel, 5);
}

TEST_F(GroupPanelTest, LeavingMergesAnEmptyUnitIntoItsKindOrDisbandsIt) {
  struct Case {
    const char* what;
    Kind neighbour;
    bool merged;
  };
  const Case cases[] = {{"beside a full corps", kArmy, true}, {"beside an air group only", kAirGroup, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t here = c.neighbour == kArmy ? land : other;
    Unit* empty = Add(kPlayer, kArmy, here, kInfantry, 0);
    Unit* full = Add(kPlayer, c.neighbour, here, c.neighbour == kArmy ? kInfantry : kMultiRole, 3);
    Select({empty, full}, kUnitsPanel);
    sink.Clear();
    player->ShowPanel(0);
    const auto merges = Ran(CKQEVT_REQUEST_MERGE);
    const auto disbands = Ran(CKQEVT_REQUEST_DISBAND_UNIT);
    ASSERT_EQ(merges.size(), c.merged ? 1u : 0u);
    ASSERT_EQ(disbands.size(), c.merged ? 0u : 1u);
    if (c.merged) {
      EXPECT_EQ(merges[0].Id(14), *full->GetTypedId());
      EXPECT_EQ(merges[0].Id(20), *empty->GetTypedId());
    } else {
      EXPECT_EQ(disbands[0].Id(14), *empty->GetTypedId());
    }
    EXPECT_FALSE(player->GetCountry()->units.IsLocked());
  }
}

TEST_F(GroupPanelTest, TheOffensiveDetailNamesTheFirstReasonAndIsEmptyWithoutOne) {
  UnitStack hold;  // aboard a transport: in supply wherever it is
  struct Case {
    const char* what;
    bool air, retreat, supplied, attacking;
    const char* key;
  };
  const Case cases[] = {
      {"an air group", true, true, true, false, "UIW_OFFENSIVE_NOT_LAND"},
      {"out of supply", false, true, false, false, "UIW_OFFENSIVE_OOS"},
      {"retreating", false, true, true, false, "UIW_OFFENSIVE_RETREAT"},
      {"attacking already", false, false, true, true, "UIW_OFFENSIVE_ALREADY"},
      {"stocks short of the margin only", false, false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* a = Add(kPlayer, kArmy, land, kInfantry, 1);
    Unit* b = Add(kPlayer, c.air ? kAirGroup : kArmy, land, c.air ? kMultiRole : kInfantry, 1);
    for (Unit* u : {a, b}) {
      if (c.supplied && u->IsLand()) u->aboard = &hold;
      u->retreat = u == b && c.retreat ? 1 : 0;
    }
    if (c.attacking) b->divisions.GetHead()->value->offensiveDate = GameDate(0, 0, 0, 1937);
    Select({a, b}, kUnitsPanel);
    // Enough for the need, not for the margin above it.
    player->GetCountry()->supplies = player->GetCountry()->GetSupplyNeed(*player->selectedUnits) + 50.0f;
    player->GetCountry()->oil = player->GetCountry()->GetFuelNeed(*player->selectedUnits) + 50.0f;
    const Point at = Centre(*multi->offensiveButton);
    const char* detail = multi->GetTooltipDetail(at.x, at.y);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(std::string(detail), c.key ? GetText(c.key) : "");
    for (Unit* u : {a, b}) u->aboard = nullptr;
  }
}

// ---- Reorganise panel

TEST_F(GroupPanelTest, ShipsListByClassCarrierBattleshipThenDestroyersInTheirOrder) {
  const uint32_t sea = Find([](const Province& p) { return IsOcean(p); });
  ASSERT_GT(sea, 0u);
  Unit* fleet = Add(kPlayer, kFleet, sea, kDestroyer, 0);
  for (int32_t type : {kDestroyer, kBattleship, kDestroyer, kCarrier}) {
    auto* ship = new Ship(kNullId, player->GetCountry());
    ship->type = type;
    ship->unit = fleet;
    fleet->divisions.AddTail(ship);
  }
  Unit* other = Add(kPlayer, kFleet, sea, kDestroyer, 1);
  Select({fleet, other}, kReorganisePanel);
  std::vector<int32_t> types;
  for (Division* d : Divisions(*reorganise->upperList)) types.push_back(d ? d->type : -1);
  EXPECT_EQ(types, (std::vector<int32_t>{kCarrier, kBattleship, kDestroyer, kDestroyer}));
  const std::vector<Division*> rows = Divisions(*reorganise->upperList);
  EXPECT_EQ(rows[2], fleet->divisions.GetHead()->value) << "equal classes keep the fleet's order";
  EXPECT_EQ(Divisions(*reorganise->lowerList).size(), 1u);
}

TEST_F(GroupPanelTest, AtTheWingLimitEveryPlusIsDisabledWithTheLimitInItsTooltip) {
  Unit* from = Add(kPlayer, kAirGroup, land, kMultiRole, 2);
  // Filled exactly to the limit, so even one more wing is too many.
  Unit* full = Add(kPlayer, kAirGroup, land, kMultiRole, static_cast<int>(kWingLimit));
  Select({from, full}, kReorganisePanel);
  Refresh(*reorganise);
  Draw();
  for (size_t i = 0; i < 2; ++i) {
    ReorganiseItem* row = Row(*reorganise->upperList, i);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->transferButton->disabled) << "row " << i;
    EXPECT_EQ(TooltipOver(*reorganise, *row->transferButton), "An air group holds at most 4 wings");
  }
  // The way back is open, because the upper group has 2 wings of the 4 allowed.
  ReorganiseItem* back = Row(*reorganise->lowerList, 0);
  EXPECT_FALSE(back->transferButton->disabled) << "the smaller group takes more";
  EXPECT_EQ(TooltipOver(*reorganise, *back->transferButton),
            FormatCheckedArgs(GetText("REORG_TO"), {from->GetName()}));
  // The click goes to a disabled button, and the empty record shows that it posts no transfer.
  sink.Clear();
  Click(*reorganise, *Row(*reorganise->upperList, 0)->transferButton);
  EXPECT_TRUE(Ran(CKQEVT_ADD_DIVISION).empty()) << "a disabled plus takes no click";
}

TEST_F(GroupPanelTest, APlusMovesOneDivisionAndTheFirstVisibleRowStays) {
  Unit* a = Add(kPlayer, kArmy, land, kInfantry, 8);
  Unit* b = Add(kPlayer, kArmy, land, kInfantry, 1);
  Select({a, b}, kReorganisePanel);
  WidgetList& upper = *reorganise->upperList;
  ListNode<Widget*>* third = upper.GetHead()->next->next;
  upper.SetFirstVisible(third);
  const TypedId top = static_cast<ReorganiseItem*>(third->value)->division;
  Draw();
  ReorganiseItem* moved = static_cast<ReorganiseItem*>(third->next->value);
  const TypedId movedId = moved->division;
  sink.Clear();
  Click(*reorganise, *moved->transferButton);
  const auto adds = Ran(CKQEVT_ADD_DIVISION);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].receiver, *player->GetCountry()->GetTypedId());
  EXPECT_EQ(adds[0].Id(14), *b->GetTypedId());
  EXPECT_EQ(adds[0].Id(20), movedId);
  EXPECT_EQ(a->divisions.GetCount(), 7u);
  EXPECT_EQ(b->divisions.GetCount(), 2u);
  EXPECT_EQ(Divisions(upper).size(), 7u);
  EXPECT_EQ(Divisions(*reorganise->lowerList).size(), 2u);
  ASSERT_NE(upper.firstVisible, nullptr);
  EXPECT_EQ(static_cast<ReorganiseItem*>(upper.firstVisible->value)->division, top);
}

TEST_F(GroupPanelTest, EitherUnitInABattleHandsTheSidebarBackToTheMultiUnitPanel) {
  // Both positions are tried, because a check of the first unit alone would pass half of this
  // test.
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "the second unit fights" : "the first unit fights");
    Unit* a = Add(kPlayer, kArmy, land, kInfantry, 2);
    Unit* b = Add(kPlayer, kArmy, land, kInfantry, 2);
    Select({a, b}, kReorganisePanel);
    (second ? b : a)->battles.AddTail(TypedId(9999, 1));
    // The battle is added while the panel is open, and the next event of any sort makes the panel
    // give way.
    Refresh(*reorganise);
    EXPECT_EQ(player->currentPanel, kUnitsPanel);
    (second ? b : a)->battles.RemoveAll();
  }
}

TEST_F(GroupPanelTest, LeavingTheReorganisationRemovesTheUnitLeftEmpty) {
  Unit* a = Add(kPlayer, kArmy, land, kInfantry, 1);
  Unit* b = Add(kPlayer, kArmy, land, kInfantry, 1);
  // Not selected, but in the same province. With 3 divisions it is ahead of b, which has 2 after
  // the transfer.
  Unit* bigger = Add(kPlayer, kArmy, land, kInfantry, 3);
  Select({a, b}, kReorganisePanel);
  Draw();
  sink.Clear();
  // Moves the single division of the upper unit, which leaves that unit empty but still selected.
  Click(*reorganise, *Row(*reorganise->upperList, 0)->transferButton);
  ASSERT_TRUE(a->divisions.IsEmpty());
  EXPECT_TRUE(Divisions(*reorganise->upperList).empty());
  player->ShowPanel(0);
  const auto merges = Ran(CKQEVT_REQUEST_MERGE);
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].Id(14), *bigger->GetTypedId()) << "into the fullest of its kind there";
  EXPECT_EQ(merges[0].Id(20), *a->GetTypedId());
}

}  // namespace
