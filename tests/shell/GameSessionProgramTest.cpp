// The whole program plays a game through the screens: a scenario started from the single-
// player set-up screen, the goal window answered with Enter, the clock run on test ticks for
// thirty days, the game saved from the in-game menu, quit and loaded from the set-up screen's
// saved games and saved again, twice; then a scripted event the player answers switches the
// game to that save with another country.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "shell/FrontEndScreen.h"
#include "shell/GameSession.h"
#include "shell/SetupScreenSteps.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/SaveSteps.h"
#include "support/SavedGameDiff.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "ui/ScenarioGoalWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

constexpr char kFixture[] =
    "name = \"Fixture\"\n"
    "header = { name = \"Fixture\" startdate = { year = 1936 } selectable = { GER ENG }\n"
    "  ENG = { countrydifficulty = 2 countryeconomy = 4 countrymilitary = 3 countrydiplomacy = 4 }\n"
    "  GER = { countrydifficulty = 2 countryeconomy = 4 countrymilitary = 4 countrydiplomacy = 2 } }\n"
    "globaldata = { startdate = { year = 1936 day = 1 } enddate = { year = 1948 } }\n"
    "event = \"db\\events\\switch.txt\"\n"
    "country = { tag = ENG capital = 19 ownedprovinces = { 19 } controlledprovinces = { 19 } }\n"
    "country = { tag = GER capital = 210 ownedprovinces = { 210 } controlledprovinces = { 210 } }\n";

// The scripted switch to the saved game with the other country, the state kept: the player's
// event after the saves, its first option.
std::string SwitchEvent(const char* tag, const char* otherTag) {
  return std::string("event = {\r\n\tid = 9911\r\n\tcountry = ") + tag +
         "\r\n\tname = \"EVT_1001_NAME\"\r\n\tdesc = \"EVT_1001_DESC\"\r\n"
         "\tdate = { day = 20 month = february year = 1936 }\r\n"
         "\taction_a = {\r\n\t\tname = \"EVT_1001_ACTA\"\r\n"
         "\t\tcommand = { type = switch which = \"save games\\one.kqg\" when = " +
         otherTag + " value = 1 }\r\n\t}\r\n}\r\n";
}

