#pragma once
// Moves on whenever a province's first battle begins or its last one ends (ProvinceBattles):
// a list of the provinces with battles is current while the epoch is the one it was made at.
#include <cstdint>

uint32_t GetBattleEpoch();
