#include "IntelligencePanelData.h"

#include "country/Country.h"
#include "country/CountryTag.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

}  // namespace

void WriteIntelligencePanelPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  Canvas background(896, 600, kIntelligenceBackgroundColour);
  background.FrameRect(8, 8, 256, 560, Scale(kIntelligenceBackgroundColour, 1.4));
  Save(out, in + "bg_intelligence.bmp", background);
  // The own country's frame: around the report below the shield.
  Canvas frame(624, 300, kKey);
  frame.FrameRect(0, 0, 624, 300, {110, 150, 170});
  frame.FrameRect(1, 1, 622, 298, Scale({110, 150, 170}, 0.7));
  Save(out, in + "frame_Intelligence.bmp", frame);
  // The action panels: the assassination panel tall enough for its grid of ministers and down
  // over the report list at (379, 409), 304 x 312, which would else show under its edge; the
  // partisans panel tall enough for its list of areas.
  const struct {
    const char* name;
    Rgb colour;
    int height;
    int chanceRow;
  } panels[] = {
      {"int_minister_assassination.bmp", {80, 50, 50}, 409 + 312 - 104, 360},
      {"int_spy_defence.bmp", kSpyDefencePanelColour, 272, 200},
      {"int_smear_campaign.bmp", {84, 66, 80}, 272, 200},
      {"int_coup.bmp", {90, 60, 48}, 272, 200},
      {"int_sabotage_production.bmp", {76, 70, 50}, 272, 200},
      {"int_nuclear_sabotage.bmp", {60, 84, 56}, 272, 200},
      {"int_found_partisans.bmp", {66, 80, 60}, 330, 255},
      {"int_massmedia.bmp", {70, 70, 92}, 272, 200},
      {"int_disrupt_tech_team.bmp", {64, 80, 88}, 272, 200},
      {"int_wake_spy.bmp", {56, 60, 76}, 272, 200},
      {"int_espionage.bmp", {70, 58, 84}, 272, 200},
  };
  for (const auto& panel : panels) {
    // As wide as their title and lines (16 + 320): drawn at x 376 they end before the research
    // teams at x 713 and the action list at x 760, and the question under the assassination
    // grid stands centred between the cancel and OK buttons of the row at y 523.
    const int width = 336;
    Canvas picture(width, panel.height, panel.colour);
    picture.FrameRect(0, 0, width, panel.height, Scale(panel.colour, 1.6));
    picture.FrameRect(12, 28, width - 24, 36, Scale(panel.colour, 1.3));
    // The chance line in red, yellow or green stands on a plate dark enough for each of them.
    picture.FillRect(12, panel.chanceRow - 4, width - 24, 32, {10, 10, 12});
    Save(out, in + panel.name, picture);
  }
}

