#pragma once
// The window shown after a scenario load with the player's goal; the player's answer lets
// the game clock go.
#include <cstdint>

#include "engine/UIElement.h"

class ScenarioGoalDialog;

class ScenarioGoalWindow : public UIElement {
 public:
  static constexpr uint32_t kKeySize = 64;

  explicit ScenarioGoalWindow(uint32_t countryId);
  // Takes a window still open off the screen.
  ~ScenarioGoalWindow() override;

  // The language text key of the goal; a longer key is cut.
  void SetTextKey(const char* key);
  // Opens the window on the game screen: the goal's text and an OK button that Enter
  // presses too. Its OK answers.
  void Show();
  // The player closed the window: posts the start of the game timer, here only.
  void Answer();

  uint32_t country;
  char textKey[kKeySize] = {};
  uint8_t shown = 0;
  uint8_t answered = 0;

 private:
  friend class ScenarioGoalDialog;
  ScenarioGoalDialog* dialog = nullptr;  // owned by the game screen's window list while open
};

// The window of the running game until the game ends; none outside a game.
extern ScenarioGoalWindow* TheScenarioGoalWindow;
