// The saved game's "eyr" section as the game reads and writes it for the local player's
// ledger: the history with quotes and wrapped lines, the obsolete series blocks of older
// saves, and the broken sections that stop the load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../PlayerFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "scenario/LedgerSection.h"
#include "scenario/ScenarioReader.h"
#include "support/LedCountry.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerWindow.h"

namespace {

// Loads small save texts through the scenario reader and checks what reaches the ledger's history,
// then saves that history and loads the result again. Read puts the text in a file of its own and
// loads it; Written saves a node to a second file and returns the text. Neither takes a ledger:
// the data lands in a PlayerCountry that must exist before the load, and where two are alive the
// one made last receives it.
class LedgerSaveSection : public playertest::PlayerFixture {
 protected:
  int32_t Read(const std::string& text) {
    Put("eyr_save.txt", text);
    ScriptFile file("eyr_save.txt", "r");
    ScenarioReader reader(&file);
    return ReadScenarioFile(reader);
  }
  std::string Written(ScriptNode* node) {
    // The reference is held over the write and given back after it; that release may be the last
    // one, so the caller must not touch the node again.
    node->AddRef();
    ScriptFileRef out;
    out.Open("eyr_out.txt", "w");
    EXPECT_EQ(node->Write(out, 0), 0);
    // Closed before the text is read back, since output still in a buffer would be missing from
    // it.
    out.Close();
    node->Release();
    std::ifstream in(root / "eyr_out.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> Lines(const LedgerWindow& ledger) {
    std::vector<std::string> lines;
    const LedgerListPage* history = ledger.GetHistoryPage();
    for (uint32_t i = 0; history && i < history->GetLineCount(); ++i) lines.emplace_back(history->GetLine(i));
    return lines;
  }
};

TEST_F(LedgerSaveSection, TheHistoryComesBackAndTheOldSeriesAreDropped) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  LedgerWindow& ledger = *player.GetLedgerWindow();
  const std::string longLine = "word " + std::string(120, 'a') + " " + std::string(120, 'b') + " " +
                               std::string(120, 'c') + " " + std::string(120, 'd') + " end";
  ASSERT_EQ(Read("eyr = {\n land = { GER = { 1, 2, 3 } ENG = { 4 5 } }\n history = {\n  name = \"first\"\n"
                 "  name = \"" + longLine + "\"\n }\n air = { }\n naval = { FRA = { } }\n}\n"),
            0);
  EXPECT_EQ(ledger.pagesBuilt, 1) << "the reader builds the book";
  const std::vector<std::string> lines = Lines(ledger);
  ASSERT_GT(lines.size(), 2u) << "the long line is wrapped";
  EXPECT_EQ(lines[0], "first");
  ledger.GetHistoryPage()->AddLine("He said \"no\"");
  const std::string written = Written(GetLedgerSectionHooks().writeHistory());
  EXPECT_NE(written.find("name = \"He said 'no'\""), std::string::npos) << written;
  EXPECT_EQ(Lines(ledger).back(), "He said 'no'") << "the page shows the apostrophe";

  // Written and read again: the same lines, each its own entry.
  qortest::LedCountry<> againCountry(4);
  LocalPlayer& again = *againCountry;
  ASSERT_EQ(Read("eyr = {\n history = " + written + "\n}\n"), 0);
  EXPECT_EQ(Lines(*again.GetLedgerWindow()), Lines(ledger));
  ASSERT_EQ(Read("eyr = {\n history = { }\n}\n"), 0);
  EXPECT_TRUE(Lines(*again.GetLedgerWindow()).empty()) << "an empty history block loads";
}

TEST_F(LedgerSaveSection, ABrokenSectionStopsTheLoadWithItsReport) {
  qortest::LedCountry<> player(3);
  struct Case {
    const char* text;
    const char* report;
  } cases[] = {{"eyr = {\n pages = { }\n}\n", "unknown EYR page"},
               {"eyr = {\n land = { XQZ = { 1 } }\n}\n", "unknown country tag"},
               {"eyr = {\n history = { name = \"a\" date = 1 }\n}\n", "unknown lhs in eyr history"},
               {"eyr = {\n history = { name = \"a\"\n", "end of file in eyr"},
               {"eyr = {\n land = { GER = { 1 2\n", "end of file in eyr"}};
  for (const Case& c : cases) {
    try {
      Read(c.text);
      ADD_FAILURE() << "no report for " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.report), std::string::npos) << e.what();
    }
  }
}

}  // namespace
