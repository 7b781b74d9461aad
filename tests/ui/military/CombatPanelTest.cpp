// The combat panels, their division plates and the battle list on the sample world, with
// battles made in its provinces.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/DialogTestSupport.h"
#include "engine/PatternPlayer.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "ui/military/CombatListItem.h"
#include "ui/military/CombatListPanel.h"
#include "ui/military/CombatPanel.h"
#include "ui/military/CombatUnitPlate.h"

namespace {

using playertest::PlayerWorldFixture;

// Runs the combat panel, its plates and the battle list against battles started in provinces of
// the sample world. A test makes a battle, usually names it with SetCurrentCombat, and then shows
// panel 3 or 10; that order matters, since the panel is filled from the current battle or the
// selected units. Later changes are picked up when Offer sends a timer tick. The provinces of
// started battles are recorded so that TearDown can delete the battles before the world is taken
// down.
class CombatPanelTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    playerKind.emplace(CountryControllerTable[kPlayer], 1u);
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = GameDate(0, 0, 0, 1936);
    // A neighbour is required here because the next search needs a second land province beside
    // this one; 0 from a search means that nothing was found.
    land = Find([](const Province& p) { return p.IsLand() && p.neighbour_count > 0; });
    ASSERT_GT(land, 0u);
    neighbour = Neighbour(land, [](const Province& p) { return p.IsLand(); });
    ASSERT_GT(neighbour, 0u);
    sea = Find([](const Province& p) { return IsOcean(p); });
    ASSERT_GT(sea, 0u);
  }
  void TearDown() override {
    // A province can be in the list more than once, or already be emptied by the test, so deleting
    // has to work where no battle is left.
    for (uint32_t p : battleProvinces) GetProvince(p)->DeleteCombats();
    if (player) player->currentCombat = kNullId;
    TheTextDatabase.ClearAll();
    playerKind.reset();
    PlayerWorldFixture::TearDown();
  }
  // Starts a battle that has no units yet; they are added afterwards with OnAddUnit, with true for
  // the attacking side.
  Combat* Battle(uint32_t kind, uint32_t province) {
    Combat* battle = GetProvince(province)->StartCombat(kNullId, kind, NewTypedId());
    battleProvinces.push_back(province);
    return battle;
  }
  // A land battle of the player's army against the enemy's, both in the province.
  Combat* LandBattle(uint32_t province, int attackers = 1, int defenders = 1) {
    Combat* battle = Battle(kLandCombat, province);
    battle->OnAddUnit(Add(kPlayer, kArmy, province, kInfantry, attackers), true);
    battle->OnAddUnit(Add(kEnemy, kArmy, province, kInfantry, defenders), false);
    return battle;
  }
  // The unit needs at least one division, as the list's head is read without a check.
  static Division* First(Unit* unit) { return unit->divisions.GetHead()->value; }
  static Division* FirstOf(const CombatSide& side) { return First(side.GetUnits().GetHead()->value); }
  CombatPanel& Panel(int32_t index = 3) { return *static_cast<CombatPanel*>(player->panels[static_cast<size_t>(index)].get()); }
  CombatListPanel& ListPanel() { return *static_cast<CombatListPanel*>(player->panels[10].get()); }
  // Panels refresh while handling an event, so a tick serves as the next event without any mouse
  // or key input.
  static int Offer(SidebarPanel& panel) {
    auto tick = dialogtest::Mouse(CKQEVT_TIMER_TICK_LOOP, 0, 0);
    return panel.HandleEvent(tick.get());
  }
  static std::string Text(const char* t) { return t ? t : "(none)"; }

  uint32_t land = 0, neighbour = 0, sea = 0;
  std::vector<uint32_t> battleProvinces;
  std::optional<ScopedValue<uint32_t>> playerKind;
};

// ---- The division plates

