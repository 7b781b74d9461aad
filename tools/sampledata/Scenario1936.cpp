#include "Scenario1936.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Scenario1936Internal.h"
#include "IntelligencePanelData.h"
#include "UnitPanel1936.h"
#include "TutorialData.h"
#include "WorldModel.h"
#include "core/Date.h"
#include "core/ExcelFile.h"
#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/Token.h"
#include "core/TokenWriter.h"
#include "country/Country.h"
#include "engine/Palette.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "scenario/SaveGameWriter.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "Scenario.h"
#include "World.h"
#include "events/GameTimer.h"
#include "military/Mission.h"
#include "rules/ProvinceImprovement.h"
#include "platform/PathResolver.h"
#include "world/Geography.h"
#include "world/IdMap.h"
#include "world/Province.h"

namespace sample {

namespace {

// Line numbers count from 1 and include blank and comment lines, so they match what a text editor
// shows for the owner table.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("owners1936.csv line " + std::to_string(line) + ": " + what);
}

// A new game's countries choose their preference files from the ai folder: the scenario
// holds no preferences of its own, only a saved game does.
void LeaveOutPreferences(ScriptBlockNode* section) {
  for (ListNode<ScriptNode*>* n = section->children.GetHead(); n; n = n->next)
    if (ScriptAssignmentNode* a = n->value ? n->value->AsAssignment() : nullptr; a && a->GetKeyword() == KW_ai) {
      // Returning at once keeps the loop from stepping on from a list node that has just been
      // taken out; only the first ai assignment goes.
      section->RemoveChild(a);
      return;
    }
}

// An empty last cell is not returned: "a;b;" gives two cells, while "a;;b" gives three. An empty
// line gives no cells at all, so a caller must skip empty lines or check the size before it reads
// f[0].
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ';')) out.push_back(cell);
  return out;
}

// The whole cell must be a number: for "12x" stod stops after two characters, used is 2 against a
// size of 3, and the line is refused. An empty or out-of-range cell makes stod throw, which ends
// in the same message because Fail stands outside the try.
double Number(const std::string& text, int line) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  Fail(line, "not a number: '" + text + "'");
}

// Returns an index from 1 to kCountryCount - 1. Index 0 counts as unknown, which leaves 0 free to
// mean "no owner" in World1936.
uint32_t Tag(const std::string& text, int line) {
  const uint32_t index = text.size() == 3 ? FindCountryByTag(text.c_str()) : 0;
  if (index == 0 || index >= static_cast<uint32_t>(kCountryCount)) Fail(line, "unknown tag '" + text + "'");
  return index;
}

OwnerTable LoadOwnerTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  OwnerTable t;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // The file is opened in binary, so a CRLF line still carries its carriage return; left on, it
    // would become part of the last cell and spoil a tag or a city name.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    const std::vector<std::string> f = Split(text);
    if (f[0] == "region" || f[0] == "area") {
      if (f.size() != 3) Fail(line, "want " + f[0] + ";name;tag");
      auto& map = f[0] == "region" ? t.regions : t.areas;
      // A name may stand once among the regions and once among the areas. A repeat is refused,
      // since the map would otherwise silently keep the later tag.
      if (map.count(f[1])) Fail(line, "second line for '" + f[1] + "'");
      map[f[1]] = {Tag(f[2], line), line};
    } else if (f[0] == "province") {
      // The last cell, a free note, may not be empty: Split drops it and the line would count five
      // cells instead of six.
      if (f.size() != 6) Fail(line, "want province;lat;lon;owner;controller;what");
      t.points.push_back({Number(f[1], line), Number(f[2], line), Tag(f[3], line), Tag(f[4], line), f[5], line});
    } else if (f[0] == "capital") {
      if (f.size() != 5) Fail(line, "want capital;tag;lat;lon;city");
      t.capitals.push_back({Tag(f[1], line), Number(f[2], line), Number(f[3], line), f[4], line});
    } else {
      Fail(line, "unknown kind '" + f[0] + "'");
    }
  }
  return t;
}

