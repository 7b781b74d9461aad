// The ledger's division, leader and battle pages filled from a small country fixture: units
// of three divisions, a unit without any, a redeploying and a waiting pool division, a locked
// division, a carrier air group, an army aboard a fleet, leaders in and out of command,
// finished battles and sunk ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "LedgerPageTexts.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "engine/WidgetList.h"
#include "military/BattleHistory.h"
#include "military/GameLists.h"
#include "military/Leader.h"
#include "support/ScopedService.h"
#include "ui/ledger/BattlePages.h"
#include "ui/ledger/DivisionPages.h"
#include "ui/ledger/LeaderPages.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"

namespace {

using ledgertest::Table;
using ledgertest::Texts;

// The row of the subject; none when it is not listed.
const LedgerRow* RowOf(const LedgerTablePage& page, const TypedId& subject) {
  // List values are plain widgets, hence the cast. The walk stops at the first match, so a row
  // left over from an earlier fill would hide a newer one for the same subject further down.
  for (auto* n = page.rows->GetHead(); n; n = n->next)
    if (static_cast<const LedgerRow*>(n->value)->subject == subject) return static_cast<const LedgerRow*>(n->value);
  return nullptr;
}

// A missing row or cell gives a marker text instead of an empty string, so a test that expects an
// empty cell cannot pass merely because its row is not there.
std::string Cell(const LedgerRow* row, int32_t column) {
  return row && row->GetCell(column) ? row->GetCell(column)->GetText() : "<none>";
}

class LedgerForcePages : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer->date = GameDate(0, 0, 0, 1936);
    home = Find([](const Province& p) { return p.IsLand(); });
    destination = Neighbour(home, [](const Province& p) { return p.IsLand(); });
    army = Add(kPlayer, kArmy, home, kInfantry, 3);
    Add(kPlayer, kArmy, home, kInfantry, 0);
    fleet = Add(kPlayer, kFleet, home, kCarrier, 1);
    Add(kPlayer, kAirGroup, home, kMultiRole, 1);
    for (Unit* u : {army, fleet})
      for (auto* n = u->divisions.GetHead(); n; n = n->next) n->value->SetId(NewTypedId());
    redeploying = Pool(static_cast<int32_t>(destination));
    waiting = Pool(0);
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  Division* Pool(int32_t target) {
    auto* d = new ArmyDivision(NewTypedId(), player->GetCountry());
    d->type = kInfantry;
    d->redeployTarget = target;
    d->date = GameDate(0, 0, 2, 1936);  // arrives in March
    player->GetCountry()->division_pool.AddTail(d);
    return d;
  }
  Division* DivisionAt(Unit* unit, int index) {
    auto* n = unit->divisions.GetHead();
    for (int i = 0; i < index; ++i) n = n->next;
    return n->value;
  }
  uint32_t home = 0, destination = 0;
  Unit* army = nullptr;
  Unit* fleet = nullptr;
  Division* redeploying = nullptr;
  Division* waiting = nullptr;
};