TEST_F(CombatPanelTest, PlateMetersTakeTheValueTimesPointTwoSix) {
  Combat* battle = LandBattle(land);
  Division* d = FirstOf(*battle->attacker);
  CombatUnitPlate plate(d, battle);
  // The single-precision 0.26 is slightly below the true value: 100 times it is 25.999999, cut to
  // 25, and 50 times it is 12.9999995, cut to 12. Rounding the product to single precision first
  // would give 26 and 13.
  const std::pair<float, int32_t> cases[] = {{100.0f, 25}, {50.0f, 12}, {0.0f, 0}, {3.9f, 1}};
  for (const auto& [value, frame] : cases) {
    // The values change after the plate is made, so Draw has to read them from the division each
    // time.
    d->strength = d->organisation = value;
    plate.SetPosition(16, 336);
    plate.Draw(0);
    EXPECT_EQ(plate.strengthMeter->currentFrame, frame) << value;
    EXPECT_EQ(plate.organisationMeter->currentFrame, frame) << value;
  }
}

TEST_F(CombatPanelTest, FireStatusFollowsDistanceTargetAndWar) {
  Combat* battle = Battle(kNavalCombat, sea);
  Unit* own = Add(kPlayer, kFleet, sea, kDestroyer, 1);
  Unit* enemy = Add(kEnemy, kFleet, sea, kDestroyer, 1);
  Unit* ally = Add(kAlly, kFleet, sea, kDestroyer, 1);
  battle->OnAddUnit(own, true);
  battle->OnAddUnit(enemy, false);
  auto& naval = static_cast<Navalcombat&>(*battle);
  auto* ship = static_cast<Ship*>(First(own));
  // With the battle at distance 1.0, a reach of 0.5 gives frame 0 even with a valid target. In
  // reach, no target or an organisation of 0.2 gives 3, an ally as target 2, and an enemy 1. Each
  // row before the last changes one thing from the firing case.
  struct Case {
    float reach;
    Division* target;
    float organisation;
    int32_t frame;
    const char* why;
  } cases[] = {
      {0.5f, First(enemy), 50.0f, 0, "out of range"},
      {1.5f, nullptr, 50.0f, 3, "no target"},
      {1.5f, First(enemy), 0.2f, 3, "cannot fight"},
      {1.5f, First(ally), 50.0f, 2, "a target it is not at war with"},
      {1.5f, First(enemy), 50.0f, 1, "firing"},
  };
  naval.distance = 1.0f;
  for (const Case& c : cases) {
    ship->distance = c.reach;
    ship->target = c.target ? *c.target->GetTypedId() : kNullId;
    ship->organisation = c.organisation;
    EXPECT_EQ(CombatUnitPlate::FireStatus(*ship, *battle), c.frame) << c.why;
  }
}

TEST_F(CombatPanelTest, ATransportShowsOnlyThatItDoesNotFire) {
  Combat* battle = Battle(kNavalCombat, sea);
  Unit* fleet = Add(kPlayer, kFleet, sea, CombatUnitPlate::kTransportType, 1);
  battle->OnAddUnit(fleet, true);
  battle->OnAddUnit(Add(kEnemy, kFleet, sea, kDestroyer, 1), false);
  // Enough to fight, so the missing modifier lines come from the type and not from exhaustion.
  First(fleet)->organisation = 50.0f;
  CombatUnitPlate plate(First(fleet), battle);
  const std::string tip = Text(plate.GetTooltip(0, 0));
  EXPECT_NE(tip.find(GetText("TRANSPORT_MAY_NOTFIRE")), std::string::npos) << tip;
  EXPECT_EQ(tip.find("-----"), std::string::npos) << "no modifier lines: " << tip;
}

TEST_F(CombatPanelTest, ModifierLinesKeepTheirOwnSign) {
  // The fraction is shown in percent: -0.05 becomes -5.00. A plus is written above zero only, and
  // negative zero loses the sign that printf would keep.
  const std::pair<float, const char*> cases[] = {
      {-0.05f, "Rain: -5.00\n"}, {0.0f, "Rain: 0.00\n"}, {-0.0f, "Rain: 0.00\n"}, {0.25f, "Rain: +25.00\n"}};
  for (const auto& [value, line] : cases) EXPECT_EQ(CombatUnitPlate::ModifierLine("Rain", value), line) << value;
}

