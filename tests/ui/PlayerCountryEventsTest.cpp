// The player country's event handling: the top-bar, map-mode and zoom buttons follow the
// screen, the rules and the map; input goes to the pop-ups and an open confirmation first;
// the confirmed orders are carried out.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlayerWorldFixture.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Display.h"
#include "engine/GenericButton.h"
#include "engine/MessageDialog.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/UnitList.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/DeclareWarConfirm.h"
#include "ui/LocalPlayer.h"

namespace {

using dialogtest::Key;
using dialogtest::Mouse;
using dialogtest::Tick;
using playertest::PlayerWorldFixture;

// Feeds a player country mouse, key, timer and game-start events, then reads back its buttons,
// panel, selection, pop-ups and map, and the events it posted. The tests share the fixture's
// player, map and screen, plus a scheduler installed afresh for each test. Button states follow
// the game when an event is handled, so a test changes something, sends a move or a tick, and then
// looks. Where orders are counted, the scheduler is run first so that nothing is still waiting
// when the sink is read.
constexpr int32_t kTopBar[] = {44, 2, 3, 4, 25, 63};

std::set<int32_t> DisabledOf(const LocalPlayer& player, std::initializer_list<int32_t> ids) {
  std::set<int32_t> out;
  for (int32_t id : ids)
    if (player.buttons->GetButton(id)->disabled) out.insert(id);
  return out;
}

std::set<int32_t> DisabledTopBar(const LocalPlayer& player) {
  std::set<int32_t> out;
  for (int32_t id : kTopBar)
    if (player.buttons->GetButton(id)->disabled) out.insert(id);
  return out;
}

class PlayerEvents : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    schedulerService.emplace(TheScheduler, &scheduler);
  }
  void TearDown() override {
    scheduler.Clear();
    schedulerService.reset();
    PlayerWorldFixture::TearDown();
  }
  // A move over the middle of the map: an event every screen passes on.
  int Move() { return player->GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 600, 400).get()); }
  // A press and a release at the point, as the game screen hands them on.
  int Click(int32_t x, int32_t y) {
    player->GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    return player->GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  }
  static void ClickButton(LocalPlayer& p, const GenericButton& b) {
    const int32_t x = b.x + b.GetWidth() / 2, y = b.y + b.GetHeight() / 2;
    p.GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    p.GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  }
  uint32_t OwnLand() {
    return Find([&](const Province& p) { return p.IsLand(); });
  }

  // Declared before the service that points at it, so it is destroyed after that service.
  Scheduler scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
};

TEST_F(PlayerEvents, TheTopBarDisablesTheButtonOfTheScreenShownAndWhatTheRulesForbid) {
  struct Case {
    int32_t panel;
    std::set<int32_t> disabled;
  };
  // Each case names a panel and the exact set of top-bar buttons disabled on it. Panels 0 and 4
  // share button 44, while panel 14 disables only button 3.
  const Case screens[] = {{0, {44}},  {4, {44}},     {14, {3}},     {15, {2}},
                          {19, {25}}, {21, {4}},     {22, {63}}};
  for (const Case& c : screens) {
    player->ShowPanel(c.panel);
    Move();
    EXPECT_EQ(DisabledTopBar(*player), c.disabled) << "panel " << c.panel;
  }
  // Without production and convoys the production screen cannot be opened from any screen;
  // one of the two still allows it.
  for (const GameRuleSwitches rules : {GameRuleSwitches{0, 1, 1, 0, 1}, GameRuleSwitches{0, 1, 1, 1, 1}}) {
    // The rules hold for one pass of the loop and are put back at its end. The two sets differ
    // only in their fourth switch.
    ScopedValue<GameRuleSwitches> scenario(GameRules, rules);
    for (const Case& c : screens) {
      player->ShowPanel(c.panel);
      Move();
      // Without convoys button 3 is disabled on each panel in the table; with them it is disabled
      // only on panel 14, the screen it would open.
      EXPECT_EQ(player->buttons->GetButton(3)->disabled, !rules.convoy || c.panel == 14)
          << "panel " << c.panel << " convoys " << int(rules.convoy);
    }
  }
  ScopedValue<GameRuleSwitches> noDiplomacy(GameRules, GameRuleSwitches{1, 0, 1, 1, 1});
  player->ShowPanel(0);
  Move();
  // Button 44 is disabled because panel 0 is shown, 4 and 63 because of the rule switched off.
  EXPECT_EQ(DisabledTopBar(*player), (std::set<int32_t>{44, 4, 63}));
}

