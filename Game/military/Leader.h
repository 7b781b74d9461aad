#pragma once
// A military leader (general, admiral or air commander) of one country; found by its id.
#include <cstdint>
#include <string>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "core/ScriptBlockStream.h"

class Country;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;
class Unit;

inline constexpr int32_t kLeaderTraitCount = 31;
inline constexpr int32_t kLeaderMaxSkill = 10;
inline constexpr int32_t kLeaderLowestRank = 3;
inline constexpr int32_t kLeaderCategoryCount = 3;  // 0 land, 1 naval, 2 air
inline constexpr uint16_t kLeaderIdType = 6;
inline constexpr int kLeaderNamedExisting = -3;

class Leader : public NamedObject, public RegisteredObject {
 public:
  explicit Leader(const TypedId& id);
  ~Leader() override;
  using NamedObject::HandleEvent;

  // Reads a leader block after its opening brace, up to the closing one: 0; -1 when the
  // input ends inside it; kLeaderNamedExisting when its id named an object already there.
  // An id of a registered leader sends the keys after it to that leader; this one then
  // keeps the null id. The experience is raised to the skill's
  // threshold. The caller sets the country.
  int Load(ScriptReader& reader) override;
  // Load that also gives the registered leader the block's id named (null when none).
  int LoadNamed(ScriptReader& reader, Leader*& named);
  ScriptBlockNode* Save() const;
  // The children of its block.
  void WriteRecord(ScriptChildSink& block) const;
  // key = { its block }: most leaders' records stay as they were from save to save, so a
  // saved game writes a leader's last text again while what it writes stays the same.
  void WriteKeptRecord(ScriptChildSink& parent, uint32_t key) const;

  // Commands a unit, or is past its start year and not dormant.
  bool IsActive() const;
  bool CanCommand(const Unit* unit) const;
  bool HasSkill() const { return skill > 0; }

  // Clamps to 0..10 and raises the experience to the level's threshold.
  void SetSkill(int32_t newSkill);
  // Clamps to 0..10: experience never lifts a skill past the range.
  void SetMaxSkill(int32_t value);
  void GainExperience(float amount);
  // 0..1 towards the next skill level.
  float GetExperienceProgress();
  // One rank up (rank 0 stays); unless keepSkill it costs one skill level.
  void Promote(bool keepSkill);
  // The first rank whose year has come; unchanged when none has.
  void UpdateRankFromYears();
  void UpdateRankFromYears(int32_t year);

  void SetUnit(Unit* newUnit) { unit = newUnit; }
  // Also records the country's index.
  void SetCountry(Country* newCountry);
  // A leader of a country that goes away passes to the given one.
  void HandOver(const Country* from, Country* to);
  // 0..2; anything else is land.
  void SetCategory(int32_t newCategory);
  void SetPicture(const char* path) { picture = path ? path : ""; }
  // The index is not used: every default leader gets the same rank.
  void SetDefaultRank(int32_t countryIndex);
  void AddTrait(int32_t index);
  bool HasTrait(int32_t index) const {
    return index >= 0 && index < kLeaderTraitCount && (traits & (1u << index)) != 0;
  }

  const char* GetRankName() const;
  // How many divisions the leader commands in full: the combat misc value of the category
  // and rank (the global data's), truncated; 0 without global data, 1 for a category outside
  // the table.
  int32_t GetMaxDivisions() const;
  // The tooltip: rank and name, command line, skill, experience, traits.
  std::string GetDescription();

  static int32_t GetLiveCount();
  // The name a unit's built-in leader gets from its country and the unit's id; installed
  // with the random leader names. Without it the name is left alone (empty result).
  using DefaultNameBuilder = std::string (*)(uint32_t countryIndex, const TypedId& unitId);
  static void InstallDefaultNameBuilder(DefaultNameBuilder builder);
  static std::string BuildDefaultName(uint32_t countryIndex, const TypedId& unitId);
  // The experience at which a skill level is reached; 100000000 above 10.
  static float GetSkillThreshold(int32_t level);

  uint32_t countryIndex = 0;
  uint32_t traits = 0;  // bit i: trait i held
  int32_t rank = kLeaderLowestRank;  // 0 highest .. 3 lowest; above 3 counts as 3
  int32_t category = 0;
  uint16_t location = 0;
  uint8_t dormant = 0;
  std::string picture = "gfx\\interface\\pics\\unknown.bmp";  // the portrait's file name
  int32_t skill = 0;
  float experience = 0.0f;
  int32_t loyalty = 100;
  int32_t maxSkill = 0;
  int32_t rankYear[4] = {1990, 1990, 1990, 1930};
  int32_t startYear = 1930;
  int32_t endYear = 1973;
  Unit* unit = nullptr;        // the unit commanded; not owned
  Country* country = nullptr;  // not owned

 private:
  // WriteRecord, and the bytes of what it writes: one writer for both.
  template <class Sink>
  void WriteTo(Sink& block) const;
  mutable ScriptKeptBlock written_;
};

// Rank titles by category and rank; a rank above 2 gives the fourth.
const char* GetRankName(int32_t category, int32_t rank);
// The trait's text; empty outside the table.
const char* GetTraitName(int32_t index);
// The trait's saved keyword id; "engineer" outside the table.
uint32_t TraitToKeyword(int32_t index);
// The trait index of a keyword; 13 for a keyword that is no trait.
int32_t TraitFromKeyword(uint32_t keyword);
Leader* FindLeaderById(const TypedId& id);

// Reads a leader block after its opening brace. Gives the leader it describes: a new one of
// the current country, or the registered leader its id named, updated by the block (the
// object read into is freed then). Null, with nothing kept, when the id named another kind
// of object or the input ended inside the block.
Leader* ReadLeaderBlock(ScriptReader& reader, Country* current);
// A country section's own "leader" block: a new leader joins the country's pool; a named
// one that commands no unit moves into it from wherever he served. Gives the leader or null.
Leader* LoadCountryLeader(ScriptReader& reader, Country& country);

// A country's leaders; it owns them.
class LeaderTable : public List<Leader*> {
 public:
  LeaderTable() = default;
  ~LeaderTable();
  LeaderTable(const LeaderTable&) = delete;
  LeaderTable& operator=(const LeaderTable&) = delete;

  // Reads "leader" and "historicalleader" blocks up to the closing brace; any other key
  // is a parse error. A block whose id names a leader already registered updates that
  // leader where it is kept (another table keeps owning it); others are appended. 0 at the
  // closing brace, -1 when the input ends.
  int32_t Read(ScriptReader& reader);
  ScriptBlockNode* Write() const;
  // The children of its block.
  void WriteRecord(ScriptChildSink& block) const;
};
