#pragma once
// The one way the interface tests start a game: through the menus as a player would, the
// sample 1936 scenario as Germany (or another country), the goal window answered with Enter.
// Call Step from the harness's everyPass; it is true from the pass the game runs and the first
// frames are drawn.
// Free of the test framework: the benchmarks that run the whole program start the same way.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "country/CountryTag.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/GameSession.h"
#include "shell/SetupScreenSteps.h"
#include "support/PlayerInput.h"

namespace qortest {

class StartAsGermany {
 public:
  StartAsGermany() = default;
  // With a repeatable seed the game is the same on every run: the set-up screen's seed from
  // the clock is replaced by the front end's first before START.
  explicit StartAsGermany(bool repeatableSeed) : repeatableSeed_(repeatableSeed) {}
  // Another scenario file of the sample than the 1936 one, by its name in the list.
  static StartAsGermany InScenario(std::string scenario) {
    StartAsGermany start;
    start.scenario_ = std::move(scenario);
    return start;
  }
  // Another country of the sample than Germany, by its tag.
  static StartAsGermany AsCountry(std::string tag, bool repeatableSeed = false) {
    StartAsGermany start(repeatableSeed);
    start.tag_ = std::move(tag);
    return start;
  }
  // Both: a scenario file by its name in the list, and the country by its tag.
  static StartAsGermany InScenarioAs(std::string scenario, std::string tag, bool repeatableSeed = false) {
    StartAsGermany start = AsCountry(std::move(tag), repeatableSeed);
    start.scenario_ = std::move(scenario);
    return start;
  }

  // False until the game runs; failed says when the menus did not lead there.
  bool Step() {
    ++waited_;
    switch (step_) {
      case Stage::Menu:
        // The menu lets its first events pass by.
        if (waited_ < 10) return false;
        PlayerInput::Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
        Next(Stage::Setup);
        return false;
      case Stage::Setup: {
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (!screen || waited_ < 10) return Fail(waited_ > 400);
        bool found = false;
        if (!ClickScenarioEntry(*screen, scenario_, &found)) return Fail(!found || waited_ > 400);
        Next(Stage::FileTaken);
        return false;
      }
      case Stage::FileTaken: {
        if (waited_ < 3) return false;
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (!screen || !screen->countrySelection) return Fail(true);
        const CountrySelection& row = *screen->countrySelection;
        bool clicked = false;
        for (int32_t slot = 0; slot < row.nationCount && !clicked; ++slot)
          if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == tag_) {
            const CountryButton& shield = *row.shields[slot];
            PlayerInput::Click(shield.x + shield.GetWidth() / 2, shield.y + shield.GetHeight() / 2);
            clicked = true;
          }
        if (!clicked) return Fail(true);
        Next(Stage::NationChosen);
        return false;
      }
      case Stage::NationChosen:
        if (waited_ < 3) return false;
        if (repeatableSeed_ && TheFrontEndManager) TheFrontEndManager->chosenSeed = FrontEndManager::kInitialSeed;
        PlayerInput::Click(864 + 20, 704 + 10);  // START
        Next(Stage::Starting);
        return false;
      case Stage::Starting:
        if (!TheGameSession || !TheGameSession->started) return Fail(waited_ > 2000);
        // The pointer rests away from the map's scrolling edges; Enter answers the goal window.
        PlayerInput::CentrePointer();
        PlayerInput::PressKey(SDLK_RETURN);
        Next(Stage::Answered);
        return false;
      case Stage::Answered:
        if (waited_ < 20) return false;
        Next(Stage::Running);
        return true;
      case Stage::Running:
        return true;
      case Stage::Failed:
        return false;
    }
    return false;
  }

  bool failed() const { return step_ == Stage::Failed; }

 private:
  enum class Stage { Menu, Setup, FileTaken, NationChosen, Starting, Answered, Running, Failed };
  void Next(Stage s) {
    step_ = s;
    waited_ = 0;
  }
  bool Fail(bool failing) {
    if (failing) {
      step_ = Stage::Failed;
      PlayerInput::PushQuit();
    }
    return false;
  }
  Stage step_ = Stage::Menu;
  int waited_ = 0;
  bool repeatableSeed_ = false;
  std::string scenario_ = "1936";
  std::string tag_ = "GER";
};

// Runs the steps one after another, a few frames apart, once the game runs, then quits (a
// GameHarness, which this header leaves to its includer).
template <class Harness>
int RunGameSteps(Harness& game, StartAsGermany& start, std::vector<std::function<void()>>& steps, size_t& next) {
  int waited = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (!start.Step()) return;
    if (++waited < 8) return;
    waited = 0;
    if (next < steps.size()) {
      steps[next++]();
      return;
    }
    PlayerInput::PushQuit();
  };
  return game.Run("", 6000);
}

}  // namespace qortest
