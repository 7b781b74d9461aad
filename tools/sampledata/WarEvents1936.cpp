// The turning points of the years 1936 to 1941 as scripted events of the 1936 scenario: each
// fires only once its world has come about (a date, the flags of the events before it, who is
// at war with whom, who holds which province) and gives the player of its country a choice.
// Province ids are those of the sample world, found by area or by a point inside them.
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Scenario1936Internal.h"
#include "country/CountryTag.h"

namespace sample {

namespace {

struct Action {
  const char* label;  // the key's last part: ACTA .. ACTD
  int aiChance;
  std::vector<std::string> commands;  // each the inside of a command block
};

struct WarEvent {
  int id;
  const char* country;
  const char* picture;
  const char* date;       // "day month year"
  int offset;             // days between checks while the trigger is false
  const char* deathDate;  // "day month year"
  std::string trigger;    // the inside of the trigger block
  std::vector<Action> actions;
  bool persistent = false;
};

std::string DateBlock(const char* dayMonthYear) {
  char day[8] = {}, month[16] = {}, year[8] = {};
  if (std::sscanf(dayMonthYear, "%7s %15s %7s", day, month, year) != 3)
    throw std::runtime_error(std::string("bad event date ") + dayMonthYear);
  return std::string("{ day = ") + day + " month = " + month + " year = " + year + " }";
}

std::string EventText(const WarEvent& e) {
  const std::string key = "EVT_" + std::to_string(e.id);
  std::string text = "event = {\r\n";
  text += "\tid = " + std::to_string(e.id) + "\r\n";
  text += std::string("\tcountry = ") + e.country + "\r\n";
  text += "\tname = \"" + key + "_NAME\"\r\n";
  text += "\tdesc = \"" + key + "_DESC\"\r\n";
  text += std::string("\tpicture = \"") + e.picture + "\"\r\n";
  if (e.persistent) text += "\tpersistent = yes\r\n";
  text += "\tdate = " + DateBlock(e.date) + "\r\n";
  text += "\toffset = " + std::to_string(e.offset) + "\r\n";
  text += "\tdeathdate = " + DateBlock(e.deathDate) + "\r\n";
  text += "\ttrigger = { " + e.trigger + " }\r\n";
  for (const Action& a : e.actions) {
    std::string which = a.label;
    for (char& c : which) c = static_cast<char>(c - 'A' + 'a');
    text += "\t" + std::string("action_") + which.substr(3) + " = {\r\n";
    text += "\t\tname = \"" + key + "_" + a.label + "\"\r\n";
    text += "\t\tai_chance = " + std::to_string(a.aiChance) + "\r\n";
    for (const std::string& c : a.commands) text += "\t\tcommand = { " + c + " }\r\n";
    text += "\t}\r\n";
  }
  text += "}\r\n\r\n";
  return text;
}

class Places {
 public:
  explicit Places(const World1936& world) : world_(world) {}

  int Capital(const char* tag) const {
    const uint32_t index = FindCountryByTag(tag);
    auto it = world_.capital.find(index);
    if (!index || it == world_.capital.end()) throw std::runtime_error(std::string("no capital for ") + tag);
    return it->second;
  }
  // The land provinces of the area that the country holds at the start, in id order.
  std::vector<int> InArea(const char* area, const char* tag) const {
    const uint32_t owner = FindCountryByTag(tag);
    std::vector<int> out;
    for (const ProvinceRow& r : world_.provinces)
      if (r.land && r.area == area && r.id < static_cast<int>(world_.owner.size()) && world_.owner[r.id] == owner)
        out.push_back(r.id);
    if (out.empty()) throw std::runtime_error(std::string("no province of ") + tag + " in " + area);
    return out;
  }
  // The province of the area farthest east (or west) on the map that the country holds at the start.
  int Easternmost(const char* area, const char* tag) const { return Farthest(area, tag, true); }
  int Westernmost(const char* area, const char* tag) const { return Farthest(area, tag, false); }
  // The provinces under the points that the country holds at the start, each once.
  std::vector<int> AtPoints(const std::vector<std::pair<double, double>>& points, const char* tag) const {
    const uint32_t owner = FindCountryByTag(tag);
    std::set<int> seen;
    std::vector<int> out;
    for (const auto& [lat, lon] : points) {
      const int id = world_.landAt ? world_.landAt(lat, lon) : 0;
      if (id > 0 && id < static_cast<int>(world_.owner.size()) && world_.owner[id] == owner && seen.insert(id).second)
        out.push_back(id);
    }
    if (out.empty()) throw std::runtime_error(std::string("no province of ") + tag + " at the points given");
    return out;
  }

 private:
  int Farthest(const char* area, const char* tag, bool east) const {
    int best = 0, bestX = 0;
    const uint32_t owner = FindCountryByTag(tag);
    for (const ProvinceRow& r : world_.provinces)
      if (r.land && r.area == area && r.id < static_cast<int>(world_.owner.size()) && world_.owner[r.id] == owner &&
          (!best || (east ? r.cityX > bestX : r.cityX < bestX))) {
        best = r.id;
        bestX = r.cityX;
      }
    if (!best) throw std::runtime_error(std::string("no province of ") + tag + " in " + area);
    return best;
  }

