/*
 * Builds four lists of semicolon-separated rows in memory and writes each as one text file, and
 * supplies a separate table of key and text pairs. One pass over the four country tags appends to
 * all four lists, so a tag's rows stand together in each; two more rows for FRA follow. Nothing is
 * written until the lists are complete.
 */
#include "FormationNames.h"

namespace sample {

namespace {

const char* const kMajors[] = {"ENG", "FRA", "GER", "SOV"};

// Invented place-like words for named formations; none is a real formation's name.
const char* const kArmyWords[] = {"Vantor", "Quessel", "Marrow", "Tallqvar"};
const char* const kFleetWords[] = {"Northern Reach", "Grey Sound", "Outer Banks"};
const char* const kAirWords[] = {"Highwind", "Falken", "Stormcrest"};

// The first argument may hold a semicolon of its own, which is how division rows get three
// columns: "GER;Inf" and "1st Guards Rifle" give "GER;Inf;1st Guards Rifle". Nothing is quoted, so
// a semicolon in a name would add a column.
std::string Line(const std::string& a, const std::string& b) { return a + ";" + b + "\r\n"; }

}  // namespace

void WriteFormationNames(DataFolder& out) {
  std::string army;
  std::string navy;
  std::string air;
  std::string divisions;
  for (const char* tag : kMajors) {
    for (const char* w : kArmyWords) army += Line(tag, std::string(w) + " Army Group");
    for (const char* w : kFleetWords) navy += Line(tag, std::string(w) + " Fleet");
    for (const char* w : kAirWords) air += Line(tag, std::string(w) + " Air Group");
    // Numbered divisions by type abbreviation, and one type by its number.
    const std::string t(tag);
    divisions += Line(t + ";Inf", "1st Guards Rifle");
    divisions += Line(t + ";Inf", "2nd Guards Rifle");
    divisions += Line(t + ";Arm", "1st Heavy Armour");
    divisions += Line(t + ";L Arm", "3rd Light Armour");
    divisions += Line(t + ";Mtn", "1st Alpine");
    divisions += Line(t + ";SS", "U-Boat Wolf 1");
    divisions += Line(t + ";TP", "Transport Group A");
    divisions += Line(t + ";BB", "Vantoria");
    divisions += Line(t + ";27", "Escort Group 7");
  }
  // Letters the filter keeps (e-acute, a-umlaut) and guillemets it drops.
  divisions += Line("FRA;Inf", "Division de l'\xC9toile");
  // The literal is split after \xAB because a hex escape takes in every hex digit that follows,
  // and the C of Cuirassiers is one.
  divisions += Line("FRA;Cav", "\xAB" "Cuirassiers de Ch\xE4tel\xBB");
  out.WriteText("db\\armynames.csv", army);
  out.WriteText("db\\navynames.csv", navy);
  out.WriteText("db\\airnames.csv", air);
  out.WriteText("db\\unitnames.csv", divisions);
}

// Digits 1 to 3 appear twice, with their own suffix and with "th", the form English uses in 11th,
// 12th and 13th.
std::vector<std::pair<std::string, std::string>> FormationTexts() {
  return {
      {"0TH", "th"},          {"1ST", "st"},           {"2ND", "nd"},
      {"3RD", "rd"},          {"4TH", "th"},           {"5TH", "th"},
      {"6TH", "th"},          {"7TH", "th"},           {"8TH", "th"},
      {"9TH", "th"},          {"1TH", "th"},           {"2TH", "th"},
      {"3TH", "th"},          {"DIVISION", "Division"}, {"FLOTILLA", "Flotilla"},
      {"UNITNAMESQUADRON", "Squadron"}, {"UNITNAMEFLEET", "Fleet"}, {"UNITNAMEAIRFLEET", "Air Fleet"},
      {"UNITNAMECORPS", "Corps"}, {"UNITNAMEARMY", "Army"},
      {"WEATHER_CLEAR", "Clear"}, {"WEATHER_FROZEN", "Frozen"}, {"WEATHER_RAINING", "Raining"},
      {"WEATHER_SNOWING", "Snowing"}, {"WEATHER_STORM", "Storm"}, {"WEATHER_BLIZZARD", "Blizzard"},
      {"WEATHER_MUDDY", "Muddy"},
  };
}

}  // namespace sample
