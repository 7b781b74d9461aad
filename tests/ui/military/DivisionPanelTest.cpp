// The division panel, its brigade pop-up and the ships sunk panel on the sample world: the
// enabling of the commands, what they send, the rename on leaving and the guards for a
// division that is missing or outside a unit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/TextInput.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/GameLists.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/military/BrigadePopup.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/DivisionPanel.h"
#include "ui/military/DivisionPlate.h"
#include "ui/military/ShipsSunkPanel.h"

namespace {

using playertest::PlayerWorldFixture;

constexpr int32_t kStrategicBomber = 14;
// A pool entry of this type is a lone brigade; which kind it is stands in brigadeType, not here.
constexpr int32_t kLooseBrigade = 31;

class DivisionPanelTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = GameDate(0, 0, 0, 1936);
    land = Find([](const Province& p) { return p.IsLand(); });
    ASSERT_GT(land, 0u);
    // The player's own capital: supplied, and where its pool's brigades wait.
    MakeCapital(land);
    SetBrigadeAllowed(kArtilleryBrigade, kInfantry);
    // The panels stay owned by the player. A cast gives null if the slot holds another kind of
    // panel, and the assertions below then stop the setup.
    panel = dynamic_cast<DivisionPanel*>(player->panels[20].get());
    sunkPanel = dynamic_cast<ShipsSunkPanel*>(player->panels[16].get());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(sunkPanel, nullptr);
    schedulerService.emplace(TheScheduler, &scheduler);
  }
  void TearDown() override {
    // Leaving the panel comes first because it can still send a rename, which needs the scheduler
    // in place. Clear() then drops whatever is queued, and only after that is the service ended.
    player->ShowPanel(0);
    ClearSunkShips();
    scheduler.Clear();
    schedulerService.reset();
    ClearAllowedBrigades(kInfantry);
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }

  void Show(Division* d, int32_t index = 20) {
    player->SetCurrentDivision(d);
    player->ShowPanel(index);
    Display::backBuffer->Fill(0);
    if (index == 20)
      panel->Draw(0);
    else
      sunkPanel->Draw(0);
  }
  static Point Centre(Drawable& d) {
    const Point at = d.GetPosition();
    return {at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2};
  }
  int ClickAt(int32_t x, int32_t y) {
    panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    return panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, x, y).get());
  }
  int Click(Drawable& d) {
    const Point c = Centre(d);
    return ClickAt(c.x, c.y);
  }
  void Refresh() { panel->HandleEvent(dialogtest::Mouse(CKQEVT_MOUSEMOVE, 2, 2).get()); }
  size_t Ran(const RecordingSink& sink, uint16_t type) {
    scheduler.RunAll();
    size_t n = 0;
    for (const RecordedEvent& e : sink.events) n += e.type == type;
    return n;
  }
  static Division* First(Unit* u) { return u->divisions.GetHead()->value; }
  // A loose brigade of the type in the player's pool.
  Division* PoolBrigade(int32_t brigade, bool dormant = false) {
    auto* entry = new ArmyDivision(kNullId, player->GetCountry());
    entry->type = kLooseBrigade;
    entry->brigadeType = brigade;
    entry->dormant = dormant ? 1 : 0;
    entry->SetName("Pool brigade");
    player->GetCountry()->division_pool.AddTail(entry);
    return entry;
  }
  // A ship sunk by the sinker, in the list of sunk ships.
  Division* Sunk(const char* name, const Division& sinker, int32_t type = kDestroyer) {
    auto* ship = new Ship(kNullId, nullptr);
    ship->type = type;
    ship->SetName(name);
    ship->sunkBy = *sinker.GetTypedId();
    AddSunkShip(ship);
    return ship;
  }

  uint32_t land = 0;
  DivisionPanel* panel = nullptr;
  ShipsSunkPanel* sunkPanel = nullptr;
  Scheduler scheduler;
  // Optional so that TearDown can end the service at a chosen point, before the base fixture is
  // taken down.
  std::optional<ScopedService<Scheduler>> schedulerService;
};

