#include <algorithm>
// The whole program plays a game: the front end hands a scenario over as a set-up screen
// does, the goal window is answered with Enter, the clock runs on test ticks, and the game
// is saved, loaded and saved again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/GameDate.h"
#include "country/Country.h"
#include "data/ScenarioHeader.h"
#include "engine/Display.h"
#include "rules/GameReceiver.h"
#include "rules/SessionReceiver.h"
#include "rules/UnitServer.h"
#include "events/GameTimer.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "support/GameHarness.h"
#include "support/SavedGameDiff.h"
#include "support/TestDir.h"
#include "ui/PlayerCountry.h"
#include "ui/ScenarioGoalWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

constexpr char kFixture[] =
    "name = \"Fixture\"\n"
    "header = { name = \"Fixture\" startdate = { year = 1936 } selectable = { GER ENG } }\n"
    "globaldata = { startdate = { year = 1936 day = 1 } enddate = { year = 1948 } }\n"
    "country = { tag = ENG capital = 19 ownedprovinces = { 19 } controlledprovinces = { 19 } }\n"
    "country = { tag = GER capital = 210 ownedprovinces = { 210 } controlledprovinces = { 210 } }\n";

// The scenarios folder of the copy is the test's own: saves must not reach the sample data.
void OwnScenarioFolder(const fs::path& root) {
  const fs::path folder = root / "scenarios";
  const fs::path sample = fs::is_symlink(folder) ? fs::read_symlink(folder) : fs::path();
  if (!sample.empty()) fs::remove(folder);
  fs::create_directories(folder / "save games");
  if (!sample.empty()) fs::copy(sample, folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

// What a game's run saw.
struct Played {
  bool startedBeforeAnswer = false;
  bool clockHeldBeforeAnswer = false;
  bool country283 = false;
  bool goalWindow = false;
  bool serversMade = false;  // the game receiver with the unit server, and a session receiver
  GameDate startDate, reached, expected, saved;
  std::string ran;            // the save made after the thirty days
  std::string first, second;  // after a load, and after another
  int checkPrompts = 0;
  int findings = 0;  // the scenario check's lines in savedebug.txt
  uint32_t otherCountry = 0, playerAfterChange = 0;
  bool changeAccepted = false, changeSeen = false, tempWritten = false;
};

// Hands `scenario` (without extension) to the game with `tag` played, runs 30 days, then
// saves, loads and saves again within the one program run.
Played Play(GameHarness& game, const std::string& scenario, const char* tag, const char* otherTag) {
  Played out;
  game.manualClock = true;
  enum class Step { Menu, Started, Answered, Ran, Saved, Loaded, Reloaded, Changing, Done } step = Step::Menu;
  int waited = 0;
  // The thirty days read the model alone: no pauses, no frames drawn while the clock runs.
  game.pausePasses = false;
  game.drawFrame = [&] { return step != Step::Answered; };
  game.At(2, [&] {
    // What the single-player set-up screen leaves behind when the player starts.
    CountryControllerTable[CountryIndexOfTag(tag)] = 1;
    out.otherCountry = CountryIndexOfTag(otherTag);
    std::snprintf(TheFrontEndManager->chosenPath, sizeof TheFrontEndManager->chosenPath, "%s", scenario.c_str());
    TheFrontEndManager->chosenSeed = 1234;
    TheFrontEndManager->Shutdown();
  });
  game.everyPass = [&] {
    switch (step) {
      case Step::Menu:
        if (!TheGameSession) return;
        // The pointer rests away from the screen's edges, where it would scroll the map.
        GameHarness::CentrePointer();
        out.startDate = TheGameTimer->date;
        out.expected = out.startDate;
        out.expected.AddHours(30 * 24);
        out.country283 = CountryTable[283] != nullptr;
        out.goalWindow = TheScenarioGoalWindow && TheScenarioGoalWindow->shown;
        out.serversMade = TheGameReceiver && TheUnitServer && TheSessionReceiver;
        step = Step::Started;
        return;
      case Step::Started:
        // A few frames with ticks: the game starts, the clock stays until the answer.
        game.ticks.Tick(100);
        if (++waited < 5) return;
        out.startedBeforeAnswer = TheGameSession->started;
        out.clockHeldBeforeAnswer = TheGameTimer->date == out.startDate;
        // The player answers the goal window with Enter.
        GameHarness::PressKey(SDLK_RETURN);
        step = Step::Answered;
        return;
      case Step::Answered:
        if (out.reached.year == 0 && (TheGameTimer->date == out.expected || TheGameTimer->date.IsAfter(out.expected)))
          out.reached = TheGameTimer->date;
        // A load posts the game's start, and on every sixth day the start moves the relations
        // on a step: the save that must read back the same is made on another day.
        if (out.reached.year != 0 && TheGameTimer->date.day % 6 != 0) {
          out.saved = TheGameTimer->date;
          TheGameSession->SetName("scenarios\\save games\\one.kqg");
          TheGameSession->SavePending = 1;
          step = Step::Ran;
          return;
        }
        game.ticks.Tick(100);
        return;
      case Step::Ran:
        out.ran = game.ReadDataFile("scenarios/save games/one.kqg");
        // Save and load in one frame: the save goes first, the load reads what it wrote.
        TheGameSession->SavePending = 1;
        TheGameSession->LoadPending = 1;
        step = Step::Saved;
        return;
      case Step::Saved:
        // The loaded game saved (under the same name: the file carries it) ...
        TheGameSession->SavePending = 1;
        step = Step::Loaded;
        return;
      case Step::Loaded:
        // ... loaded and saved again.
        out.first = game.ReadDataFile("scenarios/save games/one.kqg");
        TheGameSession->LoadPending = 1;
        step = Step::Reloaded;
        return;
      case Step::Reloaded:
        TheGameSession->SavePending = 1;
        step = Step::Changing;
        return;
      case Step::Changing:
        out.second = game.ReadDataFile("scenarios/save games/one.kqg");
        // A scripted load that hands the player another country and keeps the game's state.
        out.changeAccepted = TheGameSession->RequestLoad("save games\\one.kqg*", out.otherCountry, 1);
        step = Step::Done;
        return;
      case Step::Done:
        if (!out.changeSeen) {
          out.changeSeen = true;
          out.playerAfterChange = LocalPlayerCountry ? LocalPlayerCountry->GetTypedId()->id : 0;
          out.tempWritten = !game.ReadDataFile("temp.kqg").empty();
          GameHarness::PushQuit();
        }
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 3000), 0);
  EXPECT_EQ(step, Step::Done);
  EXPECT_FALSE(out.second.empty());
  for (const std::string& prompt : game.prompts)
    if (prompt.find("Scenario files had errors") != std::string::npos) ++out.checkPrompts;
  const std::string debug = game.ReadDataFile("savedebug.txt");
  for (const char* finding : {"is a landprovince without owner", "is specififed as", "is specified as owned"})
    for (size_t at = debug.find(finding); at != std::string::npos; at = debug.find(finding, at + 1)) ++out.findings;
  return out;
}

using qortest::FirstDifference;

TEST(GameSessionProgram, AFixtureScenarioStartsRunsThirtyDaysAndSavesTheSameAfterALoad) {
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  OwnScenarioFolder(root);
  std::ofstream(root / "scenarios" / "fixture.kqg", std::ios::binary) << kFixture;
  const Played played = Play(game, "scenarios\\fixture", "ENG", "GER");
  // Beyond the two countries' provinces the fixture's land has no owner: the check reports it,
  // once per start. (A country without land is dissolved at its first hour.)
  EXPECT_GT(played.findings, 0);
  EXPECT_GT(played.checkPrompts, 0);
  EXPECT_TRUE(played.goalWindow);
  EXPECT_TRUE(played.startedBeforeAnswer);
  EXPECT_TRUE(played.clockHeldBeforeAnswer);
  EXPECT_TRUE(played.country283);
  EXPECT_EQ(played.startDate, GameDate(0, 1, 0, 1936));
  EXPECT_EQ(played.reached, played.expected);
  EXPECT_EQ(played.saved, played.reached);
  ASSERT_FALSE(played.first.empty());
  EXPECT_EQ(FirstDifference(played.second, played.first), "");
  EXPECT_TRUE(played.changeAccepted);
  EXPECT_TRUE(played.tempWritten);
  EXPECT_EQ(played.playerAfterChange, played.otherCountry);
  // Start, the load's cleanup and start, and the shutdown's cleanup leave no session behind,
  // nor its servers.
  EXPECT_TRUE(played.serversMade);
  EXPECT_EQ(TheGameReceiver, nullptr);
  EXPECT_EQ(TheUnitServer, nullptr);
  EXPECT_EQ(TheSessionReceiver, nullptr);
  EXPECT_EQ(TheGameSession, nullptr);
  EXPECT_EQ(TheScenarioGoalWindow, nullptr);
}

// Two games from one seed play the same thirty days: the second run shares the first's test,
// as each takes a good part of a minute.
TEST(GameSessionProgram, TheSample1936ScenarioRunsWithoutFindingsAndTwiceTheSameFromOneSeed) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario yet";
  Played runs[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path root = qortest::FreshDir("." + std::to_string(run));
    GameHarness game(root);
    OwnScenarioFolder(root);
    runs[run] = Play(game, "scenarios\\1936", "GER", "ENG");
  }
  const Played& played = runs[0];
  EXPECT_EQ(played.checkPrompts, 0);
  EXPECT_EQ(played.findings, 0);
  EXPECT_TRUE(played.startedBeforeAnswer);
  EXPECT_EQ(played.reached, played.expected);
  // Thirty days from the first of January is a sixth day; the save is made a day on.
  EXPECT_EQ(played.saved, GameDate(0, 1, 1, 1936));
  ASSERT_FALSE(played.first.empty());
  EXPECT_EQ(FirstDifference(played.second, played.first), "");
  ASSERT_FALSE(played.ran.empty());
  EXPECT_EQ(runs[1].saved, played.saved);
  EXPECT_EQ(FirstDifference(runs[1].ran, played.ran), "");
}

// The sample saved game started as a player starts it and saved at once (the player's country
// and the version now in its header); that save, loaded and saved at once, is its file again,
// and so is the next.
TEST(GameSessionProgram, TheSample1936SaveLoadedAndSavedAtOnceIsItsFileAgain) {
  const char* kSave = "scenarios/save games/1936 sample.kqg";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / kSave)) GTEST_SKIP() << "the sample data has no saved game yet";
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  OwnScenarioFolder(root);
  const std::string original = game.ReadDataFile(kSave);
  ASSERT_FALSE(original.empty());
  game.manualClock = true;
  game.At(2, [&] {
    CountryControllerTable[CountryIndexOfTag("GER")] = 1;
    std::snprintf(TheFrontEndManager->chosenPath, sizeof TheFrontEndManager->chosenPath, "%s",
                  "scenarios\\save games\\1936 sample");
    TheFrontEndManager->chosenSeed = 1234;
    TheFrontEndManager->Shutdown();
  });
  std::string saves[3];
  int step = 0;
  game.everyPass = [&] {
    if (!TheGameSession) return;
    if (LocalPlayerCountry) LocalPlayerCountry->scrollBlocking = 1;
    if (!TheGameSession->started) {
      game.ticks.Tick(1);
      return;
    }
    switch (step++) {
      case 0:
        // A load posts the game's start, which on every sixth day moves the relations on a
        // step: the first save is made on another day.
        if (TheScenarioGoalWindow && TheScenarioGoalWindow->shown) TheScenarioGoalWindow->Answer();
        if (TheGameTimer->date.day % 6 == 0) {
          game.ticks.Tick(100);
          step = 0;
          return;
        }
        TheGameSession->SavePending = 1;
        return;
      case 1:
        saves[0] = game.ReadDataFile(kSave);
        TheGameSession->LoadPending = 1;
        return;
      case 2: TheGameSession->SavePending = 1; return;
      case 3:
        saves[1] = game.ReadDataFile(kSave);
        TheGameSession->LoadPending = 1;
        return;
      case 4: TheGameSession->SavePending = 1; return;
      case 5:
        saves[2] = game.ReadDataFile(kSave);
        GameHarness::PushQuit();
        return;
      default: return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 3000), 0);
  ASSERT_GE(step, 6);
  ASSERT_FALSE(saves[0].empty());
  // The name is written as the file gave it: its text key.
  EXPECT_EQ(saves[0].rfind("name = \"SCENARIO_1936\"", 0), 0u) << saves[0].substr(0, 80);
  EXPECT_EQ(FirstDifference(saves[1], saves[0]), "");
  EXPECT_EQ(FirstDifference(saves[2], saves[0]), "");
}

}  // namespace

namespace {

TEST(GameSessionProgram, NoDisplayModeForTheGameEndsTheProgramWithAFailure) {
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  OwnScenarioFolder(root);
  std::ofstream(root / "scenarios" / "fixture.kqg", std::ios::binary) << kFixture;
  game.At(2, [] {
    std::snprintf(TheFrontEndManager->chosenPath, sizeof TheFrontEndManager->chosenPath, "scenarios\\fixture");
    TheFrontEndManager->Shutdown();
    // The display device is lost before the game's mode is set.
    Display::deviceReady = false;
  });
  EXPECT_EQ(game.Run("WINDOWED", 50), 1);
  EXPECT_EQ(game.passes, 2);
  EXPECT_EQ(TheGameSession, nullptr);
}

}  // namespace
