/*
 * Reads percentages by section, category and level from a csv file into one global table, and
 * turns them into fractions for a country. The load must come first, as the table starts out all
 * zero. A lookup adds two sections, one for who controls the country and one for its alliance, at
 * the level held in the user settings.
 */
#include "data/Difficulty.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/ExcelFile.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "data/Globals.h"

DifficultyTable TheDifficultyTable;

namespace {

// The order fixes the section numbers that GetDifficultyModifier (0, 1) and AllianceSection (2 to
// 5) use directly.
constexpr const char* kSectionWords[kDifficultySectionCount] = {"HUMAN",  "AI",        "AXIS",
                                                                 "ALLIES", "COMINTERN", "NEUTRAL"};

int32_t SectionOf(const char* word) {
  for (int32_t s = 0; s < kDifficultySectionCount; ++s)
    if (strcasecmp(word, kSectionWords[s]) == 0) return s;
  return -1;
}

int32_t CategoryOf(const char* word) {
  static constexpr const char* kWords[] = {"INDUSTRY", "RESOURCES", "MANPOWER",   "RESEARCH",  "ORGANISATION",
                                           "COMBAT",   "MOVE_SPEED", "DISSENT", "DIPLOMACY", "INTELLIGENCE"};
  for (int32_t c = 0; c < kDifficultyCategoryCount; ++c)
    if (strcasecmp(word, kWords[c]) == 0) return c;
  // The other spelling leads to entry 4, the same as ORGANISATION.
  if (strcasecmp(word, "ORGANIZATION") == 0) return 4;
  return 0;
}

int32_t AllianceSection(const Country& country) {
  const Globals* g = TheGlobals;
  if (g && country.alliance) {
    if (country.alliance == g->axis) return 2;
    if (country.alliance == g->allies) return 3;
    if (country.alliance == g->comintern) return 4;
  }
  return 5;
}

}  // namespace

void LoadDifficultyTable() {
  ExcelFile file("db\\difficulty.csv");
  if (!file.IsOpen()) return;
  const uint32_t lines = file.CountLines();
  file.SkipLines(1);
  int32_t section = 0;
  char word[64];
  char field[ExcelFile::kMaxNumberField + 1];
  // Starts at 1 because the heading line, already skipped, is part of the count.
  for (uint32_t i = 1; i < lines; ++i) {
    if (!file.ReadString(word)) return;
    const int32_t s = SectionOf(word);
    if (s >= 0) {
      section = s;
    } else if (std::strcmp(word, "#") != 0 && std::strcmp(word, "EOF") != 0) {
      const int32_t category = CategoryOf(word);
      for (int32_t level = 0; level < kDifficultyLevelCount; ++level) {
        // Emptied first, so a level that is not filled in counts as 0 and does not repeat the
        // previous one.
        field[0] = '\0';
        file.ReadString(field);
        TheDifficultyTable.values[section][category][level] = static_cast<int16_t>(std::atoi(field));
      }
    }
    // Skipping when already at a line start would lose a whole line.
    if (!file.AtLineStart()) file.SkipLines(1);
  }
}

float GetDifficultyModifier(const Country* country, int32_t category) {
  if (!country || category < 0 || category >= kDifficultyCategoryCount) return 0.0f;
  int32_t level = TheUserSettings ? TheUserSettings->difficulty : 0;
  if (level < 0 || level >= kDifficultyLevelCount) return 0.0f;
  const DifficultyTable& t = TheDifficultyTable;
  const uint32_t index = country->GetIndex();
  // The index is tested before it is used on the controller table.
  const bool human = index < static_cast<uint32_t>(kCountryCount) && CountryControllerTable[index] != 0;
  // With 10 for the human side and -120 for the alliance the sum is -110, raised to -99, giving
  // -0.99.
  int32_t value = t.values[human ? 0 : 1][category][level] + t.values[AllianceSection(*country)][category][level];
  if (value < -99) value = -99;
  return static_cast<float>(value) * 0.01f;
}
