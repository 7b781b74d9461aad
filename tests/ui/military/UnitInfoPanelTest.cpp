// The unit information panel on the sample world: its tooltip chains, the enabling of its
// commands and what they do, the rename on leaving and the forward and back buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/Input.h"
#include "engine/TextInput.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "support/ScopedService.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "support/RecordingSink.h"
#include "engine/WidgetList.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/PortMarker.h"

namespace {

using playertest::PlayerWorldFixture;

// Exercises the panel for a single unit: its tooltips, buttons, keys, rename field and drawn text.
// Show selects one unit, opens panel 5 and draws it, which gives the buttons the positions that
// clicks and tooltip queries use. Tests then change the unit beneath the open panel and send an
// event, upon which the panel works out its buttons again. Commands either act at once on the
// selection and the current panel or post events, which are counted after the scheduler has run.
// Some tests also alter provinces or global values and put them back at the end.
constexpr int32_t kParatroopers = 6;

class UnitInfoPanelTest : public PlayerWorldFixture {
 protected:
  // Stops at the first thing missing: the texts, a land province or the panel at index 5. The
  // scheduler is put in place after these checks.
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = GameDate(0, 0, 0, 1936);
    land = Find([](const Province& p) { return p.IsLand(); });
    ASSERT_GT(land, 0u);
    panel = dynamic_cast<UnitInfoPanel*>(player->panels[5].get());
    ASSERT_NE(panel, nullptr);
    schedulerService.emplace(TheScheduler, &scheduler);
  }
  // Deselecting and leaving the panel come before the scheduler goes, because leaving can post an
  // event such as a rename. Whatever is still queued is dropped unrun.
  void TearDown() override {
    player->selectedUnits->DeselectAll();
    player->ShowPanel(0);
    scheduler.Clear();
    schedulerService.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  // The unit alone selected, the panel shown and drawn so that its elements stand in place.
  void Show(Unit* unit) {
    // Starts from an empty selection, so the unit is alone in it whatever the test did before.
    player->selectedUnits->DeselectAll();
    player->SelectUnit(unit);
    player->ShowPanel(5);
    // A failure here ends the helper but not the test that called it.
    ASSERT_EQ(player->currentPanel, 5);
    Display::backBuffer->Fill(0);
    panel->Draw(0);
  }
  // Meaningful once the panel has been drawn, which is when its elements take their positions.
  static Point Centre(Drawable& d) {
    const Point at = d.GetPosition();
    return {at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2};
  }
  // Sends press and release at one point and returns the answer to the release.
  int Click(Drawable& d) {
    const Point c = Centre(d);
    panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, c.x, c.y).get());
    return panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, c.x, c.y).get());
  }
  // Any event: the panel enables its buttons afresh.
  void Refresh() { panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get()); }
  // Asks the panel directly, without sending an event, so the tooltip reflects the unit's state at
  // this moment.
  std::string TooltipOver(Drawable& d) {
    const Point c = Centre(d);
    const char* t = panel->GetTooltip(c.x, c.y);
    return t ? t : "(none)";
  }
  // The unit must have at least one division, as the head is used without a check.
  static Division* First(Unit* u) { return u->divisions.GetHead()->value; }

  // The events of the type that ran, once every posted one has.
  size_t Ran(const RecordingSink& sink, uint16_t type) {
    // The sink belongs to the calling test and is made just before the action, so earlier events
    // aren't counted.
    scheduler.RunAll();
    size_t n = 0;
    for (const RecordedEvent& e : sink.events) n += e.type == type;
    return n;
  }

  // A land province on the open sea with a port of its own; 0 when the world has none.
  uint32_t Harbour() {
    const uint32_t id = Find([](const Province& p) {
      // Provinces without a neighbour array are passed over before the loop reads it.
      if (!p.IsLand() || !p.neighbours) return false;
      for (int32_t i = 0; i < p.neighbour_count; ++i)
        if (IsOcean(*GetProvince(static_cast<uint32_t>(p.neighbours[i].id)))) return true;
      return false;
    });
    // The port is made here, so the search needs nothing more than a land province beside the sea.
    if (id) GetProvince(id)->CreatePort();
    return id;
  }

  uint32_t land = 0;
  UnitInfoPanel* panel = nullptr;
  // Stands before the service that refers to it, and so is destroyed after it.
  Scheduler scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
};

