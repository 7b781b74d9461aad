#pragma once
// Saving and leaving a running game as a player does, for the harness tests: the in-game
// menu's SAVE with a typed name, its QUIT to the end screen and on to the main menu, and a
// saved game picked in the single-player set-up screen's lower list and started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/GameDate.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/FileListDialog.h"
#include "engine/TextInput.h"
#include "country/CountryTag.h"
#include "events/GameTimer.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndScreen.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "shell/SetupScreenSteps.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerWindow.h"

namespace qortest {

constexpr int32_t kInGameMenuButton = 23;

inline void ClickButtonCentre(const Button& button) {
  GameHarness::Click(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
}

inline void ClickInterfaceButton(int32_t id) {
  const InterfaceButton* button =
      TheLocalPlayer && TheLocalPlayer->buttons ? TheLocalPlayer->buttons->GetButton(id) : nullptr;
  ASSERT_NE(button, nullptr);
  ClickButtonCentre(*button);
}

// The pixels of the save dialog's name field in the colour the dialog gives its text.
inline int NameFieldPixels() {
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

// The player's save: the menu's SAVE, the proposed name looked at, emptied and typed, OK. The
// screenshots go to the folder as <prefix>_menu.png, <prefix>_save_proposed.png and
// <prefix>_save_dialog.png.
class SaveSteps {
 public:
  SaveSteps(std::string name, std::filesystem::path shots, std::string prefix)
      : name_(std::move(name)), shots_(std::move(shots)), prefix_(std::move(prefix)) {}

  // True once the save is asked for.
  bool Step(int waited) {
    switch (stage_) {
      case 0:
        ClickInterfaceButton(kInGameMenuButton);
        ++stage_;
        return false;
      case 1:
        if (waited < 4 || !TheInGameMenu) return false;
        Shot("_menu.png");
        ClickButtonCentre(*TheInGameMenu->buttons[InGameMenu::kSave]);
        ++stage_;
        return false;
      case 2:
        if (waited < 8 || !TheInGameMenu || !TheInGameMenu->saveDialog) return false;
        proposed = TheInGameMenu->saveDialog->nameField->text.get();
        proposedPixels = NameFieldPixels();
        Shot("_save_proposed.png");
        GameHarness::PressKey(SDLK_END);
        for (int i = 0; i < 64; ++i) GameHarness::PressKey(SDLK_BACKSPACE);
        GameHarness::TypeText(name_.c_str());
        ++stage_;
        return false;
      case 3:
        if (waited < 14 || !TheInGameMenu || !TheInGameMenu->saveDialog) return false;
        Shot("_save_dialog.png");
        // The menu holds the clock: this is the date the game is saved on.
        if (TheGameTimer) date = TheGameTimer->date;
        ClickButtonCentre(*TheInGameMenu->saveDialog->okButton);
        stage_ = 0;
        return true;
    }
    return false;
  }

  std::string proposed;    // the name the dialog offered
  int proposedPixels = 0;  // how much of it the screen showed
  GameDate date;

 private:
  void Shot(const char* suffix) const {
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(WritePng565(shots_ / (prefix_ + suffix), pixels, w, h)) << prefix_ << suffix;
  }

  std::string name_;
  std::filesystem::path shots_;
  std::string prefix_;
  int stage_ = 0;
};

// A click on a saved game of the set-up screen's lower list; false while it is not laid out
// or not offered (found says which).
inline bool ClickSavedGame(SinglePlayerSetupScreen& screen, const std::string& name, bool* found) {
  ScenarioEntry* entry = nullptr;
  screen.lists[1]->ForEachEntry([&](ScenarioEntry& e) {
    if (e.name == name) entry = &e;
  });
  *found = entry != nullptr;
  if (!entry || entry->x < 0) return false;
  GameHarness::Click(entry->x + 5, entry->y + 5);
  return true;
}

// A click on the shield of the nation with that tag in the set-up screen's row.
inline bool ClickShield(SinglePlayerSetupScreen& screen, const std::string& tag) {
  const CountrySelection& row = *screen.countrySelection;
  for (int32_t slot = 0; slot < row.nationCount; ++slot)
    if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == tag) {
      const CountryButton& shield = *row.shields[slot];
      GameHarness::Click(shield.x + shield.GetWidth() / 2, shield.y + shield.GetHeight() / 2);
      return true;
    }
  return false;
}

// The player leaves the running game and loads a saved one: the in-game menu's QUIT, Enter on
// the question and on the end screen, SINGLE PLAYER on the main menu, the save in the set-up
// screen's lower list, the nation's shield where the save names no player of this machine,
// START. Call Step once a pass; true from the pass the loaded game runs.
class LoadSavedGameSteps {
 public:
  LoadSavedGameSteps(std::string name, std::string tag) : name_(std::move(name)), tag_(std::move(tag)) {}

  bool Step() {
    ++waited_;
    switch (stage_) {
      case Stage::Menu:
        ClickInterfaceButton(kInGameMenuButton);
        Next(Stage::Quit);
        return false;
      case Stage::Quit:
        if (waited_ < 6 || !TheInGameMenu) return Fail(waited_ > 400, "no in-game menu");
        ClickButtonCentre(*TheInGameMenu->buttons[InGameMenu::kQuit]);
        Next(Stage::Question);
        return false;
      case Stage::Question:
        if (waited_ < 8) return false;
        GameHarness::PressKey(SDLK_RETURN);
        Next(Stage::EndScreen);
        return false;
      case Stage::EndScreen: {
        const int32_t id = GameHarness::CurrentScreenId();
        if ((id != 8 && id != 9) || waited_ < 8) return Fail(waited_ > 600, "no end screen after the quit");
        GameHarness::PressKey(SDLK_RETURN);
        Next(Stage::MainMenu);
        return false;
      }
      case Stage::MainMenu:
        if (GameHarness::CurrentScreenId() != kMainMenuScreenId || waited_ < 12)
          return Fail(waited_ > 600, "no main menu after the end screen");
        GameHarness::Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
        Next(Stage::Setup);
        return false;
      case Stage::Setup: {
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (!screen || waited_ < 10) return Fail(waited_ > 400, "no set-up screen");
        bool found = false;
        if (!ClickSavedGame(*screen, name_, &found)) return Fail(waited_ > 400, "the save is not offered");
        Next(Stage::Chosen);
        return false;
      }
      case Stage::Chosen: {
        if (waited_ < 6) return false;
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (screen && screen->countrySelection && screen->chosenNation < 0 && !ClickShield(*screen, tag_))
          return Fail(true, "the save offers no shield of " + tag_);
        Next(Stage::NationChosen);
        return false;
      }
      case Stage::NationChosen:
        if (waited_ < 4) return false;
        GameHarness::Click(864 + 20, 704 + 10);  // START
        Next(Stage::Loading);
        return false;
      case Stage::Loading:
        if (!TheGameSession || !TheGameSession->started || waited_ < 20)
          return Fail(waited_ > 2000, "the saved game did not start");
        GameHarness::CentrePointer();
        Next(Stage::Menu);
        return true;
      case Stage::Failed:
        return false;
    }
    return false;
  }

  // Empty while the steps lead on; else what the screens did not show.
  const std::string& failure() const { return failure_; }

 private:
  enum class Stage { Menu, Quit, Question, EndScreen, MainMenu, Setup, Chosen, NationChosen, Loading, Failed };
  void Next(Stage s) {
    stage_ = s;
    waited_ = 0;
  }
  bool Fail(bool failing, const std::string& why) {
    if (failing) {
      failure_ = why;
      stage_ = Stage::Failed;
      GameHarness::PushQuit();
    }
    return false;
  }
  std::string name_, tag_, failure_;
  Stage stage_ = Stage::Menu;
  int waited_ = 0;
};

// The lines of the local player's history page, the ledger's last, which a save keeps.
inline std::vector<std::string> HistoryLines() {
  std::vector<std::string> lines;
  LedgerWindow* ledger = TheLocalPlayer ? TheLocalPlayer->GetLedgerWindow() : nullptr;
  const LedgerListPage* history = ledger ? ledger->GetHistoryPage() : nullptr;
  for (uint32_t i = 0; history && i < history->GetLineCount(); ++i) lines.emplace_back(history->GetLine(i));
  return lines;
}

}  // namespace qortest