TEST_F(DivisionPanelTest, WithoutADivisionInAUnitBothPanelsShowPanelZero) {
  // The entry lies in the pool and has no unit, which makes it as unfit for both panels as no
  // division at all. With two panels and two divisions the loops check four cases.
  Division* entry = PoolBrigade(kArtilleryBrigade);
  for (int32_t index : {20, 16})
    for (Division* d : {static_cast<Division*>(nullptr), entry}) {
      SCOPED_TRACE(index);
      // Starting from panel 5 proves that the fallback really switches; from panel 0 the check
      // would also pass if nothing happened.
      player->ShowPanel(5);
      player->SetCurrentDivision(d);
      player->ShowPanel(index);
      EXPECT_EQ(player->currentPanel, 0) << (d ? "a pool entry" : "no division");
    }
  // A division that goes while shown: the next event leaves the panel, nothing is drawn.
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  Division* gone = First(army);
  Show(gone);
  ASSERT_EQ(player->currentPanel, 20);
  // Taken out of the unit's list before it is deleted, so the list keeps no pointer to freed
  // memory. The second division keeps the army from being empty.
  army->divisions.Remove(gone);
  delete gone;
  // Panel 20 is still the current one here: drawing has to cope with the missing division before
  // an event has had the chance to leave the panel.
  EXPECT_EQ(panel->Draw(0), 0);
  Refresh();
  EXPECT_EQ(player->currentPanel, 0);
}