TEST_F(PlayerEvents, EachFrameTheMapModeAndPanelButtonsFollowTheGame) {
  struct Case {
    int32_t mode, button;
  };
  for (const Case c : {Case{0, 33}, Case{1, 34}, Case{2, 32}, Case{3, 40}, Case{14, 38}, Case{5, -1}}) {
    map.ApplyMapMode(c.mode, static_cast<int32_t>(kPlayer));
    player->GetCountry()->HandleEvent(Tick().get());
    std::set<int32_t> expected;
    if (c.button >= 0) expected.insert(c.button);
    EXPECT_EQ(DisabledOf(*player, {32, 33, 34, 35, 36, 37, 38, 39, 40, 41}), expected) << "mode " << c.mode;
  }
  player->PushMapMode();
  player->GetCountry()->HandleEvent(Tick().get());
  EXPECT_EQ(DisabledOf(*player, {32, 33, 34, 35, 36, 37, 38, 39, 40, 41}).size(), 10u)
      << "a window holds the map mode: no mode can be chosen";
  player->PopMapMode();

  EXPECT_EQ(DisabledOf(*player, {30, 31}), (std::set<int32_t>{30, 31})) << "nothing to deploy, no battle";
  Unit* army = Add(kPlayer, kArmy, OwnLand(), kInfantry);
  auto pooled = std::make_unique<ArmyDivision>(kNullId, player->GetCountry());
  player->GetCountry()->division_pool.AddTail(pooled.get());
  army->battles.AddTail(TypedId(77, 1));
  player->GetCountry()->HandleEvent(Tick().get());
  EXPECT_TRUE(DisabledOf(*player, {30, 31}).empty());
  army->battles.RemoveAll();
  player->GetCountry()->division_pool.RemoveAll();
}

TEST_F(PlayerEvents, TheZoomButtonsStopAtTheEndsOfTheZoom) {
  for (int32_t zoom = 0; zoom <= kMaxZoom; ++zoom) {
    map.SetZoom(zoom);
    Move();
    // Button 5 is disabled at zoom 0 and button 6 at kMaxZoom; at the steps between, both must be
    // enabled.
    EXPECT_EQ(DisabledOf(*player, {5, 6}),
              zoom == 0 ? std::set<int32_t>{5} : zoom == kMaxZoom ? std::set<int32_t>{6} : std::set<int32_t>{})
        << "zoom " << zoom;
  }
}

TEST_F(PlayerEvents, WhileAConfirmationIsOpenAClickOnTheMapReachesOnlyIt) {
  const uint32_t here = OwnLand();
  Unit* army = Add(kPlayer, kArmy, here, kInfantry);
  player->SelectUnit(army);
  const uint32_t selected = map.GetSelectedProvince();
  // At zoom 1 a refresh would enable button 5. Disabling it by hand on the next line leaves a mark
  // that survives only as long as no refresh runs.
  map.SetZoom(1);
  player->buttons->DisableButton(5);
  player->SetCurrentDivision(army->divisions.GetHead()->value);
  player->OpenConfirmation(0);
  ASSERT_NE(player->confirmDialog, nullptr);
  EXPECT_EQ(Click(600, 400), 0);
  EXPECT_EQ(player->selectedUnits->GetCount(), 1u) << "the map took no click";
  EXPECT_EQ(map.GetSelectedProvince(), selected);
  EXPECT_TRUE(player->buttons->GetButton(5)->disabled) << "the zoom buttons wait for the dialog";
  ClickButton(*player, *player->confirmDialog->cancel);
  EXPECT_EQ(player->confirmDialog, nullptr) << "cancel closes it";
  EXPECT_EQ(army->divisions.GetCount(), 1u) << "and nothing was ordered";
  // With the dialog gone, one move is enough to refresh the buttons and wipe out the mark set by
  // hand.
  Move();
  EXPECT_FALSE(player->buttons->GetButton(5)->disabled);
}

