#include "AIFiles.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace sample {

namespace {

// The rest of the air marshal's weights after the three cost keys: what each mission is
// worth and how many losses it may cost; every one set, none 0.
std::string AirMissionWeights(double scale) {
  static const char* const kKeys[] = {
      "airsuperioritydesirability", "airsuperioritylosstolerance", "groundattacklosstolerance",
      "groundattackdesirability", "interdictionlosstolerance", "inderdictiondesirability",
      "logisticalstrikelosstolerance", "logisticalstrikeefficency", "logisticalstrikedesirability",
      "runwaycrateringlosstolerance", "runwaycrateringefficency", "runwaycrateringdesirability",
      "strategicstriketolerance", "strategicstrikeefficency", "strategicstrikedesirability",
      "nukestrikedesirability", "nukestriketolerance", "installationstriketolerance",
      "installationstrikeefficency", "installationstrikedesirability", "navalstriketolerance",
      "navalstrikedesirability", "portstriketolerance", "portstrikedesirability", "convoyraidtolerance",
      "convoyraiddesirability", "min_mission_strength_org"};
  static const double kValues[] = {3.0, 0.8, 1.0, 2.0, 1.5, 1.0, 1.5, 0.01, 4.0, 1.0, 0.01, 1.0, 1.0, 0.01,
                                   5.0, 5.0, 1.0, 1.0, 0.01, 1.0, 1.0, 10.0, 1.0, 9.0, 1.0, 0.5, 0.5};
  std::string text;
  char line[96];
  for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
    // Fractions (efficiencies, the least strength) stay as they are; the rest follow the profile.
    const double v = kValues[i] < 0.9 ? kValues[i] : kValues[i] * scale;
    std::snprintf(line, sizeof line, "\t%s = %.2f\r\n", kKeys[i], v);
    text += line;
  }
  return text;
}

// The blocks the country's evaluations read: neutrality, claims, the four country lists,
// trade and technology sharing, and the leaders wanted per division.
struct Attitude {
  const char* neutrality;
  int claimAcceptance;
  const char* befriend;
  const char* protect;
  const char* combat;
  const char* resistance;
  const char* tradeEmbargo;
  const char* tradeFavored;
  const char* prices;  // oil energy metal rare_materials money supplies
  const char* techEmbargo;
  const char* leaderRatios;  // nine values, land, sea, air, ranks 0..2
};

std::string EvaluationBlocks(const Attitude& a) {
  std::string text;
  text += std::string("neutrality = ") + a.neutrality + "\r\n";
  text += "claim_acceptance = " + std::to_string(a.claimAcceptance) + "\r\n";
  text += std::string("befriend = { ") + a.befriend + " }\r\n";
  text += std::string("protect = { ") + a.protect + " }\r\n";
  text += std::string("combat = { ") + a.combat + " }\r\n";
  text += std::string("resistance = { ") + a.resistance + " }\r\n";
  char prices[6][16] = {};
  std::sscanf(a.prices, "%15s %15s %15s %15s %15s %15s", prices[0], prices[1], prices[2], prices[3], prices[4],
              prices[5]);
  text += "trade = {\r\n";
  text += std::string("\tembargo = { ") + a.tradeEmbargo + " }\r\n";
  text += std::string("\tfavored = { ") + a.tradeFavored + " }\r\n";
  text += "\tcancel_deal_threshold = 4.0\r\n";
  static const char* const kResources[] = {"oil", "energy", "metal", "rare_materials", "money", "supplies"};
  for (int i = 0; i < 6; ++i) text += std::string("\t") + kResources[i] + " = " + prices[i] + "\r\n";
  text += "}\r\n";
  text += "tech_sharing = {\r\n";
  text += std::string("\tembargo = { ") + a.techEmbargo + " }\r\n";
  text += "\tnot = { 5010 }\r\n";
  text += std::string("\tfavored = { ") + a.tradeFavored + " }\r\n";
  text += "\tprioritized = { 1010 = 20 2010 = 40 }\r\n";
  text += "}\r\n";
  static const char* const kRatioKeys[] = {"land_field_marshal", "land_general",  "land_lt_general",
                                           "sea_grand_admiral",  "sea_admiral",   "sea_vice_admiral",
                                           "air_marshal",        "air_general",   "air_lt_General"};
  char ratios[9][16] = {};
  std::sscanf(a.leaderRatios, "%15s %15s %15s %15s %15s %15s %15s %15s %15s", ratios[0], ratios[1], ratios[2],
              ratios[3], ratios[4], ratios[5], ratios[6], ratios[7], ratios[8]);
  text += "leader_ratio = {\r\n";
  for (int i = 0; i < 9; ++i) text += std::string("\t") + kRatioKeys[i] + " = " + ratios[i] + "\r\n";
  text += "}\r\n";
  return text;
}

