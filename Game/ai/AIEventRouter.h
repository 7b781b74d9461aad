#pragma once
// Tells the computer opponent's agents what happens in the game.
#include <cstdint>

class AIEventRouter {
 public:
  // Kinds of notice the agents subscribe to.
  static constexpr uint32_t kPeace = 22;

  // Tells the computer opponent about every running war.
  static void ReplayWars();
  // Hands the two values to every agent subscribed to the kind.
  static void Broadcast2(uint32_t kind, uint32_t first, uint32_t second);
};
