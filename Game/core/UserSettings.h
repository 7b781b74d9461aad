#pragma once
// The user's settings, loaded at start-up and saved at shutdown, and the named options
// of the scenario being read, which the script tokenizer's conditional sections consult.
#include <cstddef>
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

// The game options as one block, in the order the record keeps them; the host sends it whole.
#pragma pack(push, 1)
struct GameOptionsBlock {
  int32_t aiAggressiveness;
  int32_t difficulty;
  int32_t gameSpeed;
  int32_t shareCountry;
  int32_t effectsVolume;
  int32_t musicVolume;
  int32_t autosave;
  int32_t windowSettings[16];  // [2] is the unit counters switch
  int32_t democracyWar;
  int32_t endDate;
  int32_t icTakeover;
  int32_t teamTakeover;
  uint8_t tail[2];
};
#pragma pack(pop)
static_assert(sizeof(GameOptionsBlock) == 110);
static_assert(offsetof(GameOptionsBlock, windowSettings) == 28);
static_assert(offsetof(GameOptionsBlock, democracyWar) == 92);
static_assert(offsetof(GameOptionsBlock, endDate) == 96);

// The settings record, byte for byte as config.kq and the option files of saved games keep it.
inline constexpr size_t kSettingsRecordSize = 820;
inline constexpr uint32_t kSettingsFormat = 311;
inline constexpr uint32_t kSettingsMessageTypes = 199;
inline constexpr size_t kProgramSumOffset = 12;
inline constexpr size_t kMessageShownOffset = 16;
inline constexpr size_t kMessageInBoxOffset = 215;
inline constexpr size_t kMessagePauseOffset = 414;
inline constexpr size_t kPlayerNameOffset = 613;
inline constexpr size_t kLastHostOffset = 677;
inline constexpr size_t kOptionsBlockOffset = 710;
inline constexpr size_t kCyrillicOffset = 818;

class UserSettings;

// The message table lives above core: ui installs how its current choices go into the
// record's three arrays (store) and come back from them (load). Without it the arrays
// are kept as they are.
struct MessageChoiceHooks {
  void (*store)(UserSettings& settings) = nullptr;
  void (*load)(const UserSettings& settings) = nullptr;
};
void InstallMessageChoiceHooks(const MessageChoiceHooks& hooks);

class UserSettings {
 public:
  // Appends the option unless one with the same tag (case ignored) is already there.
  void AddOption(const ScenarioOption& option);
  void ClearOptions();
  // The status of the first option whose tag equals the text without regard to case;
  // 0 when there is none.
  uint8_t GetOptionStatus(const char* tag) const;
  // The custom options in list order (name is the caption, status 0 off, 1 on).
  size_t OptionCount() const { return options_.size(); }
  const ScenarioOption& GetOption(size_t i) const { return options_[i]; }
  void SetOptionStatus(size_t i, uint8_t status) {
    if (i < options_.size()) options_[i].status = status ? 1 : 0;
  }

  GameOptionsBlock GetOptionsBlock() const;
  void SetOptionsBlock(const GameOptionsBlock& block);
  // Cut to the field, always ended.
  void SetPlayerName(const char* text);
  // The whole 820-byte record as the fields hold it now.
  std::vector<uint8_t> ToRecord() const;
  // The message choices in force into the record, then the record into the file (inside the
  // data folder); false when the file cannot be written.
  bool SaveTo(const char* path);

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
  // 0..4: how often the game saves itself.
  int32_t autosave = 1;
  int32_t effectsVolume = 100;
  // The local player's name, zero-ended.
  char playerName[64] = {};
  // The hints window: opens by itself after the goal window, and the next hint's number.
  int32_t showHints = 1;
  int32_t hintCursor = 1;
  // The automation of the IC shares: the sliders set themselves; they also leave room for
  // the orders in work, the reinforcements and the upgrades (AUTOSLIDERS, AUTOPRIOPROD,
  // AUTOPRIOREINFORCE, AUTOPRIOUPGRADE). icTakeover makes non-national provinces work at
  // full efficiency; democracyWar frees democracies from the belligerence threshold.
  int32_t autoSliders = 0;
  int32_t autoProduction = 0;
  int32_t autoReinforcement = 0;
  int32_t autoUpgrade = 0;
  // Automation switches: the daily tasks the local player's country runs by itself (on 1,
  // off 0): convoys (AUTORESCO, AUTOSUPCO, AUTOMAICO), leaders (AUTOASSIGN, AUTOPROMOT),
  // trade (AUTOTRADEREPLY, AUTOTRADECREATE) and pooled brigades onto ships (the naval
  // switch and a second one passed beside it without effect).
  int32_t autoResourceConvoys = 1;
  int32_t autoSupplyConvoys = 1;
  int32_t autoConvoyUpkeep = 1;
  int32_t autoAssignLeaders = 1;
  int32_t autoPromoteLeaders = 0;
  int32_t autoTradeReply = 0;
  int32_t autoTradeCreate = 0;
  int32_t autoNavalUnits = 0;
  int32_t autoNavalSecond = 0;

  // The host address last typed on the address screen, zero-ended.
  char lastHost[32] = {};
  void SetLastHost(const char* text);

  // The config.kq record: message choices, program sum, load and save
  // The display choice of every message type, in type order (0 or 1 each).
  uint8_t messageShown[kSettingsMessageTypes] = {};
  uint8_t messageInBox[kSettingsMessageTypes] = {};
  uint8_t messagePause[kSettingsMessageTypes] = {};
  // The byte sum of the program file when the defaults were made; nothing compares it.
  uint32_t programSum = 0;
  // config.kq into the record; a missing or foreign file is replaced by the defaults.
  void Load();
  // The defaults of every option, the computer's name as the player's, then Save.
  void SetDefaults();
  // The record into config.kq (mod folder first); false when it cannot be written.
  bool Save();
  // The record of an option file (a saved game's), then config.kq rewritten; nothing
  // changes when the file is missing, short or foreign. True when the record was taken.
  bool LoadFrom(const char* fileName);
  // Takes a record; values are held to their ranges and texts end inside their fields.
  // False (nothing changed) when it is not a record of this format.
  bool FromRecord(const std::vector<uint8_t>& record);

 private:
  std::vector<ScenarioOption> options_;
};

// The one settings object; none before start-up creates it.
extern UserSettings* TheUserSettings;