// A cell keeps its exact value beside the rounded text. This test reads both, since the text is
// what the player sees and the value is what sorting has to use.
TEST_F(LedgerForcePages, StatisticsRowsShowTheModelsValuesAsTheyRoundAndSort) {
  auto* first = static_cast<ArmyDivision*>(DivisionAt(army, 0));
  first->hardattack = 4.6f;
  first->softness = 75.0f;
  first->experience = 12.34f;
  first->brigadeType = kArtilleryBrigade;
  // Models count from 0 but are shown from 1, so model 0 appears as "- 1" behind the brigade's
  // short name.
  first->brigadeModel = 0;
  auto* second = static_cast<ArmyDivision*>(DivisionAt(army, 1));
  // Chosen with the 4.6 above so that rounding goes both ways: 4.6 shows as 5 and 4.4 as 4. The
  // first row keeps the value 4.6 in its cell.
  second->hardattack = 4.4f;
  second->maxspeed = 0.5f;
  // Shown as a whole percentage without a sign: 0.25 times 100 gives the text 25 in cell 17.
  static_cast<Ship*>(DivisionAt(fleet, 0))->distance = 0.25f;

  ArmyStatisticsPage armies;
  armies.FillRows();
  EXPECT_EQ(armies.rows->GetCount(), 4u) << "three divisions of the army and the redeploying one; no ships";
  EXPECT_EQ(RowOf(armies, *waiting->GetTypedId()), nullptr) << "a pool division without destination is not listed";
  const LedgerRow* row = RowOf(armies, *first->GetTypedId());
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetCellCount(), 16);
  EXPECT_EQ(Cell(row, 3), std::string(GetBrigadeTypeShortName(kArtilleryBrigade)) + " - 1");
  // The cell's text holds one backslash before the percent sign; the second one here is only the
  // C++ escape.
  EXPECT_EQ(Cell(row, 4), "75.0\\%");
  EXPECT_EQ(Cell(row, 5), "5") << "hard attack 4.6";
  EXPECT_FLOAT_EQ(row->GetCell(5)->GetValue(), 4.6f);
  EXPECT_EQ(Cell(row, 15), "12.3");
  EXPECT_EQ(Cell(RowOf(armies, *second->GetTypedId()), 3), "") << "no brigade";
  EXPECT_EQ(Cell(RowOf(armies, *second->GetTypedId()), 12), "1") << "a land division's speed is at least 1";
  // Sorting by a numeric column puts the largest value first, so the division with 4.6 has to lead
  // the list.
  armies.SortRows(5);
  EXPECT_EQ(static_cast<const LedgerRow*>(armies.rows->GetHead()->value)->subject, *first->GetTypedId())
      << "4.6 sorts before 4.4 though both show 5 and 4";

  FleetStatisticsPage fleets;
  fleets.FillRows();
  ASSERT_EQ(fleets.rows->GetCount(), 1u);
  const Table ships = Texts(fleets);
  ASSERT_EQ(ships[0].size(), 19u);
  EXPECT_EQ(ships[0][17], "25") << "distance 0.25";
}

TEST_F(LedgerForcePages, ForceRowsMarkTheLockedDivisionTheRedeploymentAndTheCarrierGroup) {
  // Locking just the middle division shows that the mark belongs to the division and not to its
  // unit, whose name the three rows share.
  DivisionAt(army, 1)->locked = 1;
  DivisionAt(army, 0)->strength = 47.6f;
  auto* carrier = static_cast<Ship*>(DivisionAt(fleet, 0));
  // The carrier air group is an ordinary brigade slot of the ship. The type goes into slot 0 and
  // the count has to be raised with it for the slot to count as filled.
  carrier->brigadeTypes[0] = kCagBrigade;
  carrier->brigadeCount = 1;
  army->SetName("Corps");

  ArmiesPage armies;
  armies.FillRows();
  ASSERT_EQ(armies.rows->GetCount(), 4u);
  for (int i = 0; i < 3; ++i) {
    const LedgerRow* row = RowOf(armies, *DivisionAt(army, i)->GetTypedId());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetCellCount(), 9);
    EXPECT_EQ(Cell(row, 3), i == 1 ? "Corps [L]" : "Corps") << "only the locked division is marked";
    EXPECT_EQ(Cell(row, 4), GetProvince(home)->GetName());
  }
  EXPECT_EQ(Cell(RowOf(armies, *DivisionAt(army, 0)->GetTypedId()), 5), "48") << "strength 47.6";
  // A pool division has no unit, so its name cell holds the redeploying text, its province cell
  // the destination instead of a present position, and its last cell the undeployed text.
  const LedgerRow* moving = RowOf(armies, *redeploying->GetTypedId());
  EXPECT_EQ(Cell(moving, 3), GetText("EYR_REDPLOYING_TO"));
  EXPECT_EQ(Cell(moving, 4), GetProvince(destination)->GetName());
  EXPECT_EQ(Cell(moving, 8), GetText("EYRUNDEPLOYED"));

  FleetsPage fleets;
  fleets.FillRows();
  ASSERT_EQ(fleets.rows->GetCount(), 1u);
  EXPECT_EQ(Texts(fleets)[0][2], GetText("YES")) << "a carrier air group";

  // A long unit name is cut at the cell's length.
  army->SetName(std::string(300, 'x').c_str());
  // The old rows have to go first: RowOf returns the first match and would otherwise find the row
  // with the short name.
  armies.Clear();
  armies.FillRows();
  // The name alone has 300 characters, more than the 251 the cell keeps, so the length is the same
  // whatever the lock mark would add.
  EXPECT_EQ(Cell(RowOf(armies, *DivisionAt(army, 1)->GetTypedId()), 3).size(), 251u);
}

