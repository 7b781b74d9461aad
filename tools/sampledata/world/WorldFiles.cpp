#include "World.h"
#include "WorldInternal.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "platform/PathResolver.h"
#include "world/AdjacencyBuilder.h"
#include "world/GeographyNames.h"

namespace sampleworld {

using namespace detail;

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Infrastructure in percent by continent: the industrial heartlands are better connected.
int Infrastructure(int continent) {
  switch (continent) {
    case 3: return 60;
    case 1: return 50;
    case 4: return 25;
    default: return 20;
  }
}

// The raw daily output of a land province: oil, metal, energy and rare materials. Every land
// province yields some, the industrial heartlands more, so that a country's provinces keep
// its industry running once the scenario's opening stocks are spent; deserts hold the oil.
struct RawOutput {
  int oil, metal, energy, rareMaterials;
};
RawOutput ProvinceOutput(int continent, int terrain) {
  const bool heartland = continent == 3 || continent == 1;
  RawOutput out{0, heartland ? 3 : 1, heartland ? 5 : 2, 1};
  if (terrain == kDesert) out.oil = 3;
  return out;
}

// The continent a province is filed under in db\province.csv, by the names the editor's
// vocabulary holds: it has no "Oceania", and the game counts Oceania with Asia wherever it
// groups countries by continent, so those provinces are filed under "Asia".
std::string ContinentCell(const GeoReference& ref, int continent) {
  if (continent <= 0 || continent >= static_cast<int>(ref.continents.size())) return "-";
  const std::string& name = ref.continents[continent];
  return name == "Oceania" ? std::string("Asia") : name;
}

}  // namespace

void WriteProvinceTable(const WorldModel& m, const GeoReference& ref, const std::string& path) {
  std::string out =
      "Id;Name;Area;Region;Continent;Climate;Terrain;SizeModifier;AirCapacity;Infrastructure;City;Beaches;"
      "Port Allowed;Port Seazone;IC;Manpower;Oil;Metal;Energy;Rare materials;City XPos;City YPos;Army XPos;"
      "Army YPos;Port XPos;Port YPos;Beach XPos;Beach YPos;Beach Icon;Fort XPos;Fort YPos;AA XPos;AA YPos;"
      "Counter X;Counter Y;;;;;;;;;;;Outline\r\n";
  char buf[64];
  for (const ProvinceData& p : m.provinces) {
    const bool sea = p.terrain == kOcean || p.terrain == kRiver;
    std::string row = std::to_string(p.id) + ";";
    row += p.id == 0 ? "" : "PROV" + std::to_string(p.id);
    row += ";" + (p.id == 0 ? std::string("-") : ref.areas[p.area].name);
    row += ";" + (p.id == 0 ? std::string("-") : ref.regions[p.region].name);
    row += ";" + ContinentCell(ref, p.continent);
    row += ";" + (p.climate == 0 ? std::string("-") : ref.climates[p.climate]);
    row += ";" + std::string(p.id == 0 ? "Clear" : TerrainName(p.terrain, p.lake));
    const bool coast = p.portSeaZone > 0;
    const int infra = sea || p.id == 0 ? 0 : Infrastructure(p.continent);
    const int manpower = sea || p.id == 0 ? 0 : (p.continent == 3 ? 2 : 1);
    const RawOutput raw = sea || p.id == 0 ? RawOutput{0, 0, 0, 0} : ProvinceOutput(p.continent, p.terrain);
    std::snprintf(buf, sizeof buf, ";0;0;%d;0;%d;%d;%d;0;%d;%d;%d;%d;%d", infra, coast ? 1 : 0, coast ? 1 : 0,
                  p.portSeaZone, manpower, raw.oil, raw.metal, raw.energy, raw.rareMaterials);
    row += buf;
    auto point = [&](MapPoint pt) {
      std::snprintf(buf, sizeof buf, ";%d;%d", pt.x, pt.y);
      row += buf;
    };
    MapPoint none{0, 0};
    point(p.city);                           // city
    point(p.city);                           // army
    point(coast ? p.port : none);            // port
    point(coast ? p.port : none);            // beach
    row += ";0";                             // beach icon
    point(none);                             // fort
    point(none);                             // anti-aircraft
    point(p.id == 0 ? none : p.city);        // counter
    row += ";;;;;;;;;;";                     // fields 35 to 44; the outline's builder reads from field 45 on
    for (const MapPoint& pt : p.outline) {
      std::snprintf(buf, sizeof buf, ";%d;%d", pt.x, pt.y);
      row += buf;
    }
    row += ";-1\r\n";
    out += row;
  }
  WriteFile(path, out);
}