// The scenarios folder of the copy is the test's own: saves must not reach the sample data.
void OwnScenarioFolder(const fs::path& root) {
  const fs::path folder = root / "scenarios";
  const fs::path sample = fs::is_symlink(folder) ? fs::read_symlink(folder) : fs::path();
  if (!sample.empty()) fs::remove(folder);
  fs::create_directories(folder / "save games");
  if (!sample.empty()) fs::copy(sample, folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

bool GoalWindowShown() { return TheScenarioGoalWindow && TheScenarioGoalWindow->shown; }

// What a game's run saw.
struct Played {
  bool startedBeforeAnswer = false;
  bool clockHeldBeforeAnswer = true;
  bool country283 = false;
  bool goalWindow = false;
  bool serversMade = false;  // the game receiver with the unit server, and a session receiver
  GameDate startDate, reached, expected, saved;
  std::string ran;            // the save made after the thirty days
  std::string first, second;  // saved after a load, and after another
  int checkPrompts = 0;
  int findings = 0;  // the scenario check's lines in savedebug.txt
  uint32_t otherCountry = 0, playerAfterChange = 0;
  bool changeSeen = false, tempWritten = false;
  bool menusLed = false;  // the start through the set-up screen
  std::string failure;    // what the screens did not show
};

// Starts `scenario` (its name in the set-up screen's list) with `tag` played, runs 30 days,
// then saves, loads and saves again twice through the screens, and answers the switch event.
Played Play(GameHarness& game, const std::string& scenario, const char* tag, const char* otherTag) {
  Played out;
  game.manualClock = true;
  qortest::StartAsGermany start = qortest::StartAsGermany::InScenarioAs(scenario, tag, true);
  qortest::SaveSteps save("one", kShotDir, "session_" + scenario);
  qortest::LoadSavedGameSteps load("one", tag);
  const char* kSave = "scenarios/save games/one.kqg";
  enum class Step { Starting, Running, Saving, Saved, Loading, Resaving, Resaved, Switching, Done } step = Step::Starting;
  int waited = 0, loads = 0, popupFrames = 0;
  fs::file_time_type written;
  auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  auto fail = [&](const std::string& why) {
    out.failure = why;
    GameHarness::PushQuit();
    next(Step::Done);
  };
  // The thirty days read the model alone: no frames drawn while the clock runs.
  game.drawFrame = [&] { return step != Step::Running; };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting:
        if (TheGameSession && TheGameTimer && out.startDate.year == 0) {
          out.startDate = TheGameTimer->date;
          out.expected = out.startDate;
          out.expected.AddHours(30 * 24);
          out.country283 = CountryTable[283] != nullptr;
          out.serversMade = TheGameReceiver && TheUnitServer && TheSessionReceiver;
          out.otherCountry = CountryIndexOfTag(otherTag);
        }
        // While the goal window is up the clock stays, however the timer ticks.
        if (GoalWindowShown()) {
          out.goalWindow = true;
          out.startedBeforeAnswer = TheGameSession && TheGameSession->started;
          if (!(TheGameTimer->date == out.startDate)) out.clockHeldBeforeAnswer = false;
          game.ticks.Tick(100);
        } else {
          game.ticks.Tick(2);
        }
        if (start.failed()) return fail("the menus did not start the game");
        if (!start.Step()) return;
        out.menusLed = true;
        GameHarness::CentrePointer();
        next(Step::Running);
        return;
      case Step::Running:
        if (out.reached.year == 0 && (TheGameTimer->date == out.expected || TheGameTimer->date.IsAfter(out.expected)))
          out.reached = TheGameTimer->date;
        // A load posts the game's start, and on every sixth day the start moves the relations
        // on a step: the save that must read back the same is made on another day.
        if (out.reached.year != 0 && TheGameTimer->date.day % 6 != 0) {
          next(Step::Saving);
          return;
        }
        game.ticks.Tick(100);
        return;
      case Step::Saving:
        if (save.Step(waited)) next(Step::Saved);
        return;
      case Step::Saved:
        // The closed menu goes with the next animation tick.
        game.ticks.Tick(1);
        if (!fs::exists(game.root() / kSave) || waited < 10) {
          if (waited > 400) fail("the save was not written");
          return;
        }
        out.saved = save.date;
        out.ran = game.ReadDataFile(kSave);
        written = fs::last_write_time(game.root() / kSave);
        next(Step::Loading);
        return;
      case Step::Loading:
        game.ticks.Tick(1);
        if (waited < 20) return;
        if (!load.Step()) {
          if (!load.failure().empty()) fail(load.failure());
          return;
        }
        ++loads;
        next(Step::Resaving);
        return;
      case Step::Resaving:
        // Saved again at once, while the goal window holds the clock.
        if (waited < 10) return;
        if (save.Step(waited - 10)) next(Step::Resaved);
        return;
      case Step::Resaved:
        game.ticks.Tick(1);
        if (fs::last_write_time(game.root() / kSave) == written || waited < 10) {
          if (waited > 400) fail("the save was not written again");
          return;
        }
        written = fs::last_write_time(game.root() / kSave);
        (loads == 1 ? out.first : out.second) = game.ReadDataFile(kSave);
        GameHarness::PressKey(SDLK_RETURN);  // the goal window
        next(loads == 1 ? Step::Loading : Step::Switching);
        return;
      case Step::Switching:
        // On to the switch event; the player takes its first option.
        if (qortest::AnswerOpenEventPopup(popupFrames)) return;
        if (TheLocalPlayer && TheLocalPlayer->GetCountry()->GetTypedId()->id == out.otherCountry && TheGameSession &&
            TheGameSession->started) {
          out.changeSeen = true;
          out.playerAfterChange = out.otherCountry;
          out.tempWritten = !game.ReadDataFile("temp.kqg").empty();
          GameHarness::PushQuit();
          next(Step::Done);
          return;
        }
        if (waited > 6000) return fail("no switch to the other country");
        if (waited > 20) game.ticks.Tick(100);
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 30000), 0);
  EXPECT_EQ(out.failure, "");
  EXPECT_EQ(step, Step::Done);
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
  std::ofstream(qortest::PrivateDataFile(root, "db/events/switch.txt"), std::ios::binary) << SwitchEvent("ENG", "GER");
  const Played played = Play(game, "fixture", "ENG", "GER");
  ASSERT_TRUE(played.menusLed) << "the menus did not start the game";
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
  ASSERT_FALSE(played.second.empty());
  EXPECT_EQ(FirstDifference(played.second, played.first), "");
  EXPECT_TRUE(played.changeSeen) << "the switch event handed the player the other country";
  EXPECT_TRUE(played.tempWritten);
  EXPECT_EQ(played.playerAfterChange, played.otherCountry);
  // Start, the loads' cleanup and start, and the shutdown's cleanup leave no session behind,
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
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  Played runs[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path root = qortest::FreshDir("." + std::to_string(run));
    GameHarness game(root);
    OwnScenarioFolder(root);
    std::ofstream(qortest::PrivateDataFile(root, "db/events/1936_politics.txt"), std::ios::binary | std::ios::app)
        << "\r\n" << SwitchEvent("GER", "ENG");
    runs[run] = Play(game, "1936", "GER", "ENG");
  }
  const Played& played = runs[0];
  ASSERT_TRUE(played.menusLed) << "the menus did not start the game";
  EXPECT_EQ(played.checkPrompts, 0);
  EXPECT_EQ(played.findings, 0);
  EXPECT_TRUE(played.startedBeforeAnswer);
  EXPECT_TRUE(played.clockHeldBeforeAnswer);
  EXPECT_EQ(played.reached, played.expected);
  // Thirty days from the first of January is a sixth day; the save is made a day on.
  EXPECT_EQ(played.saved, GameDate(0, 1, 1, 1936));
  ASSERT_FALSE(played.first.empty());
  EXPECT_EQ(FirstDifference(played.second, played.first), "");
  EXPECT_TRUE(played.changeSeen) << "the switch event handed the player the other country";
  ASSERT_FALSE(played.ran.empty());
  EXPECT_EQ(runs[1].saved, played.saved);
  EXPECT_EQ(FirstDifference(runs[1].ran, played.ran), "");
}