TEST_F(DivisionPanelTest, TheAttachDetachAndDisbandButtonsFollowTheDivisionsState) {
  // Only one of attach and detach is shown: attach while the division has a free slot,
  // detach once it holds a brigade. The shown one follows the table.
  struct Case {
    const char* what;
    bool brigade, onlyDormant, fighting, locked, foreignController, outOfSupply;
    bool brigadeButton, disband;
  };
  const Case cases[] = {
      {"a free slot and a brigade in the pool", false, false, false, false, false, false, true, true},
      {"only a dormant brigade in the pool", false, true, false, false, false, false, false, true},
      {"in battle", false, false, true, false, false, false, false, false},
      {"locked", false, false, false, true, false, false, false, true},
      {"another country controls the unit", false, false, false, false, true, false, false, false},
      {"out of supply", false, false, false, false, false, true, false, true},
      {"a brigade attached", true, false, false, false, false, false, true, true},
      {"a brigade attached, locked", true, false, false, true, false, false, false, true},
      {"a brigade attached, out of supply", true, false, false, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
    Division* d = First(army);
    if (c.brigade) d->brigadeType = kArtilleryBrigade;
    Division* entry = PoolBrigade(kArtilleryBrigade, c.onlyDormant);
    if (c.fighting) army->battles.AddTail(TypedId(9999, 1));
    d->locked = c.locked ? 1 : 0;
    if (c.foreignController) army->SetControllerIndex(kAlly);
    Province& home = *GetProvince(land);
    if (c.outOfSupply) player->GetCountry()->capital = 0;
    Show(d);
    Refresh();
    Button& shown = c.brigade ? *panel->detachButton : *panel->attachButton;
    EXPECT_EQ(!shown.disabled, c.brigadeButton);
    EXPECT_EQ(shown.GetPosition().x, 152);
    EXPECT_EQ(!panel->disbandButton->disabled, c.disband);
    // The button that does not apply stands off the screen.
    EXPECT_LT((c.brigade ? panel->attachButton : panel->detachButton)->GetPosition().x, 0);
    player->ShowPanel(0);
    player->GetCountry()->capital = land;
    home.controller = player->GetCountry();
    army->battles.RemoveAll();
    player->GetCountry()->division_pool.Remove(entry);
    delete entry;
  }
}

TEST_F(DivisionPanelTest, AShipNeverDetachesAndItsKillsButtonWaitsForAVictim) {
  Unit* fleet = Add(kPlayer, kFleet, land, kBattleship, 1);
  Division* ship = First(fleet);
  // One brigade in a ship leaves slots free, a state the infantry cases cannot reach: it holds
  // something to detach and can still take more.
  ship->AddBrigade(16, 0);
  ASSERT_EQ(ship->GetBrigadeCount(), 1);
  ASSERT_TRUE(ship->CanTakeBrigade());
  Show(ship);
  Refresh();
  EXPECT_TRUE(panel->detachButton->disabled) << "a ship with a free slot";
  EXPECT_TRUE(panel->killsButton->disabled) << "nothing sunk yet";
  // Filled slot by slot, never more often than a ship has slots.
  for (int32_t slot = 1; slot < kMaxShipBrigades && ship->CanTakeBrigade(); ++slot) ship->AddBrigade(16 + slot, 0);
  // The loop above can also end at the slot limit. This makes sure it ended because the ship is
  // full, which is what brings the detach button on screen.
  ASSERT_FALSE(ship->CanTakeBrigade());
  panel->Draw(0);
  Refresh();
  EXPECT_TRUE(panel->detachButton->disabled) << "a full ship";
  EXPECT_GE(panel->detachButton->GetPosition().x, 0) << "the detach button is shown";
  RecordingSink sink;
  // The button is visible but disabled, so the click must send nothing even after the scheduler
  // has run.
  Click(*panel->detachButton);
  EXPECT_EQ(Ran(sink, CKQEVT_REMOVE_BRIGADE), 0u);
  // A clicked kills button of a ship that sank nothing does nothing.
  Click(*panel->killsButton);
  EXPECT_EQ(player->currentPanel, 20);
  // The victim is added while the panel is open; the next event is enough to enable the button,
  // without opening the panel again.
  Sunk("Victim", *ship);
  Refresh();
  EXPECT_FALSE(panel->killsButton->disabled);
  Click(*panel->killsButton);
  EXPECT_EQ(player->currentPanel, 16);
}

TEST_F(DivisionPanelTest, TheNukeButtonsLoadAndUnloadOnlyAWingThatMay) {
  Unit* group = Add(kPlayer, kAirGroup, land, kStrategicBomber, 1);
  group->base = land;
  Division* wing = First(group);
  struct Case {
    const char* what;
    int32_t stock;
    bool moving;
    bool enabled;
  };
  for (const Case& c : {Case{"a bomb in stock", 1, false, true}, Case{"no bomb", 0, false, false},
                        Case{"moving", 1, true, false}}) {
    SCOPED_TRACE(c.what);
    player->GetCountry()->nuclearWeapons = c.stock;
    if (c.moving) group->movePath.AddTail(static_cast<uint16_t>(land));
    Show(wing);
    Refresh();
    EXPECT_EQ(!panel->loadNukeButton->disabled, c.enabled);
    EXPECT_LT(panel->unloadNukeButton->GetPosition().x, 0);
    group->movePath.RemoveAll();
  }
  player->GetCountry()->nuclearWeapons = 1;
  Show(wing);
  RecordingSink sink;
  Click(*panel->loadNukeButton);
  EXPECT_EQ(Ran(sink, CKQEVT_LOAD_NUKE), 1u);
  EXPECT_TRUE(wing->CarriesNuke());
  EXPECT_EQ(player->GetCountry()->nuclearWeapons, 0);
  panel->Draw(0);
  Refresh();
  EXPECT_FALSE(panel->unloadNukeButton->disabled);
  Click(*panel->unloadNukeButton);
  EXPECT_EQ(Ran(sink, CKQEVT_UNLOAD_NUKE), 1u);
  EXPECT_FALSE(wing->CarriesNuke());
  EXPECT_EQ(player->GetCountry()->nuclearWeapons, 1);
}

TEST_F(DivisionPanelTest, LeavingThePanelOrTurningThePageSendsAChangedNameOnce) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 2);
  Division* d = First(army);
  d->SetName("1st Infantry");
  // Each pair holds the text left in the field and the number of renames expected. The first text
  // equals the current name, so leaving sends nothing; the second differs and is sent once.
  for (const auto& [typed, renames] :
       std::vector<std::pair<std::string, size_t>>{{"1st Infantry", 0}, {"Iron Division", 1}}) {
    SCOPED_TRACE(typed);
    Show(d);
    panel->nameField->SetText(typed.c_str());
    RecordingSink sink;
    player->ShowPanel(0);
    EXPECT_EQ(Ran(sink, CKQEVT_RENAME_OBJECT), renames);
    // Holds in both rows: the name was either right already or was set by the rename that Ran()
    // carried out.
    EXPECT_STREQ(d->GetName(), typed.c_str());
  }
  Show(d);
  panel->nameField->SetText("Steel Division");
  RecordingSink sink;
  // The rename belongs to the division being left, so it has to be sent before the panel takes up
  // the next one.
  panel->ShowNext();
  EXPECT_EQ(Ran(sink, CKQEVT_RENAME_OBJECT), 1u);
  EXPECT_EQ(panel->GetDivision(), army->divisions.GetTail()->value) << "the next division is shown";
  // The army has two divisions, so a second step wraps around to the first. The division left this
  // time kept its name, and the total stays at 1.
  panel->ShowNext();
  EXPECT_EQ(panel->GetDivision(), d) << "from the last back to the first";
  EXPECT_EQ(Ran(sink, CKQEVT_RENAME_OBJECT), 1u) << "an unchanged name is not sent";
}