TEST_F(UnitInfoPanelTest, TheParatroopersLoadTooltipNamesTheFirstReasonThatApplies) {
  Unit* paras = Add(kPlayer, kArmy, land, kParatroopers, 2);
  Unit* planes = Add(kPlayer, kAirGroup, land, kMultiRole, 1);
  // The planes are based where the paratroopers stand, and their one wing gets a transport
  // capability, so that loading is possible until a case takes something away.
  planes->base = land;
  static_cast<AirWing*>(First(planes))->transportcapability = 5.0f;
  Show(paras);
  struct Case {
    const char* what;
    bool noPlanes, moving, locked, fighting;
    const char* key;
  };
  // Pairs of reasons fix the order: missing planes come before a move, a move before a locked
  // division and a locked division before a battle.
  const Case cases[] = {
      {"locked and fighting", false, false, true, true, "PARAULOCKED"},
      {"fighting", false, false, false, true, "PARACOMBAT"},
      {"moving and locked", false, true, true, false, "PARAMOVING"},
      {"no planes, moving", true, true, false, false, "PARANOTRANSPORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew in each case, so the planes taken away in the last one don't depend on what went
    // before.
    static_cast<AirWing*>(First(planes))->transportcapability = c.noPlanes ? 0.0f : 5.0f;
    // One entry in the path is enough to count as moving, even if it is the province the unit
    // already stands in.
    if (c.moving) paras->movePath.AddTail(static_cast<uint16_t>(land));
    First(paras)->locked = c.locked ? 1 : 0;
    if (c.fighting) paras->battles.AddTail(TypedId(9999, 1));
    EXPECT_EQ(TooltipOver(*panel->paraLoadButton), GetText(c.key));
    Refresh();
    EXPECT_TRUE(panel->paraLoadButton->disabled);
    // All three conditions are undone, so that no case inherits a reason from the one before.
    paras->movePath.RemoveAll();
    paras->battles.RemoveAll();
    First(paras)->locked = 0;
  }
}

// The order differs from that for paratroopers: an army that is moving and has a locked division
// hears about the lock here, but about the move there.
TEST_F(UnitInfoPanelTest, TheShipLoadTooltipPutsALockedDivisionBeforeTheMove) {
  const uint32_t harbour = Harbour();
  ASSERT_GT(harbour, 0u);
  Unit* army = Add(kPlayer, kArmy, harbour, kInfantry, 2);
  // The fleet lies in the same port as the army, which makes the first case ready to load.
  Add(kPlayer, kFleet, harbour, kTransport, 3);
  Show(army);
  struct Case {
    const char* what;
    bool moving, locked;
    const char* key;
  };
  for (const Case& c : {Case{"ready", false, false, "SHIPOKLOAD"}, Case{"moving", true, false, "SHIPLMOVING"},
                        Case{"moving and locked", true, true, "PARAULOCKED"}}) {
    SCOPED_TRACE(c.what);
    if (c.moving) army->movePath.AddTail(static_cast<uint16_t>(harbour));
    First(army)->locked = c.locked ? 1 : 0;
    EXPECT_EQ(TooltipOver(*panel->shipLoadButton), GetText(c.key));
    army->movePath.RemoveAll();
    First(army)->locked = 0;
  }
}

// The same key is sent twice. With the name field focused it is typed text and the army stays
// selected; after the panel is shown again it loads the army.
TEST_F(UnitInfoPanelTest, TheLoadKeyPutsTheArmyOnTheFleetInPortAndSelectsTheFleet) {
  const uint32_t harbour = Harbour();
  ASSERT_GT(harbour, 0u);
  Unit* army = Add(kPlayer, kArmy, harbour, kInfantry, 2);
  Unit* fleet = Add(kPlayer, kFleet, harbour, kTransport, 3);
  Show(army);
  panel->nameField->focused = true;
  panel->HandleEvent(dialogtest::Key('l').get());
  EXPECT_EQ(player->selectedUnits->GetHead()->value, army) << "the key went into the name";
  Show(army);
  panel->HandleEvent(dialogtest::Key('l').get());
  // The selection passes from the army to the fleet that carries it, with nothing else left in it.
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, fleet);
}

TEST_F(UnitInfoPanelTest, UnloadingInPortAlsoStopsTheFleetThere) {
  const uint32_t harbour = Harbour();
  ASSERT_GT(harbour, 0u);
  Unit* fleet = Add(kPlayer, kFleet, harbour, kTransport, 2);
  Unit* army = Add(kPlayer, kArmy, harbour, kInfantry, 1);
  // Loaded directly, without the panel, so that the click below is the first command the panel
  // gets.
  ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
  Show(fleet);
  RecordingSink sink;
  Click(*panel->unloadButton);
  // The one posted event is what sets this apart from unloading at sea, where none is posted.
  EXPECT_EQ(Ran(sink, CKQEVT_SET_IN_PROVINCE), 1u);
  ASSERT_GE(player->selectedUnits->GetCount(), 1u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, army);
}

