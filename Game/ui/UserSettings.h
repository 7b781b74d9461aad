#pragma once
// The user's settings, loaded at start-up and saved at shutdown.
#include <cstdint>

class UserSettings {
 public:
  // Set when the loaded texts need the alternative upper-casing (ToUpperText).
  uint8_t alternativeUpperCase = 0;
};

// The one settings object; none before start-up creates it.
extern UserSettings* TheUserSettings;