TEST_F(CombatPanelTest, ALandDivisionFromANeighbourNamesItsOrigin) {
  Combat* battle = LandBattle(land);
  Unit* fromNext = Add(kPlayer, kArmy, neighbour, kInfantry, 1);
  battle->OnAddUnit(fromNext, true);
  for (Division* d : {First(fromNext), FirstOf(*battle->defender)}) d->organisation = 50.0f;
  const std::string origin = FormatCheckedArgs(GetText("BATTLE_ORIGIN"), {GetProvince(neighbour)->GetName()});
  CombatUnitPlate away(First(fromNext), battle);
  EXPECT_NE(Text(away.GetTooltip(0, 0)).find(origin), std::string::npos);
  CombatUnitPlate here(FirstOf(*battle->defender), battle);
  EXPECT_EQ(Text(here.GetTooltip(0, 0)).find(origin), std::string::npos);
}

TEST_F(CombatPanelTest, APlateOfAGoneDivisionDrawsAndTellsNothing) {
  Combat* battle = LandBattle(land);
  CombatUnitPlate plate(nullptr, battle);
  EXPECT_EQ(plate.GetTooltip(0, 0), nullptr);
  EXPECT_EQ(plate.Draw(0), 0);
}

// ---- The combat panel

TEST_F(CombatPanelTest, ElevenModifiersShowTheFirstTenInTableOrder) {
  Combat* battle = LandBattle(land);
  CombatPanel& panel = Panel();
  const uint32_t flagged[] = {40, 41, 42, 43, 44, 45, 46, 47, 49, 2, 9};
  for (uint32_t id : flagged) battle->modifierFlags[id] = 1;
  panel.BuildModifierIcons(*battle);
  // All eleven stay in the list; the limit of ten concerns the places on screen.
  ASSERT_EQ(panel.shownModifiers.size(), 11u);
  const char* order[] = {"CRB_BLI", "CRB_FOREST", "CRB_AIRCOMBAT", "CRB_EXPERI", "CRB_INTERC", "CRB_MISEFF",
                         "CRB_MULTIP", "CRB_SURPNL", "CRB_RDRSTN", "CRB_COMARM", "CRB_BCOMAR"};
  for (size_t i = 0; i < 11; ++i) EXPECT_STREQ(panel.shownModifiers[i].textKey, order[i]) << i;
  // Icons spread from the middle in steps of 24, left side first: 128, 128 - 24 = 104, 128 + 24 =
  // 152, 128 - 48 = 80.
  const std::pair<int32_t, int32_t> places[] = {{128, 280}, {104, 280}, {152, 280}, {80, 280}};
  for (size_t i = 0; i < 4; ++i) {
    const Point at = panel.shownModifiers[i].icon->GetPosition();
    EXPECT_EQ(at.x, places[i].first) << i;
    EXPECT_EQ(at.y, places[i].second) << i;
  }
  EXPECT_EQ(panel.shownModifiers[10].icon->GetPosition().x, -100) << "the eleventh stays off screen";
}

TEST_F(CombatPanelTest, StrikesOnPortsAndAirBasesListOnlyAttackingCarriers) {
  for (uint32_t kind : {kPortStrike, kAirbaseStrike, kGroundStrike}) {
    SCOPED_TRACE(kind);
    Combat* battle = Battle(kind, land);
    Unit* fleet = Add(kPlayer, kFleet, sea, kCarrier, 1);
    fleet->divisions.GetTail()->value->type = kCarrier;
    Unit* more = Add(kPlayer, kFleet, sea, kDestroyer, 2);
    battle->OnAddUnit(fleet, true);
    battle->OnAddUnit(more, true);
    battle->OnAddUnit(Add(kEnemy, kArmy, land, kInfantry, 1), false);
    // The attackers are one carrier and two destroyers: a ground strike lists all 3, the other two
    // kinds leave the destroyers out.
    const uint32_t expected = kind == kGroundStrike ? 3u : 1u;
    EXPECT_EQ(CombatPanel::ExpectedPlates(*battle, true), expected);
    EXPECT_EQ(CombatPanel::ExpectedPlates(*battle, false), 1u);
    player->SetCurrentCombat(battle->GetId());
    player->ShowPanel(3);
    EXPECT_EQ(Panel().attackerList->GetCount(), expected);
    GetProvince(land)->DeleteCombats();
  }
}

