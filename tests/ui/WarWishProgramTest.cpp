// A computer neighbour that wants war with the player declares it on its own: in the 1936 game
// as Germany, on a data copy where Poland's preference file wishes war with Germany, the
// declaration reaches the player within 120 days as the war message, read from the message
// band and the message box the player closes with Enter. Poland's army is the scenario's own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "support/DataFolder.h"
#include "support/DiploPopupSteps.h"
#include "support/GameHarness.h"
#include "support/OpenProposal.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

int32_t DayNumber(const GameDate& d) { return (static_cast<int32_t>(d.year) * 12 + d.month) * 30 + d.day; }

TEST(WarWishProgram, ANeighbourWishingWarDeclaresItOnThePlayerWithin120Days) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936" / "POL.inc") ||
      !fs::exists(fs::path(QOR_TEST_DATA_DIR) / "ai" / "minor_default.ai"))
    GTEST_SKIP() << "the sample data has no Poland or no minor preferences";
  GameHarness game(qortest::FreshDir());
  std::ofstream(qortest::PrivateDataFile(game.root(), "ai/POL.ai"), std::ios::binary) << qortest::PreferencesWishingWar("minor_default.ai", "GER");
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
      GameHarness::SpeedUpHalf(speedPresses);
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
