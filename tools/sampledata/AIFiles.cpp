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
// Britain stands guard over the Low Countries.
const Attitude kBritain{"20.0", 5, "FRA = 40 USA = 20 BEL = 20 HOL = 20", "BEL = 120 HOL = 100", "SOV = 5", "GER = 3",
                        "SOV", "FRA = 10 USA = 5", "1.5 0.5 1.0 2.0 1.0 0.8", "GER",
                        "0.03 0.05 0.2 0.03 0.05 0.2 0.03 0.05 0.2"};
// Czechoslovakia leads the Little Entente, courts France and Poland into it and shares its
// arms works' designs with its partners.
const Attitude kCzechoslovakia{"0.0", 10, "FRA = 100 POL = 40 ROM = 20 YUG = 20", "ROM = 10 YUG = 10", "HUN = 5",
                               "GER = 10", "SOV", "ROM = 60 YUG = 60 FRA = 5", "1.2 0.6 1.1 1.8 1.0 0.9", "GER",
                               "0.02 0.04 0.15 0.02 0.04 0.15 0.02 0.04 0.15"};
const Attitude kGermany{"10.0", 0, "ITA = 20 JAP = 10", "AUS = 5", "POL = 30 FRA = 20 SOV = 40", "FRA = 5 ENG = 5",
                        "SOV", "ITA = 20", "2.0 0.6 1.2 2.5 1.0 0.9", "SOV",
                        "0.04 0.06 0.25 0.02 0.04 0.15 0.03 0.05 0.2"};
// Germany's attitude of its war years: France is no war of its choosing. It comes to war with
// France as the events have it, when France answers the attack on Poland; a wish of its own
// would have the computer declare on France on the first day of the spring of 1939.
const Attitude kGermanyAtWar{"10.0", 0, "ITA = 20 JAP = 10", "AUS = 5", "POL = 30 SOV = 40", "FRA = 5 ENG = 5",
                             "SOV", "ITA = 20", "2.0 0.6 1.2 2.5 1.0 0.9", "SOV",
                             "0.04 0.06 0.25 0.02 0.04 0.15 0.03 0.05 0.2"};

// The planners' values: fronts, garrisons, redeployment, expeditionary forces, claims and
// wanted provinces, research, the admiral, invasions and bombing. Provinces are coastal ones
// of our map (ports), sea areas our own, technologies those of our tree.
// The admirals' home ports are the ports with the naval bases of the 1936 scenario; the majors'
// shared file names none, so France, Italy and the United States resolve their built-in ports
// to their nearest naval base. Their core waters lie off their home ports (listed by the port:
// the sea next to a listed province is core water; a fleet patrols only the core near it).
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
  const char* stagingReach = "10.0";  // max_staging_distance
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
      "pocket = 1.0", "island = 0.5", "enemy = 2.0", "adjacentenemy = 1.0",
      "air_base = 0.2", "naval_base = 0.3", "air_support = 0.1"};
  for (const char* f : kInvasionFloats) text += std::string("\t") + f + "\r\n";
  text += std::string("\tmax_staging_distance = ") + s.stagingReach + "\r\n";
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
                              "1050", "1010", "", "19 = 5", "", "1145 328 970", "\"Black Sea\"", "", "", "nearest",
                              false};
const Strategy kMinorStrategy{"", "", "", "", "", "ENG", "2 0 0 1 1 1 0 0 0", "1020", "", "2100", "", "", "",
                              "", "", "", "home", false};
const Strategy kGermanyStrategy{"AUS", "POL = 5.0 FRA = 3.0", "POL CZE", "1145 = 20 1157 = 10 244 = 5",
                                "ITA = 0.5 JAP = 0.2", "JAP", "2 3 1 2 2 2 1 1 2", "2040 2050", "2010 2030",
                                "1030", "1157 = 10 19 = 5", "584 447", "584 585", "\"Black Sea\" \"Aegean Sea\"",
                                "1145 = 15 245 = 5", "584 585", "priority", true};