std::vector<ProvinceRow> LoadProvinceRows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<ProvinceRow> rows;
  std::string text;
  std::getline(in, text);  // header
  while (std::getline(in, text)) {
    const std::vector<std::string> f = Split(text);
    if (f.size() < 7) continue;
    ProvinceRow r;
    r.id = std::atoi(f[0].c_str());
    r.area = f[2];
    r.region = f[3];
    r.land = r.id > 0 && f[6] != "Ocean" && f[6] != "River" && f[6] != "Lake";
    if (f.size() > 21) r.cityX = std::atoi(f[20].c_str());
    rows.push_back(r);
  }
  return rows;
}

// The province under a point, looking past the boundary lines next to it; 0 when none.
int ProvinceAtPoint(const IdMap& map, double lat, double lon) {
  const sampleworld::MapPoint p = sampleworld::GeoToMap(lat, lon);
  // Looks in growing squares, 4 map units a step: the point itself, then up to 4 units away, then
  // up to 8. The first real province met wins, so a point inside a province is never moved to a
  // neighbour; one on a boundary line takes a province close by.
  for (int r = 0; r <= 2; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int id = map.GetId(p.x + dx * 4, p.y + dy * 4);
        if (id > 0 && id < kBoundaryPixelId) return id;
      }
  return 0;
}

}  // namespace

World1936 BuildWorld1936(const std::string& ownersPath, const std::string& dataRoot) {
  const OwnerTable table = LoadOwnerTable(ownersPath);
  World1936 w;
  w.provinces = LoadProvinceRows(dataRoot + "/db/province.csv");
  std::set<std::string> areas, regions;
  for (const ProvinceRow& r : w.provinces)
    if (r.land) {
      areas.insert(r.area);
      regions.insert(r.region);
    }
  for (const auto& [name, entry] : table.regions)
    if (!regions.count(name)) Fail(entry.line, "unknown region '" + name + "'");
  for (const auto& [name, entry] : table.areas)
    if (!areas.count(name)) Fail(entry.line, "unknown area '" + name + "'");
  w.owner.assign(w.provinces.size() + 1, 0);
  w.controller.assign(w.provinces.size() + 1, 0);
  for (const ProvinceRow& r : w.provinces) {
    if (!r.land || r.id >= static_cast<int>(w.owner.size())) continue;
    auto a = table.areas.find(r.area);
    auto g = table.regions.find(r.region);
    const uint32_t tag = a != table.areas.end() ? a->second.tag : g != table.regions.end() ? g->second.tag : 0;
    if (tag == 0) throw std::runtime_error("owners1936.csv: no owner for area '" + r.area + "' (region '" + r.region + "')");
    w.owner[r.id] = w.controller[r.id] = tag;
  }
  auto shared = std::make_shared<IdMap>();
  IdMap& map = *shared;
  if (!map.Load("map\\id.tbl")) throw std::runtime_error("cannot read map\\id.tbl");
  w.landAt = [shared](double lat, double lon) { return ProvinceAtPoint(*shared, lat, lon); };
  // Every bad point is named before the generator stops.
  std::string bad;
  auto landAt = [&](double lat, double lon, int line) {
    const int id = ProvinceAtPoint(map, lat, lon);
    if (id > 0 && id < static_cast<int>(w.owner.size()) && w.owner[id] != 0) return id;
    char text[160];
    std::snprintf(text, sizeof text, "owners1936.csv line %d: the point %g %g is in no land province\n", line, lat, lon);
    bad += text;
    return 0;
  };
  for (const OwnerTable::Point& p : table.points) {
    const int id = landAt(p.lat, p.lon, p.line);
    if (id == 0) continue;
    w.owner[id] = p.owner;
    w.controller[id] = p.controller;
  }
  for (const OwnerTable::Capital& c : table.capitals) {
    const int id = landAt(c.lat, c.lon, c.line);
    if (id == 0) continue;
    if (w.owner[id] != c.tag) {
      bad += "owners1936.csv line " + std::to_string(c.line) + ": the capital " + c.city + " lies in province " +
             std::to_string(id) + " of " + GetCountryTagRecord(w.owner[id]).tag + "\n";
      continue;
    }
    w.capital[c.tag] = id;
    w.capitalName[c.tag] = c.city;
  }
  if (!bad.empty()) throw std::runtime_error(bad);
  for (size_t id = 1; id < w.owner.size(); ++id)
    if (w.owner[id] && !w.capital.count(w.owner[id]))
      throw std::runtime_error(std::string("owners1936.csv: no capital for ") + GetCountryTagRecord(w.owner[id]).tag);
  return w;
}

