#pragma once
// The header of the loaded scenario or saved game: its name, start date, end year, options,
// the countries a player may pick, the players' id counters, and the presentation data of
// each nation the scenario offers for play.
#include <cstdint>
#include <memory>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "country/CountryTable.h"

class ScriptBlockNode;
class ScriptReader;

inline constexpr uint32_t kVictoryConditionCount = 7;

// A country offered for play, with its film, music, description, picture and ratings. It is
// no country: never put into the country table, it takes part in no game logic. Its identity
// is the country's fixed id {3, index}.
class SelectableNation : public FixedIdObject {
 public:
  explicit SelectableNation(uint32_t index);
  ~SelectableNation() override;

  uint32_t GetIndex() const { return typedId.id; }

  // Takes the index as the nation's id and derives the description, tactics and picture.
  void SetCountry(uint32_t index);
  // The nation's propaganda picture, or the minor countries' one when it has none.
  void SetPicture();
  // The nation block after its opening brace, up to and including the closing one. 0. An
  // unknown key ends the program through the parse-error report.
  int32_t Load(ScriptReader& reader);
  // The nation block of a saved game; the caller holds it.
  ScriptBlockNode* ToScriptNode() const;
  // The first zero-terminated text of the file the description names (the data folder's
  // only); empty when it does not open. Lives until the next call or the nation's end.
  const char* LoadDescription();

  uint8_t bottom = 0;
  uint32_t countryIndex = 0;
  char film[256] = {};
  char songs[256] = {};
  char description[1024] = {};
  char countryTactics[1024] = {};
  char picture[256] = {};
  char playerName[256] = {};
  // Entries past the seventh are dropped.
  int32_t victoryConditions[kVictoryConditionCount] = {};
  uint32_t victoryConditionCount = 0;
  int32_t difficultyRating = 0;
  int32_t economyRating = 0;
  int32_t militaryRating = 0;
  int32_t diplomacyRating = 0;

 private:
  std::unique_ptr<char[]> descriptionText;
};

class ScenarioHeader {
 public:
  ScenarioHeader() = default;
  virtual ~ScenarioHeader();
  ScenarioHeader(const ScenarioHeader&) = delete;
  ScenarioHeader& operator=(const ScenarioHeader&) = delete;

  // The header block of a saved game; the caller holds it. Takes the save's option file.
  virtual ScriptBlockNode* ToScriptNode();
  // The header block after its opening brace, up to and including the closing one. 0. A key
  // that is neither a header key nor a country tag ends the program through the
  // parse-error report.
  virtual int32_t Load(ScriptReader& reader);

  // Moves the offered nation of the old index to the new one and rewrites every used
  // position of the nation list. Nothing when the indices are equal or none is offered at
  // the old one.
  void MoveNation(uint32_t newIndex, uint32_t oldIndex);
  bool IsSelectable(uint32_t index) const { return GetNation(index) != nullptr; }
  SelectableNation* GetNation(uint32_t index) const { return index < static_cast<uint32_t>(kCountryCount) ? nations[index] : nullptr; }
  void DeleteNations();

  bool IsSavedGame() const { return saved != 0; }
  bool IsTutorial() const { return tutorial != 0; }

  // The seam to the program's version text that "which" carries; none writes "".
  static void InstallVersionText(const char* (*source)());

  uint32_t nationList[kCountryCount] = {};  // the first nationCount are used
  List<uint32_t> selectable;                // sorted by the countries' display names
  GameDate startDate;
  uint8_t combat = 0;
  char name[8192] = {};
  char optionFile[256] = {};
  char tutorialFile[256] = {};
  uint8_t tutorial = 0;
  SelectableNation* nations[kCountryCount] = {};  // owned; by country index
  uint32_t nationCount = 0;
  uint8_t saved = 0;
  int32_t optionMode = 0;
  uint8_t free = 1;
  // The options the scenario fixes; -1 where it leaves them to the player.
  int32_t aiAggressiveness = -1;
  int32_t difficulty = -1;
  int32_t gameSpeed = -1;
  int32_t shareCountry = -1;
  int32_t democracyWar = -1;
  int32_t endYear = -1;
  int32_t icTakeover = -1;
  int32_t teamTakeover = -1;
};

// The current header; none before a file with a header section is read.
extern ScenarioHeader* TheScenarioHeader;

// The country each nation slot's first country was replaced by in the multiplayer set-up; 0
// when not replaced. The set-up's country selection fills it, and a header read moves the
// nation at each replaced position to its new country again (ScenarioHeader::Load).
inline constexpr int32_t kNationReplacementSlots = 284;
extern uint32_t NationReplacementTable[kNationReplacementSlots];

// The game's last year: 1965 until a game start or a header's end-date option sets it.
extern int32_t GameLastYear;

// The file a saved game is being written to; its header names "<file>.cfg" as the option
// file. Set by the save before the header is built.
void SetSaveFileName(const char* name);
