/*
 * Converts between latitude and longitude, build cells and map pixels, and supplies two grid steps
 * of world building: marking land from country outlines and spreading labels by least cost. Both
 * grids hold one entry per cell, row by row, joined east to west and closed at top and bottom. The
 * cell functions use the build's own columns, while GeoToMap gives pixels of the finished, turned
 * map, so the two must not be mixed.
 */
#include "WorldModel.h"
#include "WorldInternal.h"

#include <netcdf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <stdexcept>

namespace sampleworld {

// The terrain number indexes kNames directly, so the order of the names must follow the terrain
// constants. Numbers outside the range read as "Clear".
const char* TerrainName(int terrain, bool lake) {
  static const char* const kNames[] = {"Clear", "Forest", "Mountain", "Desert", "Marsh",
                                       "Hills", "Jungle", "Urban",    "Ocean",  "River"};
  if (terrain == kRiver && lake) return "Lake";
  if (terrain < 0 || terrain > kRiver) return "Clear";
  return kNames[terrain];
}

std::string DefaultDcwPath() { return "/usr/share/gmt-dcw/dcw-gmt.nc"; }

// Latitudes beyond the map are clamped to its top or bottom row, unlike in GeoToCell, which
// reports them.
MapPoint GeoToMap(double lat, double lon) {
  double fx = std::fmod(lon - kBuildWestLongitude, 360.0);
  if (fx < 0) fx += 360.0;
  int x = std::clamp(static_cast<int>(fx * kCellsPerDegree * kCellSize), 0, kMapWidth - 1);
  int y = static_cast<int>((kNorthLatitude - lat) * kCellsPerDegree * kCellSize);
  // Turned as the finished world is: the same pixel of the same cell.
  x = (x - kPlacementCells * kCellSize + kMapWidth) % kMapWidth;
  return {x, std::clamp(y, 0, kMapHeight - 1)};
}

// Columns wrap, so x = -1 is the last column, while rows off the map give 0. The answer is the
// whole cell's province; PixelId can give 0 on a boundary pixel.
int WorldModel::ProvinceAt(int x, int y) const {
  if (y < 0 || y >= kMapHeight) return 0;
  x %= kMapWidth;
  if (x < 0) x += kMapWidth;
  return CellAt(x / kCellSize, y / kCellSize);
}

int WorldModel::PixelId(int x, int y) const { return detail::PixelId(cells.data(), x, y); }

namespace detail {

void Stage(const char* what) {
  // Set on the first call, so the printed times count from the first stage and not from program
  // start.
  static const auto start = std::chrono::steady_clock::now();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "sampleworld: %6.1fs %s\n", s, what);
}

double CellLat(int cy) { return kNorthLatitude - (cy + 0.5) / kCellsPerDegree; }
double CellLon(int cx) { return kBuildWestLongitude + (cx + 0.5) / kCellsPerDegree; }

// On false, cy lies outside the grid and must not be used as an index.
bool GeoToCell(double lat, double lon, int& cx, int& cy) {
  double fx = std::fmod(lon - kBuildWestLongitude, 360.0);
  if (fx < 0) fx += 360.0;
  cx = WrapX(static_cast<int>(std::floor(fx * kCellsPerDegree)));
  cy = static_cast<int>(std::floor((kNorthLatitude - lat) * kCellsPerDegree));
  return cy >= 0 && cy < kCellsY;
}

// Cell distance with the east-west scale of the latitude, in cell units.
double CellDistance(int ax, int ay, int bx, int by) {
  int dx = WrapDx(bx - ax);
  // At a mean latitude of 60 degrees the cosine is 0.5, so 10 columns count as 5 units while 10
  // rows count as 10.
  double c = std::cos((CellLat(ay) + CellLat(by)) * 0.5 * M_PI / 180.0);
  double ddx = dx * c, ddy = by - ay;
  return std::sqrt(ddx * ddx + ddy * ddy);
}

// Fills country by country with scan lines through the cell centres. Crossings are paired within
// one country only, so a border shared by two countries does not cancel out, and a ring inside
// another leaves a hole.
std::vector<uint8_t> RasteriseLand(const std::string& path) {
  std::vector<uint8_t> land(static_cast<size_t>(kCellsX) * kCellsY, 0);
  int nc = 0;
  if (nc_open(path.c_str(), NC_NOWRITE, &nc) != NC_NOERR) throw std::runtime_error("cannot open " + path);
  int nvars = 0;
  nc_inq_nvars(nc, &nvars);
  std::vector<std::string> names;
  for (int v = 0; v < nvars; ++v) {
    char name[NC_MAX_NAME + 1] = {0};
    nc_inq_varname(nc, v, name);
    std::string n(name);
    // Countries only (two-letter codes); their states repeat the same ground.
    if (n.size() == 6 && n.compare(2, 4, "_lon") == 0 && n != "AQ_lon") names.push_back(n.substr(0, 2));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::pair<int, float>> crossings;
  for (const std::string& code : names) {
    int vlon = 0, vlat = 0;
    if (nc_inq_varid(nc, (code + "_lon").c_str(), &vlon) != NC_NOERR) continue;
    if (nc_inq_varid(nc, (code + "_lat").c_str(), &vlat) != NC_NOERR) continue;
    int dim = 0;
    size_t len = 0, len2 = 0;
    nc_inq_vardimid(nc, vlon, &dim);
    nc_inq_dimlen(nc, dim, &len);
    nc_inq_vardimid(nc, vlat, &dim);
    nc_inq_dimlen(nc, dim, &len2);
    if (len != len2 || len == 0) continue;
    double lonMin = 0, lonScale = 1, latMin = 0, latScale = 1;
    nc_get_att_double(nc, vlon, "min", &lonMin);
    nc_get_att_double(nc, vlon, "scale", &lonScale);
    nc_get_att_double(nc, vlat, "min", &latMin);
    nc_get_att_double(nc, vlat, "scale", &latScale);
    std::vector<unsigned short> lon(len), lat(len);
    nc_get_var_ushort(nc, vlon, lon.data());
    nc_get_var_ushort(nc, vlat, lat.data());
    crossings.clear();
    size_t i = 0;
    while (i < len) {
      while (i < len && lon[i] == 65535) ++i;
      // The value 65535 separates rings within one variable, so start and end enclose a single
      // ring.
      size_t start = i;
      while (i < len && lon[i] != 65535) ++i;
      size_t end = i;
      if (end - start < 3) continue;
      auto fx = [&](size_t k) {
        return static_cast<float>((lonMin + lon[k] / lonScale - kBuildWestLongitude) * kCellsPerDegree);
      };
      auto fy = [&](size_t k) { return static_cast<float>((kNorthLatitude - (latMin + lat[k] / latScale)) * kCellsPerDegree); };
      for (size_t k = start; k < end; ++k) {
        size_t n = k + 1 == end ? start : k + 1;
        float x0 = fx(k), y0 = fy(k), x1 = fx(n), y1 = fy(n);
        if (y0 == y1) continue;
        float ylo = std::min(y0, y1), yhi = std::max(y0, y1);
        // Takes the rows whose centre lies from ylo up to but not including yhi. An edge from 2.5
        // to 4.5 gets rows 2 and 3, and one going on from 4.5 starts at row 4, so a shared corner
        // is not counted twice.
        int r0 = static_cast<int>(std::ceil(ylo - 0.5f)), r1 = static_cast<int>(std::ceil(yhi - 0.5f)) - 1;
        r0 = std::max(r0, 0);
        r1 = std::min(r1, kCellsY - 1);
        for (int r = r0; r <= r1; ++r) {
          float yc = r + 0.5f;
          float t = (yc - y0) / (y1 - y0);
          crossings.push_back({r, x0 + t * (x1 - x0)});
        }
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size();) {
      if (crossings[k].first != crossings[k + 1].first) {
        ++k;
        continue;
      }
      int row = crossings[k].first;
      // The same half-open rule for columns: crossings at 3.2 and 6.7 fill columns 3 to 6.
      int c0 = static_cast<int>(std::ceil(crossings[k].second - 0.5f));
      int c1 = static_cast<int>(std::ceil(crossings[k + 1].second - 0.5f)) - 1;
      for (int c = c0; c <= c1; ++c) land[Idx(WrapX(c), row)] = 1;
      k += 2;
    }
  }
  nc_close(nc);
  return land;
}

// Gives a reached cell the label of its cheapest source; the rest keep label -1 and distance
// INT32_MAX. The cost function may change the base cost of a step, and a negative result forbids
// it. On equal distances the label found first stays.
void Dijkstra(const std::vector<std::pair<size_t, int>>& sources, std::vector<int>& label, std::vector<int>& dist,
              const std::function<int(size_t from, size_t to, int label, int base)>& cost) {
  const size_t n = static_cast<size_t>(kCellsX) * kCellsY;
  label.assign(n, -1);
  dist.assign(n, INT32_MAX);
  // Bucket d % kRing holds the cells waiting at distance d. Step costs are capped at kRing - 1
  // further down, because a longer step would wrap round into a bucket that is emptied too early.
  constexpr int kRing = 1024;
  std::vector<std::vector<size_t>> buckets(kRing);
  size_t pending = 0;
  for (const auto& [cell, lab] : sources) {
    if (dist[cell] == 0) continue;
    dist[cell] = 0;
    label[cell] = lab;
    buckets[0].push_back(cell);
    ++pending;
  }
  std::vector<int> hcost(kCellsY), dcost(kCellsY);
  for (int y = 0; y < kCellsY; ++y) {
    double c = std::cos(CellLat(y) * M_PI / 180.0);
    // A north-south step costs 10. At 60 degrees an east-west step costs 5 and a diagonal 11, from
    // the root of 125; the minimum of 1 keeps steps near the poles from being free.
    hcost[y] = std::max(1, static_cast<int>(std::lround(10.0 * c)));
    dcost[y] = static_cast<int>(std::lround(std::sqrt(hcost[y] * hcost[y] + 100.0)));
  }
  static const int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static const int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  for (long long d = 0; pending > 0; ++d) {
    auto& bucket = buckets[d % kRing];
    // Walks by index because a step of cost 0 appends to this same bucket and may reallocate it.
    for (size_t bi = 0; bi < bucket.size(); ++bi) {
      size_t cell = bucket[bi];
      --pending;
      // A cell reached again at a lower cost leaves its old entry behind; its distance no longer
      // matches and it is skipped, though pending has counted it.
      if (dist[cell] != d) continue;
      int cx = static_cast<int>(cell % kCellsX), cy = static_cast<int>(cell / kCellsX);
      for (int k = 0; k < 8; ++k) {
        int ny = cy + kDy[k];
        if (ny < 0 || ny >= kCellsY) continue;
        size_t to = Idx(WrapX(cx + kDx[k]), ny);
        int base = k < 2 ? hcost[cy] : (k < 4 ? 10 : dcost[cy]);
        int c = cost(cell, to, label[cell], base);
        if (c < 0) continue;
        if (c >= kRing) c = kRing - 1;
        long long nd = d + c;
        if (nd < dist[to]) {
          dist[to] = static_cast<int>(nd);
          label[to] = label[cell];
          buckets[nd % kRing].push_back(to);
          ++pending;
        }
      }
    }
    bucket.clear();
  }
}

}  // namespace detail
}  // namespace sampleworld