TEST_F(CombatPanelTest, ShipsOfAHigherClassComeFirstAndEqualClassesKeepTheirOrder) {
  Combat* battle = Battle(kNavalCombat, sea);
  Unit* a = Add(kPlayer, kFleet, sea, kDestroyer, 1);
  Unit* b = Add(kPlayer, kFleet, sea, kBattleship, 1);
  Unit* c = Add(kPlayer, kFleet, sea, kDestroyer, 1);
  // Added as destroyer, battleship, destroyer: b has to move to the front while a stays before c.
  for (Unit* u : {a, b, c}) battle->OnAddUnit(u, true);
  battle->OnAddUnit(Add(kEnemy, kFleet, sea, kDestroyer, 1), false);
  player->SetCurrentCombat(battle->GetId());
  player->ShowPanel(3);
  std::vector<Division*> shown;
  for (auto* n = Panel().attackerList->GetHead(); n; n = n->next)
    shown.push_back(static_cast<CombatUnitPlate*>(n->value)->GetDivision());
  EXPECT_EQ(shown, (std::vector<Division*>{First(b), First(a), First(c)}));
}

TEST_F(CombatPanelTest, AUnitJoiningRefillsBothListsAtTheNextEvent) {
  Combat* battle = LandBattle(land);
  player->SetCurrentCombat(battle->GetId());
  player->ShowPanel(3);
  ASSERT_EQ(player->currentPanel, 3);
  EXPECT_EQ(Panel().attackerList->GetCount(), 1u);
  // The joining unit brings two divisions, so 1 + 2 = 3 attackers are expected; a defender count
  // still at 1 shows that refilling replaces the plates and does not append.
  battle->OnAddUnit(Add(kPlayer, kArmy, land, kInfantry, 2), true);
  Offer(Panel());
  EXPECT_EQ(Panel().attackerList->GetCount(), 3u);
  EXPECT_EQ(Panel().defenderList->GetCount(), 1u);
}

TEST_F(CombatPanelTest, AnEndedBattleSwitchesToTheListOrTheSelectionAtTheNextEvent) {
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    Combat* battle = LandBattle(land);
    Unit* mine = battle->attacker->GetUnits().GetHead()->value;
    // The panel finds its battle either through the selected unit or through the current combat
    // id; the two passes cover both ways.
    if (selected) {
      player->selectedUnits->AddToSelection(mine);
    } else {
      player->SetCurrentCombat(battle->GetId());
    }
    player->ShowPanel(3);
    ASSERT_EQ(player->currentPanel, 3);
    // The battle goes while its panel is open. Draw has to cope with that, and the change of panel
    // waits for the event.
    GetProvince(land)->DeleteCombats();
    EXPECT_EQ(Panel().Draw(0), 0);
    Offer(Panel());
    // 5 follows when units are still selected, 10 when none are.
    EXPECT_EQ(player->currentPanel, selected ? 5 : 10);
    player->selectedUnits->DeselectAll();
    player->ShowPanel(0);
  }
}

TEST_F(CombatPanelTest, NoBattleShowsTheBattleList) {
  player->selectedUnits->AddToSelection(Add(kPlayer, kArmy, land, kInfantry, 1));
  player->ShowPanel(3);
  EXPECT_EQ(player->currentPanel, 10) << "a selected unit in no battle";
}

TEST_F(CombatPanelTest, OnlyALandBattleNamesItsEvent) {
  // A land battle is needed but not enough: event 9 shows nothing there, while 1 and 6 do. Event 1
  // in a naval battle stays unnamed too.
  struct Case {
    uint32_t kind;
    uint32_t event;
    bool named;
  } cases[] = {{kLandCombat, 1, true}, {kNavalCombat, 1, false}, {kLandCombat, 9, false}, {kLandCombat, 6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.event);
    const uint32_t where = c.kind == kNavalCombat ? sea : land;
    Combat* battle = Battle(c.kind, where);
    const int32_t type = c.kind == kNavalCombat ? kDestroyer : kInfantry;
    const Kind kind = c.kind == kNavalCombat ? kFleet : kArmy;
    battle->OnAddUnit(Add(kPlayer, kind, where, type, 1), true);
    battle->OnAddUnit(Add(kEnemy, kind, where, type, 1), false);
    battle->SetCombatEvent(new CombatEvent(c.event, GameDate(0, 0, 0, 1937)));
    player->SetCurrentCombat(battle->GetId());
    player->ShowPanel(3);
    Panel().Draw(0);
    const Point at = Panel().eventBackground->GetPosition();
    // The background's place tells whether the event is shown: at 64, 256 it is, anywhere else it
    // is not.
    EXPECT_EQ(at.x == 64 && at.y == 256, c.named);
    GetProvince(where)->DeleteCombats();
    player->ShowPanel(0);
  }
}

