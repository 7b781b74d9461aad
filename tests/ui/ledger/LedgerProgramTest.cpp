// The statistics ledger in a running game, through input only: the 1936 scenario as
// Germany, the statistics button, the page buttons, a column title, the chooser and a
// double click on a victory-point province. Screenshots under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/DropDown.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/PlayerCountry.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/LedgerTablePage.h"
#include "ui/ledger/LedgerWindow.h"
#include "world/Map.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kStatisticsButton = 25;
// The sample's flat colour of the book.
const Rgb kPaper{222, 210, 178};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

LedgerWindow* Ledger() { return LocalPlayerCountry ? LocalPlayerCountry->GetLedgerWindow() : nullptr; }

LedgerTablePage* TablePage() { return Ledger() ? dynamic_cast<LedgerTablePage*>(Ledger()->GetPage(Ledger()->current)) : nullptr; }

std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

using Steps = qortest::ScreenSteps;
using qortest::ClickCentre;
using qortest::ClickTopBar;

// Dark text pixels in a band of the screen.
int DarkPixels(const std::vector<uint16_t>& shot, int w, int left, int top, int right, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const Rgb p = qortest::PixelAt(shot, w, x, y);
      dark += p.r < 60 && p.g < 60 && p.b < 60 ? 1 : 0;
    }
  return dark;
}

float CellValue(const ListNode<Widget*>* n, int32_t column) {
  return static_cast<const LedgerRow*>(n->value)->GetCell(column)->GetValue();
}

TEST(LedgerProgram, PagesSortingChooserAndAProvinceAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("ledger"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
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
    EXPECT_EQ(LocalPlayerCountry->currentPanel, 19) << "the statistics button shows the ledger";
    LedgerWindow* ledger = Ledger();
    if (!ledger) return ADD_FAILURE() << "no ledger", true;
    EXPECT_EQ(ledger->current, 0) << "page 1";
    EXPECT_EQ(LedgerOpen, 1);
    EXPECT_TRUE(ledger->backButton->disabled) << "no page before the first";
    EXPECT_TRUE(LocalPlayerCountry->IsPaused()) << "the running clock is paused while the ledger is open";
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
    EXPECT_EQ(LocalPlayerCountry->currentPanel, 4) << "the province panel";
    EXPECT_EQ(TheMap->GetSelectedProvince(), province) << "the province is selected";
    EXPECT_EQ(LedgerOpen, 0);
    EXPECT_FALSE(LocalPlayerCountry->IsPaused()) << "leaving the ledger gives the pause back";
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
  steps.list.push_back([&] {
    DropDown& chooser = *Ledger()->chooser;
    WidgetList& entries = *chooser.list;
    for (auto* n = entries.firstVisible; n; n = n->next) {
      auto* entry = dynamic_cast<SelectableTextLabel*>(n->value);
      if (!entry || entry->value != LedgerWindow::kHistoryPage) continue;
      if (entry->y + entry->GetHeight() > entries.y + entries.height) break;
      GameHarness::MovePointer(entry->x + 10, entry->y + entry->GetHeight() / 2);
      GameHarness::Click(entry->x + 10, entry->y + entry->GetHeight() / 2);
      return true;
    }
    ClickCentre(*entries.downButton);
    return false;
  });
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

}  // namespace
