// The right-click menus of the local player on the sample world: what each offers, how its
// entries are chosen and closed, what their commands do, and the interface-button commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "PlayerWorldFixture.h"
#include "core/Identity.h"
#include "data/Globals.h"
#include "engine/Input.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "events/EventTypes.h"
#include "military/UnitList.h"
#include "military/UnitMarker.h"
#include "rules/Treaty.h"
#include "support/RecordingSink.h"
#include "ui/ContextMenu.h"
#include "ui/GameScreen.h"
#include "world/MapView.h"
#include "world/UnitSprite.h"

namespace {

using dialogtest::Mouse;
using playertest::PlayerWorldFixture;

// One line of a menu: a command and its state, or a separator (command -1).
struct Line {
  int32_t command;
  bool enabled;
  uint32_t parameter;
  // Member-wise equality lets a test compare a whole menu with its expected lines in one EXPECT_EQ
  // on vectors, so a wrong state or parameter fails as surely as a wrong command.
  bool operator==(const Line&) const = default;
};
// Lines pushes this same constant for each separator, so expected lists can use it and match in
// all three fields.
constexpr Line kRule{-1, false, 0};

// Walks the menu's list from its head, so the result keeps the order on screen. A node that is not
// a ContextMenuItem counts as a separator. A null menu gives an empty vector, so a click that
// opened nothing shows up as a failed comparison and not as a crash.
std::vector<Line> Lines(const ContextMenu* menu) {
  std::vector<Line> out;
  if (!menu) return out;
  for (const auto* n = menu->GetHead(); n; n = n->next) {
    if (const auto* item = dynamic_cast<const ContextMenuItem*>(n->value))
      out.push_back({static_cast<int32_t>(item->value), item->enabled, item->parameter});
    else
      out.push_back(kRule);
  }
  return out;
}

// Drops state and parameter for tests that care only about which entries appear and in what order.
// Separators stay in the result as -1.
std::vector<int32_t> Commands(const ContextMenu* menu) {
  std::vector<int32_t> out;
  for (const Line& l : Lines(menu)) out.push_back(l.command);
  return out;
}

class Menus : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    settings.counters = 1;
    settings.gameSpeed = 3;
    settingsService.emplace(TheUserSettings, &settings);
    own = Find([](const Province& p) {
      return p.IsLand() && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); });
    });
    ASSERT_GT(own, 0u);
    beside = Neighbour(own, [](const Province& n) { return n.IsLand(); });
    occupied = Neighbour(beside, [&](const Province& n) { return n.IsLand() && n.GetId() != own; });
    ASSERT_GT(occupied, 0u);
    Hold(own, kPlayer, kPlayer);
    Hold(beside, kEnemy, kEnemy);
    Hold(occupied, kEnemy, kPlayer);
    player->UpdateVisibility();
  }
  void TearDown() override {
    player->CloseContextMenu();
    settingsService.reset();
    PlayerWorldFixture::TearDown();
  }
  static void Hold(uint32_t id, uint32_t owner, uint32_t controller) {
    GetProvince(id)->owner = CountryTable[owner];
    GetProvince(id)->controller = CountryTable[controller];
  }
  // A right click as the player country's event handling passes it on.
  ContextMenu* RightClick(int32_t x, int32_t y) {
    SetPointer(x, y);
    player->GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSERBUP, x, y).get());
    return player->contextMenu;
  }
  ContextMenu* RightClickOn(uint32_t province) {
    const MapPoint s = At(province);
    return RightClick(s.x, s.y);
  }
  ContextMenu* RightClickOnPause() {
    InterfaceButton* pause = player->buttons->GetButton(56);
    pause->SetPosition(784, 48);
    return RightClick(pause->x + 4, pause->y + 4);
  }
  // The screen point of a menu's line, for the list's hit test.
  Point LinePoint(size_t index) const {
    const ContextMenu* menu = player->contextMenu;
    return {menu->frame->x + ContextMenu::kListX + 2,
            menu->frame->y + ContextMenu::kListY + ContextMenuItem::kHeight * static_cast<int32_t>(index) + 6};
  }
  // The event through the game screen's path: the menu first.
  int Route(uint16_t type, Point at) {
    SetPointer(at.x, at.y);
    return player->RouteContextMenuEvent(Mouse(type, at.x, at.y).get());
  }

  UserSettings settings;
  // Optional, so that it can start after the base SetUp and end before the base TearDown.
  std::optional<ScopedService<UserSettings>> settingsService;
  uint32_t own = 0, beside = 0, occupied = 0;
};