// Starts from the fixed texts and then appends the report lines that exist once per level of
// certainty, so those keys can't be found by searching for their full spelling.
std::vector<std::pair<std::string, std::string>> IntelligencePanelTexts() {
  std::vector<std::pair<std::string, std::string>> t = {
      // The report: the spies, production, the best commander, the forces.
      {"SPY_OWNCOUNTRY", "%d of our agents guard the homeland. %d foreign agents are at work among us."},
      {"SPY_NOSPIES", "We have no agents in this country."},
      {"SPY_NO_INSTANT", "Our agents need time before the next mission:"},
      {"DIPROL_NO_SPY", "We need an agent there first. Cost: %.0f"},
      {"BESTLEADER_SPY_INFO", "Their ablest commander is %s %s, now at %s."},
      {"SPY_PRODINF", "infantry"},
      {"SPY_PRODMECH", "armour"},
      {"SPY_PRODBOMBER", "bombers"},
      {"SPY_PRODFIGHTER", "fighters"},
      {"SPY_PRODNAVY", "the navy"},
      // The action panels.
      {"SPY_STEAL_TECH_TITLE", "Steal the blueprints of %s"},
      {"SPY_ASSASSIN_MINISTER_TITLE", "Remove a minister of %s"},
      {"SPY_INCREASE_INTELLIGENCE_FOUNDING_TITLE", "More agents for %s"},
      {"SPY_SMEAR_CAMPAIGN_TITLE", "Smear the government of %s"},
      {"SPY_COUP_TITLE", "A coup in %s"},
      {"SPY_SABOTAGE_INDUSTRY_TITLE", "Sabotage the industry of %s"},
      {"SPY_NUCLEAR_SABOTAGE_TITLE", "Sabotage the reactor of %s"},
      {"SPY_FOUND_PARTISANS_TITLE", "Arm partisans in %s"},
      {"SPY_MASSMEDIA_TITLE", "Propaganda in %s"},
      {"SPY_DISRUPT_TECHTEAM_TITLE", "Disrupt the research of %s"},
      {"SPY_CHANGE_MODE_TITLE", "Wake our network in %s"},
      {"SPY_CHANGE_MODE_TITLE_SLEEP", "Let our network in %s go dormant"},
      {"SPY_COUNTER_ESPIONAGE_TITLE", "Hunt the agents of %s"},
      {"SPY_STEAL_TECH_LINE0", "Our agents copy the plans of a technology they know and we do not."},
      {"SPY_ASSASSIN_MINISTER_LINE0", "Pick the minister our agents are to remove."},
      {"SPY_INCREASE_INTELLIGENCE_FOUNDING_LINE0", "One more agent settles in the country."},
      {"SPY_INCREASE_INTELLIGENCE_FOUNDING_LINE1", "Every agent makes our missions surer."},
      {"SPY_DEFENSE_INTELLIGENCE_FOUNDING_LINE0", "One more agent guards the homeland."},
      {"SPY_DEFENSE_INTELLIGENCE_FOUNDING_LINE1", "Foreign agents will find it harder to work among us."},
      {"SPY_SMEAR_CAMPAIGN_LINE0", "Rumours raise the dissent of their people."},
      {"SPY_COUP_LINE0", "Our agents back those who would overthrow the government."},
      {"SPY_SABOTAGE_INDUSTRY_LINE0", "A production line is set back."},
      {"SPY_NUCLEAR_SABOTAGE_LINE0", "Their nuclear work is set back."},
      {"SPY_FOUND_PARTISANS_LINE0", "Choose the area where partisans rise."},
      {"SPY_MASSMEDIA_LINE0", "Their press grows warlike."},
      {"SPY_DISRUPT_TECHTEAM_LINE0", "One of their research projects loses ground."},
      {"SPY_CHANGE_MODE_LINE0", "Dormant agents are safe, but they do nothing."},
      {"SPY_COUNTER_ESPIONAGE_LINE0", "Our agents look for theirs among us."},
      {"SPY_DEFENSE_COUNTER_ESPIONAGE_LINE0", "Our agents hunt every foreign network at home."},
      // The odds of an action, shown over its row.
      {"SPY_STEAL_TECH_ROLL", "Steal a technology."},
      {"SPY_MINISTER_ASSASSINATION_ROLL", "Remove a minister."},
      {"SPY_INCREASE_INTELLIGENCE_FOUNDING_ROLL", "Place one more agent."},
      {"SPY_SMEAR_CAMPAIGN_ROLL", "Raise their dissent."},
      {"SPY_COUP_ROLL", "Back a coup."},
      {"SPY_SABOTAGE_INDUSTRY_ROLL", "Set back a production line."},
      {"SPY_NUCLEAR_SABOTAGE_ROLL", "Set back their nuclear work."},
      {"SPY_FOUND_PARTISANS_ROLL", "Arm partisans."},
      {"SPY_DESTROY_AA_ROLL", "Wreck anti-air guns."},
      {"SPY_DESTROY_FLEET_BASE_ROLL", "Wreck a naval base."},
      {"SPY_DESTROY_AIR_BASE_ROLL", "Wreck an air base."},
      {"SPY_MASSMEDIA_ROLL", "Make their press warlike."},
      {"SPY_DISRUPT_TECHTEAM_ROLL", "Set back their research."},
      {"SPY_CHANGE_MODE_ROLL", "Wake or still our network."},
      {"SPY_COUNTER_ESPIONAGE_ROLL", "Hunt their agents."},
  };
  // The four levels of certainty of each line of the report.
  const struct {
    // Start of the key, completed with "_LVL" and a digit from 0 to 3.
    const char* family;
    // The words that close the sentence, after the number.
    const char* what;
    // The placeholders for the numbers. SPY_SHIP has three because its sentence names three kinds
    // of ship, and their order must match that of the words.
    const char* format;
  } families[] = {
      {"SPY_INF", "infantry divisions", "%d"},
      {"SPY_ARM", "armoured divisions", "%d"},
      {"SPY_FIGHTER", "fighter wings", "%d"},
      {"SPY_BOMBER", "bomber wings", "%d"},
      {"SPY_SHIP", "battleships, carriers and battlecruisers", "%d, %d and %d"},
      {"SPY_SMALLSHIP", "smaller warships", "%d"},
      {"SPY_NUKES", "nuclear bombs", "%d"},
  };
  // Ordered from vaguest to surest; the index is the digit at the end of the key.
  const char* const certainty[4] = {"Rumour has it they keep about", "Our agents guess", "Our agents count",
                                    "We know for certain of"};
  // Seven families at four levels make 28 texts. SPY_INF at level 2 becomes SPY_INF_LVL2, "Our
  // agents count %d infantry divisions. ". The space at the end keeps a sentence joined on after
  // it apart.
  for (const auto& f : families)
    for (int level = 0; level < 4; ++level)
      t.emplace_back(std::string(f.family) + "_LVL" + std::to_string(level),
                     std::string(certainty[level]) + " " + f.format + " " + f.what + ". ");
  // The wording here is the same at all four levels, yet each level gets its own key, so a lookup
  // by level finds a text as it does for the families above.
  for (int level = 0; level < 4; ++level) {
    t.emplace_back("SPY_IND_LVL" + std::to_string(level), "Their factories work mostly for %s.");
    t.emplace_back("SPY_THEIR_SPY_LVL" + std::to_string(level), "We have %d agents there. ");
    t.emplace_back("SPY_OWER_SPY_LVL" + std::to_string(level), "They have %d agents among us.");
  }
  return t;
}

