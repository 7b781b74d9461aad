#pragma once
// The window shown after a game starts or loads with the scenario's goal, its end date and,
// for a scenario mission, its winning conditions. The player's answer lets the game clock go.
#include <cstdint>
#include <string>

#include "engine/UIElement.h"

class ScenarioGoalDialog;

class ScenarioGoalWindow : public UIElement {
 public:
  static constexpr uint32_t kKeySize = 64;
  // The key of a scenario mission's texts, and of every other game's.
  static constexpr const char* kMissionKey = "SCENARIOMISS_INFO";
  static constexpr const char* kStandardKey = "STANDARDGAME";

  explicit ScenarioGoalWindow(uint32_t countryId);
  // Takes a window still open off the screen.
  ~ScenarioGoalWindow() override;

  // The language text key of the goal; a longer key is cut.
  void SetTextKey(const char* key);
  // Opens the window on the game screen: the goal's rows and an OK button that Enter
  // presses too. Its OK answers.
  void Show();
  // The player closed the window: in a network game his start goes to the host (the host
  // counts its own here only); alone the game timer starts here.
  void Answer();

  uint32_t country;
  char textKey[kKeySize] = {};
  uint8_t shown = 0;
  uint8_t answered = 0;

 private:
  friend class ScenarioGoalDialog;
  ScenarioGoalDialog* dialog = nullptr;  // owned by the game screen's window list while open
};

// The goal texts of the key (key_HEADER, key_1 .. key_4 up to the first empty one), the
// stand-up line, the end date a day early put in; pieces for the rows, cut at ';'.
std::string ComposeGoalText(const char* key);

// The window of the running game until the game ends; none outside a game.
extern ScenarioGoalWindow* TheScenarioGoalWindow;