TEST_F(LedgerForcePages, ADoubleClickGoesToTheDivisionOrToTheDeployPanelOnceArrived) {
  const TypedId inUnit = *DivisionAt(army, 2)->GetTypedId();
  ShowDivisionFromLedger(inUnit);
  EXPECT_EQ(player->currentPanel, 20) << "the division panel";
  EXPECT_EQ(player->currentDivisionId, inUnit);
  // Going back to panel 0 before a call makes the next expectation meaningful; otherwise panel 20
  // from the call before would still be showing.
  player->ShowPanel(0);
  ShowDivisionFromLedger(*redeploying->GetTypedId());
  EXPECT_EQ(player->currentPanel, 0) << "still on its way";
  // This is exactly the date Pool gave the division, so the day of arrival itself already counts
  // as arrived.
  timer->date = GameDate(0, 0, 2, 1936);
  ShowDivisionFromLedger(*redeploying->GetTypedId());
  EXPECT_EQ(player->currentPanel, 18) << "arrived: the deploy panel";
  player->ShowPanel(0);
  // Two cases that must do nothing: a pool division with target 0, although its date has come, and
  // an id that belongs to no object. One check covers both, since either could have changed the
  // panel.
  ShowDivisionFromLedger(*waiting->GetTypedId());
  ShowDivisionFromLedger(TypedId(4712, 999999));
  EXPECT_EQ(player->currentPanel, 0) << "no destination, or gone: nothing";
}

TEST_F(LedgerForcePages, ADoubleClickOnAnArmyAboardCentresTheMapWhereItsFleetIs) {
  // The sea province has to lie more than 400 map units away from home in x, so that centring on
  // one or the other gives clearly different views.
  const int32_t homeX = GetProvinceCenter(static_cast<int32_t>(home)).x;
  const uint32_t sea = Find([&](const Province& p) {
    return IsOcean(p) && std::abs(GetProvinceCenter(static_cast<int32_t>(p.GetId())).x - homeX) > 400;
  });
  ASSERT_NE(sea, 0u);
  Unit* transports = Add(kPlayer, kFleet, sea, kTransport, 1);
  army->SetName("Aboard");
  // Where the map stands once centred on the province.
  auto viewOn = [&](uint32_t province) {
    const MapPoint centre = GetProvinceCenter(static_cast<int32_t>(province));
    // The expected origin is obtained by scrolling the map itself, so whatever ScrollTo does to a
    // requested position is contained in the expected and the shown value alike.
    map.ScrollTo(centre.x, centre.y);
    return map.GetOrigin();
  };
  const MapPoint atHome = viewOn(home), atSea = viewOn(sea);
  // If both views had the same origin, the checks below could not tell the fleet's province from
  // the army's own.
  ASSERT_FALSE(atHome.x == atSea.x && atHome.y == atSea.y);
  // The order matters: the army is tested on land first, because loading it aboard is not undone
  // within the test.
  for (const bool aboard : {false, true}) {
    if (aboard) {
      ASSERT_TRUE(static_cast<NavalUnit*>(transports)->LoadUnit(army));
    }
    ArmiesPage armies;
    armies.FillRows();
    auto* row = const_cast<LedgerRow*>(RowOf(armies, *DivisionAt(army, 0)->GetTypedId()));
    ASSERT_NE(row, nullptr);
    // The map starts on the wrong province each time, so the expected origin can only come from
    // the click.
    viewOn(aboard ? home : sea);  // elsewhere
    player->ShowPanel(0);
    armies.OnRowClicked(row);
    const MapPoint expected = aboard ? atSea : atHome, shown = map.GetOrigin();
    EXPECT_EQ(shown.x, expected.x) << (aboard ? "aboard: the fleet's province" : "on land: its own");
    EXPECT_EQ(shown.y, expected.y);
    EXPECT_EQ(player->currentPanel, 20) << "the division panel";
  }
}