TEST_F(UnitInfoPanelTest, WithTwoUnitsSelectedReorganiseOnlyShowsTheReorganisationPanel) {
  Unit* a = Add(kPlayer, kArmy, land, kInfantry, 2);
  Unit* b = Add(kPlayer, kArmy, land, kInfantry, 2);
  Show(a);
  player->SelectUnit(b);
  const uint32_t before = player->GetCountry()->units.GetCount();
  Click(*panel->reorganiseButton);
  EXPECT_EQ(player->GetCountry()->units.GetCount(), before) << "nothing is made";
  EXPECT_EQ(player->currentPanel, 7);
}

TEST_F(UnitInfoPanelTest, TheStrengthBandAnswersFromTheSidebarsOrigin) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  Show(army);
  const std::string strength = GetText("UIW_TSTRENGTH");
  // The band covers rows 42 to 60. The four values stand on both sides of each edge, so a shift by
  // one row would be noticed.
  for (const auto& [py, expected] : std::vector<std::pair<int32_t, bool>>{{41, false}, {42, true}, {60, true}, {61, false}}) {
    const char* t = panel->GetTooltip(panel->x + 170, panel->y + py);
    EXPECT_EQ(t && strength == t, expected) << py;
  }
  // Row 50 lies well inside the band, so the column alone is the reason for the missing tooltip.
  EXPECT_EQ(panel->GetTooltip(panel->x + 160, panel->y + 50), nullptr) << "x must lie beyond 160";
}

TEST_F(UnitInfoPanelTest, ThePrioritisedButtonSwitchesTheSettingAndShowsItAndStaysClickable) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  Show(army);
  // Starting from off, three clicks give on, off and on again. The third one shows that the button
  // still works while its disabled frame is displayed.
  for (uint8_t expected : {1, 0, 1}) {
    Click(*panel->prioritizedButton);
    EXPECT_EQ(army->prioritized, expected);
    Refresh();
    EXPECT_EQ(panel->prioritizedButton->disabled, expected == 0) << "its disabled frame shows the setting off";
  }
}

TEST_F(UnitInfoPanelTest, ReorganiseMakesOneEmptyUnitOfTheKindAndShowsBothOnTheReorganisationPanel) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  Show(army);
  const uint32_t before = player->GetCountry()->units.GetCount();
  Click(*panel->reorganiseButton);
  ASSERT_EQ(player->GetCountry()->units.GetCount(), before + 1) << "one new unit";
  Unit* made = player->GetCountry()->units.GetTail()->value;
  units.emplace_back(made);
  EXPECT_TRUE(made->IsLand());
  EXPECT_TRUE(made->divisions.IsEmpty());
  EXPECT_EQ(made->location, land);
  EXPECT_EQ(player->currentPanel, 7);
  ASSERT_EQ(player->selectedUnits->GetCount(), 2u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, army);
  EXPECT_EQ(player->selectedUnits->GetTail()->value, made);
}

