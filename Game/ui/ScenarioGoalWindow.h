#pragma once
// The window shown after a scenario load with the player's goal; the player's answer lets
// the game clock go.
#include <cstdint>

#include "engine/UIElement.h"

class ScenarioGoalWindow : public UIElement {
 public:
  static constexpr uint32_t kKeySize = 64;

  explicit ScenarioGoalWindow(uint32_t countryId);

  // The language text key of the goal; a longer key is cut.
  void SetTextKey(const char* key);
  void Show() { shown = 1; }
  // The player closed the window: posts the start of the game timer, here only.
  void Answer();

  uint32_t country;
  char textKey[kKeySize] = {};
  uint8_t shown = 0;
  uint8_t answered = 0;
};

// The window of the running game until the game ends; none outside a game.
extern ScenarioGoalWindow* TheScenarioGoalWindow;