TEST_F(LedgerForcePages, LeaderPagesListCommandersAndFreeLeadersWhoMayServe) {
  auto leader = [&](const char* name, int32_t category, int32_t startYear, uint8_t dormant) {
    auto* l = new Leader(TypedId(kLeaderIdType, NewTypedId().id));
    l->SetName(name);
    l->category = category;
    l->startYear = startYear;
    l->dormant = dormant;
    l->country = player->GetCountry();
    player->GetCountry()->leaders.AddTail(l);
    return l;
  };
  Leader* commander = leader("Commander", 0, 1936, 1);
  commander->skill = 3;
  commander->experience = 60.0f;  // half way from 40 to 80
  commander->traits = (1u << 0) | (1u << 3);
  army->AssignLeader(*commander->GetTypedId());
  Leader* sailor = leader("Sailor", 1, 1930, 0);
  fleet->AssignLeader(*sailor->GetTypedId());
  leader("Later", 0, 1937, 0);
  leader("Free", 0, 1930, 0);
  leader("Asleep", 0, 1930, 1);
  Leader* behind = leader("Lagging", 0, 1930, 0);
  behind->skill = 2;
  behind->experience = 5.0f;  // below the threshold of his skill

  ArmyLeadersPage page;
  page.FillRows();
  const Table rows = Texts(page);
  ASSERT_EQ(rows.size(), 3u) << "the dormant commander and the free ones; not one starting next year";
  EXPECT_EQ(rows[2][3], "0");
  EXPECT_FLOAT_EQ(behind->experience, 5.0f) << "showing the page changes no leader";
  EXPECT_EQ(rows[0][0], "Commander");
  EXPECT_EQ(rows[0][2], "3");
  EXPECT_EQ(rows[0][3], "50");
  EXPECT_EQ(rows[0][4], army->GetName());
  EXPECT_EQ(rows[0][5], std::string(GetTraitName(0)) + ", " + GetTraitName(3));
  EXPECT_EQ(rows[1][0], "Free");
  EXPECT_EQ(rows[1][4], "");
  EXPECT_EQ(rows[1][5], "");

  auto* freeRow = static_cast<LedgerRow*>(page.rows->GetHead()->next->value);
  page.OnRowClicked(freeRow);
  EXPECT_NE(player->currentPanel, 8) << "a leader without command: nothing";
  page.OnRowClicked(static_cast<LedgerRow*>(page.rows->GetHead()->value));
  EXPECT_EQ(player->currentPanel, 8) << "the leader panel";

  NavyLeadersPage navy;
  navy.FillRows();
  EXPECT_EQ(Texts(navy).size(), 1u);
}