TEST_F(PlayerEvents, AnOpenConfirmationIsDrawnOverTheSidebar) {
  ASSERT_NE(Display::backBuffer, nullptr);
  player->OpenConfirmation(0);
  ASSERT_NE(player->confirmDialog, nullptr);
  // Where the dialog's yes button lies.
  const Button& ok = *player->confirmDialog->ok;
  // The rectangle is copied into plain numbers because the dialog, and its button with it, is
  // destroyed before the last sampling.
  const int32_t left = ok.x, top = ok.y, right = ok.x + ok.GetWidth(), bottom = ok.y + ok.GetHeight();
  const auto pixels = [&] {
    std::vector<uint16_t> out;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) out.push_back(ScreenPixel(x, y));
    return out;
  };
  // One flat colour is laid down first, so a pixel that differs afterwards must have been drawn by
  // DrawInterface.
  Display::backBuffer->Fill(0x1234);
  const std::vector<uint16_t> empty = pixels();
  player->DrawInterface(0);
  EXPECT_NE(pixels(), empty) << "the dialog's yes button is drawn";
  player->confirmDialog.reset();
  Display::backBuffer->Fill(0x1234);
  player->DrawInterface(0);
  EXPECT_EQ(pixels(), empty) << "nothing there once it is closed";
}

TEST_F(PlayerEvents, ANewConfirmationReplacesTheOneOpen) {
  player->OpenConfirmation(0);
  // This pointer is good only until the next OpenConfirmation. The replacement is told apart by
  // its kind, as a new dialog could be given the same address.
  const DeclareWarConfirm* first = player->confirmDialog.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, 0);
  player->OpenConfirmation(1);
  ASSERT_NE(player->confirmDialog, nullptr);
  EXPECT_EQ(player->confirmDialog->kind, 1);
  EXPECT_EQ(player->confirmDialog->owner, player);
}

TEST_F(PlayerEvents, ConfirmingTheOnlyDivisionOfAUnitDisbandsTheUnitAndEmptiesTheSidebar) {
  ScopedValue<uint32_t> local(CountryControllerTable[kPlayer], 1u);
  Unit* army = Add(kPlayer, kArmy, OwnLand(), kInfantry);
  Division* only = army->divisions.GetHead()->value;
  player->SetCurrentDivision(only);
  player->ShowPanel(20);
  RecordingSink sink;
  player->OpenConfirmation(0);
  // Enter is OK.
  EXPECT_EQ(player->GetCountry()->HandleEvent(Key(13).get()), 1);
  EXPECT_EQ(player->confirmDialog, nullptr);
  EXPECT_TRUE(army->divisions.IsEmpty());
  EXPECT_EQ(player->currentPanel, 0);
  EXPECT_TRUE(player->selectedUnits->IsEmpty());
  scheduler.RunAll();
  std::vector<uint16_t> types;
  for (const RecordedEvent& e : sink.events) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<uint16_t>{CKQEVT_KILL_DIVISION, CKQEVT_REQUEST_DISBAND_UNIT}));
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0].sendFlag, 1) << "the other players lose the division too";
}

TEST_F(PlayerEvents, ConfirmingOneOfSeveralDivisionsKeepsTheUnitOnItsPanel) {
  // Two divisions are added so that one is left after the order, and therefore no request to
  // disband may follow.
  Unit* army = Add(kPlayer, kArmy, OwnLand(), kInfantry, 2);
  player->SetCurrentDivision(army->divisions.GetHead()->value);
  RecordingSink sink;
  // Carries out the order directly, without a dialog, and nothing has been selected beforehand.
  player->ExecuteConfirmation(0);
  scheduler.RunAll();
  EXPECT_EQ(army->divisions.GetCount(), 1u);
  EXPECT_EQ(player->currentPanel, 5);
  EXPECT_TRUE(player->selectedUnits->Contains(army)) << "an empty selection takes the unit";
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].type, CKQEVT_KILL_DIVISION);
}

