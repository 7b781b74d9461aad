#include "TuningTables.h"

#include <cstdio>
#include <string>

namespace sample {

namespace {

// 45 rows in key order: the attack entries, the defence entries, then movement; row 20
// (rain_defense) is a comment row and reads as zeros. Signed percentages per division type:
// land types 0..11, air 12..20, naval 21..30.
std::string UnitModifiers() {
  static const char* const kLabels[45] = {
      "blizzard_attack", "snow_attack",     "frozen_attack",   "rain_attack",      "storm_attack",
      "muddy_attack",    "night_attack",    "desert_attack",   "mountain_attack",  "hill_attack",
      "forest_attack",   "jungle_attack",   "swamp_attack",    "urban_attack",     "river_attack",
      "shore_attack",    "fort_attack",     "blizzard_defense", "snow_defense",    "frozen_defense",
      "#",               "storm_defense",   "muddy_defense",   "night_defense",    "desert_defense",
      "mountain_defense", "hill_defense",   "forest_defense",  "jungle_defense",   "swamp_defense",
      "urban_defense",   "blizzard_move",   "snow_move",       "frozen_move",      "rain_move",
      "storm_move",      "muddy_move",      "night_move",      "mountain_move",    "forest_move",
      "hill_move",       "desert_move",     "jungle_move",     "swamp_move",       "urban_move"};
  // By row: land, air and naval values; movement stays neutral.
  struct Row {
    int land, air, naval;
  };
  static const Row kRows[31] = {
      {-40, -60, -30}, {-30, -30, -20}, {-20, -10, 0},   {-20, -20, -10}, {-30, -50, -30}, {-40, 0, 0},
      {-50, -50, -30}, {-10, 0, 0},     {-40, 0, 0},     {-20, 0, 0},     {-20, 0, 0},     {-30, 0, 0},
      {-30, 0, 0},     {-20, 0, 0},     {-50, 0, 0},     {-50, 0, 0},     {0, 0, 0},       {-20, -30, -20},
      {-10, -20, -10}, {-10, -10, 0},   {0, 0, 0},       {-10, -40, -20}, {-10, 0, 0},     {-10, -30, -20},
      {0, 0, 0},       {30, 0, 0},      {20, 0, 0},      {15, 0, 0},      {15, 0, 0},      {10, 0, 0},
      {20, 0, 0}};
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
      if (r < 31) value = c < 12 ? kRows[r].land : c < 21 ? kRows[r].air : kRows[r].naval;
      text += ";" + std::to_string(value);
    }
    text += "\r\n";
  }
  return text;
}

std::string ValueBlock(const char* key, int count, double (*value)(int), int decimals = 2) {
  std::string text = std::string(key) + " = {\r\n";
  for (int i = 0; i < count; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%.*f", decimals, value(i));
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
// The battle modifiers, as fractions: penalties below 0, bonuses above.
double BattleModifier(int i) {
  static const double kModifiers[] = {
      0.1,    // 6 an air unit close to its base
      0.01,   // 7 per point of a ship's shore bombardment
      -0.1,   // 8 per landing division above the landing limit
      -0.2,   // 9 a defender fighting more than one battle
      0.1,    // 10 combined arms, attacking
      0.1,    // 11 combined arms, defending
      -0.25,  // 12 a surprised side
      -0.25,  // 13 a division beyond its commanders' capacity
      -0.2,   // 14 a wing beyond the command limit
      -0.2,   // 15 a ship beyond the fleets' command capacity
      -0.1,   // 16 per attacking province beyond two
      -0.3,   // 17 encircled
      -0.1,   // 18 per land fort level
      -0.1,   // 19 per coastal fort level
      -0.01,  // 20 per point of dissent
      -0.3,   // 21 out of supply
      0.05,   // 22 per radar level
      0.25,   // 23 an interceptor facing bombers
      -0.05,  // 24 per wing beyond two
      -0.02,  // 25 per own ship beyond two in a sea battle
  };
  return kModifiers[i - 6];
}

// What one bombing hit does, times its step of 0.01 to 0.03: building levels (infrastructure
// as a share of its level) and, for 51, resource units.
double StrikeDamage(int i) {
  static const double kDamage[] = {
      3.0,   // 43 naval base
      3.0,   // 44 air base
      2.0,   // 45 anti-aircraft guns
      1.0,   // 46 rocket test site
      1.0,   // 47 nuclear reactor
      1.5,   // 48 radar station
      1.0,   // 49 infrastructure
      4.0,   // 50 industry
      60.0,  // 51 resources
  };
  return kDamage[i - 43];
}

double Combat(int i) {
  if (i >= 6 && i <= 25) return BattleModifier(i);
  if (i >= 43 && i <= 51) return StrikeDamage(i);
  if (i == 38) return 1.5;   // command capacity inside headquarters range
  if (i == 42) return 0.5;   // per point of experience, times 0.01
  if (i == 57) return 0.1;   // a terrain specialist leader
  if (i == 58) return 10.0;  // percentage points an expert leader adds to his combat event
  if (i == 41) return 4.0;  // wings an air group holds: the 1936 groups stay within it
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
  if (i == 39) return 1.0;  // a convoy's escort defence per escort share
  if (i == 40) return 2.0;  // hours before a unit that acted may act again
  if (i >= 26 && i <= 37) return 2.0 + (i - 26) % 4;  // divisions a leader commands by rank
  return 0.1 + 0.05 * (i % 10);
}
// A blueprint doubles the daily progress; each day a technology lies ahead of its year takes
// 0.05 % of it away (a year ahead 18 %, five years or more leave the least, a tenth); a team
// costs half a unit of money a day per point of skill, which a major's income bears for a
// team or two; 2 in 360 is the daily chance of an invention check.
double Research(int i) {
  static const double kResearch[] = {2.0, -0.0005, 0.5, 2.0};
  return kResearch[i];
}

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
                                    ValueBlock("combat", 63, Combat) + ValueBlock("research", 4, Research, 4));
  out.WriteText("db\\resource_values.csv",
                "resource;value\r\noil;1.5\r\nenergy;0.5\r\nmetal;1\r\n#;the two scarce ones\r\n"
                "rare_materials;2\r\nmoney;1\r\nsupplies;0.75\r\nEOF\r\n");
  out.WriteText("db\\difficulty.csv", DifficultyTable());
}

}  // namespace sample