// Builds the expected building lines: kinds 1 to 10 become commands 15 to 24, and kind 9, command
// 23, is left out when reactor is false. Whether a line is enabled is asked of the country itself,
// so the tests pin the choice and order of entries and not the building rules.
std::vector<Line> Buildings(bool reactor, const Country& country, uint32_t province) {
  std::vector<Line> out;
  for (int32_t kind = 1; kind <= 10; ++kind)
    if (kind != 9 || reactor) out.push_back({14 + kind, country.CanBuildBuilding(kind, province), 0});
  return out;
}

TEST_F(Menus, TheSpeedMenuOffersEightSpeedsTheCurrentGreyAClientTheDisplayEntriesOnly) {
  std::vector<Line> expected;
  // All eight lines carry the same command 12 and differ in their parameter, which is the speed to
  // set. Only the line for the current speed, 3, is grey.
  for (uint32_t speed = 0; speed < 8; ++speed) expected.push_back({12, speed != 3, speed});
  expected.push_back(kRule);
  expected.push_back({13, true, 0});
  expected.push_back({14, true, 0});
  EXPECT_EQ(Lines(RightClickOnPause()), expected) << "alone or as host";

  // Static because the lookup is a plain function pointer: the lambda may not capture, but it can
  // reach a static local.
  static NetworkFacts client{true, false, 2, 1, {}};
  ScopedValue net(TheSessionState.network, +[]() -> NetworkFacts* { return &client; });
  EXPECT_EQ(Lines(RightClickOnPause()), (std::vector<Line>{{13, true, 0}, {14, true, 0}})) << "a client";
}

// Follows one menu through a grey entry, a chosen entry and the event after it, then a second menu
// through a release outside its frame.
TEST_F(Menus, AGreyEntryKeepsTheMenuOpenAChosenOneRunsAndMovingOffClosesWithoutACommand) {
  ContextMenu* menu = RightClickOnPause();
  ASSERT_TRUE(menu && menu->frame);
  const Point frameAt{menu->frame->x, menu->frame->y};
  EXPECT_EQ(Route(CKQEVT_MOUSELBUP, LinePoint(3)), kConsumed);
  EXPECT_EQ(player->contextMenu, menu) << "the grey entry of the current speed";
  EXPECT_EQ(menu->frame->x, frameAt.x);
  EXPECT_EQ(settings.gameSpeed, 3u);

  const Point fifth = LinePoint(5);
  EXPECT_EQ(Route(CKQEVT_MOUSELBUP, fifth), kConsumed);
  EXPECT_EQ(settings.gameSpeed, 5u) << "speed 5 chosen";
  // Choosing an entry does not remove the menu at once. The menu object stays until the next
  // event, here a plain move at the same point, so code that runs a command must not expect
  // contextMenu to be null straight afterwards.
  EXPECT_EQ(Route(CKQEVT_MOUSEMOVE, fifth), kConsumed);
  EXPECT_EQ(player->contextMenu, nullptr) << "the frame went off screen: the next event closes the menu";

  RightClickOnPause();
  // A point 30 pixels up and left of the frame's corner, clearly outside it. Here the release
  // itself closes the menu, with no further event needed.
  const Point off{player->contextMenu->frame->x - 30, player->contextMenu->frame->y - 30};
  EXPECT_EQ(Route(CKQEVT_MOUSELBUP, off), kConsumed);
  EXPECT_EQ(player->contextMenu, nullptr);
  EXPECT_EQ(settings.gameSpeed, 5u) << "moving off runs nothing";
  EXPECT_TRUE(screen->windows.IsEmpty()) << "the frame left the window list with its menu";
}

