#pragma once
// The terrain table of map\terrain types.csv: a factor for each terrain code 0..10, which
// the path search's step costs scale by.
#include <cstdint>

inline constexpr int32_t kTerrainTypeCount = 11;

// Reads the eleven rows (after one header line): a skipped field, the name, the factor.
// Missing rows keep their factors; false when the file does not open.
bool LoadTerrainTypes();
// 0 for a code outside the table or a row not read.
float GetTerrainFactor(int32_t terrain);
void SetTerrainFactor(int32_t terrain, float factor);
