#include "data/Difficulty.h"

#include "country/Country.h"

DifficultyTable TheDifficultyTable;

float GetDifficultyModifier(const Country* country, int32_t category) {
  const DifficultyTable& t = TheDifficultyTable;
  if (!country || category < 0 || category >= kDifficultyCategoryCount) return 0.0f;
  if (t.level < 0 || t.level >= kDifficultyLevelCount) return 0.0f;
  const uint32_t index = country->GetIndex();
  const bool human = index < static_cast<uint32_t>(kCountryCount) && CountryControllerTable[index] != 0;
  int32_t value = human ? t.human[category][t.level] : t.computer[category][t.level];
  if (value < -99) value = -99;
  return static_cast<float>(value) * 0.01f;
}
