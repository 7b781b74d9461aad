#include "TuningTables.h"

#include <cstdio>
#include <string>

namespace sample {

namespace {

// 45 rows: terrain, then weather, then the rest; row 20 is a comment row.
std::string UnitModifiers() {
  static const char* const kLabels[45] = {
      "plains",   "forest",    "hills",     "mountain",  "desert",    "jungle",    "marsh",    "urban",
      "river",    "amphibious", "fort",     "arctic",    "steppe",    "woods",     "coast",    "sea",
      "clear",    "rain",      "storm",     "snow",      "#",         "blizzard",  "frozen",   "mud",
      "night",    "day",       "winter",    "summer",    "supply",    "fuel",      "encircled", "attack",
      "defence",  "air",       "naval",     "reserve",   "garrison",  "escort",    "patrol",   "strike",
      "transport", "support",  "recon",     "training",  "veteran"};
  std::string text = "label";
  for (int c = 0; c < 31; ++c) text += ";type" + std::to_string(c);
  text += "\r\n";
  for (int r = 0; r < 45; ++r) {
    text += kLabels[r];
    if (std::string(kLabels[r]) == "#") {
      text += "\r\n";
      continue;
    }
    for (int c = 0; c < 31; ++c) {
      int value = 0;
      if (r == 1 && c < 3) value = 10;    // forest slows the foot types
      if (r == 3 && c < 12) value = 25;   // mountains slow every land type
      if (r == 18 && c >= 12) value = 40;  // storms ground the air types
      if (r == 19 && c < 12) value = 15;  // snow
      text += ";" + std::to_string(value);
    }
    text += "\r\n";
  }
  return text;
}

std::string ValueBlock(const char* key, int count, double (*value)(int)) {
  std::string text = std::string(key) + " = {\r\n";
  for (int i = 0; i < count; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", value(i));
    text += std::string("\t") + number + (i + 1 < count ? "," : "") + "\r\n";
  }
  return text + "}\r\n";
}

// Every value non-zero, so that none divides by zero.
double Economy(int i) {
  static const double kEconomy[] = {
      1.0,    // 0 TC per IC
      1.0,    // 1 supplies per IC
      1.0,    // 2 consumer-goods ratio
      0.25,   // 3 money per IC of consumer goods
      0.5,    // 4 lowest series factor
      0.1,    // 5 discount per further unit of a series
      0.8,    // 6 efficiency of an owned, non-national province
      0.5,    // 7 efficiency of a province held without owning it
      1.0,    // 8 TC per pool division
      0.5,    // 9 TC per occupied province
      0.75,   // 10 TC factor of a land division
      0.5,    // 11 of an air division
      0.25,   // 12 of a naval division
      0.05,   // 13 TC per percent of revolt risk
      1.5,    // 14 TC factor on an offensive
      0.5,    // 15 TC per construction
      1.0,    // 16 TC per air or naval base in construction
      0.02,   // 17 manpower factor of a national province
      0.01,   // 18 of a non-national one
      0.5,    // 19 of a province on another continent
      1.5,    // 20 IC ratio an influence needs
  };
  if (i == 21) return 0.3;  // share of a battle's lost men that returns to the pool
  // Reinforcement: manpower, IC and time factors; upgrading: cost and time factors.
  if (i == 22) return 1.0;
  if (i == 23) return 0.5;
  if (i == 24) return 0.5;
  if (i == 25) return 0.5;
  if (i == 26) return 1.0;
  if (i == 29) return 30.0;  // days before a traded division is ready
  if (i == 30) return 0.5;   // TC factor of a pool entry without type
  if (i < static_cast<int>(sizeof kEconomy / sizeof kEconomy[0])) return kEconomy[i];
  return 0.5 + 0.25 * (i % 8);
}
double Combat(int i) {
  if (i == 41) return 2.0;
  // Hits: an army parries at 75 % (times its country's efficiency), air and sea at 50 %; a
  // shot it cannot parry misses at 10 %.
  if (i == 52) return 0.75;
  if (i == 53) return 0.5;
  if (i == 54) return 0.1;
  // Air wings hit by ground fire: organisation divisor, organisation and strength shares.
  if (i == 60) return 30.0;
  if (i == 61) return 0.5;
  if (i == 62) return 0.5;
  if (i == 56) return 3.0;
  if (i >= 26 && i <= 37) return 2.0 + (i - 26) % 4;  // divisions a leader commands by rank
  return 0.1 + 0.05 * (i % 10);
}
double Research(int i) { return 0.5 + 0.5 * i; }

std::string DifficultyTable() {
  static const char* const kSections[] = {"HUMAN", "AI", "AXIS", "ALLIES", "COMINTERN", "NEUTRAL"};
  static const char* const kCategories[] = {"INDUSTRY", "RESOURCES", "MANPOWER",   "RESEARCH",  "ORGANISATION",
                                            "COMBAT",   "MOVE_SPEED", "DISSENT", "DIPLOMACY", "INTELLIGENCE"};
  // From the easiest level to the hardest, for the human side; the computer's mirror it.
  static const int kHuman[5] = {20, 10, 0, -10, -20};
  std::string text = "section;level0;level1;level2;level3;level4\r\n";
  for (int s = 0; s < 6; ++s) {
    text += std::string(kSections[s]) + "\r\n";
    for (const char* category : kCategories) {
      text += category;
      for (int level = 0; level < 5; ++level) {
        const int value = s == 0 ? kHuman[level] : s == 1 ? -kHuman[level] : 0;
        text += ";" + std::to_string(value);
      }
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace

void WriteTuningTables(DataFolder& out) {
  out.WriteText("db\\units\\modifiers.csv", UnitModifiers());
  out.WriteText("db\\misc.txt", "# Tuning values by index\r\n" + ValueBlock("economy", 32, Economy) +
                                    ValueBlock("combat", 63, Combat) + ValueBlock("research", 4, Research));
  out.WriteText("db\\resource_values.csv",
                "resource;value\r\noil;1.5\r\nenergy;0.5\r\nmetal;1\r\n#;the two scarce ones\r\n"
                "rare_materials;2\r\nmoney;1\r\nsupplies;0.75\r\nEOF\r\n");
  out.WriteText("db\\difficulty.csv", DifficultyTable());
}

}  // namespace sample
