// The map tables the game's offline builders make of the world: the id map from the
// outlines, the bounding boxes, the cell and influence grids and the four tile levels; and
// the terrain texture index.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "WorldInternal.h"
#include "platform/PathResolver.h"
#include "world/IdMap.h"
#include "world/MapBuilders.h"
#include "world/ProvinceLocator.h"

namespace sampleworld {

using namespace detail;

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  return v ^ (v >> 16);
}

// Our own relief: flat at sea and on plains, a gentle swell on hills, rough in mountains.
int32_t Shade(const WorldModel& m, int32_t x, int32_t y, uint32_t id) {
  const int terrain = id < m.provinces.size() ? m.provinces[id].terrain : kOcean;
  const uint32_t noise = Hash(static_cast<uint32_t>((y >> 2) * 7919 + (x >> 2)));
  switch (terrain) {
    case kOcean:
    case kRiver: return 120;
    case kMountain: return 40 + static_cast<int32_t>(noise % 120);
    case kHills: return 70 + static_cast<int32_t>(noise % 40);
    case kForest: return 90;
    case kJungle: return 95;
    case kMarsh: return 85;
    case kDesert: return 50;
    case kUrban: return 75;
    default: return 70;
  }
}

// map\index.tbl: per zoom-0 map tile (column by column) the texture of the terrain under its
// centre, one of four variants; sea, plains and no terrain name a column beyond the picture
// (11 columns, one per terrain), which leaves the tile untextured.
void WriteTerrainIndex(const WorldModel& m, const std::filesystem::path& path) {
  constexpr uint32_t kNoTexture = 0xFF;
  std::string out;
  out.reserve(4 * 936 * 360);
  for (int32_t column = 0; column < 936; ++column)
    for (int32_t row = 0; row < 360; ++row) {
      const int id = m.ProvinceAt(column * 32 + 16, row * 32 + 16);
      const int terrain = id > 0 && id < static_cast<int>(m.provinces.size()) ? m.provinces[id].terrain : kOcean;
      const uint32_t variant = Hash(static_cast<uint32_t>(column * 360 + row)) & 3;
      const uint32_t v = terrain >= kForest && terrain <= kUrban ? static_cast<uint32_t>(terrain) | variant << 8 : kNoTexture;
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void BuildMapTables(const WorldModel& m, const std::string& dataDir) {
  const std::filesystem::path dir(dataDir);
  const std::string root = platform::GetDataRoot();
  platform::SetDataRoot(dataDir);
  platform::ClearPathCache();
  struct Restore {
    std::string root;
    ~Restore() {
      platform::SetDataRoot(root);
      platform::ClearPathCache();
    }
  } restore{root};
  const std::string world = ReadBytes(dir / "map" / "id.tbl");
  if (!BuildIdTable("db\\province.csv", "map\\id.tbl")) throw std::runtime_error("the id table builder failed");
  if (ReadBytes(dir / "map" / "id.tbl") != world) throw std::runtime_error("the id table builder's map differs from the world's");
  Stage("id table built from the outlines");
  IdMap ids;
  if (!ids.Load("map\\id.tbl")) throw std::runtime_error("map\\id.tbl does not load");
  const std::string boxes = ReadBytes(dir / "map" / "boundbox.tbl");
  if (!BuildBoundingBoxes(ids, "map\\boundbox.tbl")) throw std::runtime_error("the bounding box builder failed");
  if (ReadBytes(dir / "map" / "boundbox.tbl") != boxes) throw std::runtime_error("the bounding box builder's boxes differ from the world's");
  if (!ProvinceLocator::BuildGrid(ids, "map\\idgrid.tbl")) throw std::runtime_error("the cell grid builder failed");
  std::vector<uint8_t> terrain(kProvinceRecords + 1, kClear);
  for (const ProvinceData& p : m.provinces) terrain[p.id] = static_cast<uint8_t>(p.terrain);
  if (!ProvinceLocator::LoadGrid() || !BuildIncGrid(ids, terrain, "map\\incgrid.tbl"))
    throw std::runtime_error("the influence grid builder failed");
  Stage("cell and influence grids built");
  WriteTerrainIndex(m, dir / "map" / "index.tbl");
  // The usable neighbours of each province: its list up to the first river, as the game reads it.
  std::vector<std::vector<uint32_t>> neighbours(kProvinceRecords);
  for (int p = 1; p < kProvinceRecords; ++p)
    for (uint32_t e = m.adjStart[p]; e < m.adjStart[p + 1]; ++e) {
      const uint32_t n = m.adjEntries[e].neighbour;
      if (n < m.provinces.size() && m.provinces[n].terrain == kRiver) break;
      neighbours[p].push_back(n);
    }
  Relief relief;
  relief.shade = [&m](int32_t x, int32_t y, uint32_t id) { return Shade(m, x, y, id); };
  relief.flat = [&m](uint32_t id) {
    const int t = id < m.provinces.size() ? m.provinces[id].terrain : kOcean;
    return t != kMountain && t != kHills;
  };
  for (int32_t level = 0; level < kTileLevelCount; ++level) {
    const std::string path = "map\\lightmap" + std::to_string(level + 1) + ".tbl";
    if (!BuildTileLevels(ids, relief, neighbours, level, path.c_str())) throw std::runtime_error("the tile level builder failed");
    Stage(path.c_str());
  }
  if (!ProvinceLocator::WriteLevelChecks()) throw std::runtime_error("the tile levels fail their checks");
  Stage("cell grid and tile levels built");
}

}  // namespace sampleworld
