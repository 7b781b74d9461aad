// The whole game under the computer opponent, seen from France: the 1936 game started as France
// through the menus, on a data copy that sets the stage: its scenario has Germany at war with
// France from the first day, or the preferences Germany reads in 1936 wish that war (from the
// spring, the season of a northern country's wars). The player sets the fastest speed with Ctrl
// and '+' (the log band says so), reads away the messages, scripted events and proposals that
// hold the clock, and within 180 game days a computer country declares war on France ("War!")
// or German armies take a French province ("Province taken", naming Germany): seen on the log
// band and in the message box the player closes, whose screen is left under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/GameDate.h"
#include "support/DataFolder.h"
#include "support/DiploPopupSteps.h"
#include "support/GameHarness.h"
#include "support/OpenProposal.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kDays = 180;
// The timer's ticks a main-loop pass, as the real timer gives them: only at the fastest speed
// is that a game hour every pass.
constexpr int kTicksAPass = 2;
constexpr char kFastest[] = "Game speed: unlimited";

int32_t DayNumber(const GameDate& d) { return (static_cast<int32_t>(d.year) * 12 + d.month) * 30 + d.day; }

// A band line that tells France of the computer coming for it: a war declared on it, or a
// province of it taken by German armies.
bool ComesForFrance(const std::string& line) {
  return line.find("War!") != std::string::npos ||
         (line.find("Province taken") != std::string::npos && line.find("Germany") != std::string::npos);
}

// The line's last argument: the country that declared the war or took the province, which the
// message box's rows name too.
std::string LastArgument(const std::string& line) {
  // The band's date holds a comma too: the arguments follow the title's colon.
  const size_t colon = line.rfind(": ");
  if (colon == std::string::npos) return std::string();
  const std::string arguments = line.substr(colon + 2);
  const size_t comma = arguments.rfind(", ");
  return comma == std::string::npos ? arguments : arguments.substr(comma + 2);
}

enum class Stage { WarRunning, WarWished };

class FranceAtWarProgram : public ::testing::TestWithParam<Stage> {};

TEST_P(FranceAtWarProgram, AComputerCountryComesForFranceWithin180DaysAtTheFastestSpeed) {
  const std::string germanPreferences = qortest::PreferenceFileRead("GER", 1936);
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg") || germanPreferences.empty())
    GTEST_SKIP() << "the sample data has no 1936 scenario or no German preferences";
  GameHarness game(qortest::FreshDir());
  if (GetParam() == Stage::WarRunning) {
    ASSERT_TRUE(qortest::WriteScenarioWithWar(game.root(), "GER", "FRA"))
        << "the scenario has no treaty to write the war before";
  } else {
    std::ofstream(qortest::PrivateDataFile(game.root(), "ai/" + germanPreferences), std::ios::binary)
        << qortest::PreferencesWishingWar(germanPreferences, "FRA");
  }
  const std::string shotName = GetParam() == Stage::WarRunning ? "france_at_war.png" : "france_war_declared.png";
  game.manualClock = true;
  game.pausePasses = false;
  bool running = false;
  // A frame a game day while the clock runs, and every pass while a window waits for the player,
  // so that its buttons stand where they are clicked and its picture is the one taken.
  game.drawFrame = [&] { return !running || game.passes % 24 == 0 || qortest::AnyPopupOpen(); };
  qortest::StartAsGermany start = qortest::StartAsGermany::AsCountry("FRA", true);
  int eventFrames = 0, proposalFrames = 0, messageFrames = 0, speedPresses = 0, waited = 0, boxFrames = 0;
  int32_t firstDay = -1, lastDay = -1, comeDay = -1, fastestDay = -1;
  std::set<std::string> band;
  std::string comeLine, boxRows;
  bool shot = false, fastest = false;
  game.everyPass = [&] {
    game.ticks.Tick(kTicksAPass);
    if (!start.Step()) return;
    running = true;
    const int32_t today = DayNumber(GetGameDate());
    if (firstDay < 0) firstDay = today;
    lastDay = today;
    // The band keeps its latest lines only: each line is taken once, while it shows.
    if (TheMessageLogWindow)
      for (const auto& entry : TheMessageLogWindow->entries)
        if (band.insert(entry->text).second) {
          if (entry->text.find(kFastest) != std::string::npos && !fastest) {
            fastest = true;
            fastestDay = today;
          }
          if (comeDay < 0 && ComesForFrance(entry->text)) {
            comeDay = today;
            comeLine = entry->text;
          }
        }
    // The message that tells of it is read and left on the screen's picture before it is closed.
    if (comeDay >= 0 && !shot) {
      MessageBoxPopup* box = qortest::TopMessageBox();
      const std::string rows = box ? qortest::RowsText(*box) : "";
      const std::string who = LastArgument(comeLine);
      const bool told = !who.empty() && rows.find(who) != std::string::npos;
      if ((told && ++boxFrames >= 3) || today - comeDay > 1) {
        if (told) boxRows = rows;
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / shotName, pixels, w, h));
        shot = true;
        waited = 0;
      }
      if (told) return;
    }
    if (qortest::AnswerPausingWindows(eventFrames, proposalFrames, messageFrames)) return;
    // The clock at its highest speed: Ctrl with '+', a press every few passes, until the band
    // tells the fastest speed.
    if (!fastest && speedPresses < 20 && ++waited % 4 == 0) {
      GameHarness::SpeedUpHalf(speedPresses);
      return;
    }
    if (shot && ++waited > 20) GameHarness::PushQuit();
    if (today - firstDay > kDays + 5) GameHarness::PushQuit();
  };
  EXPECT_EQ(game.Run("", 120000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game as France";
  std::string shown;
  for (const std::string& line : band) shown += line + "\n";
  ASSERT_TRUE(fastest) << "the band never told the fastest speed:\n" << shown;
  EXPECT_LE(fastestDay - firstDay, 1) << "the speed was set on the first day";
  ASSERT_GE(comeDay, 0) << "no war declared on France and no French province taken by day " << lastDay - firstDay
                        << ":\n" << shown;
  EXPECT_LE(comeDay - firstDay, kDays) << comeLine;
  EXPECT_FALSE(boxRows.empty()) << "the message box of \"" << comeLine << "\" was not seen";
  EXPECT_TRUE(shot) << "no screenshot";
  std::printf("on day %d: %s\n%s\n", comeDay - firstDay, comeLine.c_str(), boxRows.c_str());
}

INSTANTIATE_TEST_SUITE_P(Stages, FranceAtWarProgram, ::testing::Values(Stage::WarRunning, Stage::WarWished),
                         [](const ::testing::TestParamInfo<Stage>& info) {
                           return info.param == Stage::WarRunning ? "WarRunning" : "WarWished";
                         });

}  // namespace
