// A game's flow as the player meets it, through input only: the 1936 scenario as Germany, the
// goal window confirmed with Enter, the Pause key holding and releasing the date, F1's
// information window and its RESUME, the in-game menu from its interface button, a save under
// a typed name on a sixth day (the name box first shows the name proposed, the status bar then
// says that the game was saved), quitting to the end screen and the main menu, and that save
// loaded from single player, its nation picked by its shield, and saved again unchanged. Before
// the save the console's "ai" reads a preference file of the game's data folder into Germany's
// preferences, which the save keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/FileListDialog.h"
#include "engine/TextInput.h"
#include "events/GameTimer.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "shell/SetupScreenSteps.h"
#include "engine/GenericButton.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "ui/ConsoleWindow.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/SaveSteps.h"
#include "support/SavedGameDiff.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "ui/SaveNotice.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/ScenarioInfoWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kMenuButton = qortest::kInGameMenuButton;
// Germany's index in CountryTable.
constexpr uint32_t kGermany = 3;

using qortest::HistoryLines;

// Both tests are skipped without this scenario, as the whole flow starts from it.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the line ends as they are, which the byte comparison of the two saves and
  // the searches for "\r\n" need. A file that cannot be opened reads as an empty string, caught
  // later by the checks for emptiness.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Shot(const char* name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

// The date as a single number, so that two readings can be subtracted. Without a timer both
// readings are -1 and the difference is 0, which fails the checks that the clock runs.
int64_t GameHours() { return TheGameTimer ? TheGameTimer->date.ToHours() : -1; }

using qortest::ClickButtonCentre;
using qortest::ClickInterfaceButton;
void ClickButton(const Button& button) { ClickButtonCentre(button); }

size_t OpenWindows() { return TheGameScreen ? TheGameScreen->windows.GetCount() : 0; }