TEST_F(DivisionPanelTest, CtrlKeepsKeysAwayFromTheNameField) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  Division* d = First(army);
  d->SetName("Guard");
  Show(d);
  const Point field{40, 126};
  ClickAt(field.x, field.y);
  // Without the focus the key would be ignored anyway, and the check below would say nothing about
  // Ctrl.
  ASSERT_TRUE(panel->nameField->focused);
  TheInputState.ctrlDown = true;
  panel->HandleEvent(dialogtest::Key('x').get());
  // The input state is shared by the whole program, so a Ctrl left down would change later tests.
  TheInputState.ctrlDown = false;
  EXPECT_STREQ(panel->nameField->text.get(), "Guard");
  EXPECT_TRUE(panel->IsNavigationBlocked());
}

TEST_F(DivisionPanelTest, TheBrigadePopupOffersFittingBrigadesAndAttachesTheOneClicked) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  Division* d = First(army);
  Division* wanted = PoolBrigade(kArtilleryBrigade);
  PoolBrigade(kArtilleryBrigade, true);  // dormant
  PoolBrigade(kEscortBrigade);           // does not fit an infantry division
  auto* whole = new ArmyDivision(kNullId, player->GetCountry());  // a whole division, no loose brigade
  whole->type = kInfantry;
  player->GetCountry()->division_pool.AddTail(whole);
  Show(d);
  Refresh();
  Click(*panel->attachButton);
  ASSERT_NE(panel->popup, nullptr);
  ASSERT_EQ(panel->popup->list->GetCount(), 1u);
  auto* row = static_cast<ForcePoolItem*>(panel->popup->list->GetHead()->value);
  EXPECT_EQ(row->GetEntry(), wanted);
  // As in the game, an event comes before the pop-up's first picture: its list places its rows
  // from the first event on.
  Refresh();
  panel->Draw(0);
  ASSERT_GE(row->plate->GetPosition().x, 0) << "the row is shown";
  RecordingSink sink;
  Click(*row->plate);
  EXPECT_EQ(panel->popup, nullptr) << "attaching closes the pop-up";
  EXPECT_EQ(Ran(sink, CKQEVT_ADD_BRIGADE), 1u);
  EXPECT_EQ(d->GetBrigadeType(), kArtilleryBrigade);
  // A release outside the pop-up closes it unchanged.
  d->brigadeType = 0;
  PoolBrigade(kArtilleryBrigade);
  panel->Draw(0);
  Refresh();
  Click(*panel->attachButton);
  ASSERT_NE(panel->popup, nullptr);
  ClickAt(600, 300);
  EXPECT_EQ(panel->popup, nullptr);
}