TEST_F(UnitInfoPanelTest, ReorganiseIsDisabledForOneDivisionARetreatNoPlaceOrNotReady) {
  struct Case {
    const char* what;
    int divisions;
    bool retreating, placed, ready, disabled;
  };
  const Case cases[] = {{"two divisions, ready", 2, false, true, true, false},
                        {"one division", 1, false, true, true, true},
                        {"retreating", 2, true, true, true, true},
                        {"not on the map", 2, false, false, true, true},
                        {"not ready to act", 2, false, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* army = Add(kPlayer, kArmy, land, kInfantry, c.divisions);
    Show(army);
    army->retreat = c.retreating ? 1 : 0;
    if (!c.placed) army->location = 0;
    army->lastActivity = c.ready ? GameDate(0, 0, 0, 1935) : timer->date;
    if (!c.ready) army->lastActivity.AddHours(24 * 30);
    ASSERT_EQ(army->CanActNow(), c.ready);
    Refresh();
    EXPECT_EQ(panel->reorganiseButton->disabled, c.disabled);
    EXPECT_EQ(TooltipOver(*panel->reorganiseButton), GetText(c.disabled ? "UIW_REORG_DIS" : "UIW_REORG"));
    if (c.disabled) {
      const uint32_t before = player->GetCountry()->units.GetCount();
      Click(*panel->reorganiseButton);
      EXPECT_EQ(player->GetCountry()->units.GetCount(), before) << "nothing is made";
      EXPECT_EQ(player->currentPanel, 5);
    }
    army->location = land;
  }
}

TEST_F(UnitInfoPanelTest, UnloadingAtSeaSelectsTheTroopsAndPostsNothingForTheFleet) {
  // An ocean province with at least one land neighbour, so that the troops have somewhere to go
  // ashore.
  const uint32_t coast = Find([](const Province& p) {
    if (!IsOcean(p) || !p.neighbours) return false;
    for (int32_t i = 0; i < p.neighbour_count; ++i)
      if (GetProvince(static_cast<uint32_t>(p.neighbours[i].id))->IsLand()) return true;
    return false;
  });
  ASSERT_GT(coast, 0u);
  Unit* fleet = Add(kPlayer, kFleet, coast, kTransport, 2);
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
  Show(fleet);
  RecordingSink sink;
  Refresh();
  EXPECT_FALSE(panel->unloadButton->disabled);
  Click(*panel->unloadButton);
  // The troops replace the fleet in the selection instead of joining it.
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  EXPECT_EQ(player->selectedUnits->GetHead()->value, army);
  // At sea the fleet gets no order to stay, unlike in port, where one such event is posted.
  EXPECT_EQ(Ran(sink, CKQEVT_SET_IN_PROVINCE), 0u);
}

// Only open sea (a sea area above 441) with no land beside it keeps the troops aboard; the
// coastal seas and the open sea along a coast let them off.
TEST_F(UnitInfoPanelTest, FarAtSeaTheUnloadButtonIsDisabled) {
  const uint32_t coast = Find([](const Province& p) {
    if (!IsOcean(p) || !p.neighbours) return false;
    for (int32_t i = 0; i < p.neighbour_count; ++i)
      if (GetProvince(static_cast<uint32_t>(p.neighbours[i].id))->IsLand()) return true;
    return false;
  });
  ASSERT_GT(coast, 0u);
  Province& sea = *GetProvince(coast);
  // Both values belong to the sample world and are changed below, so they are kept for putting
  // back.
  const int32_t area = sea.area, neighbours = sea.neighbour_count;
  struct Case {
    const char* what;
    int32_t area;
    bool besideLand, disabled;
  };
  // Areas 441 and 442 lie on the two sides of the limit. Combined with and without land beside
  // them, they show that it takes both the open sea and the lack of land to disable the button.
  const Case cases[] = {{"coastal area beside land", 441, true, false},
                        {"coastal area, no land beside", 441, false, false},
                        {"open sea beside land", 442, true, false},
                        {"open sea, no land beside", 442, false, true}};
  Unit* fleet = Add(kPlayer, kFleet, coast, kTransport, 2);
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The army is loaded in the first case and stays aboard after that, so later cases normally
    // skip this.
    if (!fleet->AsNavalUnit()->HasCarriedLandUnits()) {
      ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
    }
    sea.area = c.area;
    // A count of zero hides the neighbours without touching the array that holds them.
    sea.neighbour_count = c.besideLand ? neighbours : 0;
    Show(fleet);
    Refresh();
    EXPECT_EQ(panel->unloadButton->disabled, c.disabled);
    // The key has to follow the same rule as the button: where the button is disabled, the fleet
    // remains selected.
    panel->HandleEvent(dialogtest::Key('u').get());
    EXPECT_EQ(player->selectedUnits->GetHead()->value, c.disabled ? fleet : army) << "the u key";
    EXPECT_EQ(fleet->AsNavalUnit()->HasCarriedLandUnits(), true) << "unloading only selects the troops";
  }
  sea.area = area;
  sea.neighbour_count = neighbours;
}

TEST_F(UnitInfoPanelTest, TheUnloadKeyActsOnlyWhileTheNameFieldLacksTheFocus) {
  const uint32_t coast = Find([](const Province& p) {
    if (!IsOcean(p) || !p.neighbours) return false;
    for (int32_t i = 0; i < p.neighbour_count; ++i)
      if (GetProvince(static_cast<uint32_t>(p.neighbours[i].id))->IsLand()) return true;
    return false;
  });
  ASSERT_GT(coast, 0u);
  Unit* fleet = Add(kPlayer, kFleet, coast, kTransport, 2);
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
  Show(fleet);
  // With the focus in the name field the letter belongs to the text, so the fleet stays selected.
  panel->nameField->focused = true;
  panel->HandleEvent(dialogtest::Key('u').get());
  EXPECT_EQ(player->selectedUnits->GetHead()->value, fleet) << "the key went into the name";
  struct Case {
    const char* what;
    bool focused, ctrl;
  };
  // Two ways for the key to get through: no focus at all, or Ctrl held down while the field has
  // it.
  for (const Case& c : {Case{"no focus", false, false}, Case{"Ctrl held past the name", true, true}}) {
    SCOPED_TRACE(c.what);
    if (!fleet->AsNavalUnit()->HasCarriedLandUnits()) {
      ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
    }
    Show(fleet);
    panel->nameField->focused = c.focused;
    TheInputState.ctrlDown = c.ctrl;
    panel->HandleEvent(dialogtest::Key('u').get());
    // The input state is global, so Ctrl is released at once and can't affect later keys or tests.
    TheInputState.ctrlDown = false;
    EXPECT_EQ(player->selectedUnits->GetHead()->value, army) << "the key unloads";
  }
}