const Attitude kMajor{"40.0", 5, "ENG = 10 FRA = 10 USA = 5", "BEL = 10 HOL = 10", "SOV = 5", "GER = 3", "SOV",
                      "ENG = 10 USA = 5", "1.5 0.5 1.0 2.0 1.0 0.8", "GER",
                      "0.03 0.05 0.2 0.03 0.05 0.2 0.03 0.05 0.2"};
const Attitude kMinor{"90.0", 10, "ENG = 5", "BEL = 2", "ITA = 1", "GER = 5", "SOV", "ENG = 5 FRA = 5",
                      "1.2 0.6 1.1 1.8 1.0 0.9", "SOV", "0.02 0.04 0.15 0.02 0.04 0.15 0.02 0.04 0.15"};
const Attitude kGermany{"10.0", 0, "ITA = 20 JAP = 10", "AUS = 5", "POL = 30 FRA = 20 SOV = 40", "FRA = 5 ENG = 5",
                        "SOV", "ITA = 20", "2.0 0.6 1.2 2.5 1.0 0.9", "SOV",
                        "0.04 0.06 0.25 0.02 0.04 0.15 0.03 0.05 0.2"};

// The planners' values: fronts, garrisons, redeployment, expeditionary forces, claims and
// wanted provinces, research, the admiral, invasions and bombing. Provinces are coastal ones
// of our map (ports), sea areas our own, technologies those of our tree.
struct Strategy {
  const char* liberate;
  const char* maxFrontRatios;     // TAG = ratio
  const char* demandClaims;
  const char* targets;            // province = weight
  const char* expForceRatios;     // TAG = ratio
  const char* noExpForcesTo;
  const char* technology;         // nine weights: infantry armor naval aircraft industry, doctrines
  const char* endgoal;
  const char* preference;
  const char* ignoredTechs;
  const char* admiralTargets;     // province = weight
  const char* admiralBases;
  const char* admiralCore;
  const char* ignoredSeas;        // quoted area names
  const char* invasionTargets;    // province = weight
  const char* staging;
  const char* redirect;
  bool invade;
};

std::string StrategyBlocks(const Strategy& s) {
  std::string text;
  auto line = [&text](const char* key, const std::string& value) { text += std::string(key) + " = " + value + "\r\n"; };
  auto list = [](const char* items) { return std::string("{ ") + items + " }"; };
  line("liberate", list(s.liberate));
  line("max_front_ratio", "4.0");
  line("max_front_ratios", list(s.maxFrontRatios));
  line("max_garrison_prop", "0.25");
  line("min_garrison_prop", "0.1");
  line("evac_islands", "yes");
  line("use_offensive_supply", s.invade ? "yes" : "no");
  line("strat_redeploy_threshold", "5");
  line("max_redeploying", "0.25");
  line("max_fuel_offensive", "100.0");
  line("demand_claims", list(s.demandClaims));
  line("target", list(s.targets));
  line("exp_force_ratio", "0.5");
  line("exp_force_ratios", list(s.expForceRatios));
  line("no_exp_forces_to", list(s.noExpForcesTo));
  static const char* const kCategories[] = {"infantry", "armor", "naval", "aircraft", "industry",
                                            "land_doctrines", "secret_weapons", "naval_doctrines", "air_doctrines"};
  char weights[9][16] = {};
  std::sscanf(s.technology, "%15s %15s %15s %15s %15s %15s %15s %15s %15s", weights[0], weights[1], weights[2],
              weights[3], weights[4], weights[5], weights[6], weights[7], weights[8]);
  text += "technology = {\r\n";
  for (int i = 0; i < 9; ++i) text += std::string("\t") + kCategories[i] + " = " + weights[i] + "\r\n";
  text += std::string("\tendgoal = ") + list(s.endgoal) + "\r\n";
  text += std::string("\tpreference = ") + list(s.preference) + "\r\n";
  text += std::string("\tignore = ") + list(s.ignoredTechs) + "\r\n";
  text += "}\r\n";
  text += "admiral = {\r\n";
  text += "\tmin_org = 90.0\r\n\tmin_dmg = 90.0\r\n\treturn_org = 30.0\r\n\treturn_dmg = 35.0\r\n";
  text += "\tmin_core_attack_fleets = 1\r\n\tnum_attack_fleets = 2\r\n";
  text += std::string("\ttarget = ") + list(s.admiralTargets) + "\r\n";
  text += std::string("\tbase = ") + list(s.admiralBases) + "\r\n";
  text += std::string("\tcore = ") + list(s.admiralCore) + "\r\n";
  text += std::string("\tignore = ") + list(s.ignoredSeas) + "\r\n";
  text += "}\r\n";
  text += "invasion = {\r\n";
  text += std::string("\tinvasion = ") + (s.invade ? "yes" : "no") + "\r\n";
  static const char* const kInvasionFloats[] = {
      "base = 1.0", "random = 1.5", "coastal = 2.0", "beach = 1.5", "distance = 1.0", "max_distance = 1500.0",
      "max_staging_distance = 10.0", "pocket = 1.0", "island = 0.5", "enemy = 2.0", "adjacentenemy = 1.0",
      "air_base = 0.2", "naval_base = 0.3", "air_support = 0.1"};
  for (const char* f : kInvasionFloats) text += std::string("\t") + f + "\r\n";
  text += "\tignore = no\r\n\thelp_allies = yes\r\n";
  text += std::string("\tredirect = ") + s.redirect + "\r\n";
  text += std::string("\ttarget = ") + list(s.invasionTargets) + "\r\n";
  text += std::string("\tstaging_province = ") + list(s.staging) + "\r\n";
  text += "}\r\n";
  // Kept for the files' sake: the game reads and drops it.
  static const char* const kBomberKeys[] = {
      "defensiveIC", "recentlybombed", "protectoil", "units", "protectenergy", "protectmetal",
      "protectrarematerials", "areasize", "areadistance", "adjacency", "targetic", "avoidaa", "targetenergy",
      "targetmetal", "targetoil", "targetrarematerials", "occupied", "fighter"};
  text += "bomber = {\r\n";
  for (size_t i = 0; i < std::size(kBomberKeys); ++i)
    text += std::string("\t") + kBomberKeys[i] + " = " + std::to_string(1 + i % 3) + ".0\r\n";
  text += "}\r\n";
  return text;
}

