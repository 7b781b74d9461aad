#pragma once
// The local player's country while a tutorial game runs.
#include "ui/PlayerCountry.h"

// PENDING(tutorial): loads the tutorial script named in the scenario header and replaces
// HandleEvent and the player country's own operations.
class TutorialCountry : public PlayerCountry {
 public:
  using PlayerCountry::PlayerCountry;
};