const ScenarioInfoWindow* OpenInfoWindow() {
  if (!TheGameScreen) return nullptr;
  // The window is found by its type, wherever it stands in the list, since other windows may be
  // open as well.
  for (const ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (auto* info = dynamic_cast<const ScenarioInfoWindow*>(n->value)) return info;
  return nullptr;
}

using qortest::ClickShield;
using qortest::ClickSavedGame;

// The white pixels of the status bar's notice line, where the save is confirmed.
int NoticePixels() {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  int count = 0;
  // The middle of the area to the right of the first 256 columns. At a width of 1024 that is 640,
  // so columns 520 to 759 of rows 76 to 99 are counted. White pixels of the picture behind count
  // too, which is why the caller compares two readings.
  const int centre = (w - 256) / 2 + 256;
  for (int y = 76; y < 76 + 24 && y < h; ++y)
    for (int x = centre - 120; x < centre + 120 && x < w; ++x) count += pixels[static_cast<size_t>(y) * w + x] == 0xFFFF;
  return count;
}

// Through the save; with quitAndReload on to the end screen, the main menu, the save loaded
// and saved again, and the main menu once more.
void RunGameFlow(bool quitAndReload) {
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  game.manualClock = true;
  const fs::path saves = root / "scenarios" / "save games";
  // A preference file of this game's own data folder; only its war inclination differs.
  std::ofstream(qortest::PrivateDataFile(root, "ai/harness.ai"), std::ios::binary) << "# for the console\r\nwar = 77\r\n";
  int32_t warBefore = -1, warAfter = -1;
  bool consoleClosed = false;
  qortest::StartAsGermany start;
  qortest::SaveSteps save("harness", kShotDir, "flow");
  enum class Step {
    Starting, Running, Paused, Unpaused, Info, InfoShown, InfoClosed, Logged, Dated, Console, AiRead, Saving, Saved,
    Quitting, Question, EndScreen,
    MainMenu, Setup, Chosen, NationChosen, Loading, ResavingSave, Resaved, Answered, QuittingAgain, QuestionAgain,
    EndAgain, Done
  } step = Step::Starting;
  int waited = 0;
  int64_t hoursAt = 0;
  std::vector<int64_t> hours;  // running, paused, paused later, running again
  std::string firstSave, firstConfig, secondSave, secondConfig;
  std::vector<std::string> savedHistory, loadedHistory;
  int noticeShown = -1, noticeGone = -1;
  GameDate firstDate, secondDate;
  int endScreen = -1;
  size_t windowsBefore = 0;
  bool infoShown = false, infoOnce = false, infoClosed = false;
  fs::file_time_type firstWritten;
  auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  game.everyPass = [&] {
    game.ticks.Tick(3);
    ++waited;
    switch (step) {
      case Step::Starting:
        if (start.Step()) next(Step::Running);
        return;
      case Step::Running:
        if (waited == 1) hoursAt = GameHours();
        if (waited < 40) return;
        hours.push_back(GameHours() - hoursAt);
        Shot("flow_running.png");
        GameHarness::PressKey(SDLK_PAUSE);
        next(Step::Paused);
        return;
      case Step::Paused:
        if (waited == 5) hoursAt = GameHours();
        if (waited < 45) return;
        hours.push_back(GameHours() - hoursAt);
        Shot("flow_paused.png");
        GameHarness::PressKey(SDLK_PAUSE);
        next(Step::Unpaused);
        return;
      case Step::Unpaused:
        if (waited == 5) hoursAt = GameHours();
        if (waited < 45) return;
        hours.push_back(GameHours() - hoursAt);
        windowsBefore = OpenWindows();
        GameHarness::PressKey(SDLK_F1);
        next(Step::Info);
        return;
      case Step::Info: {
        if (waited < 8) return;
        const ScenarioInfoWindow* info = OpenInfoWindow();
        infoShown = info != nullptr && OpenWindows() == windowsBefore + 1;
        if (!info) {
          next(Step::Dated);
          return;
        }
        Shot("flow_info_window.png");
        GameHarness::PressKey(SDLK_F1);  // with the window open: nothing
        next(Step::InfoShown);
        return;
      }
      case Step::InfoShown: {
        if (waited < 8) return;
        const ScenarioInfoWindow* info = OpenInfoWindow();
        infoOnce = info != nullptr && OpenWindows() == windowsBefore + 1;
        if (info && info->button) ClickButton(*info->button);
        next(Step::InfoClosed);
        return;
      }
      case Step::InfoClosed:
        if (waited < 8) return;
        infoClosed = OpenInfoWindow() == nullptr && OpenWindows() == windowsBefore;
        next(Step::Logged);
        return;
      case Step::Logged:
        // Two lines for the log and the ledger's history: Ctrl with '+', then with '-', names
        // each new game speed; the speed ends where it was.
        if (waited == 2) {
          GameHarness::PushKey(SDLK_LCTRL, true);
          GameHarness::PressKey(SDLK_KP_PLUS);
        } else if (waited == 4) {
          GameHarness::PushKey(SDLK_LCTRL, false);
          GameHarness::PushKey(SDLK_LCTRL, true);
          GameHarness::PressKey(SDLK_MINUS);
        } else if (waited == 6) {
          GameHarness::PushKey(SDLK_LCTRL, false);
        } else if (waited >= 10) {
          warBefore = CountryTable[kGermany] ? CountryTable[kGermany]->ai_preferences->war : -1;
          GameHarness::PressKey(SDLK_F12);
          next(Step::Console);
        }
        return;
      case Step::Dated:
        // On a sixth day, when the relations take their step: a load is no new day, so the
        // save still reads back the same. The menu holds the clock before the day is out.
        if (TheGameTimer && TheGameTimer->date.day % 6 == 0 && TheGameTimer->date.hour < 18) {
          next(Step::Saving);
        } else if (waited > 3000) {
          ADD_FAILURE() << "the date does not run on";
          GameHarness::PushQuit();
          next(Step::Done);
        }
        return;
      case Step::Console:
        if (waited < 6) return;
        GameHarness::TypeText("ai harness.ai");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::AiRead);
        return;
      case Step::AiRead:
        if (waited == 6) GameHarness::PressKey(SDLK_F12);
        if (waited < 12) return;
        warAfter = CountryTable[kGermany] ? CountryTable[kGermany]->ai_preferences->war : -1;
        consoleClosed = TheConsoleWindow && !TheConsoleWindow->open;
        next(Step::Dated);
        return;
      case Step::Saving:
        if (save.Step(waited)) next(Step::Saved);
        return;
      case Step::Saved:
        if (!fs::exists(saves / "harness.kqg.cfg")) {
          if (waited > 400) {
            ADD_FAILURE() << "the save was not written";
            GameHarness::PushQuit();
          }
          return;
        }
        // The menu has closed: the status bar says that the game was saved, for a while.
        if (waited == 6) {
          noticeShown = NoticePixels();
          Shot("flow_saved_notice.png");
        }
        if (waited < 2 * SaveNotice::kShownFrames) return;
        noticeGone = NoticePixels();
        firstDate = save.date;
        firstSave = ReadFile(saves / "harness.kqg");
        savedHistory = HistoryLines();
        firstConfig = ReadFile(saves / "harness.kqg.cfg");
        firstWritten = fs::last_write_time(saves / "harness.kqg.cfg");
        if (!quitAndReload) {
          GameHarness::PushQuit();
          next(Step::Done);
          return;
        }
        ClickInterfaceButton(kMenuButton);
        next(Step::Quitting);
        return;
      case Step::Quitting:
        if (waited < 6 || !TheInGameMenu) return;
        ClickButton(*TheInGameMenu->buttons[InGameMenu::kQuit]);
        next(Step::Question);
        return;
      case Step::Question:
        if (waited < 8) return;
        Shot("flow_quit_question.png");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::EndScreen);
        return;
      case Step::EndScreen: {
        const int32_t id = GameHarness::CurrentScreenId();
        if (id != 8 && id != 9) {
          if (waited > 600) {
            ADD_FAILURE() << "no end screen after the quit";
            GameHarness::PushQuit();
            next(Step::Done);
          }
          return;
        }
        if (waited < 8) return;
        endScreen = id;
        Shot("flow_end_screen.png");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::MainMenu);
        return;
      }
      case Step::MainMenu:
        if (GameHarness::CurrentScreenId() != kMainMenuScreenId || waited < 12) return;
        GameHarness::Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
        next(Step::Setup);
        return;
      case Step::Setup: {
        SinglePlayerSetupScreen* screen = qortest::SetupScreen();
        if (!screen || waited < 10) return;
        bool found = false;
        if (!ClickSavedGame(*screen, "harness", &found)) {
          if (waited > 400) {
            ADD_FAILURE() << "the save is not offered (" << found << ")";
            GameHarness::PushQuit();
            next(Step::Done);
          }
          return;
        }
        next(Step::Chosen);
        return;
      }
      case Step::Chosen: {
        if (waited < 6) return;
        SinglePlayerSetupScreen* screen = qortest::SetupScreen();
        // The save names no player of this machine: the player picks his nation's shield.
        if (screen && screen->countrySelection && screen->chosenNation < 0 && !ClickShield(*screen, "GER")) {
          ADD_FAILURE() << "the save offers no German shield";
          GameHarness::PushQuit();
          next(Step::Done);
          return;
        }
        next(Step::NationChosen);
        return;
      }
      case Step::NationChosen:
        if (waited < 4) return;
        Shot("flow_load_chosen.png");
        GameHarness::Click(864 + 20, 704 + 10);  // START
        next(Step::Loading);
        return;
      case Step::Loading:
        if (!TheGameSession || !TheGameSession->started || waited < 20) {
          if (waited > 2000) {
            ADD_FAILURE() << "the saved game did not start";
            GameHarness::PushQuit();
            next(Step::Done);
          }
          return;
        }
        GameHarness::CentrePointer();
        Shot("flow_loaded.png");
        loadedHistory = HistoryLines();
        // Saved again at once, while the goal window still holds the clock.
        next(Step::ResavingSave);
        return;
      case Step::ResavingSave:
        if (save.Step(waited)) next(Step::Resaved);
        return;
      case Step::Resaved:
        if (!fs::exists(saves / "harness.kqg.cfg") || fs::last_write_time(saves / "harness.kqg.cfg") == firstWritten) {
          if (waited > 400) {
            ADD_FAILURE() << "the save was not written again";
            GameHarness::PushQuit();
            next(Step::Done);
          }
          return;
        }
        if (waited < 10) return;
        secondDate = save.date;
        secondSave = ReadFile(saves / "harness.kqg");
        secondConfig = ReadFile(saves / "harness.kqg.cfg");
        GameHarness::PressKey(SDLK_RETURN);  // the goal window
        next(Step::Answered);
        return;
      case Step::Answered:
        if (waited < 20) return;
        ClickInterfaceButton(kMenuButton);
        next(Step::QuittingAgain);
        return;
      case Step::QuittingAgain:
        if (waited < 6 || !TheInGameMenu) return;
        ClickButton(*TheInGameMenu->buttons[InGameMenu::kQuit]);
        next(Step::QuestionAgain);
        return;
      case Step::QuestionAgain:
        if (waited < 8) return;
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::EndAgain);
        return;
      case Step::EndAgain: {
        const int32_t id = GameHarness::CurrentScreenId();
        if (id != 8 && id != 9) return;
        if (waited < 8) return;
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Done);
        return;
      }
      case Step::Done:
        if (GameHarness::CurrentScreenId() == kMainMenuScreenId && waited > 10) {
          Shot("flow_main_menu.png");
          GameHarness::PushQuit();
        }
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 12000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  ASSERT_EQ(hours.size(), 3u);
  EXPECT_GT(hours[0], 0) << "the goal window's Enter lets the clock run";
  EXPECT_EQ(hours[1], 0) << "Pause holds the date";
  EXPECT_GT(hours[2], 0) << "Pause again lets it run";
  EXPECT_FALSE(firstSave.empty()) << "harness.kqg written";
  EXPECT_EQ(warBefore, 0) << "a new game reads Germany's file of 1934 at the start: no war wish before 1939";
  EXPECT_EQ(warAfter, 77) << "the console's file read over it";
  EXPECT_TRUE(consoleClosed);
  const size_t germany = firstSave.find("country = { \r\n    tag = GER \r\n    ai = { \r\n        switch = yes \r\n");
  ASSERT_NE(germany, std::string::npos) << "Germany's block opens with its whole preferences";
  EXPECT_EQ(firstSave.find("war = ", germany), firstSave.find("war = 77 \r\n", germany)) << "the save holds the file's war";
  EXPECT_FALSE(firstConfig.empty()) << "its option file written";
  EXPECT_NE(firstSave.find("eyr = {"), std::string::npos) << "the ledger's history is saved";
  EXPECT_GE(savedHistory.size(), 2u) << "the history page holds the game's log lines when it is saved";
  EXPECT_EQ(firstDate.day % 6, 0) << "saved on a sixth day, not on day " << int(firstDate.day);
  EXPECT_EQ(save.proposed.rfind("Germany_1936_", 0), 0u) << save.proposed;
  EXPECT_GT(save.proposedPixels, 40) << "the proposed name shows in the name box";
  EXPECT_GT(noticeShown, noticeGone + 60) << "the status bar says that the game was saved";
  EXPECT_TRUE(infoShown) << "F1 shows the scenario information";
  EXPECT_TRUE(infoOnce) << "F1 with the window open does nothing";
  EXPECT_TRUE(infoClosed) << "RESUME closes it";
  EXPECT_EQ(step, Step::Done);
  if (!quitAndReload) return;
  EXPECT_EQ(endScreen, 9) << "a quit ends on the end-of-game screen";
  EXPECT_FALSE(secondSave.empty());
  EXPECT_EQ(loadedHistory, savedHistory) << "the loaded game's history page holds the saved lines";
  EXPECT_EQ(secondDate.ToHours(), firstDate.ToHours()) << "saved again on the same sixth day";
  EXPECT_EQ(qortest::FirstDifference(secondSave, firstSave), "") << "the loaded save, saved again, is byte-identical";
  EXPECT_EQ(qortest::FirstDifference(secondConfig, firstConfig), "") << "and so is its option file";
}

TEST(GameFlowProgram, TheGoalWindowStartsTheClockPauseHoldsItAndTheMenuSavesUnderATypedName) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  // Stops after the first save, so a fault in saving can be told from one in quitting or loading.
  RunGameFlow(false);
}

TEST(GameFlowProgram, QuitEndsOnTheEndScreenAndTheSaveLoadsAndSavesAgainUnchanged) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  // Repeats the first part in a fresh folder and then goes on, so it does not depend on the other
  // test having run.
  RunGameFlow(true);
}

}  // namespace
