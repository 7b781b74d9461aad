/*
 * Generates the policy data: the table that maps two sliders to an ideology, the diplomacy and spy
 * number lists, and the texts for sliders, ministers and missions. WritePolicyTables builds each
 * file as one string with CR LF line ends and writes it out. PolicyTexts starts from a fixed list,
 * adds entries made in loops, and finally passes everything through FreshTexts with the texts
 * already given. The two public functions share no state, so their order does not matter.
 */
#include "PolicyTables.h"

#include <cctype>

#include "Texts.h"
#include "data/Minister.h"

namespace sample {

namespace {

// Row r is the democratic slider, column c the political-left slider.
const char* MatrixCode(int r, int c) {
  // The upper half of the democratic slider depends on c alone: 8 and 9 give SD, 6 and 7 SL, 3 to
  // 5 ML, the rest SC. The tests run from high to low, so their order matters.
  if (r >= 5) return c >= 8 ? "SD" : c >= 6 ? "SL" : c >= 3 ? "ML" : "SC";
  // Below 5 the outer columns also depend on the row. Column 8 gives ST in rows 0 and 1, LE in
  // rows 2 and 3, and LWR in row 4, next to the democratic half.
  if (c >= 7) return r <= 1 ? "ST" : r <= 3 ? "LE" : "LWR";
  if (c <= 2) return r <= 1 ? "NS" : r <= 3 ? "FA" : "PA";
  // Only columns 3 to 6 get here, and they ignore the row: 3 and 4 give PA, 5 and 6 LWR.
  return c < 5 ? "PA" : "LWR";
}

// Top line is row 9, its first field column 9; a comment line sits between the rows.
std::string IdeologyMatrix() {
  std::string text = "#;left 9;8;7;6;5;4;3;2;1;right 0\r\n";
  for (int r = 9; r >= 0; --r) {
    // Falls between rows 5 and 4, where MatrixCode switches from its democratic to its
    // authoritarian half.
    if (r == 4) text += "#;authoritarian rows follow;;;;;;;;;\r\n";
    // Columns run downwards like the rows, and c = 0 ends the line instead of adding a separator.
    // Row 9 reads SD;SD;SL;SL;ML;ML;ML;SC;SC;SC, and row 4 has five LWR followed by five PA.
    for (int c = 9; c >= 0; --c) text += std::string(MatrixCode(r, c)) + (c ? ";" : "\r\n");
  }
  return text + "EOF;;;;;;;;;\r\n";
}

// Writes the values in rows of perLine, with a tab before the first of a row and a space before
// the others. perLine must not be 0, since it is used as a divisor. An empty list gives just the
// opening and closing lines. The block is called diplomacy whatever the numbers are, so the spy
// costs carry that name too.
std::string NumberBlock(const std::vector<int>& values, size_t perLine) {
  std::string text = "diplomacy = {\r\n";
  for (size_t i = 0; i < values.size(); ++i)
    text += (i % perLine ? " " : "\t") + std::to_string(values[i]) + ((i + 1) % perLine ? "" : "\r\n");
  // A full last row has already ended its line in the loop; only a partly filled one still needs
  // the break before the closing brace.
  if (values.size() % perLine) text += "\r\n";
  return text + "}\r\n";
}

// Turns an upper-case key into words: HEAD_OF_STATE becomes \"Head Of State\". The first letter of
// each word is copied unchanged, so the key has to be in capitals already.
std::string TitleCase(const char* suffix) {
  std::string t;
  bool start = true;
  for (const char* p = suffix; *p; ++p) {
    if (*p == '_') {
      t += ' ';
      start = true;
      continue;
    }
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    t += start ? *p : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    start = false;
  }
  return t;
}

}  // namespace

void WritePolicyTables(DataFolder& out) {
  out.WriteText("db\\ideology_matrix.csv", IdeologyMatrix());
  // The values have no labels and count by position, so inserting one shifts the meaning of those
  // after it. The 28 numbers make four full rows of 7.
  out.WriteText("db\\diplo_costs.txt",
                NumberBlock({0, -50, -50, -50, 0, -25, -100, -200, -50, 0, 0, -100, 0, -25,
                             -100, -300, -300, -50, 0, -50, 0, -50, 0, 0, 0, 0, -50, 0},
                            7));
  // Fifteen costs, then fifteen base chances; a 1936 treasury pays for a few missions.
  out.WriteText("db\\spy_costs.txt", NumberBlock({40, 60, 20, 30, 100, 50, 80, 40, 30, 30, 30, 20, 50, 0, 20, 20,
                                                  10, 60, 30, 5, 25, 15, 20, 25, 25, 25, 30, 20, 20, 50},
                                                 15));
}

std::vector<std::pair<std::string, std::string>> PolicyTexts(
    const std::vector<std::pair<std::string, std::string>>& given) {
  // The conversions must fit the arguments: the DOMESTIC_ percentages take a string and a
  // floating-point value, while lines such as UNIT_COST take a string and an integer. A doubled
  // percent sign prints one. The escaped \\\\n puts a backslash and an n into the text, not a line
  // break.
  std::vector<std::pair<std::string, std::string>> t = {
      {"DOMNAME_DEM_L", "Authoritarian"}, {"DOMNAME_DEM_R", "Democratic"},
      {"DOMNAME_POL_L", "Political right"}, {"DOMNAME_POL_R", "Political left"},
      {"DOMNAME_FRE_L", "Closed society"}, {"DOMNAME_FRE_R", "Open society"},
      {"DOMNAME_FRM_L", "Central planning"}, {"DOMNAME_FRM_R", "Free market"},
      {"DOMNAME_PRA_L", "Conscription"}, {"DOMNAME_PRA_R", "Professional army"},
      {"DOMNAME_DEF_L", "Hawk lobby"}, {"DOMNAME_DEF_R", "Dove lobby"},
      {"DOMNAME_INT_L", "Interventionism"}, {"DOMNAME_INT_R", "Isolationism"},
      {"CATEGORY_NATIONAL_SOCIALIST", "National socialist"}, {"CATEGORY_FASCIST", "Fascist"},
      {"CATEGORY_PATERNAL_AUTOCRAT", "Paternal autocrat"}, {"CATEGORY_SOCIAL_CONSERVATIVE", "Social conservative"},
      {"CATEGORY_MARKET_LIBERAL", "Market liberal"}, {"CATEGORY_SOCIAL_LIBERAL", "Social liberal"},
      {"CATEGORY_SOCIAL_DEMOCRAT", "Social democrat"}, {"CATEGORY_LEFT_WING_RADICAL", "Left-wing radical"},
      {"CATEGORY_LENINIST", "Leninist"}, {"CATEGORY_STALINIST", "Stalinist"},
      {"DOMESTIC_DEM_DEM", "The nation counts as a democracy.\\n"},
      {"DOMESTIC_DEM_ADEM", "The nation does not count as a democracy.\\n"},
      {"DOMESTIC_POL_GOV", "Decides which ideology runs the government.\\n"},
      {"DOMESTIC_DOW_COST", "War declaration cost: %s%.1f\\n"},
      {"DOMESTIC_PART_RISK", "Partisan risk: %s%.0f%%\\n"},
      {"DOMESTIC_CG_DEMAND", "Consumer goods demand: %s%.0f%%\\n"},
      {"DOMESTIC_FRE_DISN", "Revolt risk at home: %s%.0f%%\\n"},
      {"DOMESTIC_FRE_DISO", "Revolt risk in occupied land: %s%.0f%%\\n"},
      {"DOMESTIC_FRE_CINT", "Counter-intelligence: %s%.0f%%\\n"},
      {"DOMESTIC_DISSENT_GROWTH", "Dissent growth: %s%.0f%%\\n"},
      {"DOMESTIC_TEAM_SALARY", "Research team cost: %s%.0f%%\\n"},
      {"DOMESTIC_FRM_CGM", "Consumer goods output: %s%.0f%%\\n"},
      {"DOMESTIC_FRM_PRC", "Production cost: %s%.0f%%\\n"},
      {"DOMESTIC_FRM_IC", "Industrial capacity: %s%.0f%%\\n"},
      {"DOMESTIC_UPG_COST", "Upgrade cost: %s%.0f%%\\n"},
      {"DOMESTIC_PRA_EXP", "Experience of new units: %s%.0f%%\\n"},
      {"DOMESTIC_GEARING_BONUS", "Build time: %s%.0f%%\\n"},
      {"DOMESTIC_ORG_BONUS", "Organisation: %s%.0f%%\\n"},
      {"DOMESTIC_DEF_PRC", "Production cost: %s%.0f%%\\n"},
      {"DOMESTIC_DEF_CGM", "Consumer goods output: %s%.0f%%\\n"},
      {"DOMESTIC_PRA_MAN", "Manpower growth: %s%.0f%%\\n"},
      {"DOMESTIC_INT_COST", "Cost of diplomacy and espionage: %s%.0f%%\\n"},
      {"DOMESTIC_INT_REL", "Drift of relations: %s%.0f%%\\n"},
      {"DOMESTIC_REQ_BELLIGERENCE", "Belligerence a target needs before war: %d\\n"},
      {"DOMESTIC_CAN_ALLY", "May join alliances.\\n"},
      {"DOMESTIC_CANNOT_ALLY", "Stays out of alliances in peacetime.\\n"},
      {"EPERSONALITY_OTHER_GOV", "Against a government of another kind:"},
      {"QORG_HEAD_OF_STATE", "Head of state"}, {"QORG_HEAD_OF_GOVERNMENT", "Head of government"},
      {"QORG_FOREIGN_MINISTER", "Foreign minister"}, {"QORG_ARMAMENT_MINISTER", "Armament minister"},
      {"QORG_MINISTER_OF_SECURITY", "Minister of security"},
      {"QORG_MINISTER_OF_INTELLIGENCE", "Head of intelligence"}, {"QORG_CHIEF_OF_STAFF", "Chief of staff"},
      {"QORG_CHIEF_OF_ARMY", "Chief of the army"}, {"QORG_CHIEF_OF_NAVY", "Chief of the navy"},
      {"QORG_CHIEF_OF_AIR", "Chief of the air force"},
      {"SPY_STEAL_TECH", "Steal blueprints"}, {"SPY_MINISTER_ASSASSINATION", "Remove a minister"},
      {"SPY_INCREASE_INTELLIGENCE_FOUNDING", "Raise intelligence funding"},
      {"SPY_SMEAR_CAMPAIGN", "Smear campaign"}, {"SPY_COUP", "Back a coup"},
      {"SPY_SABOTAGE_INDUSTRY", "Sabotage industry"}, {"SPY_NUCLEAR_SABOTAGE", "Sabotage the reactor"},
      {"SPY_FOUND_PARTISANS", "Arm partisans"}, {"SPY_DESTROY_AA", "Wreck anti-air guns"},
      {"SPY_DESTROY_FLEET_BASE", "Wreck a naval base"}, {"SPY_DESTROY_AIR_BASE", "Wreck an air base"},
      {"SPY_MASSMEDIA", "Propaganda"}, {"SPY_DISRUPT_TECHTEAM", "Disrupt a research team"},
      {"SPY_CHANGE_MODE_SLEEP", "Go dormant"}, {"SPY_CHANGE_MODE", "Wake the network"},
      {"SPY_COUNTER_ESPIONAGE", "Counter-espionage"},
      {"T_CHANCE", "chance"}, {"T_IC", "Industrial capacity"}, {"RESEARCH", "research"},
      {"T_CONSTRUCTION", "build cost"}, {"CG_NEED", "Consumer goods need"}, {"SUPPLY_IRO", "Supply output"},
      {"RESEARCH_IRO", "Research output"}, {"T_ARMY_INTELLIGENCE", "Army intelligence"},
      {"T_INTELLIGENCE", "Intelligence"}, {"NAVAL_DETECTION", "Naval detection"},
      {"LAND_UNIT_SPEED", "Land unit speed"}, {"ORG_REGAIN", "Organisation regain"},
      {"DEF_COMBAT_MODIFIER", "defence"}, {"OFF_COMBAT_MODIFIER", "attack"},
      {"EE_SUPPLY_CONSUMPTION", "Supply use"}, {"MANPOWER_GROWTH", "Manpower growth"},
      {"T_FOREIGN_MANPOWER_USE", "Manpower from occupied land"}, {"T_FOREIGN_IC_USE", "Industry of occupied land"},
      {"T_LAND_FORT", "Land forts"},
      {"TECH_INDUSTRY_NAME", "Industry"}, {"TECH_SW_NAME", "Secret weapons"}, {"TECH_NAVAL_NAME", "Naval"},
      {"TECH_ARMOR_NAME", "Armour"}, {"TECH_INFANTRY_NAME", "Infantry"}, {"TECH_AIRCRAFT_NAME", "Aircraft"},
      {"WAR_BELLIGERENCE", "- Belligerence in war: %s%.1f\\n"},
      {"PEACE_BELLIGERENCE", "- Belligerence in peace: %s%.1f\\n"},
      {"ALLIANCE_W_DICTATORSHIPS", "- Ties with dictatorships: %s%d\\n"},
      {"ALLIANCE_W_DEMOCRACIES", "- Ties with democracies: %s%d\\n"},
      {"ALLIANCE_W_CLOSE_IDEOLOGY", "- Ties with like-minded nations: %s%d\\n"},
      {"ALLIANCE_W_ALL", "- Ties with every nation: %s%d\\n"},
      {"UNIT_COST", "- Unit cost: %s%d%%\\n"}, {"UNIT_ORG", "- Unit organisation: %s%d%%\\n"},
      {"DISSENT_GROWTH", "- Dissent growth: %s%d%%\\n"}, {"MONEY_PRODUCTION", "- Money output: %s%d%%\\n"},
      {"COUP_VS_US", "- Coups against us: %s%d%%\\n"}, {"TC_BONUS", "- Transport capacity: %s%d%%\\n"},
      {"DOW_BELLIGERENCE", "- Belligerence to declare war: %s%d%%\\n"},
      {"DIPLO_COST", "- Diplomacy cost: %s%d%%\\n"}, {"OIL_PRODUCTION", "- Oil output: %s%d%%\\n"},
      {"LEADER_SKILL_EFF", "- Leader skill: %s%d%%\\n"},
  };
  // Numbers 0 to 6 match the count of the seven slider name pairs at the top of the list. All of
  // them share one description.
  for (int n = 0; n < 7; ++n) t.emplace_back("POLICYDESC_" + std::to_string(n), "How this slider shapes the nation.");
  // The unit names (NAME_*) come with config\\unit_names.csv.
  for (int p = 0; p < kPersonalityCount; ++p) {
    // The count and the key suffixes come from the minister data, so a personality added there
    // gets its name and description here without further work.
    const std::string suffix = GetPersonalityKeySuffix(p);
    const std::string name = TitleCase(suffix.c_str());
    t.emplace_back("NPERSONALITY_" + suffix, name);
    // Entry 0 gets a neutral sentence because its name would not fit the pattern used for the
    // others.
    t.emplace_back("DPERSONALITY_" + suffix, p == 0 ? "No particular leaning."
                                                    : "Colleagues describe this minister as a " + name + ".");
  }
  // Keys the fixed table or the other generators already give keep their text there.
  return FreshTexts(std::move(t), given);
}

}  // namespace sample
