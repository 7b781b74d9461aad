#pragma once
// Tells the computer opponent's agents what happens in the game.

class AIEventRouter {
 public:
  // Tells the computer opponent about every running war.
  static void ReplayWars();
};
