// The tutorial as the player meets it, through input only: TUTORIAL on the main menu, the
// chapter screen with its battle-chapters box, chapter 1 as Germany without a goal window,
// the first message holding the clock, the dark screen with the map in its box and the Enter
// button, a hot spot that swallows clicks outside it, Esc back to the chapters and the last
// button to the main menu. The screens are left as pictures in the build tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CImageBase.h"
#include "engine/Display.h"
#include "country/Country.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/TutorialChapterScreen.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/SavedGameDiff.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/InterfaceButton.h"
#include "ui/ScenarioGoalWindow.h"
#include "ui/TutorialPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// The chapters' folder as the sample writes it (the game finds it in any letter case).
fs::path TutorialFolder() {
  for (const char* name : {"Tutorial", "tutorial"})
    if (fs::exists(fs::path(QOR_TEST_DATA_DIR) / name / "Chapter1.kqg")) return name;
  return {};
}

bool HasTutorial() { return !TutorialFolder().empty(); }

void Shot(const char* name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

int64_t GameHours() { return TheGameTimer ? TheGameTimer->date.ToHours() : -1; }

TutorialChapterScreen* ChapterScreen() {
  return TheFrontEndManager ? dynamic_cast<TutorialChapterScreen*>(TheFrontEndManager->currentScreen) : nullptr;
}

TutorialPlayer* Tutorial() { return TheLocalPlayer ? TheLocalPlayer->AsTutorial() : nullptr; }

int32_t CurrentCommand() {
  const TutorialPlayer* t = Tutorial();
  return t && t->GetCurrentStep() ? t->GetCurrentStep()->command : -2;
}

void ClickButton(const Button& button) {
  GameHarness::Click(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
}

// The share of the rectangle's pixels for which the test holds.
template <typename Test>
double ShareOf(const std::vector<uint16_t>& now, const std::vector<uint16_t>& before, int left, int top, int right,
               int bottom, Test test) {
  int hits = 0, all = 0;
  for (int y = top; y < bottom; y += 2)
    for (int x = left; x < right; x += 2) {
      const size_t i = static_cast<size_t>(y) * 1024 + x;
      ++all;
      hits += test(now[i], before[i]) ? 1 : 0;
    }
  return all ? static_cast<double>(hits) / all : 0.0;
}

TEST(TutorialProgram, MainMenuToAChapterAndBackByTheKeysAndClicksOfThePlayer) {
  if (!HasTutorial()) GTEST_SKIP() << "the sample data has no tutorial chapters";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  game.everyPass = [&] { game.ticks.Tick(3); };
  std::vector<int32_t> enabledWhileTicked;
  bool tutorialCountry = false, goalWindow = true;
  int32_t playedCountry = -1;
  int64_t messageHours = -1, messageHoursLater = -2;
  std::vector<uint16_t> withMessage, darkScreen;
  uint16_t enterMark = 0;
  int32_t panelBeforeClick = -2, panelAfterSwallowedClick = -1, commandAfterSwallowedClick = -1;
  bool backAtChapters = false, windowsClosed = false, backAtMainMenu = false;

  game.WhenScreen(kMainMenuScreenId, [] { GameHarness::Click(512, 350 + 16); });  // TUTORIAL
  game.WhenScreen(TutorialChapterScreen::kScreenId, [] {
    Shot("tutorial_chapters.png");
    GameHarness::Click(TutorialChapterScreen::kCheckBoxX + 8, TutorialChapterScreen::kCheckBoxY + 8);
  });
  game.When([] { return ChapterScreen() && ChapterScreen()->battleScenariosBox->IsDown(); },
            [&] {
              for (int32_t i = 0; i < TutorialChapterScreen::kButtonCount; ++i)
                if (!ChapterScreen()->buttons[static_cast<size_t>(i)]->disabled) enabledWhileTicked.push_back(i);
              Shot("tutorial_chapters_battle_only.png");
              ClickButton(*ChapterScreen()->buttons[0]);
            },
            3);
  // The first message: the clock stands while it is open.
  game.When([] { return CurrentCommand() == kTutShowMessage && Tutorial()->messageWindow; },
            [&] {
              tutorialCountry = Tutorial() != nullptr && IsTutorialGame();
              playedCountry = static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex());
              goalWindow = false;
              for (auto* n = TheGameScreen->windows.GetHead(); n; n = n->next)
                goalWindow = goalWindow || dynamic_cast<ScenarioGoalWindow*>(n->value) != nullptr;
              messageHours = GameHours();
              GameHarness::CentrePointer();
            },
            5);
  game.When([] { return true; },
            [&] {
              messageHoursLater = GameHours();
              withMessage = GameHarness::BackBuffer();
              Shot("tutorial_first_message.png");
              GameHarness::PressKey(SDLK_RETURN);
            },
            40);
  game.When([] { return Tutorial() && Tutorial()->enterShown; },
            [&] {
              darkScreen = GameHarness::BackBuffer();
              Shot("tutorial_dark_screen.png");
              enterMark = darkScreen.empty() ? 0 : darkScreen[static_cast<size_t>(612 + 10) * 1024 + 900 + 63];
              GameHarness::PressKey(SDLK_RETURN);
            },
            3);
  // Outside the hot spot: the technology button's click is swallowed.
  game.When([] { return CurrentCommand() == kTutWaitForHotSpotClick; },
            [&] {
              Shot("tutorial_hot_spot.png");
              panelBeforeClick = TheLocalPlayer->currentPanel;
              ClickButton(*TheLocalPlayer->buttons->GetButton(2));
            },
            3);
  game.When([] { return true; },
            [&] {
              panelAfterSwallowedClick = TheLocalPlayer->currentPanel;
              commandAfterSwallowedClick = CurrentCommand();
              GameHarness::Click(640, 400);
            },
            5);
  game.When([] { return CurrentCommand() == kTutShowMessage && Tutorial()->messageWindow; },
            [] { GameHarness::PressKey(SDLK_ESCAPE); }, 3);
  game.WhenScreen(TutorialChapterScreen::kScreenId, [&] {
    backAtChapters = true;
    windowsClosed = TheGameScreen && TheGameScreen->windows.GetCount() == 0;
    Shot("tutorial_back_at_chapters.png");
    ClickButton(*ChapterScreen()->buttons[TutorialChapterScreen::kBackButton]);
  });
  game.WhenScreen(kMainMenuScreenId, [&] {
    backAtMainMenu = true;
    GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("", 5000), 0);
  EXPECT_EQ(game.StepsLeft(), 0u) << "the player's way stopped early";

  EXPECT_EQ(enabledWhileTicked, (std::vector<int32_t>{0, 4, 5, 6})) << "the box leaves chapters 2 to 4 out";
  EXPECT_TRUE(tutorialCountry);
  EXPECT_EQ(playedCountry, 3) << "chapter 1 plays Germany";
  EXPECT_FALSE(goalWindow) << "a tutorial starts without the goal window";
  EXPECT_GE(messageHours, 0);
  EXPECT_EQ(messageHoursLater, messageHours) << "the message holds the clock";

  ASSERT_EQ(darkScreen.size(), withMessage.size());
  ASSERT_FALSE(darkScreen.empty());
  // Inside the box the map shows as it was; above it the screen is darkened.
  EXPECT_GT(ShareOf(darkScreen, withMessage, 420, 160, 940, 500, [](uint16_t a, uint16_t b) { return a == b; }), 0.8);
  EXPECT_GT(ShareOf(darkScreen, withMessage, 420, 60, 940, 130,
                    [](uint16_t a, uint16_t b) { return a == HalfBrightness(b) && (b != 0 || a == 0); }),
            0.8);
  EXPECT_EQ(enterMark, RgbTo16(240, 232, 200)) << "the Enter button stands on the box's band";

  EXPECT_EQ(panelAfterSwallowedClick, panelBeforeClick) << "the click outside the hot spot reached no button";
  EXPECT_NE(panelAfterSwallowedClick, 15) << "the technology screen stays shut";
  EXPECT_EQ(commandAfterSwallowedClick, kTutWaitForHotSpotClick);
  EXPECT_TRUE(backAtChapters) << "Esc leads back to the chapters";
  EXPECT_TRUE(windowsClosed);
  EXPECT_TRUE(backAtMainMenu);
}

// A tutorial saved while its seventh step waits: the save names the step; the chapter, started
// again from the chapter screen, reads it back and runs that step again, and saved at once is
// the same file. The chapter is started through the menus as a player starts it; a tutorial
// offers the player no save of its own (the in-game menu's SAVE is disabled in it), so the
// saves are the session's, as the game makes them.
TEST(TutorialProgram, ASaveWhileStepSevenRunsReadsBackTheSameAndRunsItAgain) {
  if (!HasTutorial()) GTEST_SKIP() << "the sample data has no tutorial chapters";
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  // The game saves under its chapter's own name.
  qortest::PrivateDataFolder(root, TutorialFolder());
  {
    std::ofstream script(qortest::PrivateDataFile(root, fs::path("db") / "tutorial.csv"), std::ios::binary);
    script << "Command;Flag;Count;Extra\r\n";
    // Six steps that complete at once, each leaving a mark a run of it would leave again.
    for (const char* button : {"BUTTON_LOCATE_ARMIES", "BUTTON_LOCATE_NAVIES", "BUTTON_VIEW_TECH", "BUTTON_VIEW_PROD",
                               "BUTTON_VP", "BUTTON_SELECT_ALL"})
      script << "DisableButtons;0;0;0;" << button << ";;;;;;;;;;;;;;;;;;\r\n";
    script << "IsIW;0;99;0;;;;;;;;;;;;;;;;;;;\r\n";
    script << "AlwaysSuccess;0;0;0;;;;;;;;;;;;;;;;;;;\r\n";
  }
  game.manualClock = true;
  auto atStepSeven = [] {
    return TheGameSession && TheGameSession->started && Tutorial() && Tutorial()->stepNumber == 7 &&
           CurrentCommand() == kTutIsIW;
  };
  std::string saves[2];
  bool ranAgain = false, left = false;
  size_t marksBefore = 0, marksAfter = 99;
  int step = 0, waited = 0;
  int32_t playedCountry = -1;
  const fs::path chapter = root / TutorialFolder() / "Chapter1.kqg";
  fs::file_time_type written;
  // TUTORIAL on the main menu, chapter 1 on the chapter screen.
  const auto startChapterOne = [&] {
    if (GameHarness::CurrentScreenId() == kMainMenuScreenId && waited > 10) {
      GameHarness::Click(512, 350 + 16);  // TUTORIAL
      waited = 0;
    } else if (ChapterScreen() && waited > 10) {
      ClickButton(*ChapterScreen()->buttons[0]);
      // The pointer rests away from the map's scrolling edges.
      GameHarness::CentrePointer();
      waited = 0;
    }
  };
  game.everyPass = [&] {
    ++waited;
    game.ticks.Tick(1);
    if (!TheGameSession || !TheGameSession->started) {
      left = left || step == 2;
      if (step == 0 || step == 2) startChapterOne();
      if (waited > 3000) GameHarness::PushQuit();
      return;
    }
    if (TheLocalPlayer) TheLocalPlayer->scrollBlocking = 1;
    switch (step) {
      case 0:
        if (!atStepSeven()) return;
        // A load posts the game's start, which on every sixth day moves the relations on a step.
        if (TheGameTimer->date.day % 6 == 0) {
          game.ticks.Tick(100);
          return;
        }
        playedCountry = static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex());
        marksBefore = Tutorial()->disabledButtons.size();
        written = fs::last_write_time(chapter);
        TheGameSession->SavePending = 1;
        step = 1;
        waited = 0;
        return;
      case 1:
        if (fs::last_write_time(chapter) == written) {
          if (waited > 400) GameHarness::PushQuit();
          return;
        }
        saves[0] = game.ReadDataFile((TutorialFolder() / "Chapter1.kqg").string());
        // The player leaves for the chapters and starts chapter 1 again.
        GameHarness::PressKey(SDLK_ESCAPE);
        step = 2;
        waited = 0;
        return;
      case 2:
        // The game ran on until the player's Esc took him to the chapters.
        if (!left || !atStepSeven()) {
          if (waited > 3000) GameHarness::PushQuit();
          return;
        }
        ranAgain = true;
        marksAfter = Tutorial()->disabledButtons.size();
        written = fs::last_write_time(chapter);
        TheGameSession->SavePending = 1;
        step = 3;
        waited = 0;
        return;
      case 3:
        if (fs::last_write_time(chapter) == written) {
          if (waited > 400) GameHarness::PushQuit();
          return;
        }
        saves[1] = game.ReadDataFile((TutorialFolder() / "Chapter1.kqg").string());
        GameHarness::PushQuit();
        step = 4;
        return;
      default:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 8000), 0);
  ASSERT_EQ(step, 4);
  EXPECT_EQ(playedCountry, 3) << "chapter 1 plays Germany";
  EXPECT_NE(saves[0].find("tutorial = 7"), std::string::npos);
  EXPECT_TRUE(ranAgain) << "the seventh step runs again after the load";
  EXPECT_EQ(marksBefore, 6u);
  EXPECT_EQ(marksAfter, 0u) << "the six steps before it are not run again";
  EXPECT_EQ(qortest::FirstDifference(saves[1], saves[0]), "");
}

}  // namespace
