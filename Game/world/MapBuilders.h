#pragma once
// The offline builders of the map tables. No path of the running game calls them; the
// sample-data generator does. Every path is a data path: the builders read and write only
// where their arguments say.
#include <cstdint>
#include <functional>
#include <vector>

class IdMap;

// Fills every province outline of provinceCsv (fields from 46 on: x, y pairs ended by -1)
// into spans, marks the pixels whose right, lower or lower-right neighbour belongs to another
// province as boundary (2608), and writes the run-length id map. With a border path, also the
// 8-bit raster of 29952 x 11520: (id & 31) << 3, 0 on boundaries, 255 where no province.
bool BuildIdTable(const char* provinceCsv, const char* idPath, const char* borderPath = nullptr);

// The bounding boxes of provinces 0..2607 from the id map; a province across the seam gets a
// right side beyond 29951.
bool BuildBoundingBoxes(const IdMap& ids, const char* outPath);

// The influence grid map\incgrid.tbl: for every zoom-0 map tile (column by column, 360 rows
// a column) the four provinces nearest its centre (terrain 9 left out) as slots of the loaded
// cell grid (ProvinceLocator::LoadGrid), then their distances in pixels (at most 255); a
// place without a province has slot 0 and distance 255.
bool BuildIncGrid(const IdMap& ids, const std::vector<uint8_t>& terrain, const char* outPath);

// The relief of the tile levels: the shade (0..255) of a map pixel of a province, and whether
// a province's shade is one value all over (its tiles need no per-pixel look).
struct Relief {
  std::function<int32_t(int32_t x, int32_t y, uint32_t id)> shade;
  std::function<bool(uint32_t id)> flat;
};

// Encodes every tile of level (0..3) from the id map, the relief and the provinces' usable
// neighbour lists (for the boundary codes), and writes the level file. False on a tile that
// cannot be encoded ("Illegal ID!").
bool BuildTileLevels(const IdMap& ids, const Relief& relief, const std::vector<std::vector<uint32_t>>& neighbours,
                     int32_t level, const char* outPath);

// The position of id in a neighbour list, -1 when absent.
int32_t FindNeighbourIndex(const std::vector<uint32_t>& list, uint32_t id);
