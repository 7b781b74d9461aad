#pragma once
// The generator's model of the sample world: a raster of province ids at a reduced resolution
// (one cell is kCellSize x kCellSize map pixels), the provinces' fields and the province graph.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sampleworld {

constexpr int kMapWidth = 29952;
constexpr int kMapHeight = 11520;
constexpr int kCellSize = 8;
constexpr int kCellsX = kMapWidth / kCellSize;   // 3744
constexpr int kCellsY = kMapHeight / kCellSize;  // 1440
constexpr double kCellsPerDegree = 10.4;          // 83.2 map pixels per degree, both axes
// The world is laid out from a seam in the Pacific, where little land lies, and then turned
// east as a whole so that x = 0 is the Greenwich meridian: the game's hour is the sun's time
// there, so the time zone reference (province 19, at Greenwich) has noon at the game's noon.
constexpr double kBuildWestLongitude = -170.0;  // x = 0 while the world is built
constexpr double kWestLongitude = 0.0;          // x = 0 of the finished map
constexpr int kPlacementCells = 1768;           // the turn, in cells: 170 degrees
static_assert(kPlacementCells ==
              static_cast<int>((kWestLongitude - kBuildWestLongitude) * kCellsPerDegree + 0.5));
constexpr double kNorthLatitude = 80.0;           // y = 0
constexpr int kProvinceCount = 2607;              // ids 1..2607
constexpr int kProvinceRecords = 2608;            // records 0..2607
constexpr int kBoundaryId = 2608;
constexpr int kAdjacencyEntries = 14860;          // 188,756-byte adjacent.tbl
constexpr int kMaxNavalIndices = 1500;
constexpr int kLakeArea = 441;
constexpr int kLakeRegion = 94;

enum Terrain { kClear = 0, kForest, kMountain, kDesert, kMarsh, kHills, kJungle, kUrban, kOcean, kRiver };
const char* TerrainName(int terrain, bool lake);

struct GeoPoint { double lat = 0, lon = 0; };

struct GeoEntry {
  int index = 0;
  std::string name;
  double lat = 0, lon = 0;
  int parent = 0;   // area: region index; region: continent index
  int climate = 0;  // areas only
  std::vector<GeoPoint> anchors;  // areas: further places that belong to the area
};

struct StraitDef { int id = 0; int area = 0; double radiusKm = 0; std::vector<GeoPoint> line; };
struct PlaceDef { int id = 0; GeoPoint at; std::string what; };
struct CrossingDef { std::string type; GeoPoint a, b; int through = 0; };
struct LineDef { std::string name; std::vector<GeoPoint> line; };

struct GeoReference {
  std::vector<std::string> continents;  // index 0 "-"
  std::vector<std::string> climates;    // index 0 "-"
  std::vector<GeoEntry> regions;        // index == position, 0 placeholder
  std::vector<GeoEntry> areas;
  std::vector<LineDef> carves;
  std::vector<StraitDef> straits;
  std::vector<PlaceDef> places;
  std::vector<CrossingDef> crossings;
};

// Reads the reference table; throws std::runtime_error on a malformed line.
GeoReference LoadGeoReference(const std::string& path);
std::string DefaultGeoReferencePath();

struct MapPoint { int x = 0, y = 0; };

struct ProvinceData {
  int id = 0;
  int area = 0, region = 0, continent = 0, climate = 0;
  int terrain = kClear;
  bool lake = false;
  int cells = 0;
  double latitude = 0;
  MapPoint city, port;
  int portSeaZone = 0;
  int navalIndex = -1;
  std::array<int, 4> box{{kMapWidth, kMapHeight, 0, 0}};  // left, top, right, bottom
  std::vector<MapPoint> outline;  // closed rings, each further one joined to the first ring's first point and back
};

struct AdjEntry { uint32_t neighbour = 0, kind = 0, through = 0; };
struct AdjDef { int a = 0, b = 0; std::string type; int through = 0; };

struct WorldModel {
  std::vector<uint16_t> cells;             // kCellsX * kCellsY province ids
  std::vector<ProvinceData> provinces;     // kProvinceRecords, index == id
  std::vector<uint32_t> adjStart;          // kProvinceRecords + 1
  std::vector<AdjEntry> adjEntries;
  std::vector<AdjDef> adjDefs;
  int navalCount = 0;
  // The run-length province map: per pixel row the index of its first run; runs are {x, id}.
  std::vector<uint32_t> rowStart;
  std::vector<std::pair<uint16_t, int16_t>> runs;

  uint16_t CellAt(int cx, int cy) const { return cells[static_cast<size_t>(cy) * kCellsX + cx]; }
  // Province id of a map pixel, 0 on boundary pixels (the run-length map stores kBoundaryId).
  int PixelId(int x, int y) const;
  // Province under a map pixel, ignoring boundary lines.
  int ProvinceAt(int x, int y) const;
};

// A place on the finished map.
MapPoint GeoToMap(double lat, double lon);

// Builds the whole world from the reference table and the coastline data.
WorldModel BuildWorld(const GeoReference& ref, const std::string& dcwPath);
std::string DefaultDcwPath();

// Writers of the data files (paths relative to the data folder use forward slashes).
void WriteProvinceTable(const WorldModel& m, const GeoReference& ref, const std::string& path);
// The adjacency table as the generator's touch counter sees it; the game's builder must make
// the same bytes of the id map.
std::string AdjacencyTableBytes(const WorldModel& m);
// Runs the game's adjacency builder on the data folder's map\id.tbl.
void BuildAdjacencyFile(const WorldModel& m, const std::string& dataDir);
// Language texts of the world: province names and the geography tables' keys.
std::vector<std::pair<std::string, std::string>> WorldTexts(const WorldModel& m, const GeoReference& ref);
void WriteBoundBoxes(const WorldModel& m, const std::string& path);
void WriteAdjacencyDefinitions(const WorldModel& m, const std::string& path);
void WriteIdMap(const WorldModel& m, const std::string& path);
// Runs the game's table builders: map\id.tbl again from the outlines (it must equal the
// world's), map\boundbox.tbl, map\idgrid.tbl and map\lightmap1..4.tbl.
void BuildMapTables(const WorldModel& m, const std::string& dataDir);
void WriteOverview(const WorldModel& m, const std::string& path);

}  // namespace sampleworld
