// What a minister's personality does in the rules, as the government screens show it.
#include <cmath>
#include <map>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/Minister.h"
#include "rules/Relation.h"

namespace {

// One effect line. E: "- effect:  value"; S: "- subject effect:  value"; A: "- action:  value
// chance"; K: the key's own text as the format, with a sign and a number; C: the coup line.
struct EffectLine {
  // Decides which of the other members are used and which formatter may take the line: E, S and A
  // go to FormatPlain, K to FormatKeyLine, and C is computed from the modifier rules.
  char kind;
  // A text key, looked up each time the line is built and not when the table is. It is null for C,
  // so such a line must not reach GetText.
  const char* a;
  const char* b;  // S: the effect key; K: the sign
  // Ready text for E, S and A, with sign and unit, and null for K and C. It is passed as an
  // argument and not as a format, so its percent sign does not start a conversion.
  const char* value;
  // Used by K alone and written without a sign, because the sign travels separately in b: "-" with
  // 0.5 stands for minus 0.5.
  double number;
  // True where the number has a fraction. Passed as a whole number, the 0.2 of personality 57
  // would be cut to 0.
  bool isDouble;
};

// Maps a personality number to its lines in display order. There is no row for 0, for 1..7, whose
// lines are computed, or for 53, which has a text of its own. The rows are display text and change
// no rule: the 10 and 20 of DIPLO_COST for 64 and 69 restate the 0.1 and 0.2 that
// GetDiplomaticPersonalityModifier returns, so both places must change together.
const std::map<int32_t, std::vector<EffectLine>>& EffectTable() {
  // Built on the first call and kept until the program ends, so references to its rows stay valid.
  // If a personality were listed twice, the map would keep one row and drop the other.
  static const std::map<int32_t, std::vector<EffectLine>> table = {
    {8, {{'E', "T_IC", nullptr, "+10\\%", 0, false}}},
    {9, {{'E', "T_IC", nullptr, "+5\\%", 0, false},
          {'S', "TECH_INDUSTRY_NAME", "RESEARCH", "+10\\%", 0, false}}},
    {10, {{'E', "CG_NEED", nullptr, "-20\\%", 0, false}}},
    {11, {{'S', "TECH_SW_NAME", "RESEARCH", "+10\\%", 0, false}}},
    {12, {{'E', "SUPPLY_IRO", nullptr, "+20\\%", 0, false}}},
    {13, {{'S', "TECH_NAVAL_NAME", "RESEARCH", "+10\\%", 0, false}}},
    {14, {{'S', "NAME_SUBMARINE", "T_CONSTRUCTION", "-10\\%", 0, false}}},
    {15, {{'S', "TECH_ARMOR_NAME", "RESEARCH", "+10\\%", 0, false}}},
    {16, {{'S', "TECH_INFANTRY_NAME", "RESEARCH", "+10\\%", 0, false}}},
    {17, {{'S', "NAME_TACTICAL_BOMBER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_CAS", "T_CONSTRUCTION", "-5\\%", 0, false}}},
    {18, {{'S', "NAME_NAVAL_BOMBER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_CAG", "T_CONSTRUCTION", "-5\\%", 0, false}}},
    {19, {{'S', "NAME_STRATEGIC_BOMBER", "T_CONSTRUCTION", "-10\\%", 0, false}}},
    {20, {{'E', "CG_NEED", nullptr, "-5\\%", 0, false}}},
    {21, {{'E', "T_FOREIGN_MANPOWER_USE", nullptr, "+5\\%", 0, false},
          {'E', "T_FOREIGN_IC_USE", nullptr, "+5\\%", 0, false}}},
    {22, {{'E', "CG_NEED", nullptr, "-10\\%", 0, false}}},
    {23, {{'E', "T_FOREIGN_IC_USE", nullptr, "+15\\%", 0, false},
          {'E', "CG_NEED", nullptr, "+10\\%", 0, false}}},
    {24, {{'E', "CG_NEED", nullptr, "+5\\%", 0, false}}},
    {25, {{'E', "T_FOREIGN_MANPOWER_USE", nullptr, "+10\\%", 0, false},
          {'E', "MANPOWER_GROWTH", nullptr, "+10\\%", 0, false}}},
    {26, {{'E', "T_FOREIGN_IC_USE", nullptr, "+10\\%", 0, false},
          {'E', "MANPOWER_GROWTH", nullptr, "-10\\%", 0, false}}},
    {27, {{'E', "RESEARCH_IRO", nullptr, "+5\\%", 0, false},
          {'A', "SPY_STEAL_TECH", nullptr, "+5\\%", 0, false},
          {'A', "SPY_NUCLEAR_SABOTAGE", nullptr, "+5\\%", 0, false},
          {'A', "SPY_DISRUPT_TECHTEAM", nullptr, "+5\\%", 0, false}}},
    {28, {{'E', "T_ARMY_INTELLIGENCE", nullptr, "+30\\%", 0, false}}},
    {29, {{'A', "DIP_COUP_NATION", nullptr, "+5\\%", 0, false},
          {'A', "DIP_INFLUENCE_NATION", nullptr, "+20\\%", 0, false},
          {'A', "SPY_MINISTER_ASSASSINATION", nullptr, "+5\\%", 0, false},
          {'A', "SPY_SMEAR_CAMPAIGN", nullptr, "+5\\%", 0, false},
          {'A', "SPY_FOUND_PARTISANS", nullptr, "+5\\%", 0, false},
          {'A', "SPY_MASSMEDIA", nullptr, "+5\\%", 0, false}}},
    {30, {{'E', "T_INTELLIGENCE", nullptr, "+5\\%", 0, false},
          {'A', "SPY_INCREASE_INTELLIGENCE_FOUNDING", nullptr, "+5\\%", 0, false},
          {'A', "SPY_COUNTER_ESPIONAGE", nullptr, "+5\\%", 0, false}}},
    {31, {{'E', "T_IC", nullptr, "+5\\%", 0, false},
          {'A', "SPY_STEAL_TECH", nullptr, "+5\\%", 0, false},
          {'A', "SPY_SABOTAGE_INDUSTRY", nullptr, "+5\\%", 0, false}}},
    {32, {{'E', "NAVAL_DETECTION", nullptr, "+20\\%", 0, false},
          {'A', "SPY_STEAL_TECH", nullptr, "+5\\%", 0, false},
          {'A', "SPY_DISRUPT_TECHTEAM", nullptr, "+5\\%", 0, false}}},
    {33, {{'E', "LAND_UNIT_SPEED", nullptr, "+10\\%", 0, false}}},
    {34, {{'S', "TECH_ARMOR_NAME", "RESEARCH", "+5\\%", 0, false},
          {'S', "NAME_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SP_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ROCKET_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SP_ROCKET_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false}}},
    {35, {{'E', "MANPOWER_GROWTH", nullptr, "+25\\%", 0, false},
          {'S', "NAME_INFANTRY", "T_CONSTRUCTION", "-5\\%", 0, false}}},
    {36, {{'E', "ORG_REGAIN", nullptr, "+20\\%", 0, false}}},
    {37, {{'E', "DEF_COMBAT_MODIFIER", nullptr, "+10\\%", 0, false}}},
    {38, {{'S', "NAME_SP_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SP_ARTILLERY", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_SP_ROCKET_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SP_ROCKET_ARTILLERY", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_MOTORIZED", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_MOTORIZED", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_MECHANIZED", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_MECHANIZED", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false}}},
    {39, {{'S', "T_LAND_FORT", "T_CONSTRUCTION", "-10\\%", 0, false},
          {'S', "NAME_INFANTRY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_INFANTRY", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_ANTITANK", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ANTITANK", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false}}},
    {40, {{'S', "NAME_INFANTRY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_INFANTRY", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ARTILLERY", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_ROCKET_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ROCKET_ARTILLERY", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_ANTITANK", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ANTITANK", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false}}},
    {41, {{'S', "NAME_ARMOR", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_ARMOR", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_MECHANIZED", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_MECHANIZED", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_TANK_DESTROYER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_TANK_DESTROYER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SP_ARTILLERY", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_SP_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SP_ROCKET_ARTILLERY", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_SP_ROCKET_ARTILLERY", "T_CONSTRUCTION", "-5\\%", 0, false}}},
    {42, {{'E', "EE_SUPPLY_CONSUMPTION", nullptr, "-15\\%", 0, false}}},
    {43, {{'S', "NAME_CARRIER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_LIGHT_CRUISER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_DESTROYER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_TRANSPORT", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_SUBMARINE", "DEF_COMBAT_MODIFIER", "-10\\%", 0, false}}},
    {44, {{'S', "NAME_BATTLESHIP", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_LIGHT_CRUISER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_HEAVY_CRUISER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_BATTLECRUISER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_CARRIER", "OFF_COMBAT_MODIFIER", "-10\\%", 0, false}}},
    {45, {{'S', "NAME_BATTLESHIP", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_LIGHT_CRUISER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_HEAVY_CRUISER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_CARRIER", "OFF_COMBAT_MODIFIER", "+10\\%", 0, false},
          {'S', "NAME_DESTROYER", "T_CONSTRUCTION", "+10\\%", 0, false},
          {'S', "NAME_TRANSPORT", "T_CONSTRUCTION", "+10\\%", 0, false}}},
    {46, {{'S', "NAME_DESTROYER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_TRANSPORT", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_SUBMARINE", "OFF_COMBAT_MODIFIER", "+10\\%", 0, false},
          {'S', "NAME_BATTLECRUISER", "OFF_COMBAT_MODIFIER", "+10\\%", 0, false}}},
    {47, {{'S', "NAME_MARINE", "T_CONSTRUCTION", "-10\\%", 0, false},
          {'S', "NAME_TRANSPORT", "T_CONSTRUCTION", "-10\\%", 0, false},
          {'S', "NAME_LIGHT_CRUISER", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_HEAVY_CRUISER", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_DESTROYER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_BATTLECRUISER", "OFF_COMBAT_MODIFIER", "-10\\%", 0, false},
          {'S', "NAME_BATTLESHIP", "OFF_COMBAT_MODIFIER", "-10\\%", 0, false}}},
    {48, {{'S', "NAME_FIGHTER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_FIGHTER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_FIGHTER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_INTERCEPTOR", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_INTERCEPTOR", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_INTERCEPTOR", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ANTIAIR", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_STRATEGIC_BOMBER", "T_CONSTRUCTION", "+10\\%", 0, false},
          {'S', "NAME_NAVAL_BOMBER", "T_CONSTRUCTION", "+10\\%", 0, false}}},
    {49, {{'S', "NAME_CARRIER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_NAVAL_BOMBER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_NAVAL_BOMBER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_NAVAL_BOMBER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_CAG", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_STRATEGIC_BOMBER", "T_CONSTRUCTION", "+10\\%", 0, false}}},
    {50, {{'S', "NAME_TACTICAL_BOMBER", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_TACTICAL_BOMBER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_TACTICAL_BOMBER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_CAS", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_CAS", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_CAS", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_STRATEGIC_BOMBER", "T_CONSTRUCTION", "+10\\%", 0, false}}},
    {51, {{'S', "NAME_STRATEGIC_BOMBER", "OFF_COMBAT_MODIFIER", "+10\\%", 0, false},
          {'S', "NAME_STRATEGIC_BOMBER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_STRATEGIC_BOMBER", "T_CONSTRUCTION", "-10\\%", 0, false},
          {'S', "NAME_ESCORT", "OFF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_ESCORT", "DEF_COMBAT_MODIFIER", "+10\\%", 0, false},
          {'S', "NAME_ESCORT", "T_CONSTRUCTION", "-10\\%", 0, false}}},
    {52, {{'S', "NAME_PARATROOPER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_PARATROOPER", "OFF_COMBAT_MODIFIER", "+10\\%", 0, false},
          {'S', "NAME_PARATROOPER", "DEF_COMBAT_MODIFIER", "+5\\%", 0, false},
          {'S', "NAME_TRANSPORT_PLANE", "T_CONSTRUCTION", "-5\\%", 0, false}}},
    {54, {{'S', "TECH_AIRCRAFT_NAME", "RESEARCH", "+10\\%", 0, false}}},
    {55, {{'E', "SUPPLY_IRO", nullptr, "-10\\%", 0, false}}},
    {56, {{'E', "T_IC", nullptr, "-3\\%", 0, false}}},
    {57, {{'K', "WAR_BELLIGERENCE", "+", nullptr, 0.2, true},
          {'K', "PEACE_BELLIGERENCE", "-", nullptr, 0.5, true},
          {'K', "ALLIANCE_W_DICTATORSHIPS", "+", nullptr, 50, false}}},
    {58, {{'E', "ORG_REGAIN", nullptr, "-5\\%", 0, false},
          {'K', "PEACE_BELLIGERENCE", "-", nullptr, 0.4, true},
          {'K', "ALLIANCE_W_DEMOCRACIES", "+", nullptr, 30, false}}},
    {59, {{'E', "CG_NEED", nullptr, "-5\\%", 0, false},
          {'K', "UNIT_COST", "-", nullptr, 10, false},
          {'K', "DISSENT_GROWTH", "+", nullptr, 20, false}}},
    {60, {{'S', "NAME_INFANTRY", "T_CONSTRUCTION", "-25\\%", 0, false},
          {'S', "NAME_MILITIA", "T_CONSTRUCTION", "-25\\%", 0, false},
          {'K', "MONEY_PRODUCTION", "-", nullptr, 25, false},
          {'K', "COUP_VS_US", "-", nullptr, 80, false},
          {'K', "UNIT_ORG", "-", nullptr, 10, false}}},
    {61, {{'E', "CG_NEED", nullptr, "-5\\%", 0, false},
          {'E', "T_IC", nullptr, "-10\\%", 0, false},
          {'K', "DISSENT_GROWTH", "-", nullptr, 10, false}}},
    {62, {{'E', "SUPPLY_IRO", nullptr, "+10\\%", 0, false},
          {'K', "DISSENT_GROWTH", "+", nullptr, 10, false},
          {'K', "MONEY_PRODUCTION", "-", nullptr, 10, false},
          {'K', "TC_BONUS", "+", nullptr, 15, false}}},
    {63, {{'E', "CG_NEED", nullptr, "-5\\%", 0, false},
          {'K', "DISSENT_GROWTH", "-", nullptr, 10, false},
          {'K', "DOW_BELLIGERENCE", "+", nullptr, 20, false}}},
    {64, {{'E', "ORG_REGAIN", nullptr, "+5\\%", 0, false},
          {'K', "DIPLO_COST", "+", nullptr, 10, false}}},
    {65, {{'K', "DISSENT_GROWTH", "+", nullptr, 5, false},
          {'K', "MONEY_PRODUCTION", "+", nullptr, 5, false}}},
    {66, {{'E', "CG_NEED", nullptr, "-10\\%", 0, false},
          {'K', "DOW_BELLIGERENCE", "-", nullptr, 15, false},
          {'K', "MONEY_PRODUCTION", "-", nullptr, 25, false}}},
    {67, {{'K', "DOW_BELLIGERENCE", "+", nullptr, 30, false},
          {'K', "MONEY_PRODUCTION", "+", nullptr, 25, false}}},
    {68, {{'E', "CG_NEED", nullptr, "+10\\%", 0, false},
          {'K', "DISSENT_GROWTH", "-", nullptr, 50, false}}},
    {69, {{'E', "T_IC", nullptr, "+5\\%", 0, false},
          {'K', "DIPLO_COST", "+", nullptr, 20, false}}},
    {70, {{'E', "CG_NEED", nullptr, "-10\\%", 0, false},
          {'K', "DOW_BELLIGERENCE", "+", nullptr, 10, false}}},
    {71, {{'K', "ALLIANCE_W_CLOSE_IDEOLOGY", "+", nullptr, 50, false},
          {'K', "LEADER_SKILL_EFF", "-", nullptr, 10, false}}},
    {72, {{'K', "DISSENT_GROWTH", "-", nullptr, 10, false},
          {'K', "MONEY_PRODUCTION", "-", nullptr, 5, false}}},
    {73, {{'E', "T_IC", nullptr, "-5\\%", 0, false},
          {'K', "COUP_VS_US", "-", nullptr, 30, false},
          {'C', nullptr, nullptr, nullptr, 0, false}}},
    {74, {{'K', "ALLIANCE_W_ALL", "-", nullptr, 20, false},
          {'K', "OIL_PRODUCTION", "+", nullptr, 10, false}}},
    {75, {{'S', "NAME_INFANTRY", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_BERGSJAEGER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_MILITIA", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_HEAVY_CRUISER", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_LIGHT_CRUISER", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_DESTROYER", "T_CONSTRUCTION", "+5\\%", 0, false}}},
    {76, {{'S', "NAME_HEAVY_CRUISER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_LIGHT_CRUISER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_DESTROYER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_TACTICAL_BOMBER", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_ESCORT", "T_CONSTRUCTION", "+5\\%", 0, false}}},
    {77, {{'S', "NAME_TACTICAL_BOMBER", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_ESCORT", "T_CONSTRUCTION", "-5\\%", 0, false},
          {'S', "NAME_INFANTRY", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_BERGSJAEGER", "T_CONSTRUCTION", "+5\\%", 0, false},
          {'S', "NAME_MILITIA", "T_CONSTRUCTION", "+5\\%", 0, false}}},
    {78, {{'E', "CG_NEED", nullptr, "+3\\%", 0, false},
          {'K', "DISSENT_GROWTH", "-", nullptr, 5, false}}},
    {79, {{'E', "CG_NEED", nullptr, "-15\\%", 0, false},
          {'K', "DISSENT_GROWTH", "+", nullptr, 5, false},
          {'K', "MONEY_PRODUCTION", "-", nullptr, 30, false}}},
    {80, {{'K', "MONEY_PRODUCTION", "+", nullptr, 50, false},
          {'K', "DISSENT_GROWTH", "+", nullptr, 10, false},
          {'K', "UNIT_COST", "+", nullptr, 5, false}}},
  };
  return table;
}

// The personalities whose lines are joined with newlines, none after the last.
bool IsJoinedRow(int32_t p) { return (p >= 8 && p <= 52) || (p >= 54 && p <= 56) || (p >= 75 && p <= 77); }

// The format of the first lines of the other rows.
const char* LeadFormat(int32_t p) {
  // The rows differ only in the one or two spaces after the colon. The newline is part of the
  // format, so the caller adds none after an E line; S lines have a format of their own and do not
  // use this one.
  switch (p) {
    case 58:
    case 62:
    case 64:
      return "- %s:  %s\n";
    default:
      return "- %s: %s\n";
  }
}

// Builds one E, S or A line. eFormat is read for E alone, so a caller with an S line may pass
// null. S and A lines come back without a newline, while an E line ends as its format does.
std::string FormatPlain(const EffectLine& l, const char* eFormat) {
  switch (l.kind) {
    case 'E':
      // For personality 8 in a joined row this gives a dash, the text of T_IC, a colon, two spaces
      // and the value. The same kind of line for personality 59 has one space and ends with a
      // newline, because the format comes from LeadFormat.
      return FormatCheckedArgs(eFormat, {GetText(l.a), l.value});
    case 'S':
      // Two looked up texts stand before the colon, the subject and then the effect, so for
      // personality 11 the TECH_SW_NAME text is followed by the RESEARCH text.
      return FormatCheckedArgs("- %s %s:  %s", {GetText(l.a), GetText(l.b), l.value});
    case 'A':
      // The value comes before the looked up word for chance, and b is not used.
      return FormatCheckedArgs("- %s:  %s %s", {GetText(l.a), l.value, GetText("T_CHANCE")});
    default:
      // K and C lines give an empty text here. In a joined row they would leave a blank line, so a
      // personality counted by IsJoinedRow must have E, S and A lines only.
      return {};
  }
}

// The looked up text is itself the format and must take a string, the sign, followed by one
// number. No newline is added, so a line break after the line has to come from that text.
std::string FormatKeyLine(const EffectLine& l) {
  // The number is handed over as a double here and as a long below, so isDouble has to agree with
  // the conversion used in the key's text.
  if (l.isDouble) return FormatCheckedArgs(GetText(l.a), {l.b, l.number});
  return FormatCheckedArgs(GetText(l.a), {l.b, static_cast<long>(l.number)});
}

// "name:  cost (base)" for one diplomatic action under the modifier.
std::string CostLine(int32_t action, float modifier) {
  // The unmodified cost is fetched once and shown in brackets, so the reader can compare it with
  // the changed cost before it.
  const float base = GetDiplomaticActionBaseCost(static_cast<uint32_t>(action));
  // Both costs are rounded to the nearest whole number, halves away from zero. A base of 25 with a
  // modifier of -0.5 gives 12.5 and is shown as 13 (25); a base of 10 with -0.1 is shown as 9
  // (10).
  return FormatCheckedArgs("%s:  %d (%d)\n", {GetDiplomaticActionText(static_cast<uint32_t>(action)),
                                              std::lround((modifier + 1.0f) * base), std::lround(base)});
}

}  // namespace

// Takes one of four ways by personality: computed cost lines for 1..7, a fixed text for 53, table
// lines joined by newlines, or table lines that bring their own line ends. The first two must be
// settled before the table is searched, because those personalities have no row in it.
std::string Minister::DescribePersonalityEffects() const {
  std::string out;
  // The owner only has to exist; nothing is read from the country, so the text is the same for
  // every owner.
  if (!GetCountryByIndex(ownerCountry)) return out;
  const int32_t p = personality;
  // Tries every action and shows those the personality changes, so a new case in the modifier
  // rules appears here without a change to the table.
  if (IsForeignMinisterPersonality(p)) {
    for (int32_t a = 0; a < kDiplomaticActionCount; ++a) {
      // The case stands in for a real target: it picks the flags under which this personality can
      // have an effect on the action.
      const int32_t kase = GetDiplomaticModifierCase(p, a);
      // Case 1 asks as if the target were of another group, case 2 as if it were small, and case 3
      // as a target of the same group that is not small. So personality 2 shows its -0.75 for
      // actions 18 and 21, which it has only within the same group.
      const float m = GetDiplomaticPersonalityModifier(p, a, kase != 1, kase == 2);
      // An exact comparison is enough, because the modifier function returns the literal 0 when no
      // rule applies. Personality 4 keeps three actions this way: 6, 15 and 17.
      if (m == 0.0f) continue;
      // Personality 1 has its reductions only with other groups, so the condition is put on a line
      // above each cost line. It has seven such pairs, for actions 1, 2, 3, 14, 18, 21 and 24.
      if (kase == 1) out += std::string(GetText("EPERSONALITY_OTHER_GOV")) + "\n";
      // CostLine ends with its own newline, so this list closes with one, unlike the joined rows
      // below.
      out += CostLine(a, m);
    }
    return out;
  }
  // Has no table row, so without this line it would fall through to the empty result.
  if (p == 53) return GetText("DPERSONALITY_UNDISTINGUISHED_SUIT");
  // A lookup with find leaves the constant table as it is and tells a missing row apart from a
  // present one.
  const auto row = EffectTable().find(p);
  if (row == EffectTable().end()) return out;  // 0, and anything outside the table
  // Refers to the row inside the static table and copies nothing; the reference holds beyond this
  // call.
  const std::vector<EffectLine>& lines = row->second;
  // The rows of this group hold only the kinds FormatPlain can build. All other rows go through
  // the mixed loop further down, where the lines end themselves.
  if (IsJoinedRow(p)) {
    for (size_t i = 0; i < lines.size(); ++i) {
      // The break goes before each line but the first: a row with one line gets none, a row with
      // three gets two, and the text does not end in a newline.
      if (i) out += "\n";
      // Joined rows use two spaces after the colon and no newline in the format, since the loop
      // sets the breaks itself.
      out += FormatPlain(lines[i], "- %s:  %s");
    }
    return out;
  }
  // The lead lines end with their newline; personality 60 has two, 61 a second without dash.
  size_t i = 0;
  // The first two lines of personality 61 share one format, in which only the first has a dash.
  // The size test keeps lines[1] within the row if the table entry is shortened; the loop below
  // then takes the whole row.
  if (p == 61 && lines.size() >= 2) {
    out += FormatCheckedArgs("- %s: %s\n%s: %s\n", {GetText(lines[0].a), lines[0].value, GetText(lines[1].a),
                                                    lines[1].value});
    // Skips the two lines already written, so the loop goes on with the third, the DISSENT_GROWTH
    // line.
    i = 2;
  }
  // Begins at 0 except after the branch above. The lines come out in table order, so the plain
  // lines lead only because the rows list them first.
  for (; i < lines.size(); ++i) {
    const EffectLine& l = lines[i];
    // K and C are taken out first, as FormatPlain would return nothing for them. C shows the cost
    // of action 7 with the modifier of personality 73, which is -0.1; both flags are false because
    // the rule for that action does not look at them. S gets its newline added here, while E
    // brings it in the format from LeadFormat.
    if (l.kind == 'K')
      out += FormatKeyLine(l);
    else if (l.kind == 'C')
      out += CostLine(7, GetDiplomaticPersonalityModifier(73, 7, false, false));
    else if (l.kind == 'S')
      out += FormatPlain(l, nullptr) + "\n";
    else
      out += FormatPlain(l, LeadFormat(p));
  }
  return out;
}