TEST_F(PlayerEvents, TheConfirmationGrowsWithItsMessageAndStaysCentred) {
  std::string tenMore = "One line";
  // The long message has eleven lines in all, the first and ten more.
  for (int i = 0; i < 10; ++i) tenMore += "\nOne line";
  const DeclareWarConfirm shortOne("One line", 0, player);
  const DeclareWarConfirm longOne(tenMore.c_str(), 0, player);
  // The height the dialog was laid out for, read back from where its buttons stand.
  const auto height = [](const DeclareWarConfirm& d) { return d.ok->y + 30 - d.y; };
  // Taking away the fixed 120 pixels leaves the height of one line. If a line took 16 pixels, the
  // dialogs would be 136 and 296 pixels high.
  const int32_t oneLine = height(shortOne) - 120;
  EXPECT_GT(oneLine, 0) << "the message's line and 120 pixels";
  EXPECT_EQ(height(longOne), height(shortOne) + 10 * oneLine) << "ten lines more, ten line heights taller";
  for (const DeclareWarConfirm* dialog : {&shortOne, &longOne}) {
    const int32_t h = height(*dialog);
    EXPECT_EQ(dialog->x, 1024 / 2 - 160);
    // The height is halved in whole pixels before it is subtracted, so an odd height must be
    // rounded the same way in the dialog.
    EXPECT_EQ(dialog->y, 768 / 2 - h / 2) << "centred whatever its height";
    EXPECT_EQ(dialog->cancel->y, dialog->ok->y);
    // With the dialog's left edge at 352, the button centres fall at 592 and 432, each 80 pixels
    // from the screen's middle at 512.
    EXPECT_EQ(dialog->ok->x + dialog->ok->GetWidth() / 2, dialog->x + 240);
    EXPECT_EQ(dialog->cancel->x + dialog->cancel->GetWidth() / 2, dialog->x + 80);
  }
}

TEST_F(PlayerEvents, EscapeAndCancelPostNothingAndOkRunsTheOrderOnce) {
  Unit* army = Add(kPlayer, kArmy, OwnLand(), kInfantry, 3);
  player->SetCurrentDivision(army->divisions.GetHead()->value);
  RecordingSink sink;
  player->OpenConfirmation(0);
  EXPECT_EQ(player->GetCountry()->HandleEvent(Key(14).get()), 1) << "Escape is CANCEL";
  EXPECT_EQ(player->confirmDialog, nullptr);
  player->OpenConfirmation(0);
  ClickButton(*player, *player->confirmDialog->cancel);
  EXPECT_EQ(player->confirmDialog, nullptr);
  scheduler.RunAll();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(army->divisions.GetCount(), 3u);

  player->OpenConfirmation(0);
  ClickButton(*player, *player->confirmDialog->ok);
  EXPECT_EQ(player->confirmDialog, nullptr);
  player->GetCountry()->HandleEvent(Key(13).get());  // nothing open to take it
  scheduler.RunAll();
  size_t kills = 0;
  for (const RecordedEvent& e : sink.events) kills += e.type == CKQEVT_KILL_DIVISION;
  EXPECT_EQ(kills, 1u);
  EXPECT_EQ(army->divisions.GetCount(), 2u);
}

TEST_F(PlayerEvents, ConfirmingADivisionAlreadyGoneDoesNothing) {
  Unit* army = Add(kPlayer, kArmy, OwnLand(), kInfantry, 2);
  Division* gone = army->divisions.GetHead()->value;
  player->SetCurrentDivision(gone);
  // It is taken off the list before it is deleted, so the unit is not left holding a dangling
  // pointer.
  army->divisions.Remove(gone);
  delete gone;
  player->ShowPanel(20);
  const int32_t shown = player->currentPanel;  // the division panel gives way to panel 0 without a division
  RecordingSink sink;
  player->ExecuteConfirmation(0);
  scheduler.RunAll();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(player->currentPanel, shown);
  EXPECT_EQ(army->divisions.GetCount(), 1u);
}

TEST_F(PlayerEvents, ParatroopersWithoutRoomLeaveTheSelectionEmptyAndSayNotEnoughRoom) {
  ScopedValue<uint32_t> local(CountryControllerTable[kPlayer], 1u);
  Unit* troops = Add(kPlayer, kArmy, OwnLand(), kInfantry);
  player->SelectUnit(troops);
  const uint32_t windows = screen->windows.GetCount();
  RecordingSink sink;
  player->ExecuteConfirmation(1);
  EXPECT_TRUE(player->selectedUnits->IsEmpty());
  EXPECT_EQ(player->currentPanel, 0);
  // This has to be an ASSERT, since the next line dereferences the newest window and relies on its
  // being the one just added.
  ASSERT_EQ(screen->windows.GetCount(), windows + 1);
  EXPECT_NE(dynamic_cast<MessageDialog*>(screen->windows.GetTail()->value), nullptr);
  scheduler.RunAll();
  EXPECT_TRUE(sink.events.empty()) << "nobody boards";
}

