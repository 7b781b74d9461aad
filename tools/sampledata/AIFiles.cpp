#include "AIFiles.h"

#include <cstdio>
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

void WriteAIFiles(DataFolder& out) {
  out.WriteText("ai\\default.ai", Prefs(50, "0.1", "0.1", "0.3", false) + EvaluationBlocks(kMajor));
  out.WriteText("ai\\minor_default.ai", Prefs(30, "0.15", "0.05", "0.4", false) + EvaluationBlocks(kMinor));
  out.WriteText("ai\\GER.ai", Prefs(70, "0.1", "0.15", "0.2", true, "1.2", "0.4", "35") + EvaluationBlocks(kGermany));
  out.WriteText("ai\\GER_1939.ai",
                Prefs(85, "0.12", "0.12", "0.25", true, "1.2", "0.3", "30") + EvaluationBlocks(kGermany));
}

}  // namespace sample