// Sends the same event along two paths. Given to the window list directly, it deletes the frame
// and leaves the menu to be closed by a second call. Given to the game screen, it removes menu and
// frame together.
TEST_F(Menus, CloseAllWindowsTakesTheFrameAndTheMenuGoesWithItOnce) {
  // The window list deletes the frame first; then the menu, without a frame, closes.
  RightClickOnPause();
  // One event object serves all three deliveries and is deleted at the end of the test, so none of
  // the handlers may take ownership of it.
  CKQEvent* closeAll = new SimpleEvent(CKQEVT_CLOSEALLWINDOWS, kNullId);
  EXPECT_EQ(screen->windows.HandleEvent(closeAll), kConsumed);
  EXPECT_TRUE(screen->windows.IsEmpty());
  ASSERT_NE(player->contextMenu, nullptr);
  // The menu outlives its frame for a moment. Its pointer has to be cleared when the list deletes
  // the frame, or closing the menu would delete the frame a second time.
  EXPECT_EQ(player->contextMenu->frame, nullptr);
  EXPECT_EQ(player->RouteContextMenuEvent(closeAll), kConsumed);
  EXPECT_EQ(player->contextMenu, nullptr);
  // Through the game screen's path the menu sees it first and takes its frame along.
  static GameFacts running;
  running.running = true;
  ScopedValue game(TheSessionState.game, +[]() -> GameFacts* { return &running; });
  RightClickOnPause();
  // Puts the pointer inside the frame, so that the close event is what ends the menu and not the
  // pointer having moved off it.
  SetPointer(player->contextMenu->frame->x + 12, player->contextMenu->frame->y + 14);
  EXPECT_EQ(screen->HandleInput(closeAll), kConsumed);
  EXPECT_EQ(player->contextMenu, nullptr);
  EXPECT_TRUE(screen->windows.IsEmpty());
  delete closeAll;
}

// While a menu is open the map's own objects see nothing of the game screen's input: an arrow
// key over the menu does not scroll the map; once the menu is gone it does.
TEST_F(Menus, TheMapsObjectsSeeNoInputWhileAMenuIsOpen) {
  static GameFacts running;
  running.running = true;
  ScopedValue game(TheSessionState.game, +[]() -> GameFacts* { return &running; });
  MapView view;
  ScopedService<MapView> viewService(TheMapView, &view);
  screen->AddInputListener(&view);
  map.scrollVelocityX = 0;
  ASSERT_NE(RightClickOnPause(), nullptr);
  SetPointer(player->contextMenu->frame->x + 12, player->contextMenu->frame->y + 14);
  screen->HandleInput(dialogtest::Key(kKeyRight).get());
  EXPECT_NE(player->contextMenu, nullptr) << "the key leaves the menu open";
  EXPECT_EQ(map.scrollVelocityX, 0) << "and does not reach the map";
  player->CloseContextMenu();
  screen->HandleInput(dialogtest::Key(kKeyRight).get());
  EXPECT_GT(map.scrollVelocityX, 0) << "without a menu the map scrolls";
  map.scrollVelocityX = 0;
  screen->RemoveInputListener(&view);
}

TEST_F(Menus, ProvinceMenusFollowOwnerControllerAndRules) {
  struct Case {
    const char* what;
    uint32_t province;
    GameRuleSwitches rules;
    std::vector<Line> expected;
  };
  std::vector<Line> ownAll{{9, true, 0}, kRule};
  for (const Line& l : Buildings(true, *player->GetCountry(), own)) ownAll.push_back(l);
  std::vector<Line> occupiedAll{{10, true, 0}, kRule, {11, true, 0}, {28, true, 0}, kRule};
  std::vector<Line> occupiedNoProduction{{10, true, 0}, kRule, {11, true, 0}, {28, true, 0}, kRule};
  for (const Line& l : Buildings(false, *player->GetCountry(), occupied)) {
    occupiedAll.push_back(l);
    occupiedNoProduction.push_back(l);
  }
  std::vector<Line> occupiedNoDiplomacy{{10, true, 0}, kRule};
  for (const Line& l : Buildings(false, *player->GetCountry(), occupied)) occupiedNoDiplomacy.push_back(l);
  const GameRuleSwitches all{};
  GameRuleSwitches noProduction{};
  noProduction.production = 0;
  GameRuleSwitches noDiplomacy{};
  noDiplomacy.diplomacy = 0;
  const Case cases[] = {
      {"own, all rules", own, all, ownAll},
      {"own, production off", own, noProduction, {{9, true, 0}}},
      {"occupied", occupied, all, occupiedAll},
      {"occupied, production off", occupied, noProduction, occupiedNoProduction},
      {"occupied, diplomacy off", occupied, noDiplomacy, occupiedNoDiplomacy},
      {"foreign", beside, all, {{10, true, 0}, kRule, {11, true, 0}, {28, true, 0}}},
      {"foreign, diplomacy off", beside, noDiplomacy, {{10, true, 0}}},
  };
  for (const Case& c : cases) {
    ScopedValue rules(GameRules, c.rules);
    player->CloseContextMenu();
    EXPECT_EQ(Lines(RightClickOn(c.province)), c.expected) << c.what;
    EXPECT_EQ(player->commandProvince, static_cast<int32_t>(c.province)) << c.what;
  }
}