TEST_F(LedgerForcePages, BattlePagesListFinishedBattlesInLogOrderWithTheirLosses) {
  // The pages read the battles through TheBattleHistory. The local history is declared before the
  // object that installs it, so it is destroyed after it.
  BattleHistory history;
  ScopedService<BattleHistory> installed{TheBattleHistory, &history};
  // Owns the sunk ships. The battles name them by id alone, so destroying a ship here makes its id
  // lead nowhere, which the end of the test relies on.
  std::vector<std::unique_ptr<Ship>> lost;
  auto ship = [&](int32_t type, const char* name) {
    lost.push_back(std::make_unique<Ship>(NewTypedId(), nullptr));
    lost.back()->type = type;
    lost.back()->SetName(name);
    const TypedId id = *lost.back()->GetTypedId();
    return "sunk = { type = " + std::to_string(id.type) + " id = " + std::to_string(id.id) + " } ";
  };
  // The order of the ids in the text follows the operands, even though C++ leaves open which call
  // runs first. The test needs just the order in the text.
  const std::string ours = ship(kBattleship, "Big") + ship(kDestroyer, "Small") + ship(kDestroyer, "Tiny");
  // Writes one battle as script text. The start day doubles as the battle's id, so each battle
  // needs a different day; a province of 0 falls back to home.
  auto battle = [&](int naval, int active, int startDay, const std::string& attackers, const std::string& defenders,
                    uint32_t where = 0) {
    return "recordedbattle = { id = { type = 4800 id = " + std::to_string(startDay) +
           " } startdate = { year = 1936 month = may day = " + std::to_string(startDay) +
           " } enddate = { year = 1936 month = june day = 1 } province = " + std::to_string(where ? where : home) +
           " stillactive = " + std::to_string(active) + " isnaval = " + std::to_string(naval) + " attackers = { " +
           attackers + " } defenders = { " + defenders + " } }\n";
  };
  const std::string own = "nation = " + std::to_string(kPlayer) + " ";
  const std::string foe = "nation = " + std::to_string(kEnemy) + " ";
  // In log order: naval day 5 lost with the ships sunk, land day 9 won, land day 1 still active,
  // land day 2 lost in defence, naval day 3 won, land day 20 with a province number beyond the
  // map. The land page thus keeps days 9, 2 and 20, the naval page 5 and 3.
  const std::string text = battle(1, 0, 5, "maxdivisions = 3 " + own + ours, "maxdivisions = 2 winner = 1 " + foe) +
                           battle(0, 0, 9, "maxdivisions = 4 winner = 1 " + own, "maxdivisions = 1 " + foe) +
                           battle(0, 1, 1, "maxdivisions = 4 " + own, "maxdivisions = 1 " + foe) +
                           battle(0, 0, 2, "maxdivisions = 6 " + foe, "maxdivisions = 2 " + own) +
                           battle(1, 0, 3, "maxdivisions = 1 " + foe, "maxdivisions = 2 winner = 1 " + own) +
                           battle(0, 0, 20, "maxdivisions = 1 " + own, "maxdivisions = 1 " + foe, kProvinceCount + 1) +
                           "}\n";
  Put("battles.txt", text);
  {
    // The inner block closes the file before the pages are filled. The closing brace at the end of
    // the text ends the list that Read goes through.
    ScriptFile file("battles.txt", "r");
    ScriptReader reader(&file);
    ASSERT_EQ(history.Read(reader), 0);
  }

  LandBattlesPage land;
  land.FillRows();
  const Table landRows = Texts(land);
  ASSERT_EQ(landRows.size(), 3u) << "the battle still fought and the naval ones are not listed";
  EXPECT_EQ(landRows[2][3], "") << "a battle whose province names none";
  EXPECT_EQ(landRows[0][0], "Win");
  EXPECT_EQ(landRows[0][1], "Attack");
  EXPECT_EQ(landRows[0][2], GetCountryName(kEnemy));
  EXPECT_EQ(landRows[0][3], GetProvince(home)->GetName());
  // Neither side of a lost battle needs a mark for it: the result is a loss because the player's
  // own side carries no winner entry.
  EXPECT_EQ(landRows[1][0], "Loss");
  EXPECT_EQ(landRows[1][1], "Defense") << "log order, not sorted";
  // The player's own strength comes first whichever side attacked: 2 divisions of his in defence,
  // then 6 of the enemy.
  EXPECT_EQ(landRows[1][4], "2");
  EXPECT_EQ(landRows[1][5], "6");
  // Dates sort the other way round from numbers such as hard attack: the earliest comes first, so
  // day 2 moves ahead of days 9 and 20.
  land.SortRows(6);
  EXPECT_EQ(Texts(land)[0][1], "Defense") << "the start date sorts the earlier first";

  NavalBattlesPage naval;
  naval.FillRows();
  const Table navalRows = Texts(naval);
  ASSERT_EQ(navalRows.size(), 2u);
  // Capital ships before the plus and screens after it: one battleship and two destroyers. A
  // battle without losses leaves the cell empty.
  EXPECT_EQ(navalRows[0][7], "1+2");
  EXPECT_EQ(navalRows[1][7], "");
  auto* first = static_cast<LedgerRow*>(naval.rows->GetHead()->value);
  const std::string battleship = GetDivisionTypeShortName(kBattleship), destroyer = GetDivisionTypeShortName(kDestroyer);
  const char* tip = naval.GetCellTooltip(first, 7);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(std::string(tip), "Big (" + battleship + "), Small (" + destroyer + ")\nTiny (" + destroyer + ")")
      << "capital ships, then screens a line each, the last line break dropped";
  EXPECT_EQ(naval.GetCellTooltip(first, 2), nullptr);
  // Destroys the ship itself and leaves its id in the recorded battle, so the page has to cope
  // with an id that no longer finds anything.
  std::erase_if(lost, [](const auto& s) { return std::string(s->GetName()) == "Tiny"; });
  naval.Clear();
  naval.FillRows();
  EXPECT_EQ(Texts(naval)[0][7], "1+1") << "a lost ship gone is not counted";
  const char* after = naval.GetCellTooltip(static_cast<LedgerRow*>(naval.rows->GetHead()->value), 7);
  EXPECT_EQ(std::string(after ? after : "<none>"), "Big (" + battleship + "), Small (" + destroyer + ")")
      << "nor named";
}

