#pragma once
// The difficulty table: per category and difficulty level, a percentage change for countries
// led by a human and for those run by the computer.
#include <cstdint>

class Country;

inline constexpr int32_t kDifficultyCategoryCount = 10;
inline constexpr int32_t kDifficultyLevelCount = 5;

struct DifficultyTable {
  int32_t human[kDifficultyCategoryCount][kDifficultyLevelCount] = {};
  int32_t computer[kDifficultyCategoryCount][kDifficultyLevelCount] = {};
  int32_t level = 0;  // the user's difficulty level, 0..4
};

extern DifficultyTable TheDifficultyTable;

// The table's value for the country's side (by its controller entry) at the current level,
// as a fraction (per cent x 0.01), never below -0.99. Callers scale with 1 + the result.
// An unknown category or level, or no country, changes nothing: 0.
float GetDifficultyModifier(const Country* country, int32_t category);