TEST_F(Menus, ACounterThatMayNotJoinGivesTheProvinceMenuAnOwnCounterTheUnitMenu) {
  Placed(kEnemy, kArmy, beside);
  EXPECT_EQ(Commands(RightClickOn(beside)), (std::vector<int32_t>{10, -1, 11, 28}));
  player->CloseContextMenu();
  Unit* army = Placed(kPlayer, kArmy, own);
  EXPECT_EQ(Lines(RightClickOn(own)),
            (std::vector<Line>{{3, true, 0}, {4, false, 0}, {5, false, 0}, kRule, {6, true, 0},
                               {7, player->GetCountry()->CanUnitActHere(*player->menuUnitList), 0}}));
  EXPECT_EQ(player->menuTarget, *army->GetTypedId());
  EXPECT_EQ(player->menuUnits, player->menuUnitList.get());
  // A second right click on the map while the menu is open changes nothing.
  ContextMenu* open = player->contextMenu;
  RightClickOn(beside);
  EXPECT_EQ(player->contextMenu, open);
}

// Fills one province with units that differ in owner, kind and carriage, then runs command 3. The
// two own armies and the puppet's army are taken. The ally's army, the air groups and the army
// aboard a plane are not.
TEST_F(Menus, SelectArmyTakesTheProvincesCommandableArmies) {
  Unit* first = Placed(kPlayer, kArmy, own);
  Unit* second = Placed(kPlayer, kArmy, own);
  Unit* puppet = Placed(kPuppet, kArmy, own);
  Unit* ally = Placed(kAlly, kArmy, own);
  Placed(kPlayer, kAirGroup, own, 14);
  Unit* planes = Add(kPlayer, kAirGroup, own, 14);
  Unit* aboard = Add(kPlayer, kArmy, own, kInfantry);
  // This army belongs to the player and is in the right province, but being aboard a plane takes
  // it out of the player's command.
  planes->AsAirUnit()->LoadUnit(aboard);
  ASSERT_NE(RightClickOn(own), nullptr);
  player->ExecuteMenuCommand(3, 0);
  std::vector<Unit*> chosen;
  for (const auto* n = player->selectedUnits->GetHead(); n; n = n->next) chosen.push_back(n->value);
  std::vector<Unit*> expected{first, second, puppet};
  // Both lists are sorted by address because the order in which the armies are selected is not
  // part of this test.
  std::sort(chosen.begin(), chosen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(chosen, expected);
  EXPECT_FALSE(player->selectedUnits->Contains(ally)) << "an ally's army is not the player's to command";
  // Panel 6 is the one for a selection of several units; a single unit gets panel 5.
  EXPECT_EQ(player->currentPanel, 6);
}

// Command 8 only selects the carried armies and puts their counters next to the fleet. They stay
// aboard and stand still until the player orders a move.
TEST_F(Menus, UnloadSelectsTheCarriedArmiesBesideTheFleetWithoutMovingThem) {
  const uint32_t sea = Find([](const Province& p) {
    return IsOcean(p) && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); });
  });
  ASSERT_GT(sea, 0u);
  const uint32_t coast = Neighbour(sea, [](const Province& n) { return n.IsLand(); });
  // The coast changes hands after SetUp has run, so visibility has to be worked out again before
  // the click.
  Hold(coast, kPlayer, kPlayer);
  player->UpdateVisibility();
  Unit* fleet = Placed(kPlayer, kFleet, sea, kTransport);
  // Set before the two LoadUnit calls, so that the fleet has room for both armies.
  fleet->AsNavalUnit()->transports = 10;
  Unit* a = Add(kPlayer, kArmy, coast, kInfantry);
  Unit* b = Add(kPlayer, kArmy, coast, kInfantry);
  fleet->AsNavalUnit()->LoadUnit(a);
  fleet->AsNavalUnit()->LoadUnit(b);
  const std::vector<Line> lines = Lines(RightClickOn(sea));
  ASSERT_GE(lines.size(), 2u);
  // Only the end of the menu is checked: the unload entry is the last line and has a separator
  // before it. The lines above belong to the general unit menu.
  EXPECT_EQ(lines[lines.size() - 2], kRule);
  EXPECT_EQ(lines.back(), (Line{8, fleet->AsNavalUnit()->CanUnloadAnywhere(), 0}));
  RecordingSink sink;
  player->ExecuteMenuCommand(8, 0);
  EXPECT_TRUE(sink.events.empty()) << "no event: the player gives the move order";
  EXPECT_TRUE(player->selectedUnits->Contains(a) && player->selectedUnits->Contains(b));
  EXPECT_EQ(player->selectedUnits->GetCount(), 2u);
  const Point at = fleet->GetFigure()->GetPosition();
  for (Unit* u : {a, b}) {
    EXPECT_EQ(u->aboard, &fleet->AsNavalUnit()->carried) << "still aboard";
    EXPECT_FALSE(u->IsMoving());
    // Both figures get the same offset, 16 right and 6 up. With the fleet at (100, 200), each army
    // is drawn at (116, 194).
    EXPECT_EQ(u->GetFigure()->GetPosition().x, at.x + 16);
    EXPECT_EQ(u->GetFigure()->GetPosition().y, at.y - 6);
  }
  EXPECT_EQ(player->currentPanel, 6);
}