// Run this once the countries are loaded: a pair whose country can't be found is passed over
// silently. Counts are assigned, not added, so a second run leaves the same numbers.
void AddSpies1936() {
  // Networks of every size; the Little Entente's members keep none in each other.
  const struct {
    // Tag of the country that owns the agents and whose table is changed.
    const char* from;
    // Tag of the country they work in; the same tag as the owner's means agents at home.
    const char* to;
    // Number of agents, from 1 to 10 in these rows.
    uint32_t spies;
  } networks[] = {{"GER", "GER", 3}, {"GER", "FRA", 2}, {"GER", "ENG", 1}, {"GER", "SOV", 4}, {"GER", "POL", 10},
                  {"GER", "ITA", 6}, {"FRA", "GER", 2}, {"ENG", "GER", 5}, {"SOV", "GER", 7}, {"ITA", "FRA", 3},
                  {"USA", "JAP", 8}, {"JAP", "CHI", 9}, {"ENG", "ENG", 4}, {"SOV", "SOV", 10}};
  for (const auto& n : networks) {
    Country* from = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag(n.from)));
    const uint32_t to = FindCountryByTag(n.to);
    // Index 0 counts as no country for the target, and the target must exist too, although only
    // the owner is changed. The row GER, POL, 10 stores 10 in Germany's table under Poland's index
    // and gives Poland nothing in return.
    if (from && to != 0 && GetCountryByIndex(static_cast<int32_t>(to))) from->per_country_value[to] = n.spies;
  }
}

}  // namespace sample