TEST_F(UnitInfoPanelTest, LeavingThePanelSendsAChangedNameOnce) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  army->SetName("1st Corps");
  // The name has 64 bytes in the event, one of them for the terminator, which leaves 63
  // characters.
  const std::string longest(63, 'x');
  struct Case {
    std::string typed;
    size_t renames;
    std::string sent;
  };
  // An unchanged name sends nothing, a new one is sent as typed, and 80 characters are cut to 63.
  // Each case starts from the name the one before it left on the unit.
  for (const Case& c : {Case{"1st Corps", 0, ""}, Case{"Iron Corps", 1, "Iron Corps"},
                        Case{std::string(80, 'x'), 1, longest}}) {
    SCOPED_TRACE(c.typed);
    Show(army);
    panel->nameField->SetText(c.typed.c_str());
    RecordingSink sink;
    // Leaving is what sends the name; typing alone has not posted anything to this sink.
    player->ShowPanel(0);
    EXPECT_EQ(Ran(sink, CKQEVT_RENAME_OBJECT), c.renames);
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_RENAME_OBJECT) {
        // The name field begins at byte 20 and is 64 bytes long, so the event must have at least
        // 84 bytes before it is read.
        ASSERT_GE(e.Size(), 20u + 64u);
        const char* name = reinterpret_cast<const char*>(e.bytes.data() + 20);
        // The search for the terminator is limited to the field, so a name without one gives 64
        // and fails the next check instead of reading on.
        const size_t length = strnlen(name, 64);
        EXPECT_LT(length, 64u) << "the name is ended";
        EXPECT_EQ(std::string(name, length), c.sent);
      }
  }
  // The events have run by now, so the unit itself bears the shortened name.
  EXPECT_EQ(std::string(army->GetName()), longest);
}

TEST_F(UnitInfoPanelTest, NextOnTheLastUnitSelectsTheFirstAndNothingMovesWhileNaming) {
  Unit* a = Add(kPlayer, kArmy, land, kInfantry, 1);
  Add(kPlayer, kArmy, land, kInfantry, 1);
  Unit* c = Add(kPlayer, kArmy, land, kInfantry, 1);
  ASSERT_EQ(player->GetCountry()->units.GetTail()->value, c);
  ASSERT_EQ(player->GetCountry()->units.GetHead()->value, a);
  Show(c);
  panel->ShowNext();
  EXPECT_EQ(panel->GetUnit(), a);
  EXPECT_EQ(player->currentPanel, 5);
  panel->ShowPrevious();
  EXPECT_EQ(panel->GetUnit(), c);
  panel->nameField->focused = true;
  EXPECT_TRUE(panel->IsNavigationBlocked());
  panel->HandleNavigation(dialogtest::Key('.').get());
  EXPECT_EQ(panel->GetUnit(), c) << "the forward key rests while the name has the focus";
}

TEST_F(UnitInfoPanelTest, TheEscortRatioCountsEscortsAgainstTheOtherShipsButTransports) {
  const uint32_t sea = Find([](const Province& p) { return IsOcean(p); });
  struct Case {
    std::vector<int32_t> ships;
    float ratio;
  };
  const Case cases[] = {{{kBattleship, kBattleship, kDestroyer}, 0.5f},
                        {{kBattleship, kTransport, kTransport}, 0.0f},
                        {{kBattleship, kDestroyer, kLightCruiser}, 1.0f},
                        {{kSubmarine}, 1.0f}};
  for (const Case& c : cases) {
    Unit* fleet = Add(kPlayer, kFleet, sea, c.ships.front(), 0);
    for (int32_t type : c.ships) {
      auto* ship = new Ship(kNullId, player->GetCountry());
      ship->type = type;
      ship->unit = fleet;
      fleet->divisions.AddTail(ship);
    }
    UnitList one;
    one.AddTail(fleet);
    EXPECT_FLOAT_EQ(one.GetEscortRatio(), c.ratio);
    one.RemoveAll();
  }
}