TEST_F(Menus, MergeTakesOnlyTheTargetsKindInItsPlaceWhateverTheSelection) {
  Unit* target = Placed(kPlayer, kArmy, own);
  Unit* second = Placed(kPlayer, kArmy, own);
  Unit* third = Placed(kPlayer, kArmy, own);
  Placed(kPlayer, kAirGroup, own, 14);
  Placed(kPuppet, kArmy, own);
  Unit* elsewhere = Add(kPlayer, kArmy, occupied, kInfantry);
  player->SelectUnit(elsewhere);
  ASSERT_NE(RightClickOn(own), nullptr);
  player->menuTarget = *target->GetTypedId();
  RecordingSink sink;
  player->ExecuteMenuCommand(7, 0);
  std::vector<std::pair<TypedId, TypedId>> merges;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_REQUEST_MERGE) merges.push_back({e.Id(14), e.Id(20)});
  // The first army of the stack is the one the others merge into.
  std::vector<TypedId> armies;
  for (const auto* n = GetProvince(own)->GetUnits()->GetHead(); n; n = n->next)
    if (n->value->IsLand() && n->value->owner == player->GetCountry()) armies.push_back(*n->value->GetTypedId());
  ASSERT_EQ(armies.size(), 3u);
  EXPECT_EQ(merges, (std::vector<std::pair<TypedId, TypedId>>{{armies[0], armies[1]}, {armies[0], armies[2]}}));
  for (Unit* u : {target, second, third})
    EXPECT_NE(std::find(armies.begin(), armies.end(), *u->GetTypedId()), armies.end());
}

TEST_F(Menus, CreateMakesAUnitBesideTheTargetAndShowsTheReorganisationPanel) {
  Unit* army = Placed(kPlayer, kArmy, own);
  ASSERT_NE(RightClickOn(own), nullptr);
  const size_t before = player->GetCountry()->units.GetCount();
  player->ExecuteMenuCommand(6, 0);
  ASSERT_EQ(player->GetCountry()->units.GetCount(), before + 1);
  Unit* created = player->GetCountry()->units.GetTail()->value;
  units.emplace_back(created);
  EXPECT_TRUE(created->IsLand());
  EXPECT_EQ(created->location, own);
  std::vector<Unit*> chosen;
  for (const auto* n = player->selectedUnits->GetHead(); n; n = n->next) chosen.push_back(n->value);
  EXPECT_EQ(chosen, (std::vector<Unit*>{army, created}));
  EXPECT_EQ(player->currentPanel, 7);
}

