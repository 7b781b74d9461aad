#pragma once
// The user's settings, loaded at start-up and saved at shutdown, and the named options
// of the scenario being read, which the script tokenizer's conditional sections consult.
#include <cstdint>
#include <vector>

// One named switch of a scenario header: an "option" block.
class ScriptReader;

struct ScenarioOption {
  // The option block after its opening brace, up to and including the closing one: name,
  // tag and status (yes or no); other keys are passed over. 0, also when the input ends.
  int32_t Read(ScriptReader& reader);

  char tag[256] = {};
  char name[256] = {};
  uint8_t status = 0;
};

class UserSettings {
 public:
  // Appends the option unless one with the same tag (case ignored) is already there.
  void AddOption(const ScenarioOption& option);
  void ClearOptions();
  // The status of the first option whose tag equals the text without regard to case;
  // 0 when there is none.
  uint8_t GetOptionStatus(const char* tag) const;

  // Set when the loaded texts need the alternative upper-casing (ToUpperText).
  uint8_t alternativeUpperCase = 0;
  // 0 (slowest) to 7 (fastest): the game clock's index into its speed table.
  uint32_t gameSpeed = 3;
  // 0..4: the level of the difficulty table that the rules read.
  int32_t difficulty = 0;
  // The game options a scenario header may fix and a saved game writes back: the computer
  // opponent's aggressiveness (0..4), several players on one country, democracies at war,
  // the end-date option (0..4: 1940 .. 1964), IC and tech-team takeover (0 or 1).
  int32_t aiAggressiveness = 1;
  int32_t shareCountry = 0;
  int32_t democracyWar = 0;
  int32_t endDate = 4;
  int32_t icTakeover = 0;
  int32_t teamTakeover = 0;
  // 0..100; the music plays (value - 100) x 20 hundredths of a decibel, silent below 5.
  int32_t musicVolume = 100;
  // Units are shown as counters, not figures: no death markers then.
  uint8_t counters = 0;
  // The local player's name; always terminated.
  char playerName[64] = {};

 private:
  std::vector<ScenarioOption> options_;
};

// The one settings object; none before start-up creates it.
extern UserSettings* TheUserSettings;
