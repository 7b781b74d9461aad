#pragma once
// The history log of the war: one record per land or naval battle and one per change of a
// leader's skill, rank or trait. The battles feed it while they run, the leader tooltip
// reads it, and the saved game carries it as the "battlehistory" block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/TypedId.h"

class Combat;
class Leader;
class ScriptBlockNode;
class ScriptReader;
class Unit;

struct RecordedLeaderEvent {
  TypedId leader;
  GameDate date;
  int32_t skill = -1;  // -1: not this kind of change
  int32_t trait = -1;
  int32_t rank = -1;
};

struct RecordedBattle;

struct BattleSide {
  int32_t maxdivisions = 0;  // the most divisions the side had at once
  uint8_t winner = 0;
  std::vector<TypedId> leaders;      // who commanded the side
  std::vector<TypedId> unitleaders;  // the leaders of the units that took part
  int32_t nation = 0;                // the side's leading country
  RecordedBattle* battle = nullptr;
  std::vector<TypedId> sunk;  // the side's ships sunk in the battle
};

struct RecordedBattle {
  RecordedBattle() {
    attackers.battle = this;
    defenders.battle = this;
  }
  RecordedBattle(const RecordedBattle&) = delete;
  RecordedBattle& operator=(const RecordedBattle&) = delete;

  BattleSide attackers;
  BattleSide defenders;
  GameDate startdate;
  GameDate enddate;
  float importance = 0.0f;
  TypedId province;
  TypedId id;  // the running battle's id
  uint8_t stillactive = 0;
  uint8_t tobedeleted = 0;
  uint8_t isnaval = 0;
};

// One entry of the log: exactly one of the two is set.
struct BattleHistoryEntry {
  std::unique_ptr<RecordedLeaderEvent> leaderEvent;
  std::unique_ptr<RecordedBattle> battle;
};

class BattleHistory {
 public:
  BattleHistory() = default;
  BattleHistory(const BattleHistory&) = delete;
  BattleHistory& operator=(const BattleHistory&) = delete;

  // Fed by the battles (every machine).
  RecordedBattle* FindOrCreateBattle(const Combat& combat);
  void OnUnitJoined(const Combat& combat, const Unit& unit, bool attackerSide);
  void OnUnitLeft() {}
  void OnLeaderSet(const Combat& combat, const Leader& leader, bool attackerSide);
  void OnBattleStarted(const Combat& combat);
  void OnBattleEnded(const Combat& combat);
  // Fed by the leaders: the one value set, the other two -1.
  void RecordSkillChange(const Leader& leader, int32_t skill);
  void RecordPromotion(const Leader& leader, int32_t rank);
  void RecordTrait(const Leader& leader, int32_t trait);
  void RemoveBattle(const RecordedBattle* record);
  void Clear() { entries.clear(); }

  // In history order: the leader's own events and every finished battle in which one of
  // his units fought (twice when he is named on both sides).
  void CollectLeaderEntries(const Leader& leader, std::vector<const BattleHistoryEntry*>& out) const;
  // The sides of the finished battles that the country led.
  void CollectCountryBattles(int32_t country, std::vector<const BattleSide*>& out) const;
  // The entry's line for the leader; empty for a battle still running or not his.
  std::string GetEntryText(const Leader& leader, const BattleHistoryEntry& entry, bool colours) const;

  // After the block's opening brace, through its closing brace: 0; -2 at a key other than
  // the two record keys or a broken record, -1 when the input ends first. The old entries
  // go first.
  int32_t Read(ScriptReader& reader);
  ScriptBlockNode* Write() const;

  const std::vector<std::unique_ptr<BattleHistoryEntry>>& GetEntries() const { return entries; }
  size_t GetCount() const { return entries.size(); }

  // A date as the player reads it; installed by the shell (without one: day.month.year).
  using DateText = void (*)(char* buffer, size_t size, const GameDate& date);
  static void InstallDateText(DateText text);

 private:
  RecordedBattle* FindBattle(const TypedId& id) const;
  void AddLeaderEvent(const Leader& leader, int32_t skill, int32_t trait, int32_t rank);

  std::vector<std::unique_ptr<BattleHistoryEntry>> entries;
};

// The one log of the program; none outside it.
extern BattleHistory* TheBattleHistory;
