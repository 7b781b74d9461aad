#pragma once
// One war between two sides of countries, with each side's score table: row c of a side's
// table holds the scores of that side's country c against every other country.
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class CountryGroup;

class WarScoreRow {
 public:
  static constexpr uint8_t kMaxScore = 95;
  void Clear();
  // Scores above 95 are stored as 95.
  void SetScore(uint32_t column, uint8_t value);
  uint8_t GetScore(uint32_t column) const { return cells[column % 284]; }

 private:
  uint8_t cells[284] = {};
};

class WarScoreTable {
 public:
  WarScoreRow& GetRow(uint32_t country) { return rows[country % 284]; }

  CountryGroup* side = nullptr;  // not owned: the war's group of the same side

 private:
  WarScoreRow rows[284];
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

  GameDate startDate;
  GameDate endDate;
  WarScoreTable attackerScores;
  WarScoreTable defenderScores;
  List<uint32_t> involved;

 private:
  CountryGroup* attackers = nullptr;
  CountryGroup* defenders = nullptr;
};