TEST_F(UnitInfoPanelTest, TwoBattlesMoveTheDivisionsFortyEightDownAndShortenTheirList) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 3);
  // Owns the battles for the whole test. The army holds just their ids, so they must live for as
  // long as the panel may look them up.
  std::vector<std::unique_ptr<Landcombat>> battles;
  struct Case {
    size_t battles;
    int32_t listY, listHeight;
    bool plateShown;
  };
  // One battle takes the place of the province plate and leaves the divisions where they were. The
  // second moves them from 280 to 328 and takes the same 48 off the height, so the lower edge
  // stays at 562.
  for (const Case& c : {Case{0, 280, 282, true}, Case{1, 280, 282, false}, Case{2, 328, 234, false}}) {
    SCOPED_TRACE(c.battles);
    // Battles of earlier cases are kept, so each case adds just the one that is missing.
    while (battles.size() < c.battles) {
      battles.push_back(std::make_unique<Landcombat>(NewTypedId(), land, timer->date));
      army->battles.AddTail(*battles.back()->GetTypedId());
    }
    Show(army);
    EXPECT_EQ(panel->battleList->GetCount(), c.battles);
    EXPECT_EQ(panel->divisionList->y, c.listY);
    EXPECT_EQ(panel->divisionList->height, c.listHeight);
    ASSERT_NE(panel->divisionList->GetHead(), nullptr);
    // The first row has to move with the list, not merely the list's own frame.
    EXPECT_EQ(panel->divisionList->GetHead()->value->y, c.listY);
    EXPECT_EQ(panel->provincePlate->y == 232, c.plateShown);
    if (c.battles) {
      EXPECT_EQ(panel->GetTooltip(100, 230), nullptr) << "battle items give no tooltip here";
    }
  }
  army->battles.RemoveAll();
}

// The row offset is added before the cast, and x then counts 16-bit pixels. The result is a
// reference, through which InkOf also writes. Nothing checks the bounds, so the coordinates must
// lie on the buffer.
uint16_t& Pixel(int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(Display::backBuffer->surface + static_cast<size_t>(y) * Display::backBuffer->pitch)[x];
}

// The speed line's cell, x 24 to 71 (the task button and the state icons begin at 72), a
// font's height from y: where the pixels differ from the panel's background.
std::vector<bool> Ink(int32_t y) {
  // Sampled at x 18, to the left of the cell, where the text doesn't reach.
  const uint16_t background = Pixel(18, y + 4);
  std::vector<bool> ink;
  // Fourteen rows of 48 pixels give 672 marks, which record shape but not colour.
  for (int32_t py = y; py < y + 14; ++py)
    for (int32_t px = 24; px < 72; ++px) ink.push_back(Pixel(px, py) != background);
  return ink;
}
// The same cell with only the text written into it.
std::vector<bool> InkOf(const std::string& text, int32_t y) {
  const uint16_t background = Pixel(18, y + 4);
  // Wipes the cell in the back buffer itself, so whatever the panel drew there must have been read
  // before this function is called.
  for (int32_t py = y; py < y + 14; ++py)
    for (int32_t px = 24; px < 72; ++px) Pixel(px, py) = background;
  GetFont("gfx\\fonts\\eurostilecond14.bmp")->DrawText(text.c_str(), 24, y, Display::backBuffer, RgbTo16(0, 0, 0));
  return Ink(y);
}

