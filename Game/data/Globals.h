#pragma once
// The scenario-wide data object: the scenario's dates and name, the static database that
// start-up reads once (unit modifiers, revolts, unit models, the province table), the
// tuning values every load reads again and the scenario's flags. Its start date is the
// origin of timer-tick dates.
#include <cstdint>
#include <optional>
#include <memory>

#include "core/GameDate.h"
#include "core/List.h"

class CKQEvent;
class CountryGroup;
class Peace;
class Treaty;
class War;
class DivisionModel;
class Leader;
class Minister;
class TechTeam;
class NamedCounterDictionary;
class ProvinceCombatStats;
class ScriptBlockNode;
class ScriptReader;

inline constexpr int32_t kUnitModifierTypes = 31;
inline constexpr int32_t kUnitModifierRows = 45;
inline constexpr int32_t kEconomyValueCount = 32;
inline constexpr int32_t kCombatValueCount = 63;
inline constexpr int32_t kResearchValueCount = 4;
inline constexpr int32_t kResourceValueCount = 6;  // oil, energy, metal, rare materials, money, supplies

class Globals {
 public:
  Globals();
  virtual ~Globals();
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;

  // Start-up, once after the map: the unit modifiers, the revolts, the unit model files and
  // an empty province table.
  virtual void LoadDatabase();
  // Shutdown: frees what the database load and the games built.
  virtual void Unload();
  // The globaldata section as a block; the caller holds the result.
  virtual ScriptBlockNode* WriteGlobals() const;
  // The globaldata section after its opening brace, up to and including the closing one.
  // 0 at the brace and also when the input ends first (what was read is kept). An unknown
  // key ends the program through the parse-error report.
  virtual int32_t ReadGlobals(ScriptReader& reader);
  // The result is not used by the broadcast.
  virtual int HandleEvent(CKQEvent* event);
  // ---- Combat events: the hourly expiry in every battle of provinces 0..2607.
  void ExpireCombatEvents();

  // The model lists the unit model files fill, one per division type and per brigade type;
  // they live from the database load to the end of the program. An entry is the n-th model
  // of the type's list, the first when n lies outside the list; none for a type outside
  // the table or an empty list.
  static DivisionModel* GetUnitTypeListEntry(int32_t type, int32_t n);
  static DivisionModel* GetBrigadeTypeListEntry(int32_t type, int32_t n);
  static int32_t GetUnitTypeListCount(int32_t type);
  static int32_t GetBrigadeTypeListCount(int32_t type);
  // The list takes the record; a type outside the table deletes it.
  static void AppendUnitTypeModel(int32_t type, DivisionModel* model);
  static void AppendBrigadeTypeModel(int32_t type, DivisionModel* model);
  static void ClearUnitModels();

  // db\units\modifiers.csv: row r of the file fills cell [type][r] of every type; "#" and
  // "EOF" rows keep their number and their zeros.
  void ReadUnitModifiers();
  // db\misc.txt and db\resource_values.csv, read before every game load over the values
  // held. An unknown list key in misc.txt ends the program.
  void ReadMiscFile();
  void ReadResourceValues();
  // The values by index; an index outside the list gives 0.
  float GetMiscEconomy(int32_t index) const;
  float GetMiscCombat(int32_t index) const;
  float GetMiscResearch(int32_t index) const;
  float GetResourceValue(int32_t index) const;
  // 0 outside the table.
  int16_t GetUnitModifier(int32_t type, int32_t row) const;

  // --- People tables (PeopleTables.cpp) ---
  // One semicolon table per country in db\tech\teams\, db\ministers\ and db\leaders\ (of
  // the mod folder alone when one is set), in name order. -1 when the folder lists no
  // file. A filter of 1 or more reads only that country's records.
  int32_t LoadAllTechTeams();
  int32_t LoadAllMinisters();
  int32_t LoadAllLeaders();
  int32_t LoadCountryTechTeams(uint32_t country);
  int32_t LoadCountryMinisters(uint32_t country);
  int32_t LoadCountryLeaders(uint32_t country);
  void ReadTechTeamFile(const char* path, int32_t filter);
  void ReadMinisterFile(const char* path, int32_t filter);
  void ReadLeaderFile(const char* path, int32_t filter);
  // Hands the people of a country index to the country when it is in play; AssignTechTeams
  // and AssignLeaders those of every country in play (at the game's start).
  void AssignCountryTechTeams(uint32_t country);
  void AssignTechTeams();
  void CollectCountryMinisters(uint32_t country, List<Minister*>& out) const;
  void AssignLeaders();
  void AssignCountryLeaders(uint32_t country);
  void AddLeader(Leader* leader);
  void ClearPeopleTables();
  // The lists own the people; a leader handed to a country leaves the list (the
  // country's table owns it then).
  List<Minister*> ministers;
  List<TechTeam*> techTeams;
  List<Leader*> leaders;

