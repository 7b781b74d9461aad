#pragma once
// A running battle in a saved game: the "combat" block. It keeps only what cannot be rebuilt:
// identity, kind, province and start date, both sides' units by id, the naval range, the
// combat event, the sunk ships, the surprise flags and the phases fought. The rest comes back
// when the machine with authority adds the units again and starts the battle.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/TypedId.h"
#include "rules/CombatEvent.h"

class Combat;
class ScriptBlockNode;
class ScriptReader;

// What a loaded battle takes over from its block once it exists.
struct SavedCombatState {
  std::optional<CombatEvent> event;
  uint32_t phase = 0;
  uint8_t attackerSurprised = 0;
  uint8_t defenderSurprised = 0;
  float distance = 1.0f;
  float attackerPosition = 0.5f;
  float defenderPosition = 0.5f;
  std::vector<TypedId> sunk;
};

// The block's assignments; the caller names it "combat".
ScriptBlockNode* SaveCombat(const Combat& battle);

// After the block's opening brace, through its closing brace. 0 when the block was read
// (battle: the battle, or none when it was dropped for want of units or a free id); -2 when
// it cannot be read (unknown key, broken id or date block, a province outside 1..2607, an
// unknown kind, the end of input).
int32_t LoadCombat(ScriptReader& reader, Combat** battle = nullptr);

// Puts the stored state into the battle: naval range clamped to 0..1.
void RestoreCombatState(Combat& battle, const SavedCombatState& state);
