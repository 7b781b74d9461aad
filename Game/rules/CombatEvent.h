#pragma once
// A short battlefield situation one side of a land battle gains at the start of a phase
// (counterattack, assault, ...): while it lasts it scales the strength and organisation
// rolls of every shot of the battle, differently for each side's shots.
#include <cstdint>

#include "core/GameDate.h"

class ScriptBlockNode;
class ScriptReader;

enum CombatEventKind : uint32_t {
  kCounterattack = 0,
  kAssault = 1,
  kEncirclement = 2,
  kAmbush = 3,
  kDelay = 4,
  kTacticalWithdrawal = 5,
  kBreakthrough = 6,
  kNoCombatEvent = 7,
};
inline constexpr int32_t kCombatEventKinds = 7;
// How long a gained event lasts, in game hours.
inline constexpr int kCombatEventHours = 8;

class CombatEvent {
 public:
  CombatEvent() = default;
  CombatEvent(uint32_t eventKind, const GameDate& endDate) : kind(eventKind), end(endDate) {}

  // Counterattack, delay and tactical withdrawal: the defenders' kinds.
  static bool IsDefenderKind(int32_t kind) { return kind == 0 || kind == 4 || kind == 5; }
  // Fast sides encircle and break through more often: 1 + 0.1 per whole speed point above 3,
  // at most 1.4.
  static float GetSpeedFactor(float averageSpeed);
  float GetStrengthHitFactor(bool firerIsDefender) const;
  float GetOrganisationHitFactor(bool firerIsDefender) const;
  // The body of an event block after its opening brace, through its closing brace: 0; -1
  // when the input ends first. A key other than type and date ends the program.
  int32_t Load(ScriptReader& reader);
  // A new block with type and date; the caller names it.
  ScriptBlockNode* Save() const;

  uint32_t kind = kNoCombatEvent;
  GameDate end;  // lasts until the game date is later than this
};

// The kind's texts; empty outside 0..6.
const char* GetCombatEventName(int32_t kind);
const char* GetCombatEventDescription(int32_t kind);
// Keywords 1056..1062; a value outside 0..5 writes as breakthrough, an unknown keyword
// reads as no event (7).
uint32_t CombatEventKindToKeyword(int32_t kind);
int32_t CombatEventKindFromKeyword(uint32_t keyword);