  const World1936& world_;
};

std::string Control(int province, const char* tag) {
  return "control = { province = " + std::to_string(province) + " data = " + tag + " }";
}
std::string AtWar(const char* a, const char* b) {
  return std::string("war = { country = ") + a + " country = " + b + " }";
}
std::string Not(const std::string& inside) { return "not = { " + inside + " }"; }
std::string Command(const std::string& type, const std::string& operands) { return "type = " + type + " " + operands; }
std::vector<std::string> Secede(const std::vector<int>& provinces, const char* to) {
  std::vector<std::string> out;
  for (int id : provinces) out.push_back(Command("secedeprovince", std::string("which = ") + to + " value = " + std::to_string(id)));
  return out;
}
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<WarEvent> Events(const Places& places) {
  const std::string addis = std::to_string(places.Capital("ETH"));
  const int warsaw = places.Capital("POL"), paris = places.Capital("FRA");
  // The German-speaking rim of Bohemia and Moravia.
  const std::vector<int> borderLands = places.AtPoints(
      {{50.23, 12.87}, {50.08, 12.37}, {50.77, 15.05}, {50.66, 14.03}, {49.94, 17.9}, {48.81, 14.32}}, "CZE");
  std::vector<int> easternPoland;
  for (const char* area : {"Brest Litovsk", "Grodno", "Lvov"})
    for (int id : places.InArea(area, "POL")) easternPoland.push_back(id);
  // Karelia: the east of southern Finland.
  const std::vector<int> karelia{places.Easternmost("South Finland", "FIN")};
  const std::vector<int> alsaceLorraine = places.InArea("Lorraine_Alsace", "FRA");
  const std::vector<int> northEthiopia = places.InArea("North Ethiopia", "ETH");

  std::vector<WarEvent> e;
  e.push_back({2001, "FRA", "events_rhineland", "8 march 1936", 3, "30 december 1936", "flag = rhineland",
               {{"ACTA", 85, {Command("relation", "which = GER value = -15"), Command("dissent", "value = 1")}},
                {"ACTB", 15, {Command("relation", "which = GER value = -30"), Command("money", "value = -100")}}}});
  e.push_back({2002, "GER", "events_diplomacy", "12 march 1938", 1, "30 december 1939",
               "exists = AUS atwar = no",
               {{"ACTA", 100,
                 {Command("inherit", "which = AUS"), Command("setflag", "which = anschluss"),
                  Command("belligerence", "which = GER value = 5")}},
                {"ACTB", 0, {Command("relation", "which = AUS value = 20")}}}});
  e.push_back({2003, "GER", "events_diplomacy", "12 september 1938", 1, "30 june 1939",
               "exists = CZE atwar = no flag = anschluss",
               {{"ACTA", 100,
                 {Command("setflag", "which = border_crisis"), Command("relation", "which = CZE value = -40"),
                  Command("belligerence", "which = GER value = 5")}},
                {"ACTB", 0, {Command("relation", "which = CZE value = 10")}}}});
  e.push_back({2004, "ENG", "events_diplomacy", "28 september 1938", 2, "30 june 1939",
               "exists = CZE flag = border_crisis " + Not(AtWar("ENG", "GER")),
               {{"ACTA", 100,
                 Join({Command("setflag", "which = border_conference"), Command("relation", "which = GER value = 10")},
                      Secede(borderLands, "GER"))},
                {"ACTB", 0,
                 {Command("setflag", "which = conference_failed"), Command("relation", "which = GER value = -30"),
                  Command("relation", "which = CZE value = 30")}}}});
  e.push_back({2005, "GER", "events_diplomacy", "1 october 1938", 3, "30 march 1939",
               "exists = CZE flag = conference_failed " + Not(AtWar("GER", "CZE")),
               {{"ACTA", 90, {Command("war", "which = CZE")}}, {"ACTB", 10, {Command("relation", "which = CZE value = 10")}}}});
  e.push_back({2006, "GER", "events_diplomacy", "15 march 1939", 1, "30 december 1939",
               "exists = CZE atwar = no flag = border_conference",
               {{"ACTA", 100, {Command("inherit", "which = CZE"), Command("setflag", "which = prague")}},
                {"ACTB", 0, {Command("relation", "which = ENG value = 10")}}}});
  e.push_back({2007, "GER", "events_diplomacy", "28 april 1939", 1, "30 december 1939",
               "exists = POL " + Not(AtWar("GER", "POL")),
               {{"ACTA", 100,
                 {Command("end_non_aggression", "which = GER where = POL"), Command("relation", "which = POL value = -50"),
                  Command("setflag", "which = danzig_crisis")}},
                {"ACTB", 0, {Command("relation", "which = POL value = 10")}}}});
  e.push_back({2008, "GER", "events_diplomacy", "23 august 1939", 1, "30 december 1940",
               "exists = SOV exists = POL " + Not(AtWar("GER", "SOV")),
               {{"ACTA", 100,
                 {Command("non_aggression", "which = GER where = SOV"), Command("relation", "which = SOV value = 50"),
                  Command("setflag", "which = secret_protocol"), Command("ai_prepare_war", "which = POL")}},
                {"ACTB", 0, {Command("relation", "which = SOV value = -20")}}}});
  e.push_back({2009, "GER", "events_rhineland", "1 september 1939", 1, "30 june 1940",
               "exists = POL flag = danzig_crisis " + Not(AtWar("GER", "POL")),
               {{"ACTA", 100, {Command("war", "which = POL")}}, {"ACTB", 0, {Command("relation", "which = POL value = 20")}}}});
  for (auto [id, tag] : {std::pair{2010, "ENG"}, std::pair{2011, "FRA"}})
    e.push_back({id, tag, "events_diplomacy", "2 september 1939", 1, "30 december 1940",
                 AtWar("GER", "POL") + " " + Not(std::string("war = { country = ") + tag + " country = GER }"),
                 {{"ACTA", 100, {Command("war", "which = GER")}}, {"ACTB", 0, {Command("dissent", "value = 3")}}}});
  // The Soviet Union readies its armies for the protocol's wars before it fights them: the western
  // districts once Germany is in Poland, the Leningrad district while Finland is asked for its border.
  e.push_back({2055, "SOV", "events_diplomacy", "3 september 1939", 1, "30 december 1939",
               "flag = secret_protocol " + AtWar("GER", "POL") + " " + Not(AtWar("SOV", "POL")),
               {{"ACTA", 100, {Command("ai_prepare_war", "which = POL")}}}});
  e.push_back({2056, "SOV", "events_diplomacy", "28 september 1939", 1, "30 december 1940",
               "exists = FIN flag = secret_protocol " + Not(AtWar("SOV", "FIN")),
               {{"ACTA", 100, {Command("ai_prepare_war", "which = FIN")}}}});
  // The shots at the border village in November: the Leningrad district takes the field with two
  // armies of its own, one on the isthmus and one in Karelia, for the war that follows days later.
  {
    const auto army = [](const char* name, int where, int first, int count) {
      std::vector<std::string> out{
          Command("add_corps", std::string("which = \"") + name + "\" value = 0 where = " + std::to_string(where))};
      for (int d = first; d < first + count; ++d)
        out.push_back(Command("add_division", "which = \"Rifle Division " + std::to_string(d) + "\" value = 0"));
      return out;
    };
    const int leningrad = places.AtPoints({{59.93, 30.3}}, "SOV").front();
    const int karelianFront = places.Westernmost("Karelia", "SOV");
    e.push_back({2057, "SOV", "events_rhineland", "26 november 1939", 1, "30 december 1940",
                 "exists = FIN flag = secret_protocol " + Not(AtWar("SOV", "FIN")),
                 {{"ACTA", 100, Join(army("Seventh Army", leningrad, 1, 4), army("Ninth Army", karelianFront, 5, 3))}}});
  }
  // Vilnius, taken from Poland, goes to Lithuania with the treaty that brings Soviet garrisons
  // into the country: the city lies in the east of the Grodno land.
  {
    const int vilnius = places.Easternmost("Grodno", "POL");
    e.push_back({2058, "SOV", "events_diplomacy", "10 october 1939", 2, "30 june 1940",
                 "exists = LIT flag = secret_protocol " + Control(vilnius, "SOV") + " " + Not(AtWar("SOV", "LIT")),
                 {{"ACTA", 100, Secede({vilnius}, "LIT")}}});
  }
  e.push_back({2012, "SOV", "events_rhineland", "17 september 1939", 1, "30 june 1940",
               "flag = secret_protocol " + AtWar("GER", "POL") + " " + Not(AtWar("SOV", "POL")),
               {{"ACTA", 100, {Command("war", "which = POL")}}, {"ACTB", 0, {Command("relation", "which = POL value = 10")}}}});
  // Warsaw taken: the east goes to the Soviet Union as the protocol said, the rest to the Reich.
  e.push_back({2013, "GER", "events_diplomacy", "20 september 1939", 2, "30 december 1941",
               "exists = POL flag = secret_protocol " + Control(warsaw, "GER"),
               {{"ACTA", 100, Join(Secede(easternPoland, "SOV"), {Command("inherit", "which = POL")})}}});
  e.push_back({2014, "GER", "events_diplomacy", "20 september 1939", 2, "30 december 1941",
               "exists = POL " + Not("flag = secret_protocol") + " " + Control(warsaw, "GER"),
               {{"ACTA", 100, {Command("inherit", "which = POL")}}}});
  e.push_back({2015, "SOV", "events_rhineland", "30 november 1939", 1, "30 december 1940",
               "exists = FIN flag = secret_protocol " + Not(AtWar("SOV", "FIN")),
               {{"ACTA", 100, {Command("war", "which = FIN")}}, {"ACTB", 0, {Command("relation", "which = FIN value = 10")}}}});
  WarEvent moscowPeace{2016, "FIN", "events_diplomacy", "12 march 1940", 7, "30 june 1941", AtWar("SOV", "FIN"),
                       {{"ACTA", 90, Join(Secede(karelia, "SOV"), {Command("peace", "which = SOV")})},
                        {"ACTB", 10, {Command("dissent", "value = 2")}}}};
  moscowPeace.persistent = true;
  e.push_back(moscowPeace);
  e.push_back({2017, "GER", "events_rhineland", "10 may 1940", 1, "30 june 1941", "exists = FRA",
               {{"ACTA", 100,
                 {Command("war", "which = FRA"), Command("war", "which = HOL"), Command("war", "which = BEL"),
                  Command("war", "which = LUX")}},
                {"ACTB", 0, {Command("relation", "which = FRA value = 10")}}}});
  // Paris lost: an armistice gives up Alsace and Lorraine, or the war goes on from the empire.
  e.push_back({2018, "FRA", "events_diplomacy", "20 may 1940", 2, "30 december 1943",
               AtWar("FRA", "GER") + " " + Control(paris, "GER"),
               {{"ACTA", 90, Join(Secede(alsaceLorraine, "GER"), {Command("peace", "which = GER")})},
                {"ACTB", 10, {Command("dissent", "value = 5")}}}});
  for (auto [id, tag] : {std::pair{2019, "ENG"}, std::pair{2020, "FRA"}})
    e.push_back({id, "ITA", "events_rhineland", "10 june 1940", 1, "30 december 1941",
                 std::string("war = { country = GER country = ") + tag + " } " +
                     Not(std::string("war = { country = ITA country = ") + tag + " }"),
                 {{"ACTA", 90, {Command("war", std::string("which = ") + tag)}},
                  {"ACTB", 10, {Command("dissent", "value = 2")}}}});
  e.push_back({2021, "GER", "events_industry", "1 march 1941", 1, "30 june 1941", "exists = SOV " + Not(AtWar("GER", "SOV")),
               {{"ACTA", 100, {Command("ai_prepare_war", "which = SOV")}}}});
  e.push_back({2022, "GER", "events_rhineland", "22 june 1941", 1, "30 december 1942", "exists = SOV " + Not(AtWar("GER", "SOV")),
               {{"ACTA", 100, {Command("end_non_aggression", "which = GER where = SOV"), Command("war", "which = SOV")}},
                {"ACTB", 0, {Command("relation", "which = SOV value = 10")}}}});
  for (auto [id, tag] : {std::pair{2023, "FIN"}, std::pair{2024, "ROM"}, std::pair{2025, "HUN"}})
    e.push_back({id, tag, "events_rhineland", "25 june 1941", 3, "30 december 1942",
                 AtWar("GER", "SOV") + " " + Not(std::string("war = { country = ") + tag + " country = SOV }"),
                 {{"ACTA", 80, {Command("war", "which = SOV")}}, {"ACTB", 20, {Command("dissent", "value = 1")}}}});
  e.push_back({2030, "JAP", "events_rhineland", "7 july 1937", 1, "30 december 1938", "exists = CHI " + Not(AtWar("JAP", "CHI")),
               {{"ACTA", 100, {Command("war", "which = CHI")}}, {"ACTB", 0, {Command("relation", "which = CHI value = 10")}}}});
  e.push_back({2031, "JAP", "events_rhineland", "7 december 1941", 1, "30 june 1943", "exists = USA " + Not(AtWar("JAP", "USA")),
               {{"ACTA", 100, {Command("war", "which = USA"), Command("war", "which = ENG"), Command("war", "which = HOL")}},
                {"ACTB", 0, {Command("relation", "which = USA value = 10")}}}});
  for (auto [id, tag] : {std::pair{2032, "GER"}, std::pair{2033, "ITA"}})
    e.push_back({id, tag, "events_diplomacy", "11 december 1941", 1, "30 june 1943",
                 AtWar("JAP", "USA") + " " + Not(std::string("war = { country = ") + tag + " country = USA }"),
                 {{"ACTA", 90, {Command("war", "which = USA")}}, {"ACTB", 10, {Command("dissent", "value = 2")}}}});
  // A separate peace does not hold: the war is taken up again while the other still stands.
  // Both are asked again a month after each answer, and after each peace: a war declined or
  // ended may be taken up later.
  WarEvent roadToBerlin{2034, "SOV", "events_rhineland", "15 january 1943", 30, "30 june 1945",
                        "exists = GER " + Not(AtWar("SOV", "GER")),
                        {{"ACTA", 100, {Command("war", "which = GER")}},
                         {"ACTB", 0, {Command("relation", "which = GER value = 10")}}}};
  roadToBerlin.persistent = true;
  e.push_back(roadToBerlin);
  WarEvent chinaIncident{2035, "JAP", "events_rhineland", "7 july 1939", 30, "30 december 1944",
                         "exists = CHI " + Not(AtWar("JAP", "CHI")),
                         {{"ACTA", 80, {Command("war", "which = CHI")}}, {"ACTB", 20, {Command("dissent", "value = 1")}}}};
  chinaIncident.persistent = true;
  e.push_back(chinaIncident);
  e.push_back({2036, "USA", "events_rhineland", "1 june 1942", 30, "30 june 1945", "exists = JAP " + Not(AtWar("USA", "JAP")),
               {{"ACTA", 100, {Command("war", "which = JAP")}}, {"ACTB", 0, {Command("relation", "which = JAP value = 10")}}}});
  // Ethiopia: Addis Ababa taken ends the empire; before that, the emperor may buy peace with
  // the north, asked again every two months while the war goes on.
  e.push_back({2040, "ITA", "events_industry", "1 april 1936", 3, "30 december 1945",
               "exists = ETH control = { province = " + addis + " data = ITA }",
               {{"ACTA", 100, {Command("inherit", "which = ETH")}}}});
  WarEvent hornPeace{2041, "ETH", "events_diplomacy", "1 august 1936", 60, "30 december 1937", AtWar("ITA", "ETH"),
                     {{"ACTA", 70, Join(Secede(northEthiopia, "ITA"), {Command("peace", "which = ITA")})},
                      {"ACTB", 30, {Command("dissent", "value = 2")}}}};
  hornPeace.persistent = true;
  e.push_back(hornPeace);
  // The north in April 1940: Denmark and Norway attacked to keep the ore road open; Copenhagen
  // gives up at once, Norway when Oslo is lost.
  const int copenhagen = places.Capital("DEN"), oslo = places.Capital("NOR");
  e.push_back({2043, "GER", "events_rhineland", "9 april 1940", 1, "30 december 1941",
               "exists = DEN exists = NOR " + Not(AtWar("GER", "DEN")) + " " + Not(AtWar("GER", "NOR")),
               {{"ACTA", 100, {Command("war", "which = DEN"), Command("war", "which = NOR")}},
                {"ACTB", 0, {Command("relation", "which = NOR value = 10")}}}});
  for (auto [id, tag, capital] : {std::tuple{2044, "DEN", copenhagen}, std::tuple{2045, "NOR", oslo}})
    e.push_back({id, "GER", "events_diplomacy", "9 april 1940", 2, "30 december 1942",
                 std::string("exists = ") + tag + " " + AtWar("GER", tag) + " " + Control(capital, "GER"),
                 {{"ACTA", 100, {Command("inherit", std::string("which = ") + tag)}}}});
  // The Baltic in June 1940: the protocol's share of the north, taken under an ultimatum.
  for (auto [id, tag] : {std::pair{2046, "EST"}, std::pair{2047, "LAT"}, std::pair{2048, "LIT"}})
    e.push_back({id, "SOV", "events_diplomacy", "15 june 1940", 1, "30 december 1941",
                 std::string("exists = ") + tag + " flag = secret_protocol " + Not(AtWar("SOV", "GER")),
                 {{"ACTA", 100, {Command("inherit", std::string("which = ") + tag)}},
                  {"ACTB", 0, {Command("relation", std::string("which = ") + tag + " value = 10")}}}});
  // Memel in March 1939: Kaunas gives the port and its land back to the Reich under an ultimatum.
  {
    const std::vector<int> memel = places.InArea("Memel", "LIT");
    std::string held = "exists = GER " + Not(AtWar("LIT", "GER"));
    for (int id : memel) held += " " + Control(id, "LIT");
    e.push_back({2049, "LIT", "events_diplomacy", "22 march 1939", 2, "30 december 1939", held,
                 {{"ACTA", 100, Join(Secede(memel, "GER"), {Command("relation", "which = GER value = 10")})},
                  {"ACTB", 0, {Command("relation", "which = GER value = -30"), Command("dissent", "value = 1")}}}});
  }
  // Spain: the generals' rising splits the country, the Republic holding Madrid, the east and
  // the north coast (its provinces are its record in the revolt table); the rebels govern from
  // Burgos. The war ends when Madrid falls, or in the spring of 1939 with the Republic's collapse.
  e.push_back({2050, "SPA", "events_rhineland", "17 july 1936", 1, "30 december 1936",
               "exists = SPA " + Not("exists = SPR"),
               {{"ACTA", 100,
                 {Command("capital", "which = " + std::to_string(places.Westernmost("Continental Spain", "SPA"))),
                  Command("civil_war", "which = SPR")}},
                {"ACTB", 0, {Command("dissent", "value = 10")}}}});
  // The armies of the civil war, raised on both sides in the days after the rising: the Army of
  // Africa and the northern divisions for the rebels, the militias of Madrid, Barcelona and
  // Valencia for the Republic. Without the third the Republic is overrun in the first summer
  // in many games, where it held out to 1939.
  {
    const auto corps = [](const char* name, int where, const char* division) {
      std::vector<std::string> out{
          Command("add_corps", std::string("which = \"") + name + "\" value = 0 where = " + std::to_string(where))};
      for (int d = 1; d <= 3; ++d)
        out.push_back(
            Command("add_division", std::string("which = \"") + division + " " + std::to_string(d) + "\" value = 0"));
      return out;
    };
    const int morocco = places.InArea("El Rif", "SPA").front(), burgos = places.Westernmost("Continental Spain", "SPA");
    const int madrid = places.Capital("SPA"), barcelona = places.AtPoints({{41.39, 2.17}}, "SPA").front();
    const int valencia = places.AtPoints({{39.47, -0.38}}, "SPA").front();
    e.push_back({2053, "SPA", "events_rhineland", "18 july 1936", 1, "30 december 1936", "exists = SPR",
                 {{"ACTA", 100,
                   Join(corps("Army of Africa", morocco, "Moroccan Division"),
                        corps("Army of the North", burgos, "Navarrese Division"))}}});
    e.push_back({2054, "SPR", "events_rhineland", "18 july 1936", 1, "30 december 1936", "exists = SPR",
                 {{"ACTA", 100,
                   Join(Join(corps("Militia of Madrid", madrid, "Militia Column"),
                             corps("Militia of Catalonia", barcelona, "Catalan Column")),
                        corps("Militia of the Levante", valencia, "Levante Column"))}}});
  }
  // The volunteers of the International Brigades reach Madrid while the Republic holds it.
  {
    const std::string madrid = std::to_string(places.Capital("SPA"));
    std::vector<std::string> brigades{
        Command("add_corps", "which = \"International Brigades\" value = 0 where = " + madrid)};
    for (const char* name : {"XI International Brigade", "XII International Brigade", "XIII International Brigade",
                             "XIV International Brigade"})
      brigades.push_back(Command("add_division", std::string("which = \"") + name + "\" value = 0"));
    e.push_back({2052, "SPR", "events_diplomacy", "1 november 1936", 1, "30 june 1937",
                 "exists = SPR control = { province = " + madrid + " data = SPR }", {{"ACTA", 100, brigades}}});
  }
  e.push_back({2051, "SPA", "events_diplomacy", "28 march 1939", 2, "30 december 1940", "exists = SPR",
               {{"ACTA", 100, {Command("inherit", "which = SPR")}}}});
  // Albania: a landing of a few days puts its crown on the king of Italy.
  e.push_back({2042, "ITA", "events_diplomacy", "7 april 1939", 1, "30 december 1940",
               "exists = ALB atwar = no " + Not(AtWar("ITA", "ALB")),
               {{"ACTA", 100, {Command("inherit", "which = ALB"), Command("belligerence", "which = ITA value = 5")}},
                {"ACTB", 0, {Command("relation", "which = ALB value = 10")}}}});
  return e;
}

}  // namespace

std::string WarEvents1936(const World1936& world) {
  std::string text = "# The war years: the turning points from 1936 on.\r\n";
  for (const WarEvent& e : Events(Places(world))) text += EventText(e);
  return text;
}

std::vector<std::pair<std::string, std::string>> WarEvents1936Texts() {
  return {
      {"EVT_2001_NAME", "Troops on the Rhine"},
      {"EVT_2001_DESC", "German battalions have marched into the demilitarised zone. The General Staff will not "
                        "move without the whole army, and an election is weeks away."},
      {"EVT_2001_ACTA", "Protest in Geneva"},
      {"EVT_2001_ACTB", "Call up the eastern army"},
      {"EVT_2002_NAME", "The union with Austria"},
      {"EVT_2002_DESC", "Vienna's government has fallen and its successor asks for German troops. Austria can be "
                        "joined to the Reich tomorrow."},
      {"EVT_2002_ACTA", "Bring Austria into the Reich"},
      {"EVT_2002_ACTB", "Leave Austria its independence"},
      {"EVT_2003_NAME", "The border-land crisis"},
      {"EVT_2003_DESC", "The German speakers on the rim of Bohemia demand to join the Reich, and the press demands "
                        "that we take them in."},
      {"EVT_2003_ACTA", "Demand the border lands"},
      {"EVT_2003_ACTB", "Let the matter rest"},
      {"EVT_2004_NAME", "A conference of four powers"},
      {"EVT_2004_DESC", "Berlin threatens war over the Czechoslovak border lands. A conference of Britain, France, "
                        "Germany and Italy can give them to the Reich without asking Prague."},
      {"EVT_2004_ACTA", "Sign the agreement"},
      {"EVT_2004_ACTB", "Stand by Prague"},
      {"EVT_2005_NAME", "The conference has failed"},
      {"EVT_2005_DESC", "London will not give us the border lands. The army stands ready on the Czechoslovak "
                        "frontier."},
      {"EVT_2005_ACTA", "Settle it by force"},
      {"EVT_2005_ACTB", "Wait for a better hour"},
      {"EVT_2006_NAME", "Bohemia and Moravia"},
      {"EVT_2006_DESC", "Czechoslovakia has lost its border fortresses and is falling apart. Its president can be "
                        "made to place his country under the Reich's protection."},
      {"EVT_2006_ACTA", "March on Prague"},
      {"EVT_2006_ACTB", "Keep the agreement"},
      {"EVT_2007_NAME", "The pact with Warsaw"},
      {"EVT_2007_DESC", "Poland refuses to give up Danzig and the road through the corridor. The declaration of "
                        "1934 still binds us."},
      {"EVT_2007_ACTA", "Renounce the declaration"},
      {"EVT_2007_ACTB", "Negotiate on"},
      {"EVT_2008_NAME", "A pact with Moscow"},
      {"EVT_2008_DESC", "The Soviet foreign commissar offers a treaty of non-aggression, and in a secret protocol "
                        "the east of Poland and the Baltic for Moscow."},
      {"EVT_2008_ACTA", "Sign the pact and the protocol"},
      {"EVT_2008_ACTB", "No bargain with the Bolsheviks"},
      {"EVT_2009_NAME", "The attack on Poland"},
      {"EVT_2009_DESC", "The armies stand on the Polish border from East Prussia to Slovakia. The order needs only "
                        "a signature."},
      {"EVT_2009_ACTA", "Attack"},
      {"EVT_2009_ACTB", "Stand the armies down"},
      {"EVT_2010_NAME", "Germany invades Poland"},
      {"EVT_2010_DESC", "German armies have crossed into Poland, whose independence we guaranteed. Berlin has not "
                        "answered our ultimatum."},
      {"EVT_2010_ACTA", "Declare war on Germany"},
      {"EVT_2010_ACTB", "Keep out of it"},
      {"EVT_2011_NAME", "Germany invades Poland"},
      {"EVT_2011_DESC", "German armies have crossed into Poland, our ally. London has declared war, and our ultimatum "
                        "runs out at five."},
      {"EVT_2011_ACTA", "Declare war on Germany"},
      {"EVT_2011_ACTB", "Keep out of it"},
      {"EVT_2012_NAME", "The Polish campaign"},
      {"EVT_2012_DESC", "Poland's army is beaten in the west. The protocol gives us its eastern provinces if we "
                        "take them now."},
      {"EVT_2012_ACTA", "Cross the border"},
      {"EVT_2012_ACTB", "Wait"},
      {"EVT_2055_NAME", "The western districts"},
      {"EVT_2055_DESC", "Germany's armies are deep in Poland, and Berlin asks when the Red Army will march into the "
                        "lands the protocol gives us. The Belorussian and Kiev districts call up their reserves."},
      {"EVT_2055_ACTA", "Mass the armies on the Polish border"},
      {"EVT_2056_NAME", "The Finnish question"},
      {"EVT_2056_DESC", "Helsinki's delegation is asked to Moscow to talk of the border on the isthmus and a base at "
                        "the mouth of the gulf. Should the talks fail, the Leningrad district must be ready."},
      {"EVT_2056_ACTA", "Ready the Leningrad district"},
      {"EVT_2057_NAME", "Shots at the border"},
      {"EVT_2057_DESC", "Shells have fallen on our border post on the isthmus, and Helsinki denies firing them. The "
                        "Leningrad district puts two armies in the field, on the isthmus and north of Lake Ladoga."},
      {"EVT_2057_ACTA", "Move the armies up"},
      {"EVT_2058_NAME", "Vilnius for Lithuania"},
      {"EVT_2058_DESC", "Kaunas signs a treaty of mutual assistance that lets our garrisons into the country. In "
                        "return it receives Vilnius, which our troops took from Poland."},
      {"EVT_2058_ACTA", "Hand over the city"},
      {"EVT_2013_NAME", "The partition of Poland"},
      {"EVT_2013_DESC", "Warsaw has fallen. Poland is divided along the line of the secret protocol."},
      {"EVT_2013_ACTA", "Divide Poland"},
      {"EVT_2014_NAME", "The end of Poland"},
      {"EVT_2014_DESC", "Warsaw has fallen and the Polish state is at an end."},
      {"EVT_2014_ACTA", "Take Poland into the Reich"},
      {"EVT_2015_NAME", "The winter war"},
      {"EVT_2015_DESC", "Finland will not move its border back from Leningrad nor lease us a naval base."},
      {"EVT_2015_ACTA", "Attack Finland"},
      {"EVT_2015_ACTB", "Keep talking"},
      {"EVT_2016_NAME", "Peace in Moscow"},
      {"EVT_2016_DESC", "The Soviet offensive has broken our line on the isthmus. Moscow offers peace for Karelia."},
      {"EVT_2016_ACTA", "Give up Karelia for peace"},
      {"EVT_2016_ACTB", "Fight on"},
      {"EVT_2017_NAME", "The attack in the west"},
      {"EVT_2017_DESC", "The armour stands ready behind the Ardennes. The Low Countries lie on the road to France."},
      {"EVT_2017_ACTA", "Attack in the west"},
      {"EVT_2017_ACTB", "Offer peace once more"},
      {"EVT_2018_NAME", "The fall of Paris"},
      {"EVT_2018_DESC", "German troops are in Paris. The new government asks whether to seek an armistice or carry "
                        "the war on from the empire."},
      {"EVT_2018_ACTA", "Ask for an armistice"},
      {"EVT_2018_ACTB", "Fight on from the empire"},
      {"EVT_2019_NAME", "Italy enters the war"},
      {"EVT_2019_DESC", "Britain's armies are beaten on the continent. A few thousand dead would give us a seat at "
                        "the peace."},
      {"EVT_2019_ACTA", "Declare war on Britain"},
      {"EVT_2019_ACTB", "Stay out"},
      {"EVT_2020_NAME", "A stab in the back"},
      {"EVT_2020_DESC", "France is falling. Its Alpine border lies open."},
      {"EVT_2020_ACTA", "Declare war on France"},
      {"EVT_2020_ACTB", "Stay out"},
      {"EVT_2021_NAME", "Plans for the east"},
      {"EVT_2021_DESC", "The General Staff is told to prepare a campaign against the Soviet Union."},
      {"EVT_2021_ACTA", "Prepare"},
      {"EVT_2022_NAME", "The attack on the Soviet Union"},
      {"EVT_2022_DESC", "Three army groups stand from the Baltic to the Black Sea. The pact with Moscow ends "
                        "tonight."},
      {"EVT_2022_ACTA", "Attack"},
      {"EVT_2022_ACTB", "Keep the pact"},
      {"EVT_2023_NAME", "The continuation war"},
      {"EVT_2023_DESC", "Germany has attacked the Soviet Union. Karelia can be won back."},
      {"EVT_2023_ACTA", "Join the war"},
      {"EVT_2023_ACTB", "Stay neutral"},
      {"EVT_2024_NAME", "War in the east"},
      {"EVT_2024_DESC", "Germany has attacked the Soviet Union. Bessarabia can be won back."},
      {"EVT_2024_ACTA", "Join the war"},
      {"EVT_2024_ACTB", "Stay neutral"},
      {"EVT_2025_NAME", "War in the east"},
      {"EVT_2025_DESC", "Germany has attacked the Soviet Union and asks for our army."},
      {"EVT_2025_ACTA", "Join the war"},
      {"EVT_2025_ACTB", "Stay neutral"},
      {"EVT_2030_NAME", "Shots at the bridge"},
      {"EVT_2030_DESC", "Chinese and Japanese troops have fired on each other near the old bridge outside Peking."},
      {"EVT_2030_ACTA", "Make war on China"},
      {"EVT_2030_ACTB", "Settle it locally"},
      {"EVT_2031_NAME", "War in the Pacific"},
      {"EVT_2031_DESC", "Washington has cut off our oil. The carriers are at sea, and the fleet at Pearl Harbor and "
                        "the colonies of the south are within reach."},
      {"EVT_2031_ACTA", "Strike"},
      {"EVT_2031_ACTB", "Recall the fleet"},
      {"EVT_2032_NAME", "War with the United States"},
      {"EVT_2032_DESC", "Japan has struck the Americans. Our treaty does not oblige us to join."},
      {"EVT_2032_ACTA", "Declare war on the United States"},
      {"EVT_2032_ACTB", "Keep out of it"},
      {"EVT_2033_NAME", "War with the United States"},
      {"EVT_2033_DESC", "Japan has struck the Americans, and Berlin has declared war on them."},
      {"EVT_2033_ACTA", "Declare war on the United States"},
      {"EVT_2033_ACTB", "Keep out of it"},
      {"EVT_2034_NAME", "The road to Berlin"},
      {"EVT_2034_DESC", "The peace with Germany has given our armies time to recover. The fascist state still "
                        "stands on our western border."},
      {"EVT_2034_ACTA", "March west"},
      {"EVT_2034_ACTB", "Keep the peace"},
      {"EVT_2035_NAME", "The China incident"},
      {"EVT_2035_DESC", "The truce with Chungking has not brought the Chinese government to heel."},
      {"EVT_2035_ACTA", "Resume the war in China"},
      {"EVT_2035_ACTB", "Hold the lines we have"},
      {"EVT_2036_NAME", "Remember the Pacific"},
      {"EVT_2036_DESC", "The peace with Tokyo leaves Japan in the lands it seized. Congress demands that the war "
                        "be finished."},
      {"EVT_2036_ACTA", "Declare war on Japan"},
      {"EVT_2036_ACTB", "Let the peace stand"},
      {"EVT_2040_NAME", "The empire in Africa"},
      {"EVT_2040_DESC", "Our columns have entered Addis Ababa and the emperor has fled."},
      {"EVT_2040_ACTA", "Proclaim the empire"},
      {"EVT_2041_NAME", "Peace in the Horn"},
      {"EVT_2041_DESC", "The north is lost and the League sends only words. Rome would make peace for the northern "
                        "provinces."},
      {"EVT_2041_ACTA", "Give up the north for peace"},
      {"EVT_2041_ACTB", "Fight on"},
      {"EVT_2042_NAME", "The crown of Albania"},
      {"EVT_2042_DESC", "The king in Tirana has refused our terms. The fleet at Bari can put four battalions ashore at "
                        "Durazzo before the week is out."},
      {"EVT_2042_ACTA", "Land in Albania"},
      {"EVT_2042_ACTB", "Leave Tirana its king"},
      {"EVT_2043_NAME", "The ore road"},
      {"EVT_2043_DESC", "British mines are laid off the Norwegian coast, where our ore ships sail from Narvik. "
                        "The fleet and three divisions stand ready for Denmark and Norway."},
      {"EVT_2043_ACTA", "Strike in the north"},
      {"EVT_2043_ACTB", "Respect their neutrality"},
      {"EVT_2044_NAME", "Denmark gives up"},
      {"EVT_2044_DESC", "Our troops stand in Copenhagen. The king has ordered his soldiers to lay down their arms."},
      {"EVT_2044_ACTA", "Take Denmark under the Reich"},
      {"EVT_2045_NAME", "Norway falls"},
      {"EVT_2045_DESC", "Oslo is ours and the government has left the country."},
      {"EVT_2045_ACTA", "Take Norway under the Reich"},
      {"EVT_2046_NAME", "The ultimatum to Tallinn"},
      {"EVT_2046_DESC", "Our garrisons are already in Estonia's bases. A new government can ask to join the Union."},
      {"EVT_2046_ACTA", "Take Estonia into the Union"},
      {"EVT_2046_ACTB", "Leave Estonia as it is"},
      {"EVT_2047_NAME", "The ultimatum to Riga"},
      {"EVT_2047_DESC", "Our garrisons are already in Latvia's bases. A new government can ask to join the Union."},
      {"EVT_2047_ACTA", "Take Latvia into the Union"},
      {"EVT_2047_ACTB", "Leave Latvia as it is"},
      {"EVT_2048_NAME", "The ultimatum to Kaunas"},
      {"EVT_2048_DESC", "Our garrisons are already in Lithuania's bases. A new government can ask to join the Union."},
      {"EVT_2048_ACTA", "Take Lithuania into the Union"},
      {"EVT_2048_ACTB", "Leave Lithuania as it is"},
      {"EVT_2050_NAME", "The generals' rising"},
      {"EVT_2050_DESC", "The garrisons of Morocco and of half the mainland have risen against the government. "
                        "Madrid, Barcelona and the north coast hold for the Republic."},
      {"EVT_2050_ACTA", "Lead the rising from Burgos"},
      {"EVT_2050_ACTB", "Let the government put it down"},
      {"EVT_2053_NAME", "The armies of the rising"},
      {"EVT_2053_DESC", "German and Italian transport planes are carrying the Army of Africa over the Strait, and "
                        "the Carlist volunteers of Navarre march south on Madrid."},
      {"EVT_2053_ACTA", "Forward"},
      {"EVT_2054_NAME", "The people in arms"},
      {"EVT_2054_DESC", "The unions have stormed the barracks of Madrid, Barcelona and Valencia and their militia "
                        "columns leave for the front in requisitioned lorries."},
      {"EVT_2054_ACTA", "To the front"},
      {"EVT_2052_NAME", "The International Brigades"},
      {"EVT_2052_DESC", "Volunteers from fifty countries have come through Albacete to fight for the Republic. The "
                        "first brigades march into Madrid's University City."},
      {"EVT_2052_ACTA", "Send them to the front"},
      {"EVT_2051_NAME", "Madrid surrenders"},
      {"EVT_2051_DESC", "Catalonia is lost and the defence council in Madrid asks for terms. The civil war is "
                        "over."},
      {"EVT_2051_ACTA", "Enter Madrid"},
      {"EVT_2049_NAME", "The Memel ultimatum"},
      {"EVT_2049_DESC", "Berlin demands the return of Memel and its land by tonight. Its fleet lies off the port, and "
                        "no one in London or Paris will fight for it."},
      {"EVT_2049_ACTA", "Give Memel back"},
      {"EVT_2049_ACTB", "Refuse the ultimatum"},
  };
}

}  // namespace sample
