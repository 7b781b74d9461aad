#pragma once
// The local player's country while a tutorial game runs.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/PlayerCountry.h"

// PENDING(tutorial): loads the tutorial script named in the scenario header and replaces
// HandleEvent and the player country's own operations.
class TutorialCountry : public PlayerCountry {
 public:
  using PlayerCountry::PlayerCountry;

  bool IsButtonSwitchedOff(int32_t buttonId) const {
    return std::find(switchedOffButtons.begin(), switchedOffButtons.end(), buttonId) != switchedOffButtons.end();
  }

  // The interface buttons the tutorial has switched off, and the one pressed last (-1: none).
  std::vector<int32_t> switchedOffButtons;
  int32_t lastPressedButton = -1;
};
