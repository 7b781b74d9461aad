#pragma once
// One war between two sides of countries, with each side's score table: record m of a
// side's table holds the scores of that side's member m against every other country.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class CountryGroup;
class ScriptBlockNode;
class ScriptReader;

class WarScoreRecord {
 public:
  static constexpr uint8_t kMaxScore = 95;
  void Clear();
  // Scores above 95 are stored as 95.
  void SetScore(uint32_t column, uint8_t value);
  uint8_t GetScore(uint32_t column) const { return cells[column % 284]; }
  uint32_t GetTotal() const;

  // One assignment per non-zero byte, keyed by the country's tag.
  ScriptBlockNode* Save() const;
  // After the opening brace, up to and including the closing one: 0; -2 after an unknown tag
  // (reported), -1 when the input ends first.
  int32_t Load(ScriptReader& reader);

  uint8_t cells[284] = {};
};

class WarSide {
 public:
  WarScoreRecord& GetRow(uint32_t country) { return rows[country % 284]; }
  const WarScoreRecord& GetRow(uint32_t country) const { return rows[country % 284]; }
  // Record from becomes record to; in every record the byte for from is copied to the byte
  // for to, kept within 95.
  void CopyCountry(uint32_t to, uint32_t from);

  // One record per member of the side, in member order.
  ScriptBlockNode* Save() const;
  int32_t Load(ScriptReader& reader);

  CountryGroup* side = nullptr;  // not owned: the war's group of the same side

 private:
  WarScoreRecord rows[284];
};

// What the war score was built from, kept when asked.
struct WarScoreStatistics {
  float enemyHeldValue = 0, enemyTotalValue = 0, ownLostValue = 0, ownTotalValue = 0;
  uint32_t enemyHeld = 0, enemyCount = 0, ownLost = 0, ownCount = 0, ownCapitalsLost = 0, enemyCapitalsHeld = 0;
};

class War : public NamedObject, public RegisteredObject {
 public:
  explicit War(const TypedId& id);
  ~War() override;

  using NamedObject::HandleEvent;

  CountryGroup* GetAttackers() const { return attackers; }
  CountryGroup* GetDefenders() const { return defenders; }
  // Takes ownership; the matching score table follows the side.
  void SetAttackers(CountryGroup* group);
  void SetDefenders(CountryGroup* group);

  // The attacker record when the country is an attacker, else its defender record.
  WarScoreRecord& GetScoreRecord(uint32_t country);
  // 0 stands for "every": a member's bytes are divided by the other side's size, an
  // opponent's column is summed. An empty other side divides by nothing: the sum stands.
  int32_t GetAttackerScore(uint32_t member, uint32_t opponent) const;
  int32_t GetDefenderScore(uint32_t opponent, uint32_t member) const;
  // The score as seen from the country, -100..100; 0 for own or enemy means its whole side.
  int32_t GetWarScore(uint32_t country, uint32_t own, uint32_t enemy, bool keep);
  // The score's parts, one language text a line; overwritten by the next call.
  const char* GetWarScoreText(uint32_t country, uint32_t own, uint32_t enemy);

  ScriptBlockNode* Save() const;
  // After the opening brace, up to and including the closing one: 0; -2 after an unknown
  // key (reported); -1 when the input ends first.
  int32_t Load(ScriptReader& reader);

  GameDate startDate;
  GameDate endDate;
  GameDate lastBattleDate;  // battles stamp it after every phase
  WarSide attackerScores;
  WarSide defenderScores;
  List<uint32_t> involved;
  WarScoreStatistics statistics;

 private:
  CountryGroup* attackers = nullptr;
  CountryGroup* defenders = nullptr;
};

// A side as the panels see it: the country's own group and its table.
struct WarSideView {
  CountryGroup* side = nullptr;
  WarSide* scores = nullptr;
  uint16_t spare = 0;
  uint32_t country = 0;
  void GetSideOf(War& war);
};

// A province's worth to a country (0 without one): the rules' seams install the province's
// value for the country; without them a province is worth its points.
using ProvinceWorthQuery = float (*)(uint32_t province, uint32_t country);
void InstallProvinceWorthQuery(ProvinceWorthQuery query);
float GetProvinceWorth(uint32_t province, uint32_t country);