// A pop-up that answers the event it is offered and may take another pop-up with it.
class TestPopup : public UIElement {
 public:
  TestPopup(LocalPlayer* owner, int answer, std::vector<int>* seen, int name)
      : owner_(owner), answer_(answer), seen_(seen), name_(name) {
    owner_->AddPopup(this);
  }
  ~TestPopup() override { owner_->RemovePopup(this); }
  int HandleEvent(CKQEvent*) override {
    seen_->push_back(name_);
    if (victim) {
      delete victim;
      victim = nullptr;
    }
    return answer_;
  }
  TestPopup* victim = nullptr;

 private:
  LocalPlayer* owner_;
  int answer_;
  std::vector<int>* seen_;
  int name_;
};

TEST_F(PlayerEvents, PopUpsSeeInputNewestFirstAndMayGoDuringTheWalk) {
  std::vector<int> seen;
  auto* oldest = new TestPopup(player, 0, &seen, 1);
  auto* middle = new TestPopup(player, 0, &seen, 2);
  auto* newest = new TestPopup(player, 0, &seen, 3);
  newest->victim = middle;  // the next one the walk would offer the event
  EXPECT_EQ(Move(), 0);
  EXPECT_EQ(seen, (std::vector<int>{3, 1}));
  EXPECT_EQ(player->popupWindows.GetCount(), 2u);
  // A pop-up that closes is deleted and the input taken; the press on the map is forgotten.
  seen.clear();
  new TestPopup(player, 1, &seen, 4);
  player->leftButtonState = 1;
  EXPECT_EQ(player->GetCountry()->HandleEvent(Key('x').get()), 3);
  EXPECT_EQ(player->leftButtonState, 0);
  EXPECT_EQ(seen, (std::vector<int>{4}));
  EXPECT_EQ(player->popupWindows.GetCount(), 2u);
  // Timer events never reach them; the rest go with the player country.
  seen.clear();
  player->GetCountry()->HandleEvent(Tick().get());
  EXPECT_TRUE(seen.empty());
  (void)oldest;
}

TEST_F(PlayerEvents, TheGameStartCentresTheMapOnTheCapitalAndSelectsIt) {
  // A capital well inside the map, where the view is never held at an edge.
  const uint32_t capital = Find([](const Province& p) {
    const MapPoint c = GetProvinceCenter(static_cast<int32_t>(p.GetId()));
    return p.IsLand() && c.y > 3000 && c.y < 8000 && c.x > 3000 && c.x < 26000;
  });
  ASSERT_GT(capital, 0u);
  GetProvince(capital)->owner = GetProvince(capital)->controller = player->GetCountry();
  player->GetCountry()->capital = capital;
  std::unique_ptr<CKQEvent> started(MakeInputEvent(CKQEVT_GAME_STARTED, 0, 0, 0, 0));
  player->GetCountry()->HandleEvent(started.get());
  EXPECT_EQ(map.GetSelectedProvince(), capital);
  EXPECT_EQ(player->currentPanel, 4);
  EXPECT_EQ(map.GetCentre(), GetProvinceCenter(static_cast<int32_t>(capital)));
  // A saved game opens where its player left the map, the capital selected.
  {
    ScenarioHeader header;
    header.saved = 1;
    ScopedService<ScenarioHeader> savedGame(TheScenarioHeader, &header);
    player->ShowPanel(0);
    map.ScrollTo(9000, 5000);
    const MapPoint left = map.GetCentre();
    player->GetCountry()->HandleEvent(started.get());
    EXPECT_EQ(map.GetCentre(), left);
    EXPECT_EQ(map.GetSelectedProvince(), capital);
    EXPECT_EQ(player->currentPanel, 4);
  }
  // Shown on another panel, the map stays where it is.
  player->ShowPanel(9);
  map.SelectProvince(1);
  player->GetCountry()->HandleEvent(started.get());
  EXPECT_EQ(map.GetSelectedProvince(), 1u);
  EXPECT_EQ(player->currentPanel, 9);
}

}  // namespace