// The sample saved game started as a player starts it and saved at once under its own name
// (the player's country and the version now in its header); that save, loaded and saved at
// once, is its file again, and so is the next.
TEST(GameSessionProgram, TheSample1936SaveLoadedAndSavedAtOnceIsItsFileAgain) {
  const char* kSave = "scenarios/save games/1936 sample.kqg";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / kSave)) GTEST_SKIP() << "the sample data has no saved game yet";
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  OwnScenarioFolder(root);
  const std::string original = game.ReadDataFile(kSave);
  ASSERT_FALSE(original.empty());
  game.manualClock = true;
  qortest::SaveSteps save("1936 sample", kShotDir, "session_sample");
  qortest::LoadSavedGameSteps load("1936 sample", "GER");
  enum class Step { Menu, Setup, Chosen, NationChosen, Starting, Answered, Saving, Saved, Loading, Done } step = Step::Menu;
  std::string saves[3];
  int waited = 0, saved = 0;
  std::string failure;
  fs::file_time_type written = fs::last_write_time(root / kSave);
  auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  auto fail = [&](const std::string& why) {
    failure = why;
    GameHarness::PushQuit();
    next(Step::Done);
  };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Menu:
        if (GameHarness::CurrentScreenId() != kMainMenuScreenId || waited < 10) return;
        GameHarness::Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
        next(Step::Setup);
        return;
      case Step::Setup: {
        SinglePlayerSetupScreen* screen = qortest::SetupScreen();
        if (!screen || waited < 10) return;
        bool found = false;
        if (!qortest::ClickSavedGame(*screen, "1936 sample", &found)) {
          if (waited > 400) fail("the sample save is not offered");
          return;
        }
        next(Step::Chosen);
        return;
      }
      case Step::Chosen: {
        if (waited < 6) return;
        SinglePlayerSetupScreen* screen = qortest::SetupScreen();
        if (screen && screen->countrySelection && screen->chosenNation < 0 && !qortest::ClickShield(*screen, "GER"))
          return fail("the sample save offers no German shield");
        next(Step::NationChosen);
        return;
      }
      case Step::NationChosen:
        if (waited < 4) return;
        GameHarness::Click(864 + 20, 704 + 10);  // START
        next(Step::Starting);
        return;
      case Step::Starting:
        game.ticks.Tick(1);
        if (!TheGameSession || !TheGameSession->started || waited < 20) {
          if (waited > 2000) fail("the sample save did not start");
          return;
        }
        GameHarness::CentrePointer();
        GameHarness::PressKey(SDLK_RETURN);  // the goal window
        next(Step::Answered);
        return;
      case Step::Answered:
        if (waited < 10) return;
        // A load posts the game's start, which on every sixth day moves the relations on a
        // step: the first save is made on another day.
        if (TheGameTimer->date.day % 6 == 0) {
          game.ticks.Tick(100);
          return;
        }
        next(Step::Saving);
        return;
      case Step::Saving:
        if (save.Step(waited)) next(Step::Saved);
        return;
      case Step::Saved:
        // The closed menu goes with the next animation tick.
        game.ticks.Tick(1);
        if (fs::last_write_time(game.root() / kSave) == written || waited < 10) {
          if (waited > 400) fail("the save was not written");
          return;
        }
        written = fs::last_write_time(game.root() / kSave);
        saves[saved++] = game.ReadDataFile(kSave);
        if (saved == 3) {
          GameHarness::PushQuit();
          next(Step::Done);
          return;
        }
        if (saved > 1) GameHarness::PressKey(SDLK_RETURN);  // the goal window of the loaded game
        next(Step::Loading);
        return;
      case Step::Loading:
        game.ticks.Tick(1);
        if (waited < 20) return;
        if (!load.Step()) {
          if (!load.failure().empty()) fail(load.failure());
          return;
        }
        // Saved again at once, while the goal window holds the clock.
        next(Step::Saving);
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 20000), 0);
  EXPECT_EQ(failure, "");
  ASSERT_EQ(saved, 3);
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
