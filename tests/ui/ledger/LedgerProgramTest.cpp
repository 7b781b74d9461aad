// The statistics ledger in a running game, through input only: the 1936 scenario as
// Germany, the statistics button, the page buttons, a column title, the chooser and a
// double click on a victory-point province; after a day, what trade takes and the navy's
// counts. Screenshots under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "engine/DropDown.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/ScreenSteps.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/military/LeaderPanel.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/LedgerTablePage.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/ledger/MaintenancePages.h"
#include "world/Map.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

// Lies under the build tree, so the pictures stay after the run and the source tree is left
// untouched.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kStatisticsButton = 25;
// The sample's flat colour of the book.
const Rgb kPaper{222, 210, 178};

// The sample data may be without this scenario; the tests then skip themselves instead of failing.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

LedgerWindow* Ledger() { return TheLocalPlayer ? TheLocalPlayer->GetLedgerWindow() : nullptr; }

// Null also when the open page is no table, as with the pie charts and the history, so callers
// check it before using rows.
LedgerTablePage* TablePage() { return Ledger() ? dynamic_cast<LedgerTablePage*>(Ledger()->GetPage(Ledger()->current)) : nullptr; }

// Also stores the picture's width in w, which PixelAt needs to find a pixel in the flat array.
std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

using Steps = qortest::ScreenSteps;
using qortest::ClickCentre;
using qortest::ClickTopBar;

// Dark text pixels in a band of the screen.
int DarkPixels(const std::vector<uint16_t>& shot, int w, int left, int top, int right, int bottom) {
  // Counts pixels whose red, green and blue are all below 60; the paper colour with 222, 210 and
  // 178 is far from that. The right and bottom edges are exclusive.
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const Rgb p = qortest::PixelAt(shot, w, x, y);
      dark += p.r < 60 && p.g < 60 && p.b < 60 ? 1 : 0;
    }
  return dark;
}

// The entry's index is the same as the page's index in the ledger. The ledger must be open,
// because its pointer is used without a check.
bool ChooseEntry(int32_t page) { return qortest::ChooseDropDownEntry(*Ledger()->chooser, page); }

// The page chosen in the chooser: opened, then its entry.
void PushChoice(qortest::ScreenSteps& steps, int32_t page) {
  // Opening and choosing are two steps, so that the game can handle the first click and show the
  // list before an entry is looked for.
  steps.list.push_back([] {
    ClickCentre(*Ledger()->chooser->openButton);
    return true;
  });
  // The page is captured by value, because the step runs long after PushChoice has returned.
  steps.list.push_back([page] { return ChooseEntry(page); });
}

// The point lies in the scenario's part of the map, where the view may be centred on it (the
// part may run across the map's seam).
bool InScenarioPart(const MapPoint& p) {
  // Without a definition the scenario has no part of its own and the whole map counts.
  if (!TheMap->HasDefinition()) return true;
  const MapRect& part = TheMap->GetDefinition();
  // When the part crosses the seam, its left edge is greater than its right. With left 900 and
  // right 100, the points 950 and 50 are inside and 500 is outside.
  const bool acrossX = part.left <= part.right ? p.x >= part.left && p.x <= part.right : p.x >= part.left || p.x <= part.right;
  return acrossX && p.y >= part.top && p.y <= part.bottom;
}

// A double click on the first row shown that passes the test; none when no row shown does.
template <class Test>
LedgerRow* DoubleClickRow(Test&& test) {
  // Starts at the first row shown instead of the list's head, because rows scrolled out of view
  // cannot be clicked.
  LedgerTablePage* page = TablePage();
  if (!page) return nullptr;
  for (auto* n = page->rows->firstVisible; n; n = n->next) {
    auto* row = static_cast<LedgerRow*>(n->value);
    // A row that does not fit into the visible height ends the search. With a page top of 100 and
    // a visible height of 400 the limit is 524: a row at y 500 still counts, one at 505 does not.
    if (row->y + 20 > page->GetTop() + 24 + page->visibleHeight) break;
    if (!test(*row)) continue;
    GameHarness::MovePointer(row->x + 20, row->y + 10);
    GameHarness::DoubleClick(row->x + 20, row->y + 10);
    // Away from the left edge, where the pointer would scroll the map once the ledger is gone.
    GameHarness::MovePointer(640, 400);
    // The row goes back to the caller so that it can note the value or subject; what the double
    // click opened is checked in the following step.
    return row;
  }
  return nullptr;
}