TEST_F(CombatPanelTest, TheShownBattleSoundsUntilThePanelIsLeft) {
  Combat* battle = LandBattle(land);
  const uint32_t before = ThePatternPlayer.GetCount();
  player->SetCurrentCombat(battle->GetId());
  player->ShowPanel(3);
  EXPECT_EQ(ThePatternPlayer.GetCount(), before + 1);
  player->ShowPanel(10);
  EXPECT_EQ(ThePatternPlayer.GetCount(), before);
}

TEST_F(CombatPanelTest, ADefenderWithoutCountryOrControllerShowsAnEmptyShield) {
  Combat* first = LandBattle(land);
  player->SetCurrentCombat(first->GetId());
  player->ShowPanel(3);
  auto shown = [&] {
    const char* name = Panel().defenderShield->GetImageFileName();
    return std::string(name ? name : "");
  };
  // The sample has no shields of the test's countries: a picture of its own stands in.
  ASSERT_TRUE(Panel().defenderShield->ReplaceImage("gfx\\interface\\plate_battle.bmp"));
  const std::string firstShield = shown();
  // Without a defending unit or a controller, no country can supply the shield; the first battle's
  // picture must then be replaced and not left standing.
  const uint32_t empty = Find([](const Province& p) { return p.IsSea() && !p.controller; });
  ASSERT_GT(empty, 0u);
  Combat* second = Battle(kStrategicStrike, empty);
  second->OnAddUnit(Add(kPlayer, kAirGroup, land, kInfantry, 1), true);
  player->SetCurrentCombat(second->GetId());
  player->ShowPanel(3);
  EXPECT_NE(shown(), firstShield) << "not the last battle's shield";
  EXPECT_EQ(shown(), Drawable().GetImageFileName()) << "the empty picture";
}

// ---- The battle list

