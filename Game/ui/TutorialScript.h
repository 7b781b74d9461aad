#pragma once
// The tutorial's script: one step per line of a semicolon-separated table. The loader turns
// the command name into its id and interface button names and country tags into numbers.
#include <cstdint>
#include <string>
#include <vector>

// The commands by id; 10 has none.
enum TutorialCommand : int32_t {
  kTutShowMessage = 0,
  kTutCheckNumArmies = 1,
  kTutCheckNumNavies = 2,
  kTutAlwaysSuccess = 3,
  kTutAddArrows = 4,
  kTutAddArrowsPos = 5,
  kTutAddArrowsPid = 6,
  kTutRemoveArrows = 7,
  kTutSetProvinceIW = 8,
  kTutCheckMilAlliance = 9,
  kTutCheckForCities = 11,
  kTutCheckForArmies = 12,
  kTutDeclareWar = 13,
  kTutCheckIfAnyLoadedUnits = 14,
  kTutEnableCavalry = 15,
  kTutDisableButtons = 16,
  kTutEnableButtons = 17,
  kTutIsButtonPress = 18,
  kTutWaitForScroll = 19,
  kTutEndTutorial = 20,
  kTutBuildArmy = 21,
  kTutStopTime = 22,
  kTutStartTime = 23,
  kTutArmySelected = 24,
  kTutFleetSelected = 25,
  kTutAirSelected = 26,
  kTutArmyIn = 27,
  kTutFleetIn = 28,
  kTutAirIn = 29,
  kTutGameSpeed = 30,
  kTutSelectArmy = 31,
  kTutDisableSelections = 32,
  kTutNoEnemyIn = 33,
  kTutWeControl = 34,
  kTutIsProvinceSelected = 35,
  kTutLockScroll = 36,
  kTutOfferRoyalMarriage = 37,
  kTutCenterMap = 38,
  kTutAddMessage = 39,
  kTutRemoveMessage = 40,
  kTutOfferAlliance = 41,
  kTutIsIW = 42,
  kTutCheckWar = 43,
  kTutTerritorialClaim = 44,
  kTutFinishBuild = 45,
  kTutShowMessageAtProv = 46,
  kTutDarkScreen = 47,
  kTutScreenBox = 48,
  kTutClearScreen = 49,
  kTutAddBoxText = 50,
  kTutWaitForEnter = 51,
  kTutAddHotSpot = 52,
  kTutClearHotSpots = 53,
  kTutWaitForHotSpotClick = 54,
  kTutPassiveAI = 55,
};

// One line of the script.
struct TutorialStep {
  int32_t command = -1;
  std::vector<int32_t> values;
  uint8_t flag = 0;
  int32_t count = 0;
  // K_NAME then K_DESC for a text key K: copies, never pointers into the texts.
  std::vector<std::string> textKeys;
  int32_t extra = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The line of the file the step came from (the header is line 1).
  int32_t line = 0;
};

namespace TutorialScript {

inline constexpr const char* kDefaultFile = "db\\tutorial.csv";
inline constexpr int kFieldCount = 23;
inline constexpr int kArgumentFields = 19;
inline constexpr size_t kFieldSize = 128;

// The steps of the file, in order; an empty name reads the default file. A file that cannot
// be opened is reported by the table reader and gives no steps.
std::vector<TutorialStep> Load(const char* fileName);
// The step of one line's fields (field 1 first); fields past the 23rd are ignored, missing
// ones are empty.
TutorialStep ParseLine(const std::vector<std::string>& fields);
// The id of the command of that name, case ignored; -1 for none.
int32_t CommandIdByName(const char* name);
// The command's name; empty for an id without one.
const char* CommandName(int32_t id);
// The interface button of that name, case ignored; -1 for none.
int32_t ButtonIdByName(const char* name);

}  // namespace TutorialScript