TEST_F(UnitInfoPanelTest, AnArmysSpeedStandsAt184TimesFourThirdsAFleetsAt218) {
  const uint32_t sea = Find([](const Province& p) { return IsOcean(p); });
  ASSERT_GT(sea, 0u);
  struct Case {
    const char* what;
    Kind kind;
    int32_t type;
    int32_t y;
    double factor;
  };
  for (const Case& c : {Case{"army", kArmy, kInfantry, 184, 4.0 / 3.0}, Case{"fleet", kFleet, kDestroyer, 218, 1.0}}) {
    SCOPED_TRACE(c.what);
    Unit* unit = Add(kPlayer, c.kind, c.kind == kFleet ? sea : land, c.type, 2);
    // Equal top speeds for all divisions, so that no slower one decides the unit's speed.
    for (auto* n = unit->divisions.GetHead(); n; n = n->next) n->value->maxspeed = 6.0f;
    Show(unit);
    const double speed = unit->GetSpeed(unit->GetProvince());
    // Taken before the first call of InkOf, which overwrites the same cell.
    const std::vector<bool> drawn = Ink(c.y);
    // An empty cell would make the comparison below say little about where the text belongs, so it
    // is ruled out first.
    ASSERT_NE(std::count(drawn.begin(), drawn.end(), true), 0) << "nothing written at " << c.y;
    char shown[32], unscaled[32];
    std::snprintf(shown, sizeof shown, "%.1f kmh", speed * c.factor);
    std::snprintf(unscaled, sizeof unscaled, "%.1f kmh", speed);
    EXPECT_EQ(drawn, InkOf(shown, c.y)) << shown;
    if (c.kind == kArmy) {
      // The two texts must still differ after rounding to one decimal, or the last check would
      // prove nothing. A speed of 6 would read 8.0 scaled and 6.0 unscaled.
      ASSERT_STRNE(shown, unscaled);
      EXPECT_NE(drawn, InkOf(unscaled, c.y)) << "the army's speed is scaled";
    }
  }
}

TEST_F(UnitInfoPanelTest, MoreDivisionsThanTheLeaderCommandsTurnTheDivisionLineRed) {
  std::optional<Globals> own;
  std::optional<ScopedService<Globals>> ownService;
  // Uses the globals already in place, if there are any. Otherwise the test brings its own,
  // declared ahead of their service so that they outlive it.
  if (!TheGlobals) {
    own.emplace();
    ownService.emplace(TheGlobals, &*own);
  }
  // A land leader of the lowest rank commands three divisions.
  const float saved = TheGlobals->combatValues[29];
  TheGlobals->combatValues[29] = 3.0f;
  Leader general(NewTypedId());
  general.SetCategory(0);
  general.rank = 3;
  const int32_t limit = general.GetMaxDivisions();
  // Makes sure that the value set above really gives a limit of three before the colours are
  // judged by it.
  ASSERT_EQ(limit, 3);
  const uint16_t red = RgbTo16(240, 0, 0);
  // Three divisions are exactly at the limit and stay plain; the fourth turns the line red.
  for (const auto& [divisions, over] : std::vector<std::pair<int, bool>>{{limit, false}, {limit + 1, true}}) {
    SCOPED_TRACE(divisions);
    Unit* army = Add(kPlayer, kArmy, land, kInfantry, divisions);
    army->leader = &general;
    Show(army);
    int reds = 0;
    // Counts pixels of the exact red within the line's area, rows 154 to 167 and columns 72 to
    // 231. One is enough.
    for (int32_t py = 154; py < 168; ++py)
      for (int32_t px = 72; px < 232; ++px) reds += ScreenPixel(px, py) == red;
    EXPECT_EQ(reds > 0, over);
    // The leader is local to this test, so the army must not keep pointing to it.
    army->leader = nullptr;
  }
  TheGlobals->combatValues[29] = saved;
}

// Another country's unit is only looked at: its settings and reorganisation post nothing.
TEST_F(UnitInfoPanelTest, AnotherCountrysUnitTakesNoCommandsFromThePanel) {
  Unit* allied = Add(kAlly, kArmy, land, kInfantry, 2);
  Show(allied);
  // The panel does show the foreign unit, so the clicks below are refused by the commands and not
  // for want of a unit.
  ASSERT_EQ(panel->GetUnit(), allied);
  RecordingSink sink;
  // Counted in the ally's own list, since a new unit of this kind would belong there.
  const uint32_t before = countries[kAlly]->units.GetCount();
  Click(*panel->prioritizedButton);
  Click(*panel->reorganiseButton);
  EXPECT_TRUE(panel->reorganiseButton->disabled);
  EXPECT_EQ(Ran(sink, CKQEVT_PRIO_UNIT), 0u);
  EXPECT_EQ(allied->prioritized, 0);
  EXPECT_EQ(countries[kAlly]->units.GetCount(), before) << "nothing is made";
}