TEST_F(CombatPanelTest, SortKeysPutTheirKindFirst) {
  Combat* landBattle = Battle(kLandCombat, land);
  Combat* naval = Battle(kNavalCombat, sea);
  Combat* air = Battle(kAirCombat, land);
  Combat* strike = Battle(kGroundStrike, land);
  Combat* strategic = Battle(kStrategicStrike, land);
  Combat* port = Battle(kPortStrike, land);
  Combat* airbase = Battle(kAirbaseStrike, land);
  // Each key brings its kind forward: 1 land, 2 air, 3 naval, 4 strikes. Under key 4, ground and
  // strategic strikes come forward, while port and airbase strikes gain nothing over a land
  // battle. Two battles of equal rank give false, so a new one goes behind those already listed.
  struct Case {
    uint32_t key;
    Combat* added;
    Combat* listed;
    bool before;
  } cases[] = {
      {1, landBattle, naval, true},  {1, naval, landBattle, false}, {1, landBattle, landBattle, false},
      {2, air, landBattle, true},    {3, naval, air, true},         {4, strike, landBattle, true},
      {4, strategic, naval, true},   {4, port, landBattle, false},  {4, airbase, landBattle, false},
      {4, strike, port, true},       {4, strike, strategic, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CombatListPanel::Precedes(c.key, *c.added, *c.listed), c.before)
        << "key " << c.key << " kinds " << c.added->kind << " before " << c.listed->kind;
}

TEST_F(CombatPanelTest, NamesDifferingOnlyInCaseKeepProvinceOrder) {
  const uint32_t second = neighbour;
  // The lower id goes to a, so that province order is known whichever way the neighbour was
  // numbered.
  Province& a = *GetProvince(std::min(land, second));
  Province& b = *GetProvince(std::max(land, second));
  // The names are copied here because they are replaced next and put back at the end.
  const std::string aName = a.GetName(), bName = b.GetName();
  a.SetName("Sameplace");
  b.SetName("SAMEPLACE");
  ASSERT_LT(a.GetId(), b.GetId());
  Combat* first = LandBattle(a.GetId());
  Combat* later = LandBattle(b.GetId());
  // Equal names give false in this direction, so a battle further on in province order stays
  // behind the first.
  EXPECT_FALSE(CombatListPanel::Precedes(0, *later, *first));
  player->ShowPanel(10);
  ASSERT_EQ(ListPanel().list->GetCount(), 2u);
  EXPECT_EQ(static_cast<CombatListItem*>(ListPanel().list->GetHead()->value)->GetCombat(), first);
  a.SetName(aName.c_str());
  b.SetName(bName.c_str());
}

TEST_F(CombatPanelTest, TheListHoldsThePlayersActiveBattlesAndRefillsOnChange) {
  LandBattle(land);
  Combat* others = Battle(kLandCombat, neighbour);
  others->OnAddUnit(Add(kAlly, kArmy, neighbour, kInfantry, 1), true);
  others->OnAddUnit(Add(kEnemy, kArmy, neighbour, kInfantry, 1), false);
  player->ShowPanel(10);
  EXPECT_EQ(ListPanel().list->GetCount(), 1u) << "the ally's battle is not the player's";
  // The static count has no panel to look at, so it must apply the same rule as the list.
  EXPECT_EQ(CombatListPanel::CountListed(), 1u);
  LandBattle(neighbour);
  Offer(ListPanel());
  EXPECT_EQ(ListPanel().list->GetCount(), 2u) << "a new battle is picked up at the next event";
}

TEST_F(CombatPanelTest, ARefillKeepsTheScrollFraction) {
  for (int i = 0; i < 14; ++i) LandBattle(land);
  player->ShowPanel(10);
  WidgetList& list = *ListPanel().list;
  ASSERT_TRUE(list.Overflows());
  list.ScrollToFraction(0.5);
  // Read back because the list may stop at a whole row near 0.5; the tolerance of 0.1 allows for
  // the fifteenth row.
  const double fraction = list.GetScrollFraction();
  LandBattle(land);
  Offer(ListPanel());
  EXPECT_EQ(list.GetCount(), 15u);
  EXPECT_NEAR(list.GetScrollFraction(), fraction, 0.1);
  EXPECT_GT(list.GetScrollFraction(), 0.0);
}

TEST_F(CombatPanelTest, AClickOnAnEndedBattleDoesNothing) {
  Combat* battle = LandBattle(land);
  CombatListItem item(battle);
  item.SetPosition(8, 128);
  // Taking away the attacker's units ends the battle while the object itself still exists, so the
  // item can be clicked.
  battle->attacker->GetUnits().RemoveAll();
  ASSERT_FALSE(battle->IsActive());
  player->ShowPanel(10);
  // The point lies inside the item placed at 8, 128; a full click takes both the press and the
  // release.
  for (uint16_t type : {CKQEVT_MOUSELBDOWN, CKQEVT_MOUSELBUP}) {
    auto click = dialogtest::Mouse(type, 20, 140);
    item.HandleEvent(click.get());
  }
  EXPECT_EQ(player->currentPanel, 10);
  EXPECT_TRUE(player->currentCombat.IsNull());
  EXPECT_EQ(item.GetTooltip(10, 130), nullptr);
}

TEST_F(CombatPanelTest, TheSummaryMeterTakesTheMeanPerDivision) {
  Combat* battle = LandBattle(land, 3, 1);
  for (auto* n = FirstOf(*battle->attacker)->unit->divisions.GetHead(); n; n = n->next) n->value->strength = 40.0f;
  // At the plates' factor of 0.26 the mean of 40 gives 10.4, cut to 10; the sum of 120 would give
  // 31.
  EXPECT_EQ(CombatSideSummary::StrengthFrame(*battle->attacker), 10) << "40 per division, not 120 per unit";
}

}  // namespace