TEST_F(Menus, BuildingEntriesStartAnOrderOfTheirKindInTheProvince) {
  ASSERT_NE(RightClickOn(own), nullptr);
  RecordingSink sink;
  player->ExecuteMenuCommand(14 + 5, 0);
  ASSERT_EQ(sink.Types().front(), CKQEVT_START_DEVELOPMENT);
  const RecordedEvent& order = sink.events.front();
  EXPECT_EQ(order.Id(14), *player->GetCountry()->GetTypedId());
  EXPECT_EQ(order.U8(26), 5) << "infrastructure";
  EXPECT_EQ(order.At<uint16_t>(32), static_cast<uint16_t>(own));
}

TEST_F(Menus, TheTradeAgreementMenuCancelsOrMergesWithItsPartner) {
  Treaty agreement(NewTypedId());
  agreement.type = Treaty::kTrade;
  agreement.first = kAlly;
  agreement.second = kPlayer;
  player->OpenTradeAgreementMenu(agreement);
  EXPECT_EQ(Commands(player->contextMenu), (std::vector<int32_t>{25, 26, 27}));
  EXPECT_EQ(player->commandProvince, 0);
  RecordingSink sink;
  player->ExecuteMenuCommand(26, 0);
  player->ExecuteMenuCommand(27, 0);
  std::vector<std::pair<uint32_t, uint32_t>> merges;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_MERGE_TRADE) {
      merges.push_back({e.U32(14), e.U32(18)});
      EXPECT_EQ(e.receiver, *player->GetCountry()->GetTypedId());
      EXPECT_EQ(e.U8(22) | e.U8(23) | e.U8(24), 0);
    }
  EXPECT_EQ(merges, (std::vector<std::pair<uint32_t, uint32_t>>{{kAlly, kPlayer}, {0, kPlayer}}));
  // The cancellation goes to the diplomacy server as action 22 with the agreement's id.
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService(TheScheduler, &scheduler);
  player->ExecuteMenuCommand(25, 0);
  std::vector<std::pair<uint32_t, uint32_t>> cancels;
  scheduler.ForEach([&](CKQEvent* e) {
    const auto* d = e->GetType() == CKQEVT_DIPLOMATIC_EVENT ? RecordOf<DiplomaticPayload>(e) : nullptr;
    if (d) cancels.emplace_back(uint32_t{d->action}, uint32_t{d->addressed});
  });
  EXPECT_EQ(cancels, (std::vector<std::pair<uint32_t, uint32_t>>{{22, kAlly}}));
}

TEST_F(Menus, AMenuTargetThatIsGoneEndsTheCommandWithoutEffect) {
  Unit* army = Placed(kPlayer, kArmy, own);
  ASSERT_NE(RightClickOn(own), nullptr);
  std::erase_if(units, [&](const std::unique_ptr<Unit>& u) { return u.get() == army; });
  const size_t before = player->GetCountry()->units.GetCount();
  for (uint32_t command : {6u, 7u, 8u, 25u, 26u}) player->ExecuteMenuCommand(command, 0);
  EXPECT_EQ(player->GetCountry()->units.GetCount(), before);
  EXPECT_TRUE(player->menuUnitList->IsEmpty()) << "the menu's units forget a unit that goes";
}

// ---- The interface buttons

