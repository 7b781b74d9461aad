// A game's flow as the player meets it, through input only: the 1936 scenario as Germany, the
// goal window confirmed with Enter, the Pause key holding and releasing the date, F1's
// information window and its RESUME, the in-game menu from its interface button, a save under
// a typed name on a sixth day (the name box first shows the name proposed, the status bar then
// says that the game was saved), quitting to the end screen and the main menu, and that save
// loaded from single player, its nation picked by its shield, and saved again unchanged.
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
#include "support/GameHarness.h"
#include "support/SavedGameDiff.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/PlayerCountry.h"
#include "ui/SaveNotice.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerWindow.h"
#include "ui/ScenarioInfoWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kMenuButton = 23;

// The lines of the local player's history page, the ledger's last.
std::vector<std::string> HistoryLines() {
  std::vector<std::string> lines;
  LedgerWindow* ledger = LocalPlayerCountry ? LocalPlayerCountry->GetLedgerWindow() : nullptr;
  const LedgerListPage* history = ledger ? ledger->GetHistoryPage() : nullptr;
  for (uint32_t i = 0; history && i < history->GetLineCount(); ++i) lines.emplace_back(history->GetLine(i));
  return lines;
}

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Shot(const char* name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

int64_t GameHours() { return TheGameTimer ? TheGameTimer->date.ToHours() : -1; }

void ClickButton(const Button& button) {
  GameHarness::Click(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
}

void ClickInterfaceButton(int32_t id) {
  const InterfaceButton* button = LocalPlayerCountry && LocalPlayerCountry->buttons
                                      ? LocalPlayerCountry->buttons->GetButton(id)
                                      : nullptr;
  ASSERT_NE(button, nullptr);
  ClickButton(*button);
}

size_t OpenWindows() { return TheGameScreen ? TheGameScreen->windows.GetCount() : 0; }

const ScenarioInfoWindow* OpenInfoWindow() {
  if (!TheGameScreen) return nullptr;
  for (const ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (auto* info = dynamic_cast<const ScenarioInfoWindow*>(n->value)) return info;
  return nullptr;
}

// A click on the shield of the nation with that tag.
bool ClickShield(SinglePlayerSetupScreen& screen, const std::string& tag) {
  const CountrySelection& row = *screen.countrySelection;
  for (int32_t slot = 0; slot < row.nationCount; ++slot)
    if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == tag) {
      const CountryButton& shield = *row.shields[slot];
      GameHarness::Click(shield.x + shield.GetWidth() / 2, shield.y + shield.GetHeight() / 2);
      return true;
    }
  return false;
}

// A click on a saved game of the set-up screen's lower list.
bool ClickSavedGame(SinglePlayerSetupScreen& screen, const std::string& name, bool* found) {
  ScenarioEntry* entry = nullptr;
  screen.lists[1]->ForEachEntry([&](ScenarioEntry& e) {
    if (e.name == name) entry = &e;
  });
  *found = entry != nullptr;
  if (!entry || entry->x < 0) return false;
  GameHarness::Click(entry->x + 5, entry->y + 5);
  return true;
}

// The white pixels of the status bar's notice line, where the save is confirmed.
int NoticePixels() {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  int count = 0;
  const int centre = (w - 256) / 2 + 256;
  for (int y = 76; y < 76 + 24 && y < h; ++y)
    for (int x = centre - 120; x < centre + 120 && x < w; ++x) count += pixels[static_cast<size_t>(y) * w + x] == 0xFFFF;
  return count;
}

// The pixels of the name field in the colour the dialog gives its text.
int NameFieldPixels() {
  if (!TheInGameMenu || !TheInGameMenu->saveDialog) return 0;
  const TextInput& field = *TheInGameMenu->saveDialog->nameField;
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  const uint16_t colour = RgbTo16(224, 224, 224);
  int count = 0;
  for (int y = std::max(field.top, 0); y < std::min(field.bottom, h); ++y)
    for (int x = std::max(field.left, 0); x < std::min(field.right, w); ++x)
      count += pixels[static_cast<size_t>(y) * w + x] == colour;
  return count;
}

// The player's save: the menu's SAVE, the proposed name looked at, emptied and typed, OK.
class SaveSteps {
 public:
  // True once the save is asked for.
  bool Step(int waited) {
    switch (stage_) {
      case 0:
        ClickInterfaceButton(kMenuButton);
        ++stage_;
        return false;
      case 1:
        if (waited < 4 || !TheInGameMenu) return false;
        Shot("flow_menu.png");
        ClickButton(*TheInGameMenu->buttons[InGameMenu::kSave]);
        ++stage_;
        return false;
      case 2:
        if (waited < 8 || !TheInGameMenu || !TheInGameMenu->saveDialog) return false;
        proposed = TheInGameMenu->saveDialog->nameField->text.get();
        proposedPixels = NameFieldPixels();
        Shot("flow_save_proposed.png");
        GameHarness::PressKey(SDLK_END);
        for (int i = 0; i < 64; ++i) GameHarness::PressKey(SDLK_BACKSPACE);
        GameHarness::TypeText("harness");
        ++stage_;
        return false;
      case 3:
        if (waited < 14 || !TheInGameMenu || !TheInGameMenu->saveDialog) return false;
        Shot("flow_save_dialog.png");
        // The menu holds the clock: this is the date the game is saved on.
        if (TheGameTimer) date = TheGameTimer->date;
        ClickButton(*TheInGameMenu->saveDialog->okButton);
        stage_ = 0;
        return true;
    }
    return false;
  }

  std::string proposed;    // the name the dialog offered
  int proposedPixels = 0;  // how much of it the screen showed
  GameDate date;

 private:
  int stage_ = 0;
};

// Through the save; with quitAndReload on to the end screen, the main menu, the save loaded
// and saved again, and the main menu once more.
void RunGameFlow(bool quitAndReload) {
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  game.manualClock = true;
  const fs::path saves = root / "scenarios" / "save games";
  qortest::StartAsGermany start;
  SaveSteps save;
  enum class Step {
    Starting, Running, Paused, Unpaused, Info, InfoShown, InfoClosed, Dated, Saving, Saved, Quitting, Question, EndScreen,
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
        next(Step::Dated);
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
  EXPECT_FALSE(firstConfig.empty()) << "its option file written";
  EXPECT_NE(firstSave.find("eyr = {"), std::string::npos) << "the ledger's history is saved";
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
  RunGameFlow(false);
}

TEST(GameFlowProgram, QuitEndsOnTheEndScreenAndTheSaveLoadsAndSavesAgainUnchanged) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  RunGameFlow(true);
}

}  // namespace