namespace {

void LineEnds(ScriptFileRef& file, int count) {
  const Token lineEnd(TOK_LINE_END, "\n");
  WriteIndent(file, lineEnd, count);
}

// Writes key = value sections, a blank line after each; the nodes are let go after.
void WriteSections(const std::string& path, const std::vector<ScriptNode*>& sections) {
  ScriptFileRef file;
  file.Open(path.c_str(), "w");
  if (!file->IsOpen()) throw std::runtime_error("cannot write " + path);
  file->crlf = true;
  for (ScriptNode* node : sections) {
    // The reference taken here and released below ends the node's life once it is written. The
    // caller hands its nodes over and must not use them again, so each file needs freshly built
    // ones.
    node->AddRef();
    if (node->Write(file, 0) != 0) throw std::runtime_error("cannot write " + path);
    node->Release();
    LineEnds(file, 2);
  }
  // Flushed and checked before closing, so that a failure on output still held in the buffer is
  // reported too.
  if (file->Flush() != 0) throw std::runtime_error("cannot write " + path);
  file.Close();
}

ScriptAssignmentNode* Section(uint32_t key, ScriptNode* value) { return new ScriptAssignmentNode(key, value); }

// The first year of each major's plan: the majors, in the order the header offers them.
constexpr const char* kMajors[] = {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"};

struct Rating {
  const char* tag;
  int difficulty, economy, military, diplomacy;
};
constexpr Rating kRatings[] = {{"ENG", 2, 4, 3, 4}, {"FRA", 3, 3, 3, 3}, {"GER", 2, 4, 4, 2}, {"ITA", 3, 2, 3, 2},
                               {"SOV", 2, 3, 4, 2}, {"JAP", 3, 3, 4, 2}, {"USA", 1, 5, 2, 3}};

// A tutorial header offers only the played country and carries only its ratings, and names a
// script file only when one is given; the full scenario offers all of kMajors. The played tag must
// therefore stand in both kMajors and kRatings, or the tutorial would have no country to choose.
ScriptBlockNode* Header(bool tutorial, const std::string& played = "GER", const std::string& script = "") {
  auto* h = new ScriptBlockNode;
  h->AddChild(Section(KW_name, new ScriptStringNode(tutorial ? "SCENARIO_1936_TUTORIAL" : "SCENARIO_1936")));
  // Days and months count from 0, so this is 1 January 1936.
  h->AddChild(Section(KW_startdate, Date::Save(GameDate(0, 0, 0, 1936))));
  h->AddChild(Section(KW_enddate, new ScriptIntNode(4)));
  if (tutorial) h->AddChild(Section(KW_tutorial, new ScriptBoolNode(true)));
  if (tutorial && !script.empty()) h->AddChild(Section(KW_tutorialfile, new ScriptStringNode(script.c_str())));
  h->AddChild(Section(KW_free, new ScriptBoolNode(false)));
  h->AddChild(Section(KW_combat, new ScriptBoolNode(false)));
  auto* selectable = new ScriptBlockNode;
  for (const char* tag : kMajors)
    if (!tutorial || std::string(tag) == played) selectable->AddChild(new ScriptIdNode(TypedId(3, FindCountryByTag(tag))));
  h->AddChild(Section(KW_selectable, selectable));
  for (const Rating& r : kRatings) {
    if (tutorial && std::string(r.tag) != played) continue;
    auto* nation = new ScriptBlockNode;
    nation->AddChild(Section(KW_countrydifficulty, new ScriptIntNode(r.difficulty)));
    nation->AddChild(Section(KW_countryeconomy, new ScriptIntNode(r.economy)));
    nation->AddChild(Section(KW_countrymilitary, new ScriptIntNode(r.military)));
    nation->AddChild(Section(KW_countrydiplomacy, new ScriptIntNode(r.diplomacy)));
    // The key is the country's typed id rather than a keyword, the same id that the selectable
    // list holds for it.
    h->AddChild(new ScriptAssignmentNode(new ScriptIdNode(TypedId(3, FindCountryByTag(r.tag))), nation));
  }
  return h;
}

// The game's provinces of db\province.csv, as the map reads them.
void LoadGameProvinces() {
  // The array must exist before GetProvince is used, and the geography lists are emptied so that
  // names from an earlier load do not mix with those read now.
  CreateProvinceArray();
  ClearGeographyLists();
  ExcelFile table("db\\province.csv");
  table.SkipLines(1);
  for (uint32_t r = 0; r < kProvinceCount; ++r) {
    GetProvince(r)->Reset();
    if (!GetProvince(r)->ReadTableRow(table, r == 0, r)) throw std::runtime_error("db\\province.csv ends early");
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Scenario1936Texts() {
  std::vector<std::pair<std::string, std::string>> texts = Events1936Texts();
  for (auto& text : WarEvents1936Texts()) texts.push_back(std::move(text));
  texts.insert(texts.begin(), {
      {"SCENARIO_1936", "1936: The Road to War"},
      {"SCENARIO_1936_TUTORIAL", "Tutorial, chapter 1: Germany in 1936"},
      {"ENG_36_DESC", "England holds the largest empire on earth, but its army is small and its treasury strained. "
                      "Rearm in time, keep the sea lanes open and hold the empire together."},
      {"FRA_36_DESC", "France stands behind its great fortified line, bound to its eastern allies. Its politics are "
                      "divided and its industry slow to rearm: can it keep the peace it won?"},
      {"GER_36_DESC", "Germany has thrown off the limits placed on its forces and rearms at speed. Its economy is "
                      "short of oil and rubber, and its neighbours watch every step."},
      {"ITA_36_DESC", "Italy is at war in Ethiopia and dreams of an empire around the Mediterranean. Its industry is "
                      "modest and its forces are spread thin."},
      {"SOV_36_DESC", "The Soviet Union builds heavy industry at a furious pace. Its army is vast but its officer "
                      "corps uneasy, and enemies wait on both of its borders."},
      {"JAP_36_DESC", "Japan holds Korea, Taiwan and the puppet state of Manchukuo, and eyes the rest of China. It "
                      "depends on imported oil and steel for its fleet and armies."},
      {"USA_36_DESC", "The United States is recovering from the great depression and wants no part of foreign wars. "
                      "Its industrial strength is unmatched, if it can be roused."},
  });
  return texts;
}

void WriteScenario1936(DataFolder& out) {
  const auto started = std::chrono::steady_clock::now();
  const std::string previousRoot = platform::GetDataRoot();
  platform::SetDataRoot(out.Root());
  platform::ClearPathCache();
  InstallCountrySeams();
  GameTimer timer;
  GameTimer* previousTimer = TheGameTimer;
  TheGameTimer = &timer;
  timer.SetDate(GameDate(0, 0, 0, 1936));

  World1936 world = BuildWorld1936(QOR_SAMPLE_OWNERS_TABLE, out.Root());
  LoadGameProvinces();
  out.MakeFolder("scenarios\\1936");
  out.MakeFolder("scenarios\\save games");
  out.MakeFolder("Tutorial");

  // Countries, in index order, each with its provinces and its capital.
  std::vector<uint32_t> tags;
  for (size_t id = 1; id < world.owner.size(); ++id)
    if (world.owner[id]) tags.push_back(world.owner[id]);
  std::sort(tags.begin(), tags.end());
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  for (uint32_t index : tags) {
    Country* c = CreateCountry(index);
    c->capital = static_cast<uint32_t>(world.capital.at(index));
  }
  // Korea is Japan's colony, not part of its nation: a nation to set free.
  std::set<uint32_t> colonial;
  for (const ProvinceRow& row : world.provinces)
    if (row.region == "Korea" && row.id > 0) colonial.insert(static_cast<uint32_t>(row.id));
  for (size_t id = 1; id < world.owner.size(); ++id) {
    if (!world.owner[id]) continue;
    CountryTable[world.owner[id]]->owned_provinces.AddTail(static_cast<uint32_t>(id));
    if (!colonial.count(static_cast<uint32_t>(id)))
      CountryTable[world.owner[id]]->national_provinces.AddTail(static_cast<uint32_t>(id));
    CountryTable[world.controller[id]]->controlled_provinces.AddTail(static_cast<uint32_t>(id));
  }
  // An economy to run: industry in every capital, the majors' larger, and stocks for a few
  // months of it.
  for (uint32_t index : tags) {
    bool major = false;
    for (const char* m : kMajors) major = major || FindCountryByTag(m) == index;
    Country* c = CountryTable[index];
    // Czechoslovakia's arms works make it the one minor with a treasury for diplomacy.
    const float industry = major ? 20.0f : index == FindCountryByTag("CZE") ? 10.0f : 3.0f;
    AddImprovementAmount(*GetProvince(c->capital), 1, industry);
    c->energy = 200.0f * industry;
    c->metal = 100.0f * industry;
    c->rare_materials = 50.0f * industry;
    c->oil = 50.0f * industry;
    c->supplies = 100.0f * industry;
    // A great power's treasury carries a player's research teams through the year, whose
    // salaries outrun what the consumer goods of 1936 bring in.
    c->money = (major ? 100.0f : 20.0f) * industry;
    c->manpower = 10.0f * industry;
    // The IC a player starts with: a 1936 army eats about a tenth of its country's IC in
    // supplies, and its stock covers the rest. At the engine's forty in a hundred the player's
    // country made four times what its army ate, and every computer country short of a supply
    // asked it for one: a trade offer a week opened over the player's screens.
    c->consumer = 0.40f;
    c->production = 0.51f;
    c->supply = 0.09f;
    // The railways of 1936 move an army across its country within days: the rail move runs at
    // its full rate, not at the half a mission not yet researched gets.
    c->task_efficiency[MISSION_STRAT_REDEPLOY] = 1.0f;
  }
  // Germany's second industrial region: forty IC give its research a third slot.
  const uint32_t germany = FindCountryByTag("GER");
  for (size_t id = world.owner.size() - 1; id > 0; --id)
    if (world.owner[id] == germany && world.controller[id] == germany &&
        static_cast<int>(id) != world.capital.at(germany)) {
      AddImprovementAmount(*GetProvince(static_cast<uint32_t>(id)), 1, 20.0f);
      break;
    }
  // The naval powers' home ports, whence their landings sail (Japan's towards the Chinese
  // coast, Britain's across the Channel) and their admirals keep their base fleets: France's,
  // Germany's, Italy's and the United States' where their home fleets lie.
  for (uint32_t id : {587u, 19u, 1817u, 1145u, 584u, 328u, 970u})
    AddImprovementAmount(*GetProvince(id), kNavalBase, 1.0f);
  AddRelations1936();
  AddPolicies1936();
  AddSpies1936();
  AddStartingTechnologies1936();
  InitIdRegistries(TypedId(), 0);
  AddForces1936(world);
  AddBorderCorps1936(world);
  AddChineseArmy1936(world);
  AddRedArmy1936(world);
  AddKwantungArmy1936(world);
  AddMinorArmies1936(world);
  AddOverLimitCorps1936(world);
  AddProduction1936(world);
  AddForcePool1936();
  AddConvoys1936(world);
  AddConstructionSites1936();

  // The editor's split layout: victory points, the provinces and each country in a file of
  // their own. Capitals carry the victory points, the majors' more.
  std::vector<ScriptNode*> points;
  for (uint32_t index : tags) {
    bool major = false;
    for (const char* m : kMajors) major = major || FindCountryByTag(m) == index;
    auto* block = new ScriptBlockNode;
    block->AddChild(Section(KW_id, new ScriptIntNode(world.capital.at(index))));
    block->AddChild(Section(KW_points, new ScriptIntNode(major ? 10 : 5)));
    points.push_back(Section(KW_province, block));
  }
  // The great cities of the great powers, of China and of Spain count too: a war is not won by one march
  // on a capital, and a country that has lost its capital fights on from the rest.
  struct City {
    const char* tag;
    double lat, lon;
  };
  constexpr City kCities[] = {
      {"CHI", 30.59, 114.30}, {"CHI", 29.56, 106.55}, {"CHI", 34.34, 108.94}, {"CHI", 28.23, 112.94},
      {"CHI", 23.13, 113.26}, {"CHI", 25.04, 102.71}, {"SOV", 59.93, 30.36},  {"SOV", 50.45, 30.52},
      {"SOV", 48.71, 44.51},  {"SOV", 49.99, 36.23},  {"SOV", 56.84, 60.60},  {"GER", 53.55, 9.99},
      {"GER", 48.14, 11.58},  {"GER", 50.94, 6.96},   {"ITA", 45.46, 9.19},   {"ITA", 40.85, 14.27},
      {"FRA", 45.76, 4.84},   {"FRA", 43.30, 5.37},   {"FRA", 44.84, -0.58},  {"ENG", 52.49, -1.89},
      {"ENG", 55.86, -4.25},  {"JAP", 34.69, 135.50}, {"USA", 40.71, -74.00}, {"USA", 41.88, -87.63},
      {"USA", 37.77, -122.42},
      // Spain's great cities, so that neither side of its civil war falls with one city.
      {"SPA", 41.39, 2.17},   {"SPA", 39.47, -0.38},  {"SPA", 37.39, -5.98},  {"SPA", 41.65, -0.88},
      {"SPA", 43.26, -2.93},  {"SPA", 37.98, -1.13},  {"SPA", 40.97, -5.66},  {"SPA", 43.36, -8.41},
      // and its islands and Moroccan shore, beyond the sea from the other side's armies
      {"SPA", 39.57, 2.65},   {"SPA", 35.57, -5.37},
      // China's west, where its government fought on from after 1938.
      {"CHI", 30.66, 104.07}, {"CHI", 26.65, 106.63}, {"CHI", 30.05, 101.96}, {"CHI", 28.68, 115.86},
      {"CHI", 34.75, 113.62},
      // The Soviet Union's cities beyond the Volga, where its government and industry went in
      // 1941: it is not beaten in Europe alone.
      {"SOV", 53.20, 50.15},  {"SOV", 55.03, 82.92},  {"SOV", 41.30, 69.24},  {"SOV", 54.99, 73.37},
      {"SOV", 43.12, 131.90}};
  std::set<int> counted;
  for (const auto& [index, id] : world.capital) counted.insert(id);
  for (const City& city : kCities) {
    const uint32_t index = FindCountryByTag(city.tag);
    const int id = world.landAt ? world.landAt(city.lat, city.lon) : 0;
    if (id <= 0 || id >= static_cast<int>(world.owner.size()) || world.owner[id] != index || !counted.insert(id).second)
      continue;
    auto* block = new ScriptBlockNode;
    block->AddChild(Section(KW_id, new ScriptIntNode(id)));
    block->AddChild(Section(KW_points, new ScriptIntNode(3)));
    points.push_back(Section(KW_province, block));
  }
  WriteSections("scenarios\\1936\\vp.inc", points);
  std::vector<ScriptNode*> provinces;
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (GetProvince(id)->HasSavedState()) provinces.push_back(Section(KW_province, GetProvince(id)->ToScriptNode()));
  WriteSections("scenarios\\1936\\provinces.inc", provinces);
  std::vector<std::string> includes = {"scenarios\\1936\\vp.inc", "scenarios\\1936\\provinces.inc"};
  for (uint32_t index : tags) {
    const std::string path = std::string("scenarios\\1936\\") + CountryTable[index]->tag + ".inc";
    ScriptBlockNode* section = CountryTable[index]->ToScriptNode();
    LeaveOutPreferences(section);
    LeadOverLimitCorps1936(index, section);
    WriteSections(path, {Section(KW_country, section)});
    includes.push_back(path);
  }
  // The other scenarios share the includes as the editor lays them out (LayOutScenario1936):
  // the provinces go with their owners, so they do not name provinces.inc.
  std::vector<std::string> editedIncludes = includes;
  editedIncludes.erase(editedIncludes.begin() + 1);
  auto mainFile = [&](const std::string& path, bool tutorial, const std::string& played = "GER",
                      const std::string& script = "") {
    std::vector<ScriptNode*> sections;
    sections.push_back(Section(KW_name, new ScriptStringNode(tutorial ? "SCENARIO_1936_TUTORIAL" : "SCENARIO_1936")));
    sections.push_back(Section(KW_header, Header(tutorial, played, script)));
    sections.push_back(Section(KW_globaldata, GlobalData1936()));
    const bool edited = path != "scenarios\\1936.kqg";
    for (const std::string& inc : edited ? editedIncludes : includes)
      sections.push_back(Section(KW_include, new ScriptStringNode(inc.c_str())));
    if (!tutorial) sections.push_back(Section(KW_event, new ScriptStringNode("db\\events\\1936.txt")));
    WriteSections(path, sections);
  };
  WriteEvents1936(out, world);
  // The one scenario a player is offered: the whole game. Games with a rule switched off are
  // the tests' own, written beside them from this one.
  mainFile("scenarios\\1936.kqg", false);
  mainFile("Tutorial\\Chapter1", true);
  // The chapters the tutorial screen starts; chapter 6 plays Japan.
  for (int chapter = 1; chapter <= 6; ++chapter)
    mainFile("Tutorial\\Chapter" + std::to_string(chapter) + ".kqg", true, chapter == 6 ? "JAP" : "GER",
             TutorialScriptOf(chapter));
  WriteTutorialScripts(out, world.capital.at(FindCountryByTag("GER")));

  DeleteGame1936();

  WriteCountryCsv1936(out, world);
  std::vector<uint32_t> minors;
  for (uint32_t index : tags) {
    bool major = false;
    for (const char* m : kMajors) major = major || FindCountryByTag(m) == index;
    if (!major) minors.push_back(index);
  }
  WriteMinorCabinets1936(out, minors);
  WriteSavedGame1936("scenarios\\1936.kqg", "scenarios\\save games\\1936 sample.kqg");

  DeleteAllPalettes();  // the countries' shared palettes
  TheGameTimer = previousTimer;
  RemoveCountrySeams();
  platform::SetDataRoot(previousRoot);
  platform::ClearPathCache();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::fprintf(stderr, "sampledata: the 1936 scenario in %.1f s\n", took.count());
}

// Needs the files of WriteScenario1936 in place. It loads them as the editor does, saves them
// unchanged, and then removes the one include that the saved scenario no longer names.
void LayOutScenario1936(DataFolder& out) {
  const std::string root = out.Root() + "/";
  TWorld world(nullptr);
  world.Load(root);
  TScenario scenario(nullptr);
  scenario.Load(root, "1936");
  scenario.SaveEdited("1936", "scenarios\\1936\\", false, &world);
  // The provinces now stand with their owners: the game's provinces.inc is named no more.
  std::ifstream in(root + "scenarios/1936.kqg", std::ios::binary);
  const std::string main((std::istreambuf_iterator<char>(in)), {});
  // The check comes before the removal: were the file still named, deleting it would leave the
  // scenario with an include that cannot be read.
  if (main.find("provinces.inc") != std::string::npos)
    throw std::runtime_error("scenarios\\1936.kqg: provinces without an owner went into provinces.inc");
  std::filesystem::remove(root + "scenarios/1936/provinces.inc");
}

}  // namespace sample