// The map's view is centred on the province.
void ExpectCentredOn(uint32_t province, const char* what) {
  const MapPoint centre = GetProvinceCenter(static_cast<int32_t>(province));
  EXPECT_EQ(TheMap->GetCentre().x, centre.x) << "the map is centred on " << what << " " << province;
  EXPECT_EQ(TheMap->GetCentre().y, centre.y) << "the map is centred on " << what << " " << province;
}

// Takes the cell's number, not its text, since rounded texts could hide a wrong order.
float CellValue(const ListNode<Widget*>* n, int32_t column) {
  return static_cast<const LedgerRow*>(n->value)->GetCell(column)->GetValue();
}

// The row whose first cell reads the text.
const LedgerRow* RowNamed(const LedgerTablePage& page, const std::string& text) {
  // Compares the text as shown, so callers pass a text from GetText or GetCountryName instead of a
  // fixed English word.
  for (auto* n = page.rows->GetHead(); n; n = n->next)
    if (const auto* row = static_cast<const LedgerRow*>(n->value); text == row->GetCell(0)->GetText()) return row;
  return nullptr;
}

// Serves to tell days apart, not to count them: each month takes 31 numbers, so some are never
// used. Year 1936, month 0, day 1 gives 23232 * 31 + 1 = 720193. The hour is left out, so the
// number stays the same throughout a day.
uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

TEST(LedgerProgram, PagesSortingChooserAndAProvinceAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("ledger"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
  // Once the clock runs, the computer's reports come as boxes over the ledger.
  steps.beforeEach = qortest::CloseTopMessageBox;
  uint32_t province = 0;
  int shotWidth = 0;
  // Two lines for the log: Ctrl with '+', then with '-', names each new game speed.
  steps.list.push_back([&] {
    GameHarness::PushKey(SDLK_LCTRL, true);
    GameHarness::PressKey(SDLK_KP_PLUS);
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::PushKey(SDLK_LCTRL, false);
    GameHarness::PushKey(SDLK_LCTRL, true);
    GameHarness::PressKey(SDLK_MINUS);
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::PushKey(SDLK_LCTRL, false);
    ClickTopBar(kStatisticsButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 19) << "the statistics button shows the ledger";
    LedgerWindow* ledger = Ledger();
    if (!ledger) return ADD_FAILURE() << "no ledger", true;
    EXPECT_EQ(ledger->current, 0) << "page 1";
    EXPECT_EQ(LedgerOpen, 1);
    EXPECT_TRUE(ledger->backButton->disabled) << "no page before the first";
    EXPECT_TRUE(TheLocalPlayer->IsPaused()) << "the running clock is paused while the ledger is open";
    const auto shot = Shot("ledger_page1.png", &shotWidth);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, shotWidth, 20, 700), kPaper)) << "the book is drawn";
    LedgerTablePage* page = TablePage();
    if (!page) return ADD_FAILURE() << "page 1 is no table", true;
    EXPECT_GT(page->rows->GetCount(), 20u) << "a row for every country";
    EXPECT_GT(DarkPixels(shot, shotWidth, page->GetLeft(), page->GetTop() + 24, page->GetLeft() + page->totalWidth,
                         page->GetTop() + 24 + 200),
              200)
        << "the rows' texts are drawn";
    ClickCentre(*ledger->forwardButton);
    return true;
  });
  steps.list.push_back([&] {
    LedgerWindow* ledger = Ledger();
    EXPECT_EQ(ledger->current, 1) << "forward to page 2";
    EXPECT_FALSE(ledger->backButton->disabled);
    LedgerTablePage* page = TablePage();
    if (!page || page->rows->GetCount() < 2) return ADD_FAILURE() << "no victory-point provinces", true;
    ClickCentre(*page->columns[1]);
    return true;
  });
  steps.list.push_back([&] {
    LedgerTablePage* page = TablePage();
    if (!page) return ADD_FAILURE() << "no page", true;
    EXPECT_EQ(page->GetSortColumn(), 1);
    bool sorted = true;
    for (auto* n = page->rows->GetHead(); n && n->next; n = n->next) sorted = sorted && CellValue(n, 1) >= CellValue(n->next, 1);
    EXPECT_TRUE(sorted) << "the value column's title sorts the provinces, the largest first";
    Shot("ledger_page2_sorted.png", &shotWidth);
    // The first row shown is double-clicked.
    auto* row = static_cast<LedgerRow*>(page->rows->firstVisible->value);
    province = row->value;
    GameHarness::MovePointer(row->x + 20, row->y + 10);
    GameHarness::DoubleClick(row->x + 20, row->y + 10);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4) << "the province panel";
    EXPECT_EQ(TheMap->GetSelectedProvince(), province) << "the province is selected";
    EXPECT_EQ(LedgerOpen, 0);
    EXPECT_FALSE(TheLocalPlayer->IsPaused()) << "leaving the ledger gives the pause back";
    ClickTopBar(kStatisticsButton);
    return true;
  });
  steps.list.push_back([&] {
    LedgerWindow* ledger = Ledger();
    EXPECT_EQ(ledger->current, 1) << "the ledger reopens on the page left";
    ClickCentre(*ledger->chooser->openButton);
    return true;
  });
  // The chooser's list scrolled until the last page's entry shows, then chosen.
  steps.list.push_back([] { return ChooseEntry(LedgerWindow::kHistoryPage); });
  steps.list.push_back([&] {
    LedgerWindow* ledger = Ledger();
    EXPECT_EQ(ledger->current, LedgerWindow::kHistoryPage) << "the chooser jumps to page 28";
    EXPECT_TRUE(ledger->forwardButton->disabled) << "no page after the last";
    LedgerListPage* history = ledger->GetHistoryPage();
    EXPECT_GE(history->GetLineCount(), 2u) << "the game's log lines";
    const auto shot = Shot("ledger_history.png", &shotWidth);
    EXPECT_GT(DarkPixels(shot, shotWidth, 40, 128, 984, 128 + 40), 30) << "the lines are drawn";
    ClickTopBar(44);  // the map
    return true;
  });
  ASSERT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed());
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