// The naval powers land from the sea: Japan on the Chinese coast (Fujian across from Taiwan,
// Jiangsu and Hebei), Britain on the Channel coast (Normandy, Pas de
// Calais). Staging ports are their home ports with a naval base; Japan's
// lies farther from the Chinese coast than the default reach.
const Strategy kJapanStrategy{"", "CHI = 3.0", "", "491 = 5 669 = 5", "", "", "1 1 1 1 1 1 0 1 1",
                              "1050", "1010", "", "491 = 5", "587", "587", "\"Black Sea\"",
                              "491 = 20 492 = 10 669 = 15 668 = 10 556 = 5", "587", "nearest", true, "20.0"};
// From 1939 Japan also looks south: Luzon, Java, Celebes and Indochina, the colonies of the
// powers it goes to war with in the Pacific.
const Strategy kJapanPacificStrategy{"", "CHI = 3.0", "", "491 = 5 669 = 5 886 = 5", "", "", "1 1 1 1 1 1 0 1 1",
                                     "1050", "1010", "", "491 = 5 886 = 5", "587", "587", "\"Black Sea\"",
                                     "886 = 20 438 = 15 301 = 10 611 = 10 491 = 10 669 = 10", "587", "nearest", true,
                                     "30.0"};
const Strategy kBritainStrategy{"", "GER = 3.0", "", "1145 = 5", "FRA = 0.5", "", "1 1 1 1 1 1 0 1 1",
                                "1050", "1010", "", "1145 = 5", "19 1817", "19 1817", "\"Black Sea\"",
                                "1146 = 15 1145 = 10 1316 = 10", "19 1817", "nearest", true};

// The planners' blocks: garrisons and fronts, what the country builds and where, the mix of
// its forces after its doctrine, its spies abroad and at home. Provinces are ours: the
// capitals and ports of our map; tags are our countries.
struct Planning {
  const char* garrisonCountries;  // TAG = priority
  const char* garrisonProvinces;  // province = priority
  const char* areaMultipliers;    // province = factor
  const char* frontHandicaps;     // TAG = days
  const char* passivity;          // TAG = percent
  const char* frontProvinces;     // province = priority
  const char* distribution;       // vs computer, vs player
  const char* buildProvinces;     // AA, coastal fort, radar, air base, naval base, land fort, industry
  const char* fortBorders;
  const char* divisionWeights;    // key = weight ...
  const char* brigadeWeights;
  const char* batches;            // peace war home front
  const char* spyTargets;         // spyprefsdata blocks abroad
  const char* spyHome;            // the home record's country
};

