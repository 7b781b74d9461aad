// A computer neighbour that wants war with the player declares it on its own: in the 1936 game
// as Germany, on a data copy where Poland's preference file wishes war with Germany, the
// declaration reaches the player within 120 days as the war message, read from the message
// band and the message box the player closes with Enter. The copy's Poland also has the army
// a country wants before it asks for a war: a garrison secure against Germany.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "support/DataFolder.h"
#include "support/DiploPopupSteps.h"
#include "support/GameHarness.h"
#include "support/OpenProposal.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

int32_t DayNumber(const GameDate& d) { return (static_cast<int32_t>(d.year) * 12 + d.month) * 30 + d.day; }

// The minor countries' preferences with a wish for war with Germany strong enough to outweigh
// its far larger army.
std::string WarlikePreferences() {
  std::ifstream in(fs::path(QOR_TEST_DATA_DIR) / "ai" / "minor_default.ai", std::ios::binary);
  std::stringstream lines;
  lines << in.rdbuf();
  std::string text = lines.str();
  const auto swap = [&text](const std::string& key, const std::string& line) {
    const size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos) {
      text += line + "\n";
      return;
    }
    const size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, line);
  };
  swap("war", "war = 100");
  swap("neutrality", "neutrality = 0.0");
  swap("combat", "combat = { GER = 3000 }");
  swap("befriend", "befriend = { }");
  return text;
}

// One corps of three infantry divisions in a province, numbered from id on.
std::string Corps(int id, int province) {
  std::ostringstream out;
  out << "  landunit =\n  { id          = { type = 5651 id = " << id << " }\n"
      << "    name        = \"" << id << ". Army Corps\"\n    location    = " << province << "\n"
      << "    mission     = { type = none target = 0 percentage = 0.2500 night = no day = yes }\n"
      << "    date        = { year = 0 month = january day = 0 hour = 0 }\n"
      << "    development = no\n    morale      = 0.0000\n";
  for (int k = 0; k < 3; ++k)
    out << "    division =\n    { id                  = { type = 5654 id = " << id * 3 + k << " }\n"
        << "      name                = \"" << id * 3 + k << ". Infantry Division\"\n"
        << "      model               = 0\n      type                = infantry\n"
        << "      location            = " << province << "\n      strength            = 100.0000\n"
        << "      country             = \"POL\"\n      organisation        = 30.0000\n"
        << "      morale              = 30.0000\n    }\n";
  out << "    dig_in      = 0.0000\n    attack      = { year = 0 month = january day = 0 hour = 0 }\n  }\n";
  return out.str();
}

// Poland's scenario file with two more corps in each of its provinces: a garrison that holds its
// border with Germany and outnumbers the German divisions beside every Polish area, so that it
// counts as secure against Germany.
std::string GarrisonedPoland() {
  std::ifstream in(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936" / "POL.inc", std::ios::binary);
  std::stringstream lines;
  lines << in.rdbuf();
  std::string text = lines.str();
  std::vector<int> provinces;
  for (size_t at = text.find("\nprovince ="); at != std::string::npos; at = text.find("\nprovince =", at + 1)) {
    const size_t id = text.find("id", at);
    if (id != std::string::npos) provinces.push_back(std::stoi(text.substr(text.find('=', id) + 1)));
  }
  std::string army;
  int next = 100;
  for (const int province : provinces)
    for (int k = 0; k < 2; ++k) army += Corps(next++, province);
  // The country block is the file's last: the corps go before its closing brace.
  const size_t close = text.rfind('}');
  if (close != std::string::npos) text.insert(close, army);
  return text;
}

TEST(WarWishProgram, ANeighbourWishingWarDeclaresItOnThePlayerWithin120Days) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936" / "POL.inc") ||
      !fs::exists(fs::path(QOR_TEST_DATA_DIR) / "ai" / "minor_default.ai"))
    GTEST_SKIP() << "the sample data has no Poland or no minor preferences";
  GameHarness game(qortest::FreshDir());
  std::ofstream(qortest::PrivateDataFile(game.root(), "ai/POL.ai"), std::ios::binary) << WarlikePreferences();
  const std::string poland = GarrisonedPoland();
  std::ofstream(qortest::PrivateDataFile(game.root(), "scenarios/1936/POL.inc"), std::ios::binary) << poland;
  game.manualClock = true;
  game.pausePasses = false;
  game.drawFrame = [&] { return game.passes % 8 == 0 || qortest::TopMessageBox(); };
  qortest::StartAsGermany start(true);
  int eventFrames = 0, proposalFrames = 0, boxFrames = 0, speedPresses = 0, waited = 0;
  int32_t firstDay = -1, warDay = -1, lastDay = -1;
  std::set<std::string> band;
  std::vector<std::string> boxes;
  game.everyPass = [&] {
    const bool running = start.Step();
    game.ticks.Tick(running ? 40 : 2);
    if (!running) return;
    const int32_t today = DayNumber(GetGameDate());
    if (firstDay < 0) firstDay = today;
    lastDay = today;
    // The band keeps its latest lines only: each line is taken once, while it shows.
    if (TheMessageLogWindow)
      for (const auto& entry : TheMessageLogWindow->entries)
        if (band.insert(entry->text).second && warDay < 0 && entry->text.find("War!") != std::string::npos &&
            entry->text.find("Pol") != std::string::npos)
          warDay = today;
    if (MessageBoxPopup* box = qortest::TopMessageBox()) {
      if (++boxFrames == 4) {
        boxes.push_back(qortest::RowsText(*box));
        GameHarness::PressKey(SDLK_RETURN);
      }
      if (boxFrames >= 8) boxFrames = 0;
      return;
    }
    if (qortest::AnswerOpenPopups(eventFrames, proposalFrames)) return;
    // The clock at its highest speed: Ctrl with '+', a press every few passes.
    if (speedPresses < 14 && ++waited % 4 == 0) {
      if (speedPresses % 2 == 0) {
        GameHarness::PushKey(SDLK_LCTRL, true);
        GameHarness::PressKey(SDLK_KP_PLUS);
      } else {
        GameHarness::PushKey(SDLK_LCTRL, false);
      }
      ++speedPresses;
      return;
    }
    if (warDay >= 0 && boxFrames == 0 && ++waited > 40) GameHarness::PushQuit();
    if (today - firstDay > 125) GameHarness::PushQuit();
  };
  EXPECT_EQ(game.Run("", 400000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  std::string shown;
  for (const std::string& line : band) shown += line + "\n";
  ASSERT_GE(warDay, 0) << "no war message by day " << lastDay - firstDay << ":\n" << shown;
  EXPECT_LE(warDay - firstDay, 120) << shown;
  bool boxRead = false;
  for (const std::string& rows : boxes) boxRead = boxRead || rows.find("Pol") != std::string::npos;
  EXPECT_TRUE(boxRead) << "the war's message box names Poland";
  std::printf("war declared on day %d of the game\n", warDay - firstDay);
}

}  // namespace