// A loan (owned by the borrower, controlled by the lender) goes back at the word of the
// lender, not of the borrower.
TEST_F(UnitInfoPanelTest, TheReturnButtonActsOnlyForTheCountryHoldingTheLoan) {
  struct Case {
    const char* what;
    uint32_t owner, controller;
    size_t returned;
    const char* tooltip;
  };
  // The lender controls the unit and the borrower owns it. With the player as lender one event
  // goes out; as borrower the same click posts none, and the tooltip differs too.
  const Case cases[] = {{"lent by the player", kAlly, kPlayer, 1, "UIW_RETURNFORCETOUS"},
                        {"lent to the player", kPlayer, kAlly, 0, "UIW_RETURNFORCE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* loan = Add(c.owner, kArmy, land, kInfantry, 2);
    loan->control = c.controller;
    // Setting the field must change the controller that the unit reports, or both cases would test
    // the same thing.
    ASSERT_EQ(loan->GetController(), countries[c.controller]);
    Show(loan);
    EXPECT_EQ(TooltipOver(*panel->returnButton), GetText(c.tooltip));
    // A negative x means that the button has been moved off the screen, not merely disabled.
    EXPECT_LT(panel->reorganiseButton->GetPosition().x, 0) << "a loan is not reorganised";
    RecordingSink sink;
    Click(*panel->returnButton);
    EXPECT_EQ(Ran(sink, CKQEVT_SET_UNIT_CONTROL), c.returned);
  }
}

// The offensive's explanation: the delay with stocks to spare, the shortfall without, and
// nothing at all when the stocks cover the need but not the reserve on top.
TEST_F(UnitInfoPanelTest, TheOffensiveDetailNamesTheShortfallOrNothing) {
  // Aboard a fleet an army is in supply.
  const uint32_t sea = Find([](const Province& p) { return IsOcean(p); });
  Unit* fleet = Add(kPlayer, kFleet, sea, kTransport, 2);
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  ASSERT_TRUE(fleet->AsNavalUnit()->LoadUnit(army));
  ASSERT_TRUE(army->IsInSupply());
  Show(army);
  LocalPlayer* const local = TheLocalPlayer;
  TheLocalPlayer = player;
  const float supplyNeed = player->GetCountry()->GetSupplyNeed(*player->selectedUnits);
  const float fuelNeed = player->GetCountry()->GetFuelNeed(*player->selectedUnits);
  struct Case {
    const char* what;
    float supplies, oil;  // above the need
    std::string detail;
  };
  const Case cases[] = {
      {"stocks to spare", 500.0f, 500.0f,
       FormatCheckedArgs(GetText("UIW_OFFENSIVE_DELAYED"),
                         {50.0, static_cast<double>(supplyNeed), static_cast<double>(fuelNeed)})},
      {"the need covered, not the reserve", 50.0f, 50.0f, ""},
      {"supplies short", -10.0f, 50.0f, FormatCheckedArgs(GetText("UIW_OFFENSIVE_NO_SUPPLIES"), {10.0})},
      {"fuel short too", -10.0f, -5.0f, FormatCheckedArgs(GetText("UIW_OFFENSIVE_NO_FUEL"), {5.0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->GetCountry()->supplies = supplyNeed + c.supplies;
    player->GetCountry()->oil = fuelNeed + c.oil;
    const Point at = Centre(*panel->offensiveButton);
    const char* detail = panel->GetTooltipDetail(at.x, at.y);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(std::string(detail), c.detail);
  }
  TheLocalPlayer = local;
}

TEST_F(UnitInfoPanelTest, AGoneUnitLeavesTheInertPanel) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  Show(army);
  units.clear();  // the unit is destroyed and leaves the selection
  // The panel gives null for the vanished unit, and its tooltip and detail follow suit. Drawing in
  // between must cope with that too.
  EXPECT_EQ(panel->GetUnit(), nullptr);
  EXPECT_EQ(panel->GetTooltip(100, 300), nullptr);
  Display::backBuffer->Fill(0);
  panel->Draw(0);
  EXPECT_EQ(panel->GetTooltipDetail(100, 300), nullptr);
}

// The shown unit destroyed under the panel, its divisions with it: drawn, the panel shows
// nothing of it, and the next input leaves it for the empty sidebar.
TEST_F(UnitInfoPanelTest, AUnitDestroyedUnderThePanelIsLeftAtTheNextInput) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 3);
  Show(army);
  // Three rows stand in the list before the unit goes, so the drawing below meets rows whose
  // divisions no longer exist.
  ASSERT_EQ(panel->divisionList->GetCount(), 3u);
  const auto gone = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.get() == army; });
  ASSERT_NE(gone, units.end());
  // Erasing the entry destroys this one unit, and the selection must let go of it without help
  // from the test.
  units.erase(gone);
  EXPECT_TRUE(player->selectedUnits->IsEmpty());
  Display::backBuffer->Fill(0);
  panel->Draw(0);
  // Drawing by itself doesn't change the panel; the event sent next does.
  EXPECT_EQ(player->currentPanel, 5);
  Refresh();
  EXPECT_EQ(player->currentPanel, 0);
}

}  // namespace