std::string PlanningBlocks(const Planning& p) {
  std::string text;
  auto list = [](const char* items) { return std::string("{ ") + items + " }"; };
  text += "garrison = {\r\n\tdefend_overseas_beaches = no\r\n\tkey_point_prio_mult = 1.5\r\n";
  text += "\trevolt_risk_mult = 2.0\r\n\treserves = 25\r\n\tbeach = 40\r\n\tcapital = 120\r\n";
  text += "\thuman_border = 180\r\n\twar_target = 110\r\n\topposing_alliance = 90\r\n\tclaim_threat = 80\r\n";
  text += "\tunstable_border = 60\r\n\twar_zone_odds = 2.5\r\n\thome_multiplier = 0.6\r\n";
  text += "\toverseas_multiplier = 0.3\r\n\thome_peace_cap = 40\r\n";
  text += std::string("\tcountry_priorities = ") + list(p.garrisonCountries) + "\r\n";
  text += std::string("\tprovince_priorities = ") + list(p.garrisonProvinces) + "\r\n";
  text += std::string("\tarea_multiplier = ") + list(p.areaMultipliers) + "\r\n";
  text += "\tignore = { }\r\n}\r\n";
  char distribution[2][24] = {};
  std::sscanf(p.distribution, "%23s %23s", distribution[0], distribution[1]);
  text += "front = {\r\n\tenemy_reinf_days = 8\r\n\tstrength = 1.1\r\n\torganisation = 1.2\r\n\tdig_in = 0.9\r\n";
  text += "\tsoft_attack = 1.0\r\n\thard_attack = 1.3\r\n\tground_defense = 1.0\r\n\triver = 0.8\r\n";
  text += "\tfrozen_attack = 0.6\r\n\tsnow_attack = 0.7\r\n\tblizzard_attack = 0.4\r\n\tstorm_attack = 0.8\r\n";
  text += "\tmuddy_attack = 0.7\r\n\tlargefort = 0.5\r\n\tsmallfort = 0.8\r\n\toccupied = 0.8\r\n\towned = 0.5\r\n";
  text += "\tjungle_attack = 0.7\r\n\tmountain_attack = 0.6\r\n\tswamp_attack = 0.7\r\n\tforest_attack = 0.8\r\n";
  text += "\thill_attack = 0.9\r\n\turban_attack = 0.7\r\n\tsupport_defense_prop = 0.3\r\n\treserve_prop = 0.25\r\n";
  text += "\tpanic_ratio_vs_ai = 3.0\r\n\tpanic_ratio_vs_human = 2.5\r\n\tbase_attack_odds = 2.0\r\n";
  text += "\tmin_attack_odds = 1.2\r\n\tmax_attack_odds = 3.5\r\n\treinforce_odds = 1.0\r\n\twithdraw_odds = 0.4\r\n";
  text += "\trecklessness = 2\r\n";
  text += std::string("\tdistrib_vs_ai = ") + distribution[0] + "\r\n";
  text += std::string("\tdistrib_vs_human = ") + distribution[1] + "\r\n";
  text += std::string("\tprovince_priorities = ") + list(p.frontProvinces) + "\r\n";
  text += std::string("\tenemy_handicap = ") + list(p.frontHandicaps) + "\r\n";
  text += std::string("\tpassivity = ") + list(p.passivity) + "\r\n}\r\n";
  char provinces[7][64] = {};
  std::sscanf(p.buildProvinces, "%63[^;];%63[^;];%63[^;];%63[^;];%63[^;];%63[^;];%63[^;]", provinces[0], provinces[1],
              provinces[2], provinces[3], provinces[4], provinces[5], provinces[6]);
  text += "construction = {\r\n\tmax_factor = 0.25\r\n\ttransports = 4\r\n\tescorts = 2\r\n";
  text += std::string("\tAA_batteries = atwar\r\n\tmax_AA_level = 6\r\n\tAA_provs = ") + list(provinces[0]) + "\r\n";
  text += std::string("\tcoastal_fort = atwar\r\n\tmax_coastal_level = 4\r\n\tcoastal_fort_provs = ") +
          list(provinces[1]) + "\r\n";
  text += std::string("\tradar_station = not_atwar\r\n\tmax_radar = 3\r\n\tradar_provs = ") + list(provinces[2]) +
          "\r\n";
  text += std::string("\tair_base = yes\r\n\tmax_air_base = 6\r\n\tair_base_provs = ") + list(provinces[3]) + "\r\n";
  text += std::string("\tnaval_base = yes\r\n\tmax_naval_base = 6\r\n\tnaval_base_provs = ") + list(provinces[4]) +
          "\r\n";
  text += "\tnuclear_reactor = no\r\n\tmax_nuclear = 5\r\n\trocket_test = no\r\n\tmax_rocket = 5\r\n";
  text += std::string("\tland_fort = atwar\r\n\tmax_land_level = 4\r\n\tfort_borders = ") + list(p.fortBorders) +
          "\r\n";
  text += std::string("\tfort_provs = ") + list(provinces[5]) + "\r\n";
  text += "\tic_at_war = yes\r\n\tforce_ic_until = 1937\r\n\tic_end_year = 1944\r\n";
  text += std::string("\tIC_provs = ") + list(provinces[6]) + "\r\n}\r\n";
  int batches[3] = {};
  std::sscanf(p.batches, "%d %d %d", &batches[0], &batches[1], &batches[2]);
  text += "military = {\r\n\trelative_build_scheme = yes\r\n";
  text += "\tmax_batch_peace = " + std::to_string(batches[0]) + "\r\n";
  text += "\tmax_batch_war = " + std::to_string(batches[1]) + "\r\n";
  text += "\tmax_batch_home_front = " + std::to_string(batches[2]) + "\r\n";
  text += "\textra_convoys_peace = 0.05\r\n\textra_convoys_war = 0.1\r\n";
  for (const char* weights : {p.divisionWeights, p.brigadeWeights}) {
    std::string rest = weights;
    for (size_t at = 0; at < rest.size();) {
      const size_t end = rest.find(' ', rest.find('=', at) + 2);
      text += "\t" + rest.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\r\n";
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  text += "}\r\n";
  text += "spyprefs = {\r\n\tpercentage_on_spies = 0.2\r\n\tpercentage_foreign_mission = 0.6\r\n";
  text += p.spyTargets;
  text += std::string("\tspyprefsdata = {\r\n\t\tcountry = ") + p.spyHome +
          "\r\n\t\thome_defence = yes\r\n\t\tNumberOfSpies = 4\r\n\t\tcounter_espionage = 10\r\n\t}\r\n";
  text += "}\r\n";
  return text;
}

// One target abroad with its wanted spies and the actions it favours.
std::string SpyTarget(const char* tag, int priority, int spies, int blueprint, int coup) {
  std::string text = "\tspyprefsdata = {\r\n";
  text += std::string("\t\tcountry = ") + tag + "\r\n";
  text += "\t\tcountry_priorities = " + std::to_string(priority) + "\r\n";
  text += "\t\tNumberOfSpies = " + std::to_string(spies) + "\r\n\t\tmin_number_of_spies = 1\r\n";
  text += "\t\tsteal_blueprint = " + std::to_string(blueprint) + "\r\n\t\tminister_assassination = 1\r\n";
  text += "\t\tsend_spy = 5\r\n\t\tsmear_campaign = 2\r\n\t\tcoup = " + std::to_string(coup) + "\r\n";
  text += "\t\tsabotage_industry = 3\r\n\t\tnuclear_sabotage = 0\r\n\t\tfound_partisans = 1\r\n";
  text += "\t\tmassmedia = 2\r\n\t\tdisrupt_techteam = 2\r\n\t\tcounter_espionage = 0\r\n\t}\r\n";
  return text;
}

const std::string kMajorSpies = SpyTarget("GER", 10, 3, 5, 0) + SpyTarget("SOV", 5, 2, 3, 0);
// A minor country keeps its spies at home: forty of them abroad would fill every player's
// screen with caught agents.
const std::string kMinorSpies;
const std::string kGermanSpies = SpyTarget("FRA", 10, 4, 5, 1) + SpyTarget("ENG", 8, 3, 6, 0) + SpyTarget("SOV", 6, 3, 4, 2);

const Planning kMajorPlanning{"GER = 150", "19 = 50", "19 = 1.5", "GER = 30", "ITA = 20", "19 = 2.0",
                              "op_defensive defensive", "19;19;19;19;19;19;19", "GER ITA",
                              "infantry = 35 cavalry = 3 motorized = 10 mechanized = 5 armor = 10 multi_role = 7 "
                              "interceptor = 10 tactical_bomber = 3 light_cruiser = 4 destroyer = 5 submarine = 4 "
                              "transport = 4",
                              "artillery = 20 anti_tank = 5 anti_air = 5 engineer = 5 escort = 100 cag = 100",
                              "800 500 190", kMajorSpies.c_str(), "ENG"};
// The shared file of the majors without one of their own (France, the United States): the same,
// but defensive, and in no hurry to attack Germany or Italy across their fortified borders.
const Planning kDefaultMajorPlanning{"GER = 150", "19 = 50", "19 = 1.5", "GER = 30", "GER = 60 ITA = 30", "19 = 2.0",
                                     "defensive defensive", "19;19;19;19;19;19;19", "GER ITA",
                                     "infantry = 35 cavalry = 3 motorized = 10 mechanized = 5 armor = 10 multi_role = 7 "
                                     "interceptor = 10 tactical_bomber = 3 light_cruiser = 4 destroyer = 5 submarine = 4 "
                                     "transport = 4",
                                     "artillery = 20 anti_tank = 5 anti_air = 5 engineer = 5 escort = 100 cag = 100",
                                     "800 500 190", kMajorSpies.c_str(), "ENG"};
const Planning kMinorPlanning{"GER = 120", "", "", "", "", "", "defensive defensive", "1313; ; ;1313; ; ;1313", "GER",
                              "infantry = 70 cavalry = 10 motorized = 5 armor = 2 interceptor = 5 destroyer = 3 "
                              "transport = 5",
                              "artillery = 10 anti_tank = 10 engineer = 2", "400 300 100", kMinorSpies.c_str(), "---"};
const Planning kGermanPlanning{"FRA = 150 POL = 130 CZE = 110", "210 = 100 584 = 60", "210 = 1.2 584 = 0.8",
                               "POL = 14 FRA = 30", "ENG = 40", "1145 = 3.0 1157 = 2.0", "offensive op_defensive",
                               "210 209;584 585;585;209 211;584 585 447;163 164;209 210 211", "FRA POL CZE",
                               "infantry = 30 motorized = 12 mechanized = 8 light_armor = 5 armor = 15 "
                               "paratrooper = 2 multi_role = 6 interceptor = 8 tactical_bomber = 6 cas = 3 "
                               "destroyer = 2 submarine = 3",
                               "artillery = 25 sp_artillery = 5 anti_tank = 10 tank_destroyer = 5 anti_air = 5 "
                               "engineer = 10 escort = 100 cag = 100",
                               "700 450 200", kGermanSpies.c_str(), "GER"};

// The two kinds of air task force Germany forms in place of the six built in.
const char* const kGermanTaskForces =
    "\ttaskforcetype = {\r\n\t\tname = \"Fighter Cover\"\r\n\t\tdesiredratio = 0.5\r\n\t\trangeweight = 10\r\n"
    "\t\tairkillpowerweight = 2000\r\n\t\ttransportcapacityweight = -1000000\r\n"
    "\t\tairvulnurabilityweight = -1\r\n\t\tidle = yes\r\n\t\treorganize = yes\r\n"
    "\t\tair_superiority = yes\r\n\t}\r\n"
    "\ttaskforcetype = {\r\n\t\tname = \"Close Support\"\r\n\t\tdesiredratio = 0.5\r\n\t\trangeweight = 8\r\n"
    "\t\tsoftkillpowerweight = 1500\r\n\t\thardkillpowerweight = 1500\r\n"
    "\t\ttransportcapacityweight = -1000000\r\n\t\tsurfacevulnurabilityweight = -1\r\n\t\tidle = yes\r\n"
    "\t\treorganize = yes\r\n\t\tinterdiction = yes\r\n\t\tground_attack = yes\r\n\t}\r\n";

std::string Prefs(int war, const char* reinforcement, const char* upgrading, const char* desperation, bool ferocity,
                  const char* costFactor = "1.0", const char* manpowerFactor = "0.5", const char* riskThreshold = "40",
                  const char* taskForces = "") {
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
  text += taskForces;
  text += "}\r\n";
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> VictoryPointTexts() {
  return {{"BVPECO", "Economy"},     {"BVPPEACE", "Peace"},  {"BVPBATTLE", "Battles"}, {"BVPDIP", "Diplomacy"},
          {"BVPEST", "Establishment"}, {"BVPEVENTS", "Events"}, {"NONE", "None"}};
}

void WriteAIFiles(DataFolder& out) {
  // The minors keep their armour as it is.
  const char* const kMinorUpgrades = "upgrade = {\r\n\tarmor = no\r\n\theavy_armor = no\r\n}\r\n";
  // The majors' file keeps the six built-in task-force types: it names none.
  out.WriteText("ai\\default.ai", Prefs(50, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) +
                                       StrategyBlocks(kMajorStrategy) + PlanningBlocks(kDefaultMajorPlanning));
  // The minors wish for no war of their own either: each wish fell on a great power that a war
  // had weakened, and a handful of divisions from Riga or Kabul ended the Soviet Union.
  out.WriteText("ai\\minor_default.ai", Prefs(0, "0.15", "0.05", "0.4", false) + EvaluationBlocks(kMinor) +
                                             StrategyBlocks(kMinorStrategy) + PlanningBlocks(kMinorPlanning) +
                                             kMinorUpgrades);
  out.WriteText("ai\\JAP.ai", Prefs(50, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) +
                                   StrategyBlocks(kJapanStrategy) + PlanningBlocks(kMajorPlanning));
  // Until 1939 the great powers wish for no war of their own: the years' events make the wars
  // of that time (China in 1937, the border lands, Poland), and no player who provokes no one
  // is attacked. From 1939 on, their war wishes and their seasons take over.
  out.WriteText("ai\\JAP_1934.ai", Prefs(0, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) +
                                        StrategyBlocks(kJapanStrategy) + PlanningBlocks(kMajorPlanning));
  out.WriteText("ai\\JAP_1939.ai", Prefs(50, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) +
                                        StrategyBlocks(kJapanPacificStrategy) + PlanningBlocks(kMajorPlanning));
  for (const char* tag : {"ITA", "SOV"}) {
    const std::string name = std::string("ai\\") + tag;
    out.WriteText(name + "_1934.ai", Prefs(0, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) +
                                         StrategyBlocks(kMajorStrategy) + PlanningBlocks(kMajorPlanning));
    // Italy and the Soviet Union go to war only as the events have them: their armies are too
    // small for wars of their own choosing on every border.
    out.WriteText(name + "_1939.ai", Prefs(0, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor) +
                                         StrategyBlocks(kMajorStrategy) + PlanningBlocks(kMajorPlanning));
  }
  out.WriteText("ai\\ENG.ai", Prefs(50, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kBritain) +
                                   StrategyBlocks(kBritainStrategy) + PlanningBlocks(kMajorPlanning));
  out.WriteText("ai\\CZE.ai", Prefs(30, "0.15", "0.05", "0.4", false) + EvaluationBlocks(kCzechoslovakia) +
                                   StrategyBlocks(kMinorStrategy) + PlanningBlocks(kMinorPlanning) +
                                   kMinorUpgrades);
  const std::string germany = Prefs(70, "0.1", "0.15", "0.2", true, "1.2", "0.4", "35", kGermanTaskForces) +
                              EvaluationBlocks(kGermany) + StrategyBlocks(kGermanyStrategy) +
                              PlanningBlocks(kGermanPlanning);
  out.WriteText("ai\\GER.ai", germany);
  // A year's file of its own, found from 1934 on until a later one: Germany's at the 1936 start.
  // Germany's file of the years before its wars: no war wish of its own (see above).
  const std::string peacetimeGermany = Prefs(0, "0.1", "0.15", "0.2", true, "1.2", "0.4", "35", kGermanTaskForces) +
                                       EvaluationBlocks(kGermany) + StrategyBlocks(kGermanyStrategy) +
                                       PlanningBlocks(kGermanPlanning);
  out.WriteText("ai\\GER_1934.ai", peacetimeGermany + "max_front_ratio = 3.5\r\n");
  out.WriteText("ai\\GER_1939.ai", Prefs(85, "0.12", "0.12", "0.25", true, "1.2", "0.3", "30", kGermanTaskForces) +
                                        EvaluationBlocks(kGermanyAtWar) + StrategyBlocks(kGermanyStrategy) +
                                        PlanningBlocks(kGermanPlanning));
}

}  // namespace sample
