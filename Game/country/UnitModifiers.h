#pragma once
// The 45 unit modifiers of a country's modifier table, by index.
#include <cstdint>

// The keyword of unit modifier 0..44 (blizzard_attack .. urban_move, paradrop_attack left out);
// blizzard_attack for any other index.
uint32_t UnitModifierToKeyword(int32_t index);