std::string AdjacencyTableBytes(const WorldModel& m) {
  std::string out;
  for (int p = 0; p <= kProvinceRecords; ++p) PutU32(out, p == 0 ? 0 : m.adjStart[p]);
  for (const AdjEntry& e : m.adjEntries) {
    PutU32(out, e.neighbour);
    PutU32(out, e.kind);
    PutU32(out, e.through);
  }
  return out;
}

void BuildAdjacencyFile(const WorldModel& m, const std::string& dataDir) {
  std::vector<uint8_t> terrain(kProvinceRecords + 1, kClear);
  for (const ProvinceData& p : m.provinces) terrain[p.id] = static_cast<uint8_t>(p.terrain);
  const std::string root = platform::GetDataRoot();
  platform::SetDataRoot(dataDir);
  platform::ClearPathCache();
  const bool built = BuildAdjacencyTable(terrain, "map\\id.tbl", "map\\adjacent.tbl");
  platform::SetDataRoot(root);
  platform::ClearPathCache();
  if (!built) throw std::runtime_error("the adjacency builder failed on map\\id.tbl");
  std::ifstream in(std::filesystem::path(dataDir) / "map" / "adjacent.tbl", std::ios::binary);
  const std::string made((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The touch counter tuned the world for the builder; both must see the same graph.
  if (made != AdjacencyTableBytes(m)) throw std::runtime_error("the adjacency builder's table differs from the generator's");
}

std::vector<std::pair<std::string, std::string>> WorldTexts(const WorldModel& m, const GeoReference& ref) {
  std::vector<std::pair<std::string, std::string>> texts;
  // Province names of our own: the area's name, numbered when the area has several. An area
  // named for two lands ("Baden_Wurttemberg") gives the first half of its provinces the first
  // land's name and the rest the second's, so that a name fits the panels' lists.
  std::map<int, int> inArea, seen;
  for (const ProvinceData& p : m.provinces)
    if (p.id > 0) ++inArea[p.area];
  for (const ProvinceData& p : m.provinces) {
    if (p.id == 0) continue;
    std::string name = ref.areas[p.area].name;
    const int count = inArea[p.area];
    int number = ++seen[p.area];
    if (const size_t pair = name.find('_'); pair != std::string::npos && count > 1) {
      const int first = (count + 1) / 2;
      const bool second = number > first;
      const int inPart = second ? count - first : first;
      if (second) {
        name.erase(0, pair + 1);
        number -= first;
      } else {
        name.resize(pair);
      }
      if (inPart > 1) name += " " + std::to_string(number);
    } else {
      for (char& c : name)
        if (c == '_') c = ' ';
      if (count > 1) name += " " + std::to_string(number);
    }
    texts.push_back({"PROV" + std::to_string(p.id), name});
  }
  // The geography tables' keys, each once (two areas share a key).
  std::map<std::string, bool> keys;
  for (const GeographyTable* table : {&kContinentTable, &kClimateTable, &kRegionTable, &kAreaTable})
    for (int32_t i = 0; i < table->count; ++i) {
      const std::string key = table->Key(i);
      if (keys.emplace(key, true).second) texts.push_back({key, table->Name(i)});
    }
  return texts;
}

void WriteBoundBoxes(const WorldModel& m, const std::string& path) {
  std::string out;
  for (const ProvinceData& p : m.provinces)
    for (int v : p.box) PutU32(out, static_cast<uint32_t>(v));
  WriteFile(path, out);
}

void WriteAdjacencyDefinitions(const WorldModel& m, const std::string& path) {
  std::string out = "From;To;Type;Through\r\n";
  for (const AdjDef& d : m.adjDefs)
    out += std::to_string(d.a) + ";" + std::to_string(d.b) + ";" + d.type + ";" + std::to_string(d.through) + "\r\n";
  out += "-1;-1;;-1\r\n";
  WriteFile(path, out);
}

void WriteIdMap(const WorldModel& m, const std::string& path) {
  std::string out;
  out.reserve(4 + 4 * kMapHeight + 4 * m.runs.size());
  PutU32(out, static_cast<uint32_t>(m.runs.size()));
  for (uint32_t s : m.rowStart) PutU32(out, s);
  for (const auto& [x, id] : m.runs) {
    PutU16(out, x);
    PutU16(out, static_cast<uint16_t>(id));
  }
  WriteFile(path, out);
}

// Half-resolution picture: land areas in warm colours, sea areas in blues, lakes light blue,
// province boundaries darker and area boundaries black.
void WriteOverview(const WorldModel& m, const std::string& path) {
  const int w = kCellsX / 2, h = kCellsY / 2;
  const int rowBytes = (w * 3 + 3) & ~3;
  std::string out;
  PutU16(out, 0x4D42);
  PutU32(out, 54 + rowBytes * h);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);
  PutU32(out, w);
  PutU32(out, h);
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);
  PutU32(out, rowBytes * h);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  auto colour = [&](const ProvinceData& p, int& r, int& g, int& b) {
    uint32_t hsh = static_cast<uint32_t>(p.area) * 2654435761u;
    if (p.lake) {
      r = 150, g = 200, b = 255;
    } else if (p.terrain == kOcean) {
      r = 20 + (hsh >> 8) % 40, g = 60 + (hsh >> 16) % 60, b = 140 + (hsh >> 24) % 80;
    } else {
      r = 120 + (hsh >> 8) % 130, g = 90 + (hsh >> 16) % 130, b = 30 + (hsh >> 24) % 80;
    }
  };
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      int id = m.CellAt(2 * x, 2 * y);
      const ProvinceData& p = m.provinces[id];
      int r, g, b;
      colour(p, r, g, b);
      bool provEdge = false, areaEdge = false;
      for (int k = 0; k < 4; ++k) {
        int cx = WrapX(2 * x + (k & 1)), cy = std::min(2 * y + (k >> 1), kCellsY - 1);
        int other = m.CellAt(cx, cy);
        if (other != id) {
          provEdge = true;
          if (m.provinces[other].area != p.area) areaEdge = true;
        }
      }
      if (areaEdge) r = g = b = 0;
      else if (provEdge) r = r * 3 / 5, g = g * 3 / 5, b = b * 3 / 5;
      row.push_back(static_cast<char>(b));
      row.push_back(static_cast<char>(g));
      row.push_back(static_cast<char>(r));
    }
    row.resize(rowBytes, '\0');
    out += row;
  }
  WriteFile(path, out);
}

}  // namespace sampleworld

std::vector<std::pair<std::string, std::string>> WriteWorld(const std::string& dataDir) {
  using namespace sampleworld;
  GeoReference ref = LoadGeoReference(DefaultGeoReferencePath());
  WorldModel m = BuildWorld(ref, DefaultDcwPath());
  const std::filesystem::path dir(dataDir);
  WriteProvinceTable(m, ref, (dir / "db" / "province.csv").string());
  WriteBoundBoxes(m, (dir / "map" / "boundbox.tbl").string());
  WriteAdjacencyDefinitions(m, (dir / "map" / "adj-defs.csv").string());
  WriteIdMap(m, (dir / "map" / "id.tbl").string());
  BuildAdjacencyFile(m, dataDir);
  BuildMapTables(m, dataDir);
  std::filesystem::path parent = std::filesystem::absolute(dir).lexically_normal().parent_path();
  if (parent.empty()) parent = dir;
  WriteOverview(m, (parent / "world-overview.bmp").string());
  return WorldTexts(m, ref);
}
