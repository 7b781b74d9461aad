#pragma once
// The difficulty table: per section (who leads the country, which great alliance it
// belongs to), category and difficulty level, a percentage change of a game rule.
#include <cstdint>

class Country;

inline constexpr int32_t kDifficultySectionCount = 6;  // human, ai, axis, allies, comintern, neutral
inline constexpr int32_t kDifficultyCategoryCount = 10;
inline constexpr int32_t kDifficultyLevelCount = 5;

struct DifficultyTable {
  int16_t values[kDifficultySectionCount][kDifficultyCategoryCount][kDifficultyLevelCount] = {};
};

extern DifficultyTable TheDifficultyTable;

// db\difficulty.csv, read at every game load over the values held: a section line makes
// its section current (the first before any such line), a category line sets the five
// levels of the current section; an unknown category word stands for the first category.
void LoadDifficultyTable();

// For the country's side (human or computer, by its controller entry) plus its alliance's
// (axis, allies, comintern or neutral) at the user's level, as a fraction (per cent x 0.01),
// never below -0.99. Callers scale with 1 + the result. An unknown category, or no
// country, changes nothing: 0.
float GetDifficultyModifier(const Country* country, int32_t category);
