#pragma once
// The user's settings, loaded at start-up and saved at shutdown.
#include <cstdint>

class UserSettings {
 public:
  // Set when the loaded texts need the alternative upper-casing (ToUpperText).
  uint8_t alternativeUpperCase = 0;
  // 0 (slowest) to 7 (fastest): the game clock's index into its speed table.
  uint32_t gameSpeed = 3;
};

// The one settings object; none before start-up creates it.
extern UserSettings* TheUserSettings;