TEST_F(DivisionPanelTest, TheShipsSunkPanelListsTheVictimsInTheOrderTheyWentDown) {
  Unit* fleet = Add(kPlayer, kFleet, land, kDestroyer, 2);
  Division* ship = First(fleet);
  Division* other = fleet->divisions.GetTail()->value;
  const char* names[] = {"Alpha", "Bravo", "Charlie"};
  Sunk(names[0], *ship);
  // A victim of the other ship stands between two of ours, so the list has to pick by sinker and
  // still keep the order.
  Sunk("Not ours", *other);
  Sunk(names[1], *ship);
  Sunk(names[2], *ship);
  EXPECT_EQ(ship->GetSunkCount(), 3);
  EXPECT_EQ(other->GetSunkCount(), 1);
  Show(ship, 16);
  ASSERT_EQ(player->currentPanel, 16);
  // Also keeps the index into the three names within bounds in the loop below.
  ASSERT_EQ(sunkPanel->list->GetCount(), 3u);
  size_t i = 0;
  for (auto* n = sunkPanel->list->GetHead(); n; n = n->next, ++i)
    EXPECT_STREQ(static_cast<DivisionPlate*>(n->value)->GetDivision()->GetName(), names[i]);
  ASSERT_NE(sunkPanel->shipPlate, nullptr);
  EXPECT_EQ(sunkPanel->shipPlate->GetDivision(), ship);
}

TEST_F(DivisionPanelTest, TheKillsDetailNamesEveryVictimHoweverLongTheList) {
  Unit* fleet = Add(kPlayer, kFleet, land, kDestroyer, 1);
  Division* ship = First(fleet);
  const std::string longName(60, 'x');
  // The names alone make 200 * 60 letters plus 490 digits, 12490 characters, well above the length
  // checked below.
  constexpr int kVictims = 200;
  for (int i = 0; i < kVictims; ++i) Sunk((longName + std::to_string(i)).c_str(), *ship);
  Show(ship);
  const Point c = Centre(*panel->killsButton);
  const char* detail = panel->GetTooltipDetail(c.x, c.y);
  ASSERT_NE(detail, nullptr);
  const std::string text = detail;
  EXPECT_GT(text.size(), 5120u);
  // The bracket after the number makes the match exact: victim 0 is found by "x0 (", which victims
  // 10 or 100 do not contain. Finding the first and the last victim shows that neither end was
  // cut.
  EXPECT_NE(text.find(longName + "0 ("), std::string::npos);
  EXPECT_NE(text.find(longName + std::to_string(kVictims - 1) + " ("), std::string::npos);
  EXPECT_STREQ(panel->GetTooltip(c.x, c.y), GetText("VIEWSUNK_IRO"));
}

TEST_F(DivisionPanelTest, TheDisbandTooltipFormatsTheManpowerReturned) {
  Unit* army = Add(kPlayer, kArmy, land, kInfantry, 1);
  Division* d = First(army);
  Show(d);
  const Point c = Centre(*panel->disbandButton);
  const char* text = panel->GetTooltip(c.x, c.y);
  ASSERT_NE(text, nullptr);
  // Without a model record nothing returns.
  EXPECT_EQ(std::string(text), FormatCheckedArgs(GetText("DISBAND_IRO"), {0.0}));
  // The comparison above runs the same text through the same formatter, so a placeholder left
  // unfilled on both sides would pass it. This check catches that.
  EXPECT_EQ(std::string(text).find('%'), std::string::npos) << text;
}

}  // namespace
