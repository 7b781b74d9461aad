#pragma once
// Helpers shared by the generator's source files.
#include "WorldModel.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sampleworld::detail {

inline size_t Idx(int cx, int cy) { return static_cast<size_t>(cy) * kCellsX + cx; }
inline int WrapX(int cx) {
  cx %= kCellsX;
  return cx < 0 ? cx + kCellsX : cx;
}
// Shortest signed east-west difference in cells.
inline int WrapDx(int dx) {
  dx = WrapX(dx);
  return dx > kCellsX / 2 ? dx - kCellsX : dx;
}

// Cells of the world while it is built, before it is turned to its place (kPlacementCells).
double CellLat(int cy);
double CellLon(int cx);
bool GeoToCell(double lat, double lon, int& cx, int& cy);
double CellDistance(int ax, int ay, int bx, int by);

// 1 where a country of the coastline data covers the cell's centre.
std::vector<uint8_t> RasteriseLand(const std::string& path);

// Multi-source shortest paths over the cell grid (8 neighbours, east-west wrap). cost returns the
// price of stepping into a cell, or -1 when the label may not enter it.
void Dijkstra(const std::vector<std::pair<size_t, int>>& sources, std::vector<int>& label, std::vector<int>& dist,
              const std::function<int(size_t from, size_t to, int label, int base)>& cost);

// Province id of a map pixel in the run-length map: the cell's province, or 0 on the boundary line
// drawn along a cell's right and bottom edges where the next cell belongs to another province.
inline int PixelId(const uint16_t* cells, int x, int y) {
  if (y < 0 || y >= kMapHeight) return 0;
  if (x < 0 || x >= kMapWidth) {
    x %= kMapWidth;
    if (x < 0) x += kMapWidth;
  }
  int cx = x >> 3, cy = y >> 3, lx = x & 7, ly = y & 7;
  int id = cells[Idx(cx, cy)];
  if (lx == 7 && cells[Idx(cx + 1 == kCellsX ? 0 : cx + 1, cy)] != id) return 0;
  if (ly == 7 && cy + 1 < kCellsY) {
    if (cells[Idx(cx, cy + 1)] != id) return 0;
    if (lx == 7 && cells[Idx(cx + 1 == kCellsX ? 0 : cx + 1, cy + 1)] != id) return 0;
  }
  return id;
}

// Progress line on standard error with the seconds since the first call.
void Stage(const char* what);

int LandTerrain(const GeoReference& ref, int area, double lat, int cx, int cy);
// Terrain, province graph, ports, boxes, outlines and connections of a partitioned world.
void FinishWorld(WorldModel& m, const GeoReference& ref);

// Touch counts of the adjacency builder, kept up to date while cells change.
class TouchCounter {
 public:
  TouchCounter(const std::vector<uint16_t>& cells, const std::vector<uint8_t>& terrain);
  void AddCell(int cx, int cy, int sign);
  void AddWindow(int cx, int cy, int radius, int sign);
  // Recomputes the entry flags of pairs whose counts changed; returns the entry count.
  long Settle();
  long Entries() const { return entries_; }
  uint32_t Touch(int a, int b) const { return touch_[static_cast<size_t>(a) * kDim + b]; }
  uint32_t RiverTouch(int a, int b) const { return river_[static_cast<size_t>(a) * kDim + b]; }
  bool HasEntry(int p, int q) const { return flag_[static_cast<size_t>(p) * kDim + q] != 0; }
  static constexpr int kDim = kProvinceRecords + 1;

 private:
  void AddPixel(int x, int y, int sign);
  void Bump(int a, int b, int sign, bool river);
  bool Compute(int p, int q) const;
  const std::vector<uint16_t>& cells_;
  const std::vector<uint8_t>& terrain_;  // terrain code per province id
  std::vector<int32_t> touch_, river_;
  std::vector<uint8_t> flag_, dirtyMark_;
  std::vector<uint32_t> dirty_;
  long entries_ = 0;
};

}  // namespace sampleworld::detail