TEST_F(Menus, Button35EmptiesASelectionButton36KeepsIt) {
  struct Case {
    int32_t button;
    int32_t mode;
    uint32_t left;
  };
  for (const Case c : {Case{35, 6, 0}, Case{36, 9, 3}}) {
    for (int i = 0; i < 3; ++i) player->SelectUnit(Add(kPlayer, kArmy, own, kInfantry));
    player->ShowPanel(6);
    // Moved far away on purpose: finding the button at (8, 744) afterwards proves that the layout
    // ran again.
    player->buttons->GetButton(34)->SetPosition(-1000, -1000);
    player->OnInterfaceButton(c.button);
    EXPECT_EQ(map.GetMapMode(), c.mode) << c.button;
    EXPECT_EQ(player->selectedUnits->GetCount(), c.left) << c.button;
    EXPECT_EQ(player->currentPanel, c.left ? 6 : 0) << c.button;
    EXPECT_EQ(player->buttons->GetButton(34)->x, 8) << "the buttons are laid out again";
    EXPECT_EQ(player->buttons->GetButton(34)->y, 744);
    // The next pass expects exactly the three units it adds itself, so it must start from an empty
    // selection.
    player->selectedUnits->DeselectAll();
  }
}

// Runs through pairs of button and panel, then checks where the buttons stand. The pair {3, 14}
// has to stay last, because the position checks below rely on panel 14 being shown.
TEST_F(Menus, ButtonsShowTheirPanelsOnTheProductionScreenTheMapButtonsAreOffScreen) {
  const struct {
    int32_t button, panel;
  } cases[] = {{2, 15}, {25, 19}, {26, 9}, {27, 11}, {28, 12}, {29, 13}, {30, 10}, {31, 17}, {44, 9}, {52, 21},
               {63, 22}, {3, 14}};
  for (const auto& c : cases) {
    player->OnInterfaceButton(c.button);
    EXPECT_EQ(player->currentPanel, c.panel) << c.button;
  }
  for (int32_t id : {34, 33, 32, 35, 36, 37, 38, 39, 40, 41, 64, 5, 6, 26, 27, 28, 29, 30, 31}) {
    EXPECT_EQ(player->buttons->GetButton(id)->x, -100) << id;
    EXPECT_EQ(player->buttons->GetButton(id)->y, -100) << id;
  }
  // This button keeps its usual place even when the map buttons have been moved off screen.
  EXPECT_EQ(player->buttons->GetButton(23)->x, 952);
  player->OnInterfaceButton(4);
  EXPECT_EQ(player->currentPanel, 21);
  EXPECT_EQ(player->buttons->GetButton(34)->x, -100) << "the diplomacy screen is not a map panel";
  player->OnInterfaceButton(44);
  EXPECT_EQ(player->currentPanel, 9);
  EXPECT_EQ(player->buttons->GetButton(34)->x, 8) << "back on a map panel";
}

TEST_F(Menus, Button48SelectsTheMenusCommandableUnitsAndButton50ShowsTheMenuProvince) {
  Unit* mine = Placed(kPlayer, kArmy, own);
  Unit* enemy = Placed(kEnemy, kArmy, own);
  // The list is filled by hand with one unit the player may command and one it may not, in place
  // of a right click.
  player->menuUnitList->AddTail(mine);
  player->menuUnitList->AddTail(enemy);
  player->menuUnits = player->menuUnitList.get();
  player->OnInterfaceButton(48);
  EXPECT_TRUE(player->selectedUnits->Contains(mine));
  EXPECT_FALSE(player->selectedUnits->Contains(enemy));
  EXPECT_EQ(player->currentPanel, 5);
  // The selection itself as the menu's units keeps what it may command.
  player->menuUnits = player->selectedUnits.get();
  // Now the list being read is the selection being written. Emptying the selection before reading
  // the list would lose the unit, so the count must stay 1.
  player->OnInterfaceButton(48);
  EXPECT_EQ(player->selectedUnits->GetCount(), 1u);
  // Button 50 takes its province from menuProvince, selects it on the map and opens panel 4.
  player->menuProvince = static_cast<int32_t>(beside);
  player->OnInterfaceButton(50);
  EXPECT_EQ(map.GetSelectedProvince(), beside);
  EXPECT_EQ(player->currentPanel, 4);
}

TEST_F(Menus, Button45CancelsOnlyAConstructionThatStillExists) {
  // No construction with this id exists, so the lookup finds nothing and no cancel event may be
  // sent.
  player->hoverConstructionId = TypedId(4711, 9);
  RecordingSink sink;
  player->OnInterfaceButton(45);
  EXPECT_TRUE(sink.events.empty());
}

}  // namespace