TEST(LedgerProgram, ProductionUpkeepAndDivisionPagesAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("ledger_pages"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
  // Once the clock runs, the computer's reports come as boxes over the ledger.
  steps.beforeEach = qortest::CloseTopMessageBox;
  uint32_t province = 0;
  TypedId division, leader;
  uint32_t divisionProvince = 0, day = 0;
  int shotWidth = 0;
  steps.list.push_back([] {
    ClickTopBar(kStatisticsButton);
    return true;
  });
  PushChoice(steps, 2);
  steps.list.push_back([&] {
    EXPECT_EQ(Ledger()->current, 2) << "the chooser shows the production page";
    LedgerTablePage* page = TablePage();
    if (!page) return ADD_FAILURE() << "the production page is no table", true;
    EXPECT_GT(page->rows->GetCount(), 10u) << "a row for every German province";
    EXPECT_TRUE(page->totalsRow && page->totalsRow->GetCellCount() == 16) << "and the totals";
    const auto shot = Shot("ledger_production.png", &shotWidth);
    EXPECT_GT(DarkPixels(shot, shotWidth, page->GetLeft(), page->GetTop() + 24, page->GetLeft() + page->totalWidth,
                         page->GetTop() + 24 + 200),
              200)
        << "the rows' texts are drawn";
    LedgerRow* row = DoubleClickRow([](const LedgerRow& r) {
      return InScenarioPart(GetProvinceCenter(static_cast<int32_t>(r.value)));
    });
    if (!row) return ADD_FAILURE() << "no row shown", true;
    province = row->value;
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4) << "the province panel";
    EXPECT_EQ(TheMap->GetSelectedProvince(), province);
    ExpectCentredOn(province, "the row's province");
    ClickTopBar(kStatisticsButton);
    return true;
  });
  PushChoice(steps, 18);
  steps.list.push_back([&] {
    EXPECT_EQ(Ledger()->current, 18) << "the army upkeep page";
    auto* page = dynamic_cast<PieChartPage*>(Ledger()->GetPage(18));
    if (!page || page->groups.size() != 4) return ADD_FAILURE() << "four charts", true;
    const PieGroup& divisions = *page->groups[0];
    EXPECT_EQ(divisions.entries.size(), 2u) << "infantry and armour";
    const auto shot = Shot("ledger_army_upkeep.png", &shotWidth);
    // The first legend line's swatch, and the pie's first slice right of twelve o'clock.
    const Rgb infantry{100, 100, 200};
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, shotWidth, 200 + 210 + 8, 145 + 8), infantry)) << "the swatch";
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, shotWidth, 200 + 100 + 20, 145 + 40), infantry)) << "the slice";
    return true;
  });
  PushChoice(steps, 8);
  steps.list.push_back([&] {
    EXPECT_EQ(Ledger()->current, 8) << "the army statistics page";
    LedgerTablePage* page = TablePage();
    if (!page || page->rows->GetCount() == 0) return ADD_FAILURE() << "no German divisions", true;
    Shot("ledger_army_statistics.png", &shotWidth);
    LedgerRow* row = DoubleClickRow([](const LedgerRow& r) {
      const auto* d = dynamic_cast<const Division*>(FindObject(r.subject));
      const Province* p = d && d->GetUnit() ? d->GetUnit()->GetProvince() : nullptr;
      return p && InScenarioPart(GetProvinceCenter(static_cast<int32_t>(p->GetId())));
    });
    if (!row) return ADD_FAILURE() << "no division row in the scenario's part of the map", true;
    division = row->subject;
    divisionProvince = dynamic_cast<const Division*>(FindObject(division))->GetUnit()->GetProvince()->GetId();
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 20) << "the division panel";
    EXPECT_EQ(TheLocalPlayer->currentDivisionId, division);
    ExpectCentredOn(divisionProvince, "the division's unit in");
    ClickTopBar(kStatisticsButton);
    return true;
  });
  PushChoice(steps, 11);
  steps.list.push_back([&] {
    EXPECT_EQ(Ledger()->current, 11) << "the army leaders page";
    LedgerTablePage* page = TablePage();
    if (!page) return ADD_FAILURE() << "no leaders page", true;
    Shot("ledger_army_leaders.png", &shotWidth);
    // A commander's row in view: the corps got their leaders at the start.
    for (auto* n = page->rows->firstVisible; n; n = n->next) {
      auto* row = static_cast<LedgerRow*>(n->value);
      if (row->y + 20 > page->GetTop() + 24 + page->visibleHeight) break;
      const Leader* l = FindLeaderById(row->subject);
      if (!l || !l->unit) continue;
      leader = row->subject;
      GameHarness::MovePointer(row->x + 20, row->y + 10);
      GameHarness::DoubleClick(row->x + 20, row->y + 10);
      return true;
    }
    return ADD_FAILURE() << "no commander shown", true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 8) << "the leader panel";
    auto* panel = dynamic_cast<LeaderPanel*>(TheLocalPlayer->panels[8].get());
    EXPECT_TRUE(panel && panel->GetLeader() && *panel->GetLeader()->GetTypedId() == leader) << "on the row's leader";
    Shot("ledger_leader_panel.png", &shotWidth);
    ClickTopBar(44);  // the map
    day = DayNumber(GetGameDate());
    return true;
  });
  // A day's trade has flowed once the clock has run into the next day.
  steps.list.push_back([&] {
    game.ticks.Tick(40);
    return DayNumber(GetGameDate()) != day;
  });
  steps.list.push_back([] {
    ClickTopBar(kStatisticsButton);
    return true;
  });
  PushChoice(steps, 3);
  steps.list.push_back([&] {
    EXPECT_EQ(Ledger()->current, 3) << "the resources page";
    LedgerTablePage* page = TablePage();
    if (!page) return ADD_FAILURE() << "the resources page is no table", true;
    Shot("ledger_resources.png", &shotWidth);
    const LedgerRow* out = RowNamed(*page, GetText("EYR_RES_TA"));
    if (!out) return ADD_FAILURE() << "no row of what trade takes", true;
    // German metal for Swedish money, German money for Romanian oil.
    EXPECT_LT(out->GetCell(3)->GetValue(), 0.0f) << "metal flows out";
    EXPECT_LT(out->GetCell(5)->GetValue(), 0.0f) << "money flows out";
    return true;
  });
  PushChoice(steps, 22);
  steps.list.push_back([&] {
    EXPECT_EQ(Ledger()->current, 22) << "the navy counts page";
    LedgerTablePage* page = TablePage();
    if (!page) return ADD_FAILURE() << "the navy counts page is no table", true;
    Shot("ledger_navy_counts.png", &shotWidth);
    const LedgerRow* germany = RowNamed(*page, GetCountryName(TheLocalPlayer->GetCountry()->GetIndex()));
    if (!germany) return ADD_FAILURE() << "no row of Germany's", true;
    EXPECT_EQ(germany->GetCell(1)->GetValue(), 2.0f) << "two carriers";
    EXPECT_EQ(germany->GetCell(3)->GetValue(), 1.0f) << "a battleship";
    EXPECT_GE(germany->GetCell(germany->GetCellCount() - 1)->GetValue(), 6.0f) << "and the home fleet's ships";
    ClickTopBar(44);  // the map
    return true;
  });
  ASSERT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed());
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace
