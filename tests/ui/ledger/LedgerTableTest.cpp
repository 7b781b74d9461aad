// The ledger's table pages, cells, history page and the statistics panel's pause, on small
// tables of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerFixture.h"
#include "../PlayerWorldFixture.h"
#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "engine/Button.h"
#include "engine/Font.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/LedgerTablePage.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/ledger/StatisticsPanel.h"
#include "ui/ledger/VictoryPointPages.h"

namespace {

using dialogtest::Key;
using dialogtest::Mouse;

// Drives ledger tables, cells and the history page directly, then the statistics panel and the
// victory point pages on a sample world. SmallTable turns its lines into rows of cells when
// FillRows runs, and the base page then completes the table; the tests refill, click titles or
// send keys and read the rows back from the page's list. Clear must come before a second FillRows,
// because FillRows appends. Later fixtures change shared provinces, the timer and global services,
// and put them back before the next test.
constexpr int32_t kPageUp = 260, kPageDown = 261;

// Five rows show at a time: a name, a number and a percent column.
class SmallTable : public LedgerTablePage {
 public:
  struct Line {
    std::string name;
    float value;
    float share;
    uint32_t id;
  };
  explicit SmallTable(bool totals = false) : LedgerTablePage("Small", 100), totals_(totals) {
    header.font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
    AddColumn("Name", false, 100, nullptr);
    AddColumn("Value", true, 0, nullptr);
    AddColumn("Share", true, 0, nullptr);
  }
  // Appends one row per line and calls the base version last, since the order and totals depend on
  // the whole set of rows.
  void FillRows() override {
    for (const Line& l : lines) {
      LedgerRow* row = NewRow();
      row->SetSubject(TypedId(1, l.id));
      row->AddCell(new LedgerTextCell(l.name.c_str()));
      row->AddCell(new LedgerNumberCell(l.value));
      row->AddCell(new LedgerPercentCell(l.share));
      AppendRow(row);
    }
    LedgerTablePage::FillRows();
  }
  bool HasTotals() override { return totals_; }

  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (auto* n = rows->GetHead(); n; n = n->next) names.emplace_back(static_cast<LedgerRow*>(n->value)->GetCell(0)->GetText());
    return names;
  }
  std::string FirstShown() const {
    return rows->firstVisible ? static_cast<LedgerRow*>(rows->firstVisible->value)->GetCell(0)->GetText() : "";
  }
  // Sends a press and a release at the middle of the title through the page, so the page's own
  // routing to the button is tested too.
  void ClickTitle(int32_t column) {
    Button& b = *columns[static_cast<size_t>(column)];
    const Point at = b.GetPosition();
    const int32_t x = at.x + b.GetWidth() / 2, y = at.y + b.GetHeight() / 2;
    EXPECT_EQ(HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get()), kConsumed);
    EXPECT_EQ(HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get()), kConsumed);
  }
  std::vector<Line> lines;

 private:
  bool totals_;
};

// The two-digit names sort as text in number order, r02 before r10, up to a count of 100. Ids
// start at 1, so r20 has id 21.
std::vector<SmallTable::Line> NumberedLines(int count) {
  std::vector<SmallTable::Line> lines;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "r%02d", i);
    lines.push_back({name, static_cast<float>(i), 0.0f, static_cast<uint32_t>(i + 1)});
  }
  return lines;
}

class LedgerTable : public dialogtest::WidgetFixture {};

TEST_F(LedgerTable, CellsShowTheirValuesAsTheyAreFormatted) {
  // GetString starts with a four-character colour code: "%0005" is "%000" and then 5, the rounded
  // 4.6. The percent cell shows 12.345 as 12.3 and ends in an escaped percent sign.
  struct Case {
    std::unique_ptr<LedgerCell> cell;
    const char* shown;
  } cases[] = {{std::make_unique<LedgerNumberCell>(4.6f), "%0005"},
               {std::make_unique<LedgerNumberCell>(2.0f), "%0002"},
               {std::make_unique<LedgerOneDecimalCell>(2.25f), "%0002.2"},
               {std::make_unique<LedgerPercentCell>(12.345f), "%00012.3\\%"},
               {std::make_unique<LedgerTextCell>(std::string(300, 'x').c_str()), nullptr}};
  for (const Case& c : cases) {
    if (c.shown) {
      EXPECT_STREQ(c.cell->GetString(), c.shown);
    }
  }
  EXPECT_EQ(std::strlen(cases[4].cell->GetText()), 251u) << "a long text is cut to 251 characters";
  LedgerRow row(2);
  EXPECT_EQ(row.AddCell(new LedgerTextCell("a")), 0);
  EXPECT_EQ(row.AddCell(new LedgerTextCell("b")), 0);
  EXPECT_EQ(row.AddCell(new LedgerTextCell("c")), -1) << "a full row takes no more cells";
  EXPECT_EQ(row.GetCellCount(), 2);
}

TEST_F(LedgerTable, SortingIsStableAndATitleClickedAgainReverses) {
  SmallTable page;
  // Fill order is b, A, a, c. Names start ascending while numbers start with the highest, so the
  // first click on Value gives 3, 3, 2, 1 and keeps A before c from the previous order.
  page.lines = {{"b", 1, 0, 1}, {"A", 3, 0, 2}, {"a", 2, 0, 3}, {"c", 3, 0, 4}};
  page.FillRows();
  EXPECT_EQ(page.Order(), (std::vector<std::string>{"A", "a", "b", "c"})) << "case-blind, ties in fill order";
  page.ClickTitle(1);
  EXPECT_EQ(page.Order(), (std::vector<std::string>{"A", "c", "a", "b"})) << "another title keeps the direction";
  page.ClickTitle(1);
  // The whole order is turned round, ties included: A, c, a, b becomes b, a, c, A.
  EXPECT_EQ(page.Order(), (std::vector<std::string>{"b", "a", "c", "A"})) << "the same title reverses";
  page.ClickTitle(0);
  // The expected tie fits a stable ascending sort of b, a, c, A, which gives a, A, b, c, with the
  // result then turned round.
  EXPECT_EQ(page.Order(), (std::vector<std::string>{"c", "b", "A", "a"})) << "the reversed direction is kept";
  const char* tip = page.GetTooltip(page.columns[0]->GetPosition().x + 4, page.columns[0]->GetPosition().y + 4);
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(std::string(tip).find(" Name"), std::string::npos) << "a title's tooltip names its column";
}

TEST_F(LedgerTable, TotalsSumNumbersAndAverageShares) {
  SmallTable page(true);
  page.lines = {{"x", 4.6f, 12.345f, 1}, {"y", 1.0f, 7.655f, 2}};
  page.FillRows();
  ASSERT_TRUE(page.totalsRow);
  ASSERT_EQ(page.totalsRow->GetCellCount(), 3);
  // The sum uses the stored values, 4.6 + 1.0 = 5.6; the rounded cells, 5 and 1, would have given
  // 6.
  EXPECT_STREQ(page.totalsRow->GetCell(1)->GetString(), "%0005.6");
  EXPECT_STREQ(page.totalsRow->GetCell(2)->GetString(), "%00010.0\\%") << "a percent column totals to its mean";
  EXPECT_FALSE(page.totalsRow->GetCell(0)->IsNumeric());
  page.Clear();
  EXPECT_FALSE(page.totalsRow);
  page.lines.clear();
  page.FillRows();
  ASSERT_TRUE(page.totalsRow);
  EXPECT_EQ(page.totalsRow->GetCellCount(), 0) << "an empty table has a totals row without cells";
  page.ClickTitle(1);
  EXPECT_EQ(page.rows->GetCount(), 0u);
}

TEST_F(LedgerTable, PageKeysMoveTwentyRowsAndStopAtTheEnds) {
  SmallTable page;
  page.lines = NumberedLines(60);
  page.FillRows();
  // Five of the 60 rows are visible, so the last possible first row is r55: 40 + 20 is held there.
  // Going up gives 35 and 15, and 15 - 20 is held at 0.
  struct Step {
    int32_t key;
    const char* first;
  } steps[] = {{kPageDown, "r20"}, {kPageDown, "r40"}, {kPageDown, "r55"}, {kPageUp, "r35"},
               {kPageUp, "r15"},   {kPageUp, "r00"}};
  for (const Step& s : steps) {
    EXPECT_EQ(page.HandleEvent(Key(s.key).get()), kConsumed);
    EXPECT_EQ(page.FirstShown(), s.first) << "after key " << s.key;
  }
}

TEST_F(LedgerTable, TheFirstRowShownComesBackAfterARefillWhileItStillExists) {
  SmallTable page;
  page.lines = NumberedLines(60);
  page.FillRows();
  page.HandleEvent(Key(kPageDown).get());
  ASSERT_EQ(page.FirstShown(), "r20");
  page.Clear();
  page.FillRows();
  EXPECT_EQ(page.FirstShown(), "r20");
  page.Clear();
  // Removes r20 itself. r21 moves to index 20, so starting at r00 shows that the old position is
  // not reused.
  page.lines.erase(page.lines.begin() + 20);
  page.FillRows();
  EXPECT_EQ(page.FirstShown(), "r00") << "gone: the list starts at the top";
}

class LedgerHistory : public playertest::PlayerFixture {
 protected:
  // The page reads what follows a history block's opening brace.
  int32_t LoadFrom(HistoryPage& page, const std::string& text) {
    Put("eyr_history.txt", text);
    ScriptFile file("eyr_history.txt", "r");
    ScriptReader reader(&file);
    return page.Load(reader);
  }
};

TEST_F(LedgerHistory, SavingTurnsQuotesIntoApostrophesAndKeepsWrappedLinesApart) {
  HistoryPage page;
  page.AddLine("He said \"no\" today");
  page.AddLine((std::string("long ") + std::string(80, 'w') + " " + std::string(80, 'v') + " " + std::string(80, 'u') +
                " " + std::string(80, 't') + " end")
                   .c_str());
  const uint32_t lines = page.GetLineCount();
  ASSERT_GT(lines, 2u) << "a text wider than the list wraps";
  // Save changes the page's own lines, so it has to run before they are read; the caller owns the
  // returned node.
  std::unique_ptr<ScriptBlockNode> block(page.Save());
  EXPECT_STREQ(page.GetLine(0), "He said 'no' today") << "the page shows the apostrophe from then on";
  Put("saved.txt", "");
  {
    HistoryPage copy;
    std::string text;
    // Each line becomes an entry of its own. This works because the quotes are already
    // apostrophes; a double quote would close the name early.
    for (uint32_t i = 0; i < lines; ++i) text += std::string("name = \"") + page.GetLine(i) + "\"\n";
    EXPECT_EQ(LoadFrom(copy, text + "}\n"), 0);
    ASSERT_EQ(copy.GetLineCount(), lines) << "each saved line comes back as one line";
    for (uint32_t i = 0; i < lines; ++i) EXPECT_STREQ(copy.GetLine(i), page.GetLine(i));
  }
  HistoryPage empty;
  EXPECT_EQ(LoadFrom(empty, "}\n"), 0);
  EXPECT_EQ(empty.GetLineCount(), 0u);
}

TEST_F(LedgerHistory, AnotherKeyOrACutFileStopsTheLoad) {
  struct Case {
    const char* text;
    const char* report;
  } cases[] = {{"name = \"a\"\ndate = 3\n}\n", "unknown lhs in eyr history"},
               {"name = \"a\"\nname = \"b\"\n", "end of file in eyr history"}};
  for (const Case& c : cases) {
    HistoryPage page;
    try {
      LoadFrom(page, c.text);
      ADD_FAILURE() << "no report for " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.report), std::string::npos) << e.what();
    }
  }
}

TEST_F(LedgerHistory, PageKeysMoveThirtyLines) {
  HistoryPage page;
  for (int i = 0; i < 100; ++i) page.AddLine(("line " + std::to_string(i)).c_str());
  EXPECT_EQ(page.HandleEvent(Key(kPageDown).get()), kConsumed);
  EXPECT_STREQ(static_cast<TextLabel*>(page.list->firstVisible->value)->fullText, "line 30");
  EXPECT_EQ(page.HandleEvent(Key(kPageUp).get()), kConsumed);
  EXPECT_STREQ(static_cast<TextLabel*>(page.list->firstVisible->value)->fullText, "line 0");
  page.Clear();
  page.FillRows();
  // Unlike the table pages, Clear keeps the content here, and FillRows must not add it a second
  // time: 100, neither 0 nor 200.
  EXPECT_EQ(page.GetLineCount(), 100u) << "turning the page keeps the lines";
}

class LedgerPause : public playertest::PlayerFixture {};

TEST_F(LedgerPause, ShowingThePanelPausesOnlyARunningSinglePlayerClock) {
  static NetworkFacts twoPlayers{true, true, 2, 1, {}};
  struct Case {
    bool running, multiplayer, pausedBefore;
    bool pausedWhileShown;
  } cases[] = {{true, false, false, true}, {false, false, false, false}, {true, true, false, false},
               {true, false, true, true}};
  for (const Case& c : cases) {
    qortest::LedCountry<> playerCountry(3);
    LocalPlayer& player = *playerCountry;
    std::optional<ScopedValue<NetworkFacts* (*)()>> net;
    if (c.multiplayer) net.emplace(TheSessionState.network, +[]() -> NetworkFacts* { return &twoPlayers; });
    timer->running.store(c.running ? 1 : 0);
    if (c.pausedBefore) player.SetPause(true);
    StatisticsPanel panel(&player);
    panel.Update();
    EXPECT_EQ(player.IsPaused(), c.pausedWhileShown) << c.running << c.multiplayer << c.pausedBefore;
    EXPECT_EQ(LedgerOpen, 1);
    panel.Rebuild();
    EXPECT_EQ(player.IsPaused(), c.pausedBefore) << "leaving gives back only the pause it took";
    EXPECT_EQ(LedgerOpen, 0);
    if (c.pausedBefore) player.SetPause(false);
  }
  timer->running.store(0);
}

class LedgerCountries : public playertest::PlayerWorldFixture {};

TEST_F(LedgerCountries, ACountryColumnListsOwnThenAlliesEnemiesAndOthers) {
  SmallTable page;
  // Each colour is four bytes, either a two-byte code written twice or one "%024", so comparing
  // the first four characters of the cell covers both forms.
  struct Case {
    uint32_t country;
    const char* colour;
  } cases[] = {{kHost, "\xA7Z\xA7Z"}, {kEnemy, "\xA7R\xA7R"}, {kPlayer, "%024"}, {kAlly, "\xA7G\xA7G"}};
  for (const Case& c : cases) {
    auto* cell = new LedgerCountryCell(c.country);
    EXPECT_EQ(std::string(cell->GetString(), 4), c.colour) << "country " << c.country;
    EXPECT_NE(cell->GetPicture(), nullptr) << "the flag";
    LedgerRow* row = page.NewRow();
    row->AddCell(cell);
    row->value = c.country;
    page.AppendRow(row);
  }
  page.SortRows(0);
  std::vector<uint32_t> order;
  for (auto* n = page.rows->GetHead(); n; n = n->next) order.push_back(static_cast<LedgerRow*>(n->value)->value);
  EXPECT_EQ(order, (std::vector<uint32_t>{kPlayer, kAlly, kEnemy, kHost}));
  LedgerCountryCell outside(284);
  EXPECT_EQ(outside.GetPicture(), nullptr) << "an index outside the table shows nothing";
  EXPECT_STREQ(outside.GetText(), "");
}

}  // namespace

namespace {

// Installs its own Globals so that the factions can be compared with the countries' alliances, and
// collects five land provinces whose points the tests may set.
class LedgerVictoryPoints : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    globalsService.emplace(TheGlobals, &globals);
    globals.CreateFactions();
    // Taking provinces that have no points lets TearDown restore them by writing 0.
    for (uint32_t id = 1; id < kProvinceCount && lands.size() < 5; ++id)
      if (GetProvince(id)->IsLand() && GetProvince(id)->points == 0) lands.push_back(id);
    ASSERT_EQ(lands.size(), 5u);
  }
  void TearDown() override {
    for (uint32_t id : lands) GetProvince(id)->points = 0;
    // The alliances point into globals or at otherAlliance, both members of this fixture, so they
    // are cleared before the world goes on without them.
    for (Country* c : countries)
      if (c) c->alliance = nullptr;
    globalsService.reset();
    PlayerWorldFixture::TearDown();
  }
  // The rows' cells as drawn, the colour codes left out.
  template <class Page>
  static std::vector<std::vector<std::string>> Cells(Page& page, uint32_t rowValue, bool byValue) {
    std::vector<std::vector<std::string>> found;
    for (auto* n = page.rows->GetHead(); n; n = n->next) {
      const auto* row = static_cast<LedgerRow*>(n->value);
      if (byValue && row->value != rowValue) continue;
      std::vector<std::string> cells;
      for (int32_t i = 0; i < row->GetCellCount(); ++i) cells.emplace_back(row->GetCell(i)->GetText());
      found.push_back(cells);
    }
    return found;
  }
  Globals globals;
  std::optional<ScopedService<Globals>> globalsService;
  CountryGroup otherAlliance{kNullId, CountryGroup::kAlliance};
  std::vector<uint32_t> lands;
};

TEST_F(LedgerVictoryPoints, ProvincesSplitTheirValueAmongTheStandingAlliances) {
  countries[kAlly]->alliance = globals.allies;
  countries[kEnemy]->alliance = &otherAlliance;
  // An ally in the allies' faction puts its 5 points in that column, and the host without an
  // alliance counts as neutral. The enemy's alliance is none of the three factions, so its 2
  // points appear in the value column but in no split.
  struct Case {
    uint32_t controller;  // 0: none
    int32_t points;
    const char* split[4];  // axis, allies, comintern, neutral; none for a province not listed
  } cases[] = {{kAlly, 5, {"0", "5", "0", "0"}},
               {kHost, 3, {"0", "0", "0", "3"}},
               {kEnemy, 2, {"0", "0", "0", "0"}},
               {0, 4, {}},
               {kPlayer, 0, {}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].controller) Hold(lands[i], cases[i].controller);
    GetProvince(lands[i])->points = cases[i].points;
  }
  VictoryPointsPage page;
  page.FillRows();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto rows = Cells(page, lands[i], true);
    // An empty initialiser leaves null pointers, which mark a province that must have no row.
    if (!cases[i].split[0]) {
      EXPECT_TRUE(rows.empty()) << "case " << i << " is not listed";
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << "case " << i;
    EXPECT_EQ(rows[0][1], std::to_string(cases[i].points));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(rows[0][3 + k], cases[i].split[k]) << "case " << i << " column " << 3 + k;
  }
  // A province row's double click goes through its id: none outside the map does nothing.
  ShowProvinceFromLedger(0);
  ShowProvinceFromLedger(kProvinceCount + 5);
}

TEST_F(LedgerVictoryPoints, ACountryHoldsItsProvincesPointsBesideItsTruncatedBase) {
  Hold(lands[0], kPlayer);
  Hold(lands[1], kPlayer);
  GetProvince(lands[0])->points = 4;
  GetProvince(lands[1])->points = 6;
  player->GetCountry()->victory_points = 12.9f;
  CountryVictoryPointsPage page;
  page.FillRows();
  ASSERT_EQ(page.rows->GetCount(), 5u) << "every country in play has a row";
  int own = 0;
  for (auto* n = page.rows->GetHead(); n; n = n->next) {
    const auto* row = static_cast<LedgerRow*>(n->value);
    std::vector<std::string> numbers;
    for (int32_t i = 1; i < row->GetCellCount(); ++i) numbers.emplace_back(row->GetCell(i)->GetText());
    // The player's own country is the one in the own colour.
    const bool isOwn = std::string(row->GetCell(0)->GetString(), 4) == "%024";
    own += isOwn ? 1 : 0;
    EXPECT_EQ(numbers, isOwn ? (std::vector<std::string>{"10", "12", "22"}) : (std::vector<std::string>{"0", "0", "0"}));
  }
  EXPECT_EQ(own, 1);
  ASSERT_TRUE(page.totalsRow);
  EXPECT_STREQ(page.totalsRow->GetCell(3)->GetText(), "22.0");
}

}  // namespace

namespace {

class LedgerUpgrades : public playertest::PlayerWorldFixture {};

TEST_F(LedgerUpgrades, TheCellShowsTheProgressOfWhatTheCountryMayBuildNext) {
  struct Case {
    int32_t type, model;
    int32_t buildableType, buildableModel;  // -1: none
    const char* shown;
  } cases[] = {{kInfantry, 0, kInfantry, 1, "50.00\\%"},
               {kInfantry, 0, kInfantry, 2, "---"},
               {4, 2, 5, 2, "50.00\\%"},
               {4, 2, -1, 0, "---"}};
  for (const Case& c : cases) {
    Country& country = *player->GetCountry();
    for (auto& models : country.division_models) models.RemoveAll();
    if (c.buildableType >= 0) country.AddDivisionModel(c.buildableType, c.buildableModel);
    auto division = std::make_unique<ArmyDivision>(NewTypedId(), player->GetCountry());
    division->type = c.type;
    division->model = c.model;
    division->divisionUpgradeProgress = 0.5f;
    LedgerUpgradeCell cell(*division->GetTypedId());
    cell.Update();
    EXPECT_STREQ(cell.GetString() + 4, c.shown) << "type " << c.type << " model " << c.model;
    EXPECT_EQ(std::string(cell.GetString(), 4), "%000");
    division.reset();
    cell.Update();
    EXPECT_STREQ(cell.GetText(), "---") << "a division gone";
  }
}

}  // namespace