  // The scenario's flags: made at game start, deleted at its end.
  void CreateFlags();
  void DeleteFlags();
  NamedCounterDictionary* GetFlags() const { return flags.get(); }
  // What was lately present in each province, rebuilt every game hour; none before the
  // database load.
  ProvinceCombatStats* GetProvinceCombatStats() const { return provinceCombatStats.get(); }

  GameDate startDate;
  GameDate endDate;
  GameDate lastDate;  // the last date the session receiver processed
  char scenarioName[256] = {};
  // The name as the file wrote it (a text key, or the name itself): a save writes it back.
  char scenarioNameKey[256] = {};
  char panelPicture[256] = {};
  uint32_t savedCountry = 0;
  // The three standing alliances; none outside a game.
  CountryGroup* axis = nullptr;
  CountryGroup* allies = nullptr;
  CountryGroup* comintern = nullptr;
  // The diplomatic records, each list owning its elements; the alliances hold the standing
  // ones once read.
  List<CountryGroup*> alliances;
  List<War*> wars;
  List<Treaty*> treaties;
  List<Peace*> peaceOffers;

  // The standing alliances, made where missing.
  void CreateFactions();
  // Deletes every alliance, war, treaty and peace offer and the standing alliances.
  void ClearDiplomacy();
  // Both factions have members whose leaders are in play and at war with each other.
  bool AreFactionLeadersAtWar() const;
  War* GetFactionWar() const;
  // The globaldata keys of the records above: alliance, war, treaty, axis, allies, comintern.
  void ReadDiplomaticEntry(ScriptReader& reader, uint32_t key);
  // Treaties then alliances; the wars.
  void WriteTreatiesAndAlliances(ScriptBlockNode* block) const;
  void WriteWars(ScriptBlockNode* block) const;
  // The event to the treaties and then the alliances, last to first: 3 when one took it.
  int OfferToDiplomaticRecords(CKQEvent* event);
  // A global flag set or raised by the machine with authority's flag event.
  void SetFlagFromEvent(CKQEvent* event);
  int16_t unitModifiers[kUnitModifierTypes][kUnitModifierRows] = {};  // signed percentages
  uint8_t dormantLeaders = 0;
  float resourceValues[kResourceValueCount] = {};
  float economyValues[kEconomyValueCount] = {};
  float combatValues[kCombatValueCount] = {};
  float researchValues[kResearchValueCount] = {};

 private:
  std::unique_ptr<NamedCounterDictionary> flags;
  std::unique_ptr<ProvinceCombatStats> provinceCombatStats;
};

// The game rules switches: yes when the program starts; a game load sets all but convoy
// back to yes.
struct GameRuleSwitches {
  uint8_t production = 1;
  uint8_t diplomacy = 1;
  uint8_t technology = 1;
  uint8_t convoy = 1;
  uint8_t intelligence = 1;
};
extern GameRuleSwitches GameRules;
// Set by a "desc" entry of the globaldata section: every province is then written into a
// saved game, and the saved game carries desc = "fantasy" on.
extern uint8_t FreeSettingFlag;
// Before a game is read, and once one has ended: production, diplomacy, technology and
// intelligence allowed and the free setting off. Convoy keeps its value from game to game.
void ResetGameRules();

// The rules block after its opening brace, up to and including the closing one; 0, also
// when the input ends first. Unknown keys are passed over.
int32_t ReadRules(ScriptReader& reader);
ScriptBlockNode* WriteRules();
// The authority generator's state in a saved game's rules: a file's read starts without one,
// its rules give it, and the read's end puts it back (what the reading itself draws does not
// count). Restore returns the state put back, none when the file gave none.
void ForgetSavedAuthorityRandom();
std::optional<uint32_t> RestoreSavedAuthorityRandom();

// The trade and non-aggression flags of every pair of countries in play, set again from the
// treaty list; treaties of a country no longer in play and peace treaties between
// countries at war are deleted (after the walk over the list).
void RebuildTreatyFlags();
// The day's trade arrays (exported, imported and handed over today) of every country in
// play, cleared at the start of each day.
void ClearDailyTradeArrays();
// Each trade agreement between two countries in play delivers its daily amounts when every
// giver holds the whole units asked of it (else it is marked inactive and nothing moves);
// a giver never hands over more than it holds.
void ApplyTradeAgreements();
// At a scenario's start (not a saved game's), for each pair in play A < 283, B < 283: A's
// value towards B becomes B's towards A (so each pair ends with the higher index's view of the
// lower).
void MatchRelationValues();

// The one object, made at start-up by the services; none before and after.
extern Globals* TheGlobals;
// The misc economy value of the running game; 0 without one. 27 is the base revolt risk of a
// province that changes owner, 28 its monthly decay.
float GetMiscEconomy(int32_t index);
// The combat list of db\misc.txt; 0 without the global data or outside the list.
float GetMiscCombat(int32_t index);
