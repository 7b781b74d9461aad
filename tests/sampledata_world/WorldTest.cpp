/*
 * Writes a sample world to disk once per test run and checks that its data files agree with one
 * another and with the fixed geography tables. WorldEnvironment's SetUp writes the files, parses
 * the province table, the adjacency table and the run-length id map, and leaves the result in
 * g_world, which the tests read and TearDown deletes. Parsing is lenient: short rows are dropped
 * and a table of the wrong size leaves its parsed form empty, and the size assertions in the tests
 * report it. Several later tests take the id map as the reference and derive boxes, outline fills
 * and adjacency from it for comparison. Tests that write files of their own use sibling folders,
 * so the shared world stays as first written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "World.h"
#include "WorldModel.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"
#include "world/AdjacencyBuilder.h"

namespace fs = std::filesystem;
using namespace sampleworld;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads four bytes as a little-endian number: 10 02 00 00 (hex) gives 528. Each byte goes through
// unsigned char first, since a plain char of 0x80 or more may be negative and would set the upper
// bits. The caller must make sure that off + 3 lies inside the string.
uint32_t U32(const std::string& b, size_t off) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[off])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 3])) << 24;
}

struct Row {
  int id = 0;
  std::string area, region, continent, terrain;
  // Province id of the sea the port opens on; a value above 0 marks a province with a port.
  int portSeaZone = 0;
  // All columns as text. Columns 0 to 44 are fixed and the outline starts at 45, closed by "-1",
  // so a record without an outline has exactly 46.
  std::vector<std::string> fields;
};

// The run-length province map as the file holds it; empty when the file's sizes do not add up.
struct IdRuns {
  std::vector<uint32_t> rowStart;         // kMapHeight + 1: the run count closes the last row
  std::vector<std::pair<int, int>> runs;  // x, id

  // Ids of row y from x = 0 to kMapWidth - 1.
  void DecodeRow(int y, int16_t* out) const {
    // Run r covers the pixels from its own x up to the x of run r + 1, so the row's last run only
    // marks the end and its id is not painted. Runs at x 0, 100 and the map's width paint 0 to 99
    // with the first id and the rest with the second.
    for (uint32_t r = rowStart[y]; r + 1 < rowStart[y + 1]; ++r) {
      int from = std::clamp(runs[r].first, 0, kMapWidth), to = std::clamp(runs[r + 1].first, 0, kMapWidth);
      // Clamping cuts a closing run beyond the map's width back to the buffer, and the max turns a
      // descending pair of runs into an empty fill instead of a backward range.
      std::fill(out + from, out + std::max(from, to), static_cast<int16_t>(runs[r].second));
    }
  }
};

// File layout: the run count, one start index per map row, then four bytes per run. The size must
// match the count exactly, otherwise the result stays empty. The length test comes first so that
// the count and the start indices can be read at all.
IdRuns ParseIdRuns(const std::string& b) {
  IdRuns m;
  if (b.size() < 4 + 4 * static_cast<size_t>(kMapHeight)) return m;
  uint32_t count = U32(b, 0);
  if (b.size() != 4 + 4 * static_cast<size_t>(kMapHeight) + 4 * static_cast<size_t>(count)) return m;
  for (int y = 0; y < kMapHeight; ++y) m.rowStart.push_back(U32(b, 4 + 4 * y));
  // The file stores no end for the last row. Adding the count gives row y the range from
  // rowStart[y] to rowStart[y + 1] for the last row too.
  m.rowStart.push_back(count);
  const size_t base = 4 + 4 * static_cast<size_t>(kMapHeight);
  m.runs.reserve(count);
  for (uint32_t r = 0; r < count; ++r) {
    size_t off = base + 4 * static_cast<size_t>(r);
    int x = static_cast<unsigned char>(b[off]) | static_cast<unsigned char>(b[off + 1]) << 8;
    // The id is signed, unlike x: bytes FF FF give -1 here but would give 65535 as an x.
    int id = static_cast<int16_t>(static_cast<unsigned char>(b[off + 2]) | static_cast<unsigned char>(b[off + 3]) << 8);
    m.runs.push_back({x, id});
  }
  return m;
}

// Terrain code of a terrain name as the province table's reader maps it.
int TerrainCode(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kNames[] = {"clear", "forest", "mountain", "desert", "marsh", "hills", "jungle", "urban"};
  for (int i = 0; i < 8; ++i)
    if (name == kNames[i]) return i;
  if (name == "sea" || name == "ocean") return 8;
  if (name == "river" || name == "lake") return 9;
  // An unknown name gets the same code as "clear", so a misspelt terrain does not show up here.
  return 0;
}

struct World {
  fs::path dir;
  std::vector<Row> rows;
  std::vector<std::vector<uint32_t>> neighbours;  // by province id
  std::vector<std::vector<uint32_t>> kinds;
  std::string adjacency;
  std::string idFile;
  IdRuns idmap;
};

World* g_world = nullptr;

class WorldEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto* w = new World;
    // The process id keeps test processes that run side by side apart. The world goes into a
    // "data" subfolder, so its parent can hold further output and be removed as a whole.
    w->dir = fs::path(QOR_TEST_BINARY_DIR) / "tmp" / ("world." + std::to_string(getpid())) / "data";
    fs::remove_all(w->dir.parent_path());
    WriteWorld(w->dir.string());
    std::ifstream in(w->dir / "db" / "province.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Row r;
      std::stringstream s(line);
      std::string f;
      while (std::getline(s, f, ';')) r.fields.push_back(f);
      // The last column read below is 13, but a row with fewer than 46 columns cannot hold even an
      // empty outline. Dropping one shifts the rows after it, which the record count and id order
      // test reports.
      if (r.fields.size() < 46) continue;
      r.id = std::stoi(r.fields[0]);
      r.area = r.fields[2];
      r.region = r.fields[3];
      r.continent = r.fields[4];
      r.terrain = r.fields[6];
      r.portSeaZone = std::stoi(r.fields[13]);
      w->rows.push_back(r);
    }
    w->adjacency = ReadAll(w->dir / "map" / "adjacent.tbl");
    w->neighbours.resize(kProvinceRecords);
    w->kinds.resize(kProvinceRecords);
    // 188756 bytes are 2609 offsets of 4 bytes (10436) and 14860 entries of 12 bytes. With another
    // size the neighbour lists stay empty, so no offset from a malformed table is followed.
    if (w->adjacency.size() == 188756) {
      for (int p = 1; p < kProvinceRecords; ++p)
        for (uint32_t e = U32(w->adjacency, 4 * p); e < U32(w->adjacency, 4 * (p + 1)); ++e) {
          // The offsets count entries, not bytes: province p owns entries offset[p] up to but not
          // including offset[p + 1], and each entry opens with the neighbour's id.
          w->neighbours[p].push_back(U32(w->adjacency, 10436 + 12 * e));
          w->kinds[p].push_back(U32(w->adjacency, 10436 + 12 * e + 4));
        }
    }
    w->idFile = ReadAll(w->dir / "map" / "id.tbl");
    w->idmap = ParseIdRuns(w->idFile);
    g_world = w;
  }
  void TearDown() override {
    // Removing the parent also clears the "again" and "rebuilt" folders that tests create beside
    // the world.
    fs::remove_all(g_world->dir.parent_path());
    delete g_world;
  }
};

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the environment, so nothing here deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

// Looks up by position, which equals the id only while the table has every record in order. A
// negative or too large id throws std::out_of_range instead of reading past the rows.
const Row& RowOf(int id) { return g_world->rows.at(static_cast<size_t>(id)); }

// Lakes count as sea here, so checks that mean the open sea compare the terrain with "Ocean"
// themselves.
bool IsSea(const Row& r) { return r.terrain == "Ocean" || r.terrain == "Lake"; }

}  // namespace

TEST(SampleWorld, ProvinceTableHasEveryRecordInIdOrder) {
  ASSERT_EQ(g_world->rows.size(), static_cast<size_t>(kProvinceRecords));
  for (int i = 0; i < kProvinceRecords; ++i) {
    EXPECT_EQ(g_world->rows[i].id, i);
    // The outline's closing "-1" must be the very last column, because the outline test drops the
    // last column as the terminator.
    EXPECT_EQ(g_world->rows[i].fields.back(), "-1") << "outline of " << i << " is not ended";
    if (i > 0) {
      EXPECT_GT(g_world->rows[i].fields.size(), 46u) << "province " << i << " has no outline";
    }
  }
}

TEST(SampleWorld, NamedPlacesLieWhereTheirNamesSay) {
  // Every province of an area carries that area's region and continent.
  struct Case { const char* area; const char* region; const char* continent; };
  // A null region or continent leaves that column unchecked; for the Bay of Biscay only the
  // existence of the area is tested.
  const Case cases[] = {
      {"Bavaria", "Germany", "Europe"},       {"Brandenburg", "Germany", "Europe"},
      {"Alabama", "Southeast US", "North America"}, {"Paris", "France", "Europe"},
      {"Bay of Biscay", nullptr, nullptr},    {"Honshu", "Japan", "Asia"},
  };
  for (const Case& c : cases) {
    int found = 0;
    for (const Row& r : g_world->rows) {
      if (r.area != c.area) continue;
      ++found;
      if (c.region) {
        EXPECT_EQ(r.region, c.region) << c.area;
      }
      if (c.continent) {
        EXPECT_EQ(r.continent, c.continent) << c.area;
      }
    }
    EXPECT_GT(found, 0) << "no province in " << c.area;
  }
  // A province at Munich is in Bavaria, one at Berlin in Brandenburg, one in the Bay of Biscay is sea;
  // Vienna lies in Austria and Malmo in Sweden, not in the areas across the border or the Sound.
  struct Spot { double lat, lon; const char* area; };
  for (const Spot& s : {Spot{48.14, 11.58, "Bavaria"}, Spot{52.52, 13.40, "Brandenburg"}, Spot{45.5, -4.5, "Bay of Biscay"},
                 Spot{48.2, 16.37, "Austria"}, Spot{55.6, 13.05, "Goetaland"}}) {
    MapPoint p = GeoToMap(s.lat, s.lon);
    // Read the id map row to find the province at the spot.
    std::string idmap = ReadAll(g_world->dir / "map" / "id.tbl");
    uint32_t start = U32(idmap, 4 + 4 * p.y);
    int id = -1;
    // Keeps the id of the last run that starts at or before p.x. The loop has no bound of its own:
    // it relies on the row's closing run, whose x is at least the map's width and so greater than
    // p.x.
    for (uint32_t r = start;; ++r) {
      size_t off = 4 + 4 * kMapHeight + 4 * r;
      int x = static_cast<unsigned char>(idmap[off]) | static_cast<unsigned char>(idmap[off + 1]) << 8;
      if (x > p.x) break;
      id = static_cast<int16_t>(static_cast<unsigned char>(idmap[off + 2]) | static_cast<unsigned char>(idmap[off + 3]) << 8);
    }
    ASSERT_GT(id, 0) << s.area;
    ASSERT_LT(id, kProvinceRecords) << s.area << " lies on a boundary";
    EXPECT_EQ(RowOf(id).area, s.area);
  }
}

TEST(SampleWorld, TimeZoneReferenceSitsOnGreenwichAtTheMapsEdge) {
  // East and west wrap round: the shorter way counts.
  auto apart = [](int a, int b) {
    const int d = std::abs(a - b);
    // Takes the smaller way round the globe: x = 5 and x = width - 5 differ by width - 10, yet are
    // 10 apart across the edge.
    return std::min(d, kMapWidth - d);
  };
  MapPoint g = GeoToMap(51.48, 0.0);
  int cityX = std::stoi(RowOf(19).fields[20]);
  EXPECT_LT(apart(cityX, g.x), 624) << "province 19 must keep time zone 0 for London";
  EXPECT_EQ(RowOf(19).area, "East England");
  // The game's hour is the sun's time at x = 0: the reference lies within half an hour of it.
  EXPECT_LT(apart(g.x, 0), 16) << "x = 0 is the Greenwich meridian";
  EXPECT_LT(apart(cityX, 0), 624);
}

TEST(SampleWorld, AdjacencyTablePassesStartupCheckAndIsSymmetric) {
  const std::string& b = g_world->adjacency;
  ASSERT_EQ(b.size(), 188756u);
  EXPECT_EQ(U32(b, 0), 0u);
  EXPECT_EQ(U32(b, 4 * kProvinceRecords), static_cast<uint32_t>(kAdjacencyEntries));
  for (int p = 1; p < kProvinceRecords; ++p) {
    // Offsets must not decrease, or a province's range of entries would be negative. Equal offsets
    // mean no neighbours, which the last loop of this test rejects.
    ASSERT_LE(U32(b, 4 * p), U32(b, 4 * (p + 1)));
    bool riverPart = false;
    for (size_t i = 0; i < g_world->neighbours[p].size(); ++i) {
      uint32_t q = g_world->neighbours[p][i];
      ASSERT_GE(q, 1u);
      // The range checks are assertions because q is used as an index just below, in RowOf and in
      // neighbours.
      ASSERT_LT(q, static_cast<uint32_t>(kProvinceRecords));
      EXPECT_NE(q, static_cast<uint32_t>(p));
      // Usable neighbours first, the river and lake provinces after them.
      bool lake = RowOf(static_cast<int>(q)).terrain == "Lake";
      if (riverPart) {
        EXPECT_TRUE(lake) << p;
      }
      // Once a lake has been seen the flag stays set, so an order such as land, lake, land fails
      // at the second land province.
      riverPart = riverPart || lake;
      const auto& back = g_world->neighbours[q];
      EXPECT_NE(std::find(back.begin(), back.end(), static_cast<uint32_t>(p)), back.end())
          << p << " lists " << q << " but not the other way round";
    }
  }
  // Every land province has a neighbour; provinces never list one another twice.
  for (int p = 1; p < kProvinceRecords; ++p) {
    std::set<uint32_t> unique(g_world->neighbours[p].begin(), g_world->neighbours[p].end());
    EXPECT_EQ(unique.size(), g_world->neighbours[p].size());
    EXPECT_FALSE(g_world->neighbours[p].empty()) << "province " << p << " touches nothing";
  }
}

TEST(SampleWorld, StraitProvincesTouchTheSeasTheyGuard) {
  // One match is enough: a side that lists several areas passes when the province touches a
  // province of at least one of them.
  auto touchesArea = [](int p, std::initializer_list<const char*> areas) {
    for (uint32_t q : g_world->neighbours[p])
      for (const char* a : areas)
        if (RowOf(static_cast<int>(q)).area == a) return true;
    return false;
  };
  struct Case { int id; std::initializer_list<const char*> sideA, sideB; };
  const Case cases[] = {
      {397, {"Black Sea"}, {"Aegean Sea"}},
      {2430, {"Costa del Sol", "Algerian Coast"}, {"Cap St Vincent", "Portugese Coast", "Coast of Africa"}},
      {2453, {"Red Sea"}, {"Egyptian Coast"}},
      {290, {"Kattegat"}, {"Southern Baltic"}},
      {2575, {"Central Carribean", "Windward Islands", "Yucatan Strait"}, {"West Coast of Central America", "West Coast of Peru"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowOf(c.id).terrain, "Ocean") << c.id;
    EXPECT_TRUE(touchesArea(c.id, c.sideA)) << c.id << " misses " << *c.sideA.begin();
    EXPECT_TRUE(touchesArea(c.id, c.sideB)) << c.id << " misses " << *c.sideB.begin();
  }
  // Guards are land provinces beside their strait.
  for (auto [strait, guard] : {std::pair{2430, 348}, {2453, 900}, {2575, 889}, {290, 294}, {397, 409}}) {
    EXPECT_FALSE(IsSea(RowOf(guard))) << guard;
    const auto& n = g_world->neighbours[strait];
    EXPECT_NE(std::find(n.begin(), n.end(), static_cast<uint32_t>(guard)), n.end()) << guard << " does not touch " << strait;
  }
}

// Index 0 doubles as "not found", so callers test for a result above 0. AreaIndex and RegionIndex
// follow the same rule.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return 0;
}

// Loaded on the first call and shared by the tests and lookups after it.
const GeoReference& Reference() {
  static const GeoReference ref = LoadGeoReference(DefaultGeoReferencePath());
  return ref;
}

int AreaIndex(const std::string& name) {
  for (const GeoEntry& e : Reference().areas)
    if (e.name == name) return e.index;
  return 0;
}

int RegionIndex(const std::string& name) {
  for (const GeoEntry& e : Reference().regions)
    if (e.name == name) return e.index;
  return 0;
}

TEST(SampleWorld, GeographyTablesKeepTheirFixedIndices) {
  const GeoReference& ref = Reference();
  // Slot 0 is counted in these sizes: 593 areas means usable indices 1 to 592, and 148 regions
  // means 1 to 147. The sizes are asserted first because the checks below index straight into the
  // tables.
  ASSERT_EQ(ref.continents.size(), 7u);
  ASSERT_EQ(ref.climates.size(), 9u);
  ASSERT_EQ(ref.regions.size(), 148u);
  ASSERT_EQ(ref.areas.size(), 593u);
  struct Fixed { int index; const char* name; };
  for (Fixed f : {Fixed{1, "North America"}, {2, "South America"}, {3, "Europe"}, {4, "Asia"}, {5, "Oceania"}, {6, "Africa"}})
    EXPECT_EQ(ref.continents[f.index], f.name);
  for (Fixed f : {Fixed{1, "Arctic"}, {4, "Muddy"}, {5, "Mediterranean"}, {6, "Subtropical"}, {7, "Tropical"}, {8, "Arid"}})
    EXPECT_EQ(ref.climates[f.index], f.name);
  for (Fixed f : {Fixed{1, "Afghanistan"}, {34, "Germany"}, {93, "Northern Canada"}, {94, "Lake"}, {95, "Black Sea"},
                  {96, "Baltic Sea"}, {97, "Western Mediterranean"}, {98, "Central Mediterranean"},
                  {99, "Eastern Mediterranean"}, {108, "North Atlatic"}, {147, "Iberian West Coast"}})
    EXPECT_EQ(ref.regions[f.index].name, f.name);
  for (Fixed f : {Fixed{1, "Adelaide"}, {33, "Bavaria"}, {115, "Georgien"}, {360, "St.Helena"}, {440, "Greenland"},
                  {441, "Lake"}, {442, "Adriatic Sea"}, {443, "Aegean Sea"}, {449, "Southern Baltic"},
                  {475, "Costa del Sol"}, {477, "Egyptian Coast"}, {510, "Central Carribean"}, {592, "East North Sea"}})
    EXPECT_EQ(ref.areas[f.index].name, f.name);
  // Land areas lie in land regions, the lake area in the lake region, sea areas in sea regions.
  for (int a = 1; a < 593; ++a) {
    int r = ref.areas[a].parent;
    if (a < kLakeArea) {
      EXPECT_TRUE(r >= 1 && r < kLakeRegion) << ref.areas[a].name;
    } else if (a == kLakeArea) {
      EXPECT_EQ(r, kLakeRegion);
    } else {
      EXPECT_TRUE(r > kLakeRegion && r <= 147) << ref.areas[a].name;
    }
  }
  // Every province of the table is filed under known names, and seas and lakes only under sea and
  // lake areas and regions: the naval indices and the land tests go by these.
  for (const Row& row : g_world->rows) {
    if (row.id == 0) continue;
    int a = AreaIndex(row.area), r = RegionIndex(row.region);
    ASSERT_GT(a, 0) << row.id;
    ASSERT_GT(r, 0) << row.id;
    EXPECT_GT(IndexOf(ref.continents, row.continent), 0) << row.id;
    EXPECT_GT(IndexOf(ref.climates, row.fields[5]), 0) << row.id;
    EXPECT_EQ(ref.areas[a].parent, r) << row.id;
    // Comparing two truth values tests both directions: a sea area must hold ocean provinces only,
    // and an ocean province must lie in a sea area. The same holds for the three checks after it.
    EXPECT_EQ(a > kLakeArea, row.terrain == "Ocean") << row.id;
    EXPECT_EQ(r > kLakeRegion, row.terrain == "Ocean") << row.id;
    EXPECT_EQ(a == kLakeArea, row.terrain == "Lake") << row.id;
    EXPECT_EQ(r == kLakeRegion, row.terrain == "Lake") << row.id;
  }
}

TEST(SampleWorld, NavalIndicesFitTheDistanceTable) {
  int naval = 0;
  for (const Row& r : g_world->rows) {
    if (r.id == 0) continue;
    // The reader hands a naval index to every port and to every province of a sea area.
    bool seaArea = AreaIndex(r.area) > kLakeArea;
    if (r.portSeaZone > 0) {
      ++naval;
      EXPECT_EQ(RowOf(r.portSeaZone).terrain, "Ocean") << "port of " << r.id;
      // A port province must be land, so that no province is counted both here and as part of a
      // sea area.
      EXPECT_FALSE(IsSea(r)) << r.id;
    }
    if (seaArea) ++naval;
  }
  EXPECT_GT(naval, 600);
  EXPECT_LE(naval, kMaxNavalIndices);
}

TEST(SampleWorld, BoundingBoxesCoverEveryProvince) {
  std::string b = ReadAll(g_world->dir / "map" / "boundbox.tbl");
  ASSERT_EQ(b.size(), 41728u);
  int seam = 0;
  for (int p = 1; p < kProvinceRecords; ++p) {
    // Each box is four 4-byte numbers in the order left, top, right, bottom; 41728 bytes make 2608
    // boxes.
    int l = static_cast<int>(U32(b, 16 * p)), t = static_cast<int>(U32(b, 16 * p + 4));
    int r = static_cast<int>(U32(b, 16 * p + 8)), bt = static_cast<int>(U32(b, 16 * p + 12));
    EXPECT_LE(l, r) << p;
    EXPECT_LE(t, bt) << p;
    EXPECT_LT(r - l, kMapWidth) << p;
    EXPECT_GE(l, 0) << p;
    if (r >= kMapWidth) ++seam;
    int cx = std::stoi(RowOf(p).fields[20]), cy = std::stoi(RowOf(p).fields[21]);
    // A box across the seam keeps its left side on the map and lets its right side run past the
    // width, so a city on the western part has to be moved by one map width. With a box from width
    // - 10 to width + 5, a city at x = 3 counts as width + 3 and lies inside. Up to 7 pixels
    // beyond the right and bottom sides are allowed.
    int ux = cx < l ? cx + kMapWidth : cx;
    EXPECT_TRUE(ux >= l && ux <= r + 7 && cy >= t && cy <= bt + 7) << "city of " << p << " outside its box";
  }
  EXPECT_GT(seam, 0) << "the seam in the Pacific crosses some sea provinces";
}

TEST(SampleWorld, AdjacencyDefinitionsEndWithTerminator) {
  std::string d = ReadAll(g_world->dir / "map" / "adj-defs.csv");
  EXPECT_NE(d.find("canal;2453"), std::string::npos);
  EXPECT_NE(d.find("canal;2575"), std::string::npos);
  EXPECT_NE(d.find("sea;290"), std::string::npos);
  EXPECT_NE(d.find("sea;397"), std::string::npos);
  EXPECT_EQ(d.substr(d.size() - 11), "-1;-1;;-1\r\n");
  // The reader takes four fields a row and passes over a first or second id in area 0, which would
  // shift it into the next row's fields: every row joins two land provinces filed under an area.
  std::istringstream in(d);
  std::string line;
  std::getline(in, line);
  int rows = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string v; std::getline(s, v, ';');) f.push_back(v);
    // std::getline yields no empty field after a final separator, so a row ending in ';' would
    // come out one field short without this.
    if (line.back() == ';') f.push_back("");
    ASSERT_EQ(f.size(), 4u) << line;
    if (std::stoi(f[0]) < 0) break;
    ++rows;
    for (int k : {0, 1}) {
      int id = std::stoi(f[k]);
      ASSERT_TRUE(id > 0 && id < kProvinceRecords) << line;
      EXPECT_NE(RowOf(id).area, "-") << line;
      EXPECT_FALSE(IsSea(RowOf(id))) << line;
    }
    EXPECT_TRUE(f[2] == "sea" || f[2] == "canal" || f[2] == "river" || f[2] == "impassable") << line;
    int through = std::stoi(f[3]);
    // A through province of 0 means none; a positive one must be ocean.
    EXPECT_TRUE(through == 0 || RowOf(through).terrain == "Ocean") << line;
  }
  EXPECT_GT(rows, 0);
  EXPECT_FALSE(std::getline(in, line)) << "rows after the terminator";
}

TEST(SampleWorld, OutputIsDeterministic) {
  fs::path again = g_world->dir.parent_path() / "again";
  WriteWorld(again.string());
  // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing both files in full.
  for (const char* f : {"db/province.csv", "map/adjacent.tbl", "map/boundbox.tbl", "map/adj-defs.csv", "map/id.tbl"})
    EXPECT_TRUE(ReadAll(g_world->dir / f) == ReadAll(again / f)) << f << " differs between runs";
}

TEST(SampleWorld, IdMapRowsAreWellFormed) {
  const std::string& b = g_world->idFile;
  ASSERT_GE(b.size(), 4u + 4u * kMapHeight);
  // This is the same condition ParseIdRuns applies, so once it holds idmap is filled and rowStart
  // can be indexed up to kMapHeight.
  ASSERT_EQ(b.size(), 4u + 4u * kMapHeight + 4u * U32(b, 0)) << "run count and file size disagree";
  const IdRuns& m = g_world->idmap;
  ASSERT_EQ(m.rowStart[0], 0u);
  // The one slot beyond the provinces is there for the boundary id, which is marked like the
  // others but not checked at the end.
  std::vector<uint8_t> seen(kProvinceRecords + 1, 0);
  for (int y = 0; y < kMapHeight; ++y) {
    ASSERT_LT(m.rowStart[y], m.rowStart[y + 1]) << "row " << y << " has no runs";
    // A row starts at x 0, ascends and ends with a run at the map's width or beyond.
    EXPECT_EQ(m.runs[m.rowStart[y]].first, 0) << "row " << y;
    EXPECT_GE(m.runs[m.rowStart[y + 1] - 1].first, kMapWidth) << "row " << y;
    for (uint32_t r = m.rowStart[y]; r + 1 < m.rowStart[y + 1]; ++r) {
      // Strict ascent rules out empty runs, and together with the next check leaves the closing
      // run as the only one at or beyond the map's width.
      ASSERT_LT(m.runs[r].first, m.runs[r + 1].first) << "row " << y;
      ASSERT_LT(m.runs[r].first, kMapWidth) << "row " << y;
      // Boundary pixels carry the boundary id; every pixel lies in a province or on a boundary.
      ASSERT_GE(m.runs[r].second, 1);
      ASSERT_LE(m.runs[r].second, kBoundaryId);
      seen[m.runs[r].second] = 1;
    }
  }
  for (int p = 1; p < kProvinceRecords; ++p) EXPECT_TRUE(seen[p]) << "province " << p << " is not on the map";
}

TEST(SampleWorld, BoundingBoxesAreTheTightBoxesOfTheIdMap) {
  const IdRuns& m = g_world->idmap;
  ASSERT_FALSE(m.runs.empty());
  std::string b = ReadAll(g_world->dir / "map" / "boundbox.tbl");
  ASSERT_EQ(b.size(), 41728u);
  auto box = [&](int p, int k) { return static_cast<int>(U32(b, 16 * p + 4 * k)); };
  // Record 0 is no province and holds an inverted box, with left and top at the map's size and
  // right and bottom at 0.
  EXPECT_EQ(box(0, 0), kMapWidth);
  EXPECT_EQ(box(0, 1), kMapHeight);
  EXPECT_EQ(box(0, 2), 0);
  EXPECT_EQ(box(0, 3), 0);
  // Per province: the smallest start and largest end of the runs east of the box's left side, the
  // largest end of the runs west of it (only a box across the seam has those), top and bottom rows.
  std::vector<int> minStart(kProvinceRecords, kMapWidth), maxEnd(kProvinceRecords, -1), maxWest(kProvinceRecords, -1);
  std::vector<int> top(kProvinceRecords, kMapHeight), bottom(kProvinceRecords, -1);
  for (int y = 0; y < kMapHeight; ++y)
    for (uint32_t r = m.rowStart[y]; r + 1 < m.rowStart[y + 1]; ++r) {
      int p = m.runs[r].second;
      if (p <= 0 || p >= kProvinceRecords) continue;
      // The end is inclusive: a run from 10 to the next run at 15 covers columns 10 to 14. The min
      // keeps a closing run beyond the width from counting columns that do not exist.
      int s = m.runs[r].first, e = std::min(m.runs[r + 1].first, kMapWidth) - 1;
      top[p] = std::min(top[p], y);
      bottom[p] = std::max(bottom[p], y);
      // The box's own left side decides which part a run belongs to. A left side too far east
      // pushes runs into maxWest, and one too far west leaves minStart greater than it, so either
      // error shows below.
      if (s >= box(p, 0)) {
        minStart[p] = std::min(minStart[p], s);
        maxEnd[p] = std::max(maxEnd[p], e);
      } else {
        maxWest[p] = std::max(maxWest[p], e);
      }
    }
  int seam = 0;
  for (int p = 1; p < kProvinceRecords; ++p) {
    EXPECT_EQ(box(p, 1), top[p]) << p;
    EXPECT_EQ(box(p, 3), bottom[p]) << p;
    EXPECT_EQ(box(p, 0), minStart[p]) << p;
    if (box(p, 2) < kMapWidth) {
      EXPECT_EQ(maxWest[p], -1) << p << " has runs west of its box";
      EXPECT_EQ(box(p, 2), maxEnd[p]) << p;
    } else {
      // Across the seam: right lies beyond the last column by the western part's width.
      ++seam;
      EXPECT_EQ(maxEnd[p], kMapWidth - 1) << p;
      // Example: a province on columns width - 10 to width - 1 and 0 to 4 has maxWest 4, so its
      // right side must be width + 4.
      EXPECT_EQ(box(p, 2), maxWest[p] + kMapWidth) << p;
      EXPECT_LT(box(p, 2) - box(p, 0), kMapWidth) << p;
    }
  }
  EXPECT_GT(seam, 0);
}

TEST(SampleWorld, OutlinesFillExactlyTheirProvinces) {
  // The id table's builder fills each outline (x, y pairs from field 45 on, ended by -1) into spans;
  // filling them must give back every province where the id map has it, each pixel once.
  const IdRuns& m = g_world->idmap;
  ASSERT_FALSE(m.runs.empty());
  constexpr int kStep = 8;  // every 8th row keeps the test fast; rows 3, 11, 19, ...
  const int sampled = kMapHeight / kStep;
  std::vector<std::vector<std::pair<double, int>>> crossings(sampled);  // per sampled row: x, province
  for (const Row& r : g_world->rows) {
    ASSERT_EQ(r.fields.back(), "-1") << r.id;
    std::vector<int> v;
    for (size_t f = 45; f + 1 < r.fields.size(); ++f) v.push_back(std::stoi(r.fields[f]));
    ASSERT_EQ(v.size() % 2, 0u) << "outline of " << r.id << " has an odd number of values";
    if (r.id == 0) {
      EXPECT_TRUE(v.empty());
      continue;
    }
    // Each point is joined to the next, but nothing joins the last to the first, so the outline
    // must itself return to its first point. A gap that spans a sampled row leaves an odd number
    // of crossings there.
    for (size_t i = 0; i + 3 < v.size(); i += 2) {
      int x0 = v[i], y0 = v[i + 1], x1 = v[i + 2], y1 = v[i + 3];
      ASSERT_TRUE(x0 >= 0 && x0 <= kMapWidth && y0 >= 0 && y0 <= kMapHeight) << r.id;
      if (y0 == y1) continue;
      for (int k = 0; k < sampled; ++k) {
        // The scan line runs through the middle of the pixel row. Corners are whole numbers, so it
        // never passes through one and horizontal edges can be skipped. The edge from (10, 0) to
        // (18, 8) crosses y = 3.5 at x = 13.5.
        double yc = k * kStep + 3.5;
        if (yc < std::min(y0, y1) || yc >= std::max(y0, y1)) continue;
        crossings[k].push_back({x0 + (yc - y0) * (x1 - x0) / (y1 - y0), r.id});
      }
    }
  }
  std::vector<int16_t> ids(kMapWidth);
  std::vector<int> owner(kMapWidth), count(kMapWidth);
  long wrong = 0;
  for (int k = 0; k < sampled; ++k) {
    const int y = k * kStep + 3;
    auto& c = crossings[k];
    // Sorting by province and then by x puts the crossings into entry and exit pairs. A province
    // with an odd number of them is paired with the next province or with nothing, which the two
    // assertions catch.
    std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    std::fill(count.begin(), count.end(), 0);
    for (size_t i = 0; i < c.size(); i += 2) {
      ASSERT_LT(i + 1, c.size()) << "outline of " << c[i].second << " is not closed";
      ASSERT_EQ(c[i].second, c[i + 1].second) << "outline of " << c[i].second << " is not closed";
      // A pixel is filled when its centre lies between the crossings, the left end included and
      // the right end not. Crossings at 13.5 and 20.2 fill pixels 13 to 19, so provinces that
      // share an edge do not both fill the same pixel.
      int from = static_cast<int>(std::ceil(c[i].first - 0.5)), to = static_cast<int>(std::ceil(c[i + 1].first - 0.5));
      for (int x = std::max(0, from); x < std::min(to, kMapWidth); ++x) {
        owner[x] = c[i].second;
        ++count[x];
      }
    }
    m.DecodeRow(y, ids.data());
    for (int x = 0; x < kMapWidth; ++x) {
      // A boundary pixel may be filled once or not at all. Any other pixel must be filled exactly
      // once and by its own province; owner keeps values from earlier rows, so it counts only when
      // count is 1.
      bool ok = ids[x] == kBoundaryId ? count[x] <= 1 : count[x] == 1 && owner[x] == ids[x];
      // Only the first five wrong pixels are reported one by one; the rest are just counted for
      // the final check.
      if (!ok && wrong++ < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") of province " << ids[x]
                                            << " filled " << count[x] << " times, last by " << owner[x];
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SampleWorld, AdjacencyTableIsWhatTheBuilderMakesOfTheIdMap) {
  // The game's offline builder, run again on map\id.tbl with the terrain the province table's
  // reader gives, makes the very same table.
  ASSERT_EQ(g_world->adjacency.size(), 188756u);
  std::vector<uint8_t> terrain(kProvinceRecords + 1, 0);
  for (const Row& r : g_world->rows) terrain[r.id] = static_cast<uint8_t>(TerrainCode(r.terrain));
  const fs::path again = g_world->dir.parent_path() / "rebuilt";
  fs::create_directories(again / "map");
  // Only the id map is copied, so the adjacency table read back below can come from the builder
  // alone.
  fs::copy_file(g_world->dir / "map" / "id.tbl", again / "map" / "id.tbl");
  platform::SetDataRoot(again.string());
  // The cache is cleared after each change of the root, so that a path resolved under the former
  // root is not used again.
  platform::ClearPathCache();
  const bool built = BuildAdjacencyTable(terrain, "map\\id.tbl", "map\\adjacent.tbl");
  // The root is set back before the result is asserted, because a failed ASSERT leaves the test at
  // once and later tests would keep the temporary root.
  platform::SetDataRoot(".");
  platform::ClearPathCache();
  ASSERT_TRUE(built);
  const std::string file = ReadAll(again / "map" / "adjacent.tbl");
  ASSERT_EQ(file.size(), g_world->adjacency.size());
  EXPECT_EQ(U32(file, 4 * kProvinceRecords), static_cast<uint32_t>(kAdjacencyEntries));
  EXPECT_TRUE(file == g_world->adjacency);
}