TEST_F(LedgerForcePages, TheSunkShipPageNamesEveryLostShipAndWhatSankItWhileThatExists) {
  // The list of sunk ships outlives the test body, so a guard clears it on each way out, including
  // an early return by a failed assertion.
  struct ClearedList {
    ~ClearedList() { ClearSunkShips(); }
  } cleared;
  std::vector<std::unique_ptr<Ship>> loose;
  // Adds one ship to the list of sunk ships and returns it, so that its id can serve as the sinker
  // of a later one. An id in by does not have to belong to a living object.
  auto sunk = [](uint32_t country, int32_t type, const char* name, const TypedId& by) {
    auto* ship = new Ship(NewTypedId(), nullptr);
    ship->country = country;
    ship->type = type;
    ship->SetName(name);
    ship->sunkBy = by;
    EXPECT_TRUE(AddSunkShip(ship));
    return ship;
  };
  Unit* hunters = Add(kEnemy, kFleet, home, kBattleship, 1);
  Division* hunter = hunters->divisions.GetHead()->value;
  hunter->SetName("Hunter");
  Unit* lent = Add(kEnemy, kFleet, home, kLightCruiser, 1);
  // The unit was added for kEnemy but is controlled by kAlly, and the page has to name the
  // controller.
  lent->SetControllerIndex(kAlly);
  Division* borrowed = lent->divisions.GetHead()->value;
  borrowed->SetName("Borrowed");
  loose.push_back(std::make_unique<Ship>(NewTypedId(), nullptr));
  loose.back()->country = kHost;
  loose.back()->type = kDestroyer;
  loose.back()->SetName("Loose");
  // Despite its name, this id still finds its ship during the first fill; it leads nowhere only
  // after the list of loose ships is cleared. The id in vanished is dead from the start.
  const TypedId gone = *loose.back()->GetTypedId();
  auto goneShip = std::make_unique<Ship>(NewTypedId(), nullptr);
  const TypedId vanished = *goneShip->GetTypedId();
  goneShip.reset();

  const std::string bb = GetDivisionTypeShortName(kBattleship), cl = GetDivisionTypeShortName(kLightCruiser),
                    dd = GetDivisionTypeShortName(kDestroyer), cv = GetDivisionTypeShortName(kCarrier);
  sunk(kPlayer, kDestroyer, "First", *hunter->GetTypedId());
  sunk(kHost, kCarrier, "Second", *borrowed->GetTypedId());
  Division* third = sunk(kEnemy, kBattleship, "Third", gone);
  // A sinker id of type 3 stands for bombers, and its id part is the country they came from, so
  // the row names that country but no ship type.
  sunk(kAlly, kDestroyer, "Fourth", TypedId(3, kEnemy));
  sunk(kPlayer, kBattleship, "Fifth", vanished);
  sunk(kEnemy, kCarrier, "Sixth", kNullId);
  // Third is on the list of sunk ships by now and still has to be found as the sinker by its id.
  sunk(kEnemy, kDestroyer, "Seventh", *third->GetTypedId());
  const Table expected = {
      {GetCountryName(kPlayer), "First", dd, "Hunter", bb, GetCountryName(kEnemy)},
      {GetCountryName(kHost), "Second", cv, "Borrowed", cl, GetCountryName(kAlly)},  // its fleet's controller
      {GetCountryName(kEnemy), "Third", bb, "Loose", dd, GetCountryName(kHost)},     // in no unit: its own
      {GetCountryName(kAlly), "Fourth", dd, GetText("EYRBOMBERSFROM"), "", GetCountryName(kEnemy)},
      {GetCountryName(kPlayer), "Fifth", bb, "", "", ""},
      {GetCountryName(kEnemy), "Sixth", cv, "", "", ""},
      {GetCountryName(kEnemy), "Seventh", dd, "Third", bb, GetCountryName(kEnemy)},  // sunk itself later
  };
  SunkShipsPage page;
  page.FillRows();
  EXPECT_EQ(Texts(page), expected) << "every country's, in the order they went down";
  EXPECT_EQ(page.pageNumber + 1, 25);

  // What sank a ship gone, its row names nothing.
  loose.clear();
  page.Clear();
  page.FillRows();
  const Table after = Texts(page);
  ASSERT_EQ(after.size(), expected.size());
  // Only the three cells about the sinker become empty; the lost ship's own country, name and type
  // stay, and the row is kept.
  EXPECT_EQ(after[2], (std::vector<std::string>{GetCountryName(kEnemy), "Third", bb, "", "", ""}));
}

}  // namespace