const Strategy kMajorStrategy{"", "SOV = 3.0", "", "19 = 5 436 = 5", "ENG = 0.5", "", "1 1 1 1 1 1 0 1 1",
                              "1050", "1010", "", "19 = 5", "", "", "\"Black Sea\"", "", "", "nearest", false};
const Strategy kMinorStrategy{"", "", "", "", "", "ENG", "2 0 0 1 1 1 0 0 0", "1020", "", "2100", "", "", "",
                              "", "", "", "home", false};
const Strategy kGermanyStrategy{"AUS", "POL = 5.0 FRA = 3.0", "POL CZE", "1145 = 20 1157 = 10 244 = 5",
                                "ITA = 0.5 JAP = 0.2", "JAP", "2 3 1 2 2 2 1 1 2", "2040 2050", "2010 2030",
                                "1030", "1157 = 10 19 = 5", "584 447", "584 585", "\"Black Sea\" \"Aegean Sea\"",
                                "1145 = 15 245 = 5", "584 585", "priority", true};

std::string Prefs(int war, const char* reinforcement, const char* upgrading, const char* desperation, bool ferocity,
                  const char* costFactor = "1.0", const char* manpowerFactor = "0.5", const char* riskThreshold = "40") {
  std::string text = "# Computer opponent preferences\r\n";
  text += "war = " + std::to_string(war) + "\r\n";
  text += std::string("reinforcement = ") + reinforcement + "\r\n";
  text += std::string("upgrading = ") + upgrading + "\r\n";
  text += std::string("desperation = ") + desperation + "\r\n";
  text += std::string("ferocity = ") + (ferocity ? "yes" : "no") + "\r\n";
  text += "switch = yes\r\n";
  text += "flags = { }\r\n";
  // What a division is worth to the air marshal: its cost in days, its men, and the strength
  // below which it counts as lost rather than damaged.
  text += "air_marshal = {\r\n";
  text += std::string("\ticxdayscostfactor = ") + costFactor + "\r\n";
  text += std::string("\tmanpowercostfactor = ") + manpowerFactor + "\r\n";
  text += std::string("\tdestructionriskthreashold = ") + riskThreshold + "\r\n";
  text += AirMissionWeights(war >= 70 ? 1.2 : 1.0);
  text += "}\r\n";
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> VictoryPointTexts() {
  return {{"BVPECO", "Economy"},     {"BVPPEACE", "Peace"},  {"BVPBATTLE", "Battles"}, {"BVPDIP", "Diplomacy"},
          {"BVPEST", "Establishment"}, {"BVPEVENTS", "Events"}, {"NONE", "None"}};
}

void WriteAIFiles(DataFolder& out) {
  out.WriteText("ai\\default.ai",
                Prefs(50, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) + StrategyBlocks(kMajorStrategy));
  out.WriteText("ai\\minor_default.ai",
                Prefs(30, "0.15", "0.05", "0.4", false) + EvaluationBlocks(kMinor) + StrategyBlocks(kMinorStrategy));
  const std::string germany =
      Prefs(70, "0.1", "0.15", "0.2", true, "1.2", "0.4", "35") + EvaluationBlocks(kGermany) + StrategyBlocks(kGermanyStrategy);
  out.WriteText("ai\\GER.ai", germany);
  // A year's file of its own, found from 1934 on until a later one: Germany's at the 1936 start.
  out.WriteText("ai\\GER_1934.ai", germany + "max_front_ratio = 3.5\r\n");
  out.WriteText("ai\\GER_1939.ai", Prefs(85, "0.12", "0.12", "0.25", true, "1.2", "0.3", "30") +
                                        EvaluationBlocks(kGermany) + StrategyBlocks(kGermanyStrategy));
}

}  // namespace sample
