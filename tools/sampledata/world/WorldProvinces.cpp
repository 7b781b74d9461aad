/*
 * Builds the sample world's province map from a coastline raster and the reference geography.
 * Cells are first sorted into land, sea and lake, then given to areas, and each area is split into
 * provinces that grow from seed cells. Until the final numbering a province is known by its index
 * in the seeds list, and the per-cell array of these indices uses -1 for a cell not yet owned. The
 * stages depend on their order: carving comes before the ocean flood, classes before areas, and
 * lakes and straits claim their cells before the remaining provinces are shared out. The helpers
 * above BuildWorld each serve one of these stages.
 */
#include "WorldInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>

namespace sampleworld {

using namespace detail;

namespace {

// kWater lasts only until the ocean flood in BuildWorld, which turns each such cell into kSea,
// kLake or kLand. Later steps test for the last three.
enum CellClass : uint8_t { kWater = 0, kLand = 1, kSea = 2, kLake = 3 };

constexpr int kLakeMinCells = 40;     // smaller inland waters become land
constexpr int kIsletCells = 4;        // islets of up to this many cells go under
constexpr int kFragmentCells = 16;       // separate fragments of an area this large get own provinces
constexpr int kSeaProvinces = 640;     // sea provinces outside the straits
constexpr int kFlood4[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// A province before it has its final number; its position in the seeds list is the provisional
// one. The seed is a cell index, used for distances and for ordering. A fixedId of 0 means the
// number is handed out at the end.
struct ProvinceSeed {
  int area = 0;
  uint8_t cls = kLand;
  size_t seed = 0;
  int fixedId = 0;
};

// Calls f with the cell and its eight neighbours, rows in order; x wraps round, y stops at
// the map's edge.
template <class F>
void ForEachNeighbour8(size_t c, F f) {
  int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int y = cy + dy;
      if (y < 0 || y >= kCellsY) continue;
      f(Idx(WrapX(cx + dx), y));
    }
}

// Nearest cell of the wanted class, searched in growing squares.
bool NearestCell(const std::vector<uint8_t>& cls, int cx, int cy, uint8_t want, int maxR, size_t& out,
                 const std::vector<int>* skip = nullptr) {
  // Ring r holds the cells whose larger offset is exactly r. The search stops at the first ring
  // with a hit, so the result is the nearest by CellDistance within that ring, not over the rings
  // beyond it.
  for (int r = 0; r <= maxR; ++r) {
    double best = 1e18;
    bool found = false;
    for (int dy = -r; dy <= r; ++dy) {
      int y = cy + dy;
      if (y < 0 || y >= kCellsY) continue;
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        size_t i = Idx(WrapX(cx + dx), y);
        if (cls[i] != want) continue;
        // Cells with a non-zero skip entry are passed over; the sea anchors use this so that they
        // don't start inside a strait.
        if (skip && (*skip)[i] != 0) continue;
        double d = CellDistance(cx, cy, WrapX(cx + dx), y);
        if (d < best) {
          best = d;
          out = i;
          found = true;
        }
      }
    }
    if (found) return true;
  }
  // On failure out keeps its old value, so callers must test the result before using it.
  return false;
}

void MarkLine(std::vector<uint8_t>& cls, const std::vector<GeoPoint>& line, uint8_t value) {
  // The last marked cell carries over between segments, so bends are joined as well. A step from
  // (5,5) to (6,6) also marks (6,5), which shares a side with both; the water flood moves by sides
  // only and would otherwise stop there.
  int px = -1, py = -1;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    // Steps are per segment, whatever its length. A segment that spans more than about 200 cells
    // along one axis would leave gaps in the line.
    const int steps = 200;
    for (int s = 0; s <= steps; ++s) {
      double t = static_cast<double>(s) / steps;
      double lat = line[i].lat + t * (line[i + 1].lat - line[i].lat);
      double lon = line[i].lon + t * (line[i + 1].lon - line[i].lon);
      int cx, cy;
      if (!GeoToCell(lat, lon, cx, cy)) continue;
      // A diagonal step gets a corner cell so the line stays open side by side.
      if (px >= 0 && px != cx && py != cy) cls[Idx(cx, py)] = value;
      cls[Idx(cx, cy)] = value;
      px = cx;
      py = cy;
    }
  }
}

// Cells within radiusKm of a polyline.
std::vector<size_t> CellsNearLine(const std::vector<GeoPoint>& line, double radiusKm) {
  std::vector<size_t> out;
  const double kmPerCell = 111.32 / kCellsPerDegree;
  double r = radiusKm / kmPerCell;
  std::vector<std::pair<double, double>> samples;  // cell-space points
  // A line of one point is treated as a segment from that point to itself and gives a disc.
  for (size_t i = 0; i + 1 < line.size() || (line.size() == 1 && i == 0); ++i) {
    const GeoPoint& a = line[i];
    const GeoPoint& b = line.size() == 1 ? line[0] : line[i + 1];
    for (int s = 0; s <= 50; ++s) {
      double t = s / 50.0;
      int cx, cy;
      GeoToCell(a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon), cx, cy);
      samples.push_back({static_cast<double>(cx), static_cast<double>(cy)});
    }
    if (line.size() == 1) break;
  }
  // The box is wider than the radius because a column can count for less than a full cell of
  // distance; CellDistance makes the final choice. A radius of 2 cells gives ceil(6.67) + 1 = 8.
  int R = static_cast<int>(std::ceil(r / 0.3)) + 1;
  // The discs of neighbouring samples overlap; the map keeps one entry per cell and returns the
  // cells in ascending order.
  std::map<size_t, bool> picked;
  for (auto [sx, sy] : samples) {
    int cx = static_cast<int>(sx), cy = static_cast<int>(sy);
    for (int dy = -R; dy <= R; ++dy)
      for (int dx = -R; dx <= R; ++dx) {
        int y = cy + dy;
        if (y < 0 || y >= kCellsY) continue;
        int x = WrapX(cx + dx);
        if (CellDistance(cx, cy, x, y) <= r) picked[Idx(x, y)] = true;
      }
  }
  for (auto& [k, v] : picked) out.push_back(k);
  return out;
}

// k-means seeds for the cells of one area; cells in a local east-west-unwrapped frame.
std::vector<size_t> PlaceSeeds(const std::vector<size_t>& cells, int k) {
  std::vector<size_t> seeds;
  if (cells.empty() || k <= 0) return seeds;
  // Columns are measured from the first cell, so an area lying across the map's east-west seam
  // isn't torn into two distant halves.
  int x0 = static_cast<int>(cells[0] % kCellsX);
  struct P { double x, y; size_t cell; };
  std::vector<P> pts;
  // Large areas are thinned to keep the k-means loops affordable: 20000 cells give a stride of 2
  // and 10000 points. The count stays below 16000.
  size_t stride = std::max<size_t>(1, cells.size() / 8000);
  for (size_t i = 0; i < cells.size(); i += stride) {
    int cx = static_cast<int>(cells[i] % kCellsX), cy = static_cast<int>(cells[i] / kCellsX);
    // Columns shrink with the cosine of the latitude, so distances east-west and north-south
    // compare fairly.
    double c = std::cos(CellLat(cy) * M_PI / 180.0);
    pts.push_back({WrapDx(cx - x0) * c, static_cast<double>(cy), cells[i]});
  }
  // Seeds are distinct sample points, so a small area can return fewer than asked for.
  // BuildWorld's check on the total catches a shortfall.
  k = std::min<int>(k, static_cast<int>(pts.size()));
  double mx = 0, my = 0;
  for (auto& p : pts) mx += p.x, my += p.y;
  mx /= pts.size();
  my /= pts.size();
  std::vector<std::pair<double, double>> centres;
  // Squared distance from each point to its closest centre so far. Centres are only added, so
  // comparing with the newest one is enough to keep it current.
  std::vector<double> nearest(pts.size(), 1e18);
  size_t first = 0;
  double bd = 1e18;
  for (size_t i = 0; i < pts.size(); ++i) {
    double d = (pts[i].x - mx) * (pts[i].x - mx) + (pts[i].y - my) * (pts[i].y - my);
    if (d < bd) bd = d, first = i;
  }
  centres.push_back({pts[first].x, pts[first].y});
  // The first centre is the point closest to the mean; each further one is the point farthest from
  // the centres already placed. This has no random part, so the same cells give the same seeds.
  while (static_cast<int>(centres.size()) < k) {
    auto [cx, cy] = centres.back();
    size_t far = 0;
    double fd = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
      double d = (pts[i].x - cx) * (pts[i].x - cx) + (pts[i].y - cy) * (pts[i].y - cy);
      nearest[i] = std::min(nearest[i], d);
      if (nearest[i] > fd) fd = nearest[i], far = i;
    }
    centres.push_back({pts[far].x, pts[far].y});
  }
  std::vector<int> owner(pts.size(), 0);
  for (int iter = 0; iter < 12 && k > 1; ++iter) {
    std::vector<double> sx(k, 0), sy(k, 0), n(k, 0);
    for (size_t i = 0; i < pts.size(); ++i) {
      int best = 0;
      double bdist = 1e18;
      for (int j = 0; j < k; ++j) {
        double d = (pts[i].x - centres[j].first) * (pts[i].x - centres[j].first) +
                   (pts[i].y - centres[j].second) * (pts[i].y - centres[j].second);
        if (d < bdist) bdist = d, best = j;
      }
      owner[i] = best;
      sx[best] += pts[i].x;
      sy[best] += pts[i].y;
      n[best] += 1;
    }
    // A centre that won no points stays where it was, which also avoids dividing by zero.
    for (int j = 0; j < k; ++j)
      if (n[j] > 0) centres[j] = {sx[j] / n[j], sy[j] / n[j]};
  }
  // A mean can fall outside the area, for instance in a bay, so each centre moves to the nearest
  // sample not yet used. That makes every seed a real cell of the area and no two alike.
  std::vector<uint8_t> used(pts.size(), 0);
  for (int j = 0; j < k; ++j) {
    size_t best = SIZE_MAX;
    double bdist = 1e18;
    for (size_t i = 0; i < pts.size(); ++i) {
      if (used[i]) continue;
      double d = (pts[i].x - centres[j].first) * (pts[i].x - centres[j].first) +
                 (pts[i].y - centres[j].second) * (pts[i].y - centres[j].second);
      if (d < bdist) bdist = d, best = i;
    }
    if (best == SIZE_MAX) break;
    used[best] = 1;
    seeds.push_back(pts[best].cell);
  }
  return seeds;
}

// Splits a budget of provinces over areas by the square root of their size.
std::vector<int> Allocate(const std::vector<double>& weight, const std::vector<int>& cap, int budget) {
  size_t n = weight.size();
  std::vector<int> k(n, 0);
  // Looks for a scale factor at which the rounded shares add up to the budget. The caps of the
  // areas with weight must together reach the budget, since the doubling of hi ends only when the
  // count does.
  double lo = 0, hi = 10;
  auto count = [&](double alpha, std::vector<int>& out) {
    long total = 0;
    for (size_t i = 0; i < n; ++i) {
      if (weight[i] <= 0) {
        out[i] = 0;
        continue;
      }
      // An area with weight gets at least one province unless its cap is lower, so with a tiny
      // budget the total can exceed it.
      int v = std::max(1, static_cast<int>(std::floor(alpha * weight[i])));
      out[i] = std::min(v, cap[i]);
      total += out[i];
    }
    return total;
  };
  while (count(hi, k) < budget) hi *= 2;
  // The count never falls as the factor grows, so halving works: hi keeps a count of at least the
  // budget, while lo moves up only to factors that don't exceed it.
  for (int it = 0; it < 80; ++it) {
    double mid = (lo + hi) / 2;
    if (count(mid, k) > budget) hi = mid; else lo = mid;
  }
  // Counted again because k may still hold the shares of a rejected factor. With weights 2, 2 and
  // 1, ample caps and a budget of 6, lo settles just under 1.5 and gives 2 + 2 + 1 = 5; the sixth
  // goes to the first area, as the stable sort keeps ties in index order.
  long total = count(lo, k);
  // Hand out what is left to the areas closest to their next province.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return lo * weight[a] - k[a] > lo * weight[b] - k[b];
  });
  for (size_t i = 0; total < budget && i < order.size(); ++i) {
    size_t a = order[i];
    if (weight[a] > 0 && k[a] < cap[a]) ++k[a], ++total;
  }
  return k;
}

}  // namespace

namespace detail {
// Area names on the two lists decide before the climate does. The variety comes from remainders of
// the cell coordinates, not from random numbers, so a cell gets the same terrain on every run.
int LandTerrain(const GeoReference& ref, int area, double lat, int cx, int cy) {
  static const char* const kMountains[] = {"Himalayas", "Tibet", "Switzerland", "Appennine Ridge", "Cantabric Chain",
                                           "Ethiopian Highland", "La Paz", "Quito", "Xikang", "Qinghai",
                                           "Alpes_Provence", "Kirgizistan", "Tadzjikistan", "Afghanistan", "Colorado",
                                           "Yemenite Mountains", "Austria", "Eastern Anatolia", "Armenia_Azerbaijan",
                                           "Georgien", "Chile", "Bosnia", "Idaho", "Wyoming", "Utah"};
  static const char* const kMarshAreas[] = {"Brest Litovsk", "Rogachev", "Polotsk", "Pskov", "Delta", "Louisiana",
                                       "Netherlands", "Bengal", "East Bengal"};
  const std::string& name = ref.areas[area].name;
  for (const char* m : kMountains)
    if (name == m) return ((cx * 7 + cy * 3) % 5 == 0) ? kHills : kMountain;
  for (const char* m : kMarshAreas)
    if (name == m) return ((cx + cy) % 3 == 0) ? kClear : kMarsh;
  int climate = ref.areas[area].climate;
  if (climate == 8) return ((cx * 5 + cy) % 7 == 0) ? kHills : kDesert;
  if (climate == 7) return std::fabs(lat) < 12 ? kJungle : ((cx + cy) % 4 == 0 ? kForest : kClear);
  if (climate == 1 || climate == 2) return (cx + 2 * cy) % 5 == 0 ? kClear : kForest;
  // Of the six remainders one gives forest, one hills and four clear ground. Cell (2,1) gives 62 +
  // 17 = 79, remainder 1, so hills.
  switch ((cx * 31 + cy * 17) % 6) {
    case 0: return kForest;
    case 1: return kHills;
    default: return kClear;
  }
}

}  // namespace detail

// Throws if a strait has no sea cells, a named place has no land near it, two places share a
// province, or the number of provinces isn't exactly kProvinceCount.
WorldModel BuildWorld(const GeoReference& ref, const std::string& dcwPath) {
  const size_t n = static_cast<size_t>(kCellsX) * kCellsY;
  std::vector<uint8_t> cls = RasteriseLand(dcwPath);

  Stage("coastline raster");
  // Small islands the tables name but the raster misses get a few cells of land.
  for (size_t a = 1; a < ref.areas.size() && static_cast<int>(a) < kLakeArea; ++a)
    for (const GeoPoint& p : ref.areas[a].anchors) {
      int cx, cy;
      if (!GeoToCell(p.lat, p.lon, cx, cy)) continue;
      size_t found;
      // Land within two cells is good enough; only without it is a block of two by two cells
      // raised at the anchor.
      if (NearestCell(cls, cx, cy, kLand, 2, found)) continue;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          if (cy + dy < kCellsY) cls[Idx(WrapX(cx + dx), cy + dy)] = kLand;
    }
  // Carving follows the raised islands, so a channel wins where they overlap, and precedes the
  // flood, so water it joins to the ocean counts as sea.
  for (const LineDef& c : ref.carves) MarkLine(cls, c.line, kWater);

  // Water joined to the open ocean is sea; other water is a lake when large enough, else land.
  {
    std::vector<uint8_t> seen(n, 0);
    std::vector<size_t> stack, comp;
    int ox, oy;
    // The open ocean is whichever body of water holds the cell at the equator and 30 degrees west.
    // That cell must still be water here, or nothing would become sea.
    GeoToCell(0.0, -30.0, ox, oy);
    for (size_t start = 0; start < n; ++start) {
      if (cls[start] != kWater || seen[start]) continue;
      comp.clear();
      stack.push_back(start);
      // Cells are marked when pushed, not when popped, so none enters the stack twice.
      seen[start] = 1;
      bool ocean = false;
      while (!stack.empty()) {
        size_t c = stack.back();
        stack.pop_back();
        comp.push_back(c);
        if (c == Idx(ox, oy)) ocean = true;
        int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
        for (auto& d : kFlood4) {
          int y = cy + d[1];
          if (y < 0 || y >= kCellsY) continue;
          size_t t = Idx(WrapX(cx + d[0]), y);
          if (cls[t] == kWater && !seen[t]) seen[t] = 1, stack.push_back(t);
        }
      }
      // An inland water of 40 cells stays as a lake, while one of 39 is filled in as land.
      uint8_t v = ocean ? kSea : (comp.size() >= static_cast<size_t>(kLakeMinCells) ? kLake : kLand);
      for (size_t c : comp) cls[c] = v;
    }
  }

  // Islets too small to matter on the map go under; the islands the tables name stay.
  {
    // Looked up afresh because the flood has changed classes. One kept cell is enough to save the
    // whole island it belongs to.
    std::vector<uint8_t> keep(n, 0);
    for (size_t a = 1; a < ref.areas.size() && static_cast<int>(a) < kLakeArea; ++a)
      for (const GeoPoint& p : ref.areas[a].anchors) {
        int cx, cy;
        size_t c;
        if (GeoToCell(p.lat, p.lon, cx, cy) && NearestCell(cls, cx, cy, kLand, 3, c)) keep[c] = 1;
      }
    std::vector<uint8_t> seen(n, 0);
    std::vector<size_t> stack, comp;
    for (size_t start = 0; start < n; ++start) {
      if (cls[start] != kLand || seen[start]) continue;
      comp.clear();
      stack.push_back(start);
      seen[start] = 1;
      // An islet touching a lake stays land; sinking it would put a sea cell inside inland water.
      // Land is joined across corners here, unlike the water above.
      bool named = false, bySea = true;
      while (!stack.empty()) {
        size_t c = stack.back();
        stack.pop_back();
        comp.push_back(c);
        named = named || keep[c];
        ForEachNeighbour8(c, [&](size_t t) {
          if (cls[t] == kLand && !seen[t]) seen[t] = 1, stack.push_back(t);
          if (cls[t] == kLake) bySea = false;
        });
      }
      if (!named && bySea && comp.size() <= static_cast<size_t>(kIsletCells))
        for (size_t c : comp) cls[c] = kSea;
    }
  }

  // Fixed sea provinces of the straits and canals.
  std::vector<int> forced(n, 0);
  // Runs after the classes are final, since only sea cells are claimed. Where two straits overlap,
  // the one listed first keeps the cell.
  for (const StraitDef& s : ref.straits)
    for (size_t c : CellsNearLine(s.line, s.radiusKm))
      if (cls[c] == kSea && forced[c] == 0) forced[c] = s.id;

  Stage("land and sea");
  // Areas: each cell takes the nearest area of its kind, measured over its own kind of ground.
  std::vector<int> cellArea(n, 0);
  std::vector<int> landLabel, seaLabel, dist;
  {
    std::vector<std::pair<size_t, int>> src;
    for (size_t a = 1; a < static_cast<size_t>(kLakeArea) && a < ref.areas.size(); ++a)
      for (const GeoPoint& p : ref.areas[a].anchors) {
        int cx, cy;
        size_t c;
        if (GeoToCell(p.lat, p.lon, cx, cy) && NearestCell(cls, cx, cy, kLand, 80, c)) src.push_back({c, static_cast<int>(a)});
      }
    // Water costs eight times as much but isn't closed, so areas reach islands without an anchor
    // of their own. Water cells get a label too, which the lakes use near the end for their
    // climate and continent.
    Dijkstra(src, landLabel, dist, [&](size_t, size_t to, int, int base) { return cls[to] == kLand ? base : base * 8; });
    src.clear();
    for (size_t a = kLakeArea + 1; a < ref.areas.size(); ++a)
      for (const GeoPoint& p : ref.areas[a].anchors) {
        int cx, cy;
        size_t c;
        if (GeoToCell(p.lat, p.lon, cx, cy) && NearestCell(cls, cx, cy, kSea, 200, c, &forced)) src.push_back({c, static_cast<int>(a)});
      }
    // Straits and canals part the seas: an area never spreads through them to the far side.
    Dijkstra(src, seaLabel, dist, [&](size_t, size_t to, int, int base) {
      if (forced[to] != 0) return -1;
      // Ground other than sea is dear but passable, so sea cut off from every anchor by the closed
      // straits can still be reached overland.
      return cls[to] == kSea ? base : base * 12;
    });
  }
  for (size_t c = 0; c < n; ++c) {
    // A cell no area reached falls to area 0, which gets no provinces; the nearest province of its
    // kind takes it in later.
    if (cls[c] == kLand) cellArea[c] = std::max(0, landLabel[c]);
    else if (cls[c] == kSea) cellArea[c] = std::max(0, seaLabel[c]);
    else cellArea[c] = kLakeArea;
  }
  // The sea spread was barred from these cells, so their area comes from the strait itself.
  for (const StraitDef& s : ref.straits)
    for (size_t c = 0; c < n; ++c)
      if (forced[c] == s.id) cellArea[c] = s.area;

  Stage("areas");
  // Lakes: one province per inland water.
  std::vector<int> prov(n, -1);
  std::vector<ProvinceSeed> seeds;
  {
    std::vector<size_t> stack;
    for (size_t start = 0; start < n; ++start) {
      if (cls[start] != kLake || prov[start] >= 0) continue;
      int id = static_cast<int>(seeds.size());
      seeds.push_back({kLakeArea, kLake, start, 0});
      stack.push_back(start);
      prov[start] = id;
      while (!stack.empty()) {
        size_t c = stack.back();
        stack.pop_back();
        // Lakes join across corners here, though they were classed by sides, so two that touch
        // only at a corner become one province.
        ForEachNeighbour8(c, [&](size_t t) {
          if (cls[t] == kLake && prov[t] < 0) prov[t] = id, stack.push_back(t);
        });
      }
    }
  }
  for (const StraitDef& s : ref.straits) {
    int id = static_cast<int>(seeds.size());
    size_t first = SIZE_MAX;
    for (size_t c = 0; c < n; ++c)
      if (forced[c] == s.id) {
        prov[c] = id;
        if (first == SIZE_MAX) first = c;
      }
    // This also happens when earlier straits have claimed all of its cells.
    if (first == SIZE_MAX) throw std::runtime_error("strait " + std::to_string(s.id) + " has no water");
    seeds.push_back({s.area, kSea, first, s.id});
  }

  // How many provinces each area gets.
  const size_t nAreas = ref.areas.size();
  std::vector<std::vector<size_t>> areaCells(nAreas);
  std::vector<double> km2(nAreas, 0);
  for (size_t c = 0; c < n; ++c) {
    if (prov[c] >= 0) continue;
    int a = cellArea[c];
    areaCells[a].push_back(c);
    // Rows nearer the poles cover less ground, so their cells count for less.
    km2[a] += std::cos(CellLat(static_cast<int>(c / kCellsX)) * M_PI / 180.0) * 114.6;
  }
  std::vector<double> wLand(nAreas, 0), wSea(nAreas, 0);
  std::vector<int> cap(nAreas, 0);
  for (size_t a = 1; a < nAreas; ++a) {
    // At most one province per six cells, but at least one where the area has any: 100 cells allow
    // 16, and 3 cells allow 1.
    cap[a] = static_cast<int>(areaCells[a].size() / 6);
    if (areaCells[a].empty()) continue;
    cap[a] = std::max(cap[a], 1);
    int region = ref.areas[a].parent;
    int continent = region > 0 && region < static_cast<int>(ref.regions.size()) ? ref.regions[region].parent : 0;
    if (static_cast<int>(a) < kLakeArea) {
      // With the square root, an area four times as large gets only twice the weight, so big areas
      // have larger provinces instead of taking most of the budget.
      wLand[a] = std::sqrt(km2[a]) * (continent == 3 ? 1.7 : 1.0);
    } else if (static_cast<int>(a) > kLakeArea) {
      bool inner = (region >= 95 && region <= 99) || region == 106;
      wSea[a] = std::sqrt(km2[a]) * (inner ? 1.6 : 1.0);
    }
  }
  // Seeds below this index are lakes and straits, whose cells are settled. Later steps start from
  // here so that these provinces gain no further cells.
  const int fixedCount = static_cast<int>(seeds.size());
  // Each area's separate fragments (islands, or seas parted by land) of some size get provinces of
  // their own; small fragments join a province of their area later.
  std::vector<std::vector<std::vector<size_t>>> fragments(nAreas);
  {
    std::vector<uint8_t> seen(n, 0);
    std::vector<size_t> stack;
    for (size_t a = 1; a < nAreas; ++a)
      for (size_t start : areaCells[a]) {
        if (seen[start]) continue;
        std::vector<size_t> comp;
        stack.push_back(start);
        seen[start] = 1;
        while (!stack.empty()) {
          size_t c = stack.back();
          stack.pop_back();
          comp.push_back(c);
          int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
          for (auto& d : kFlood4) {
            int y = cy + d[1];
            if (y < 0 || y >= kCellsY) continue;
            size_t t = Idx(WrapX(cx + d[0]), y);
            if (!seen[t] && prov[t] < 0 && cellArea[t] == static_cast<int>(a) && cls[t] == cls[c]) seen[t] = 1, stack.push_back(t);
          }
        }
        // The flood collects cells in stack order. Sorting them by row lets the stride in
        // PlaceSeeds sample the fragment evenly.
        std::sort(comp.begin(), comp.end());
        fragments[a].push_back(std::move(comp));
      }
    for (auto& list : fragments)
      std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.size() > y.size(); });
  }
  const size_t minFragment = static_cast<size_t>(kFragmentCells);
  std::vector<int> kSeaAreas = Allocate(wSea, cap, kSeaProvinces);
  std::vector<int> kLandAreas;
  std::vector<std::vector<int>> perFragment(nAreas);
  int landBudget = kProvinceCount - fixedCount - kSeaProvinces;
  // Giving each sizeable fragment a province can push the total past what Allocate handed out. The
  // excess comes off the land budget and the split is done again; the sea shares stay fixed.
  for (int iter = 0; iter < 20; ++iter) {
    kLandAreas = Allocate(wLand, cap, landBudget);
    int total = 0;
    for (size_t a = 1; a < nAreas; ++a) {
      int k = kLandAreas[a] + kSeaAreas[a];
      auto& pp = perFragment[a];
      pp.assign(fragments[a].size(), 0);
      if (k <= 0) continue;
      size_t all = 0;
      int big = 0;
      for (size_t i = 0; i < fragments[a].size(); ++i)
        if (i == 0 || fragments[a][i].size() >= minFragment) all += fragments[a][i].size(), ++big;
      // Fragments are sorted by size, so those that count form the front of the list; the largest
      // counts even when it is tiny. If there are more of them than k, the area gets more than its
      // share.
      int left = std::max(k, big);
      for (int i = 0; i < big; ++i) pp[i] = 1;
      left -= big;
      // The rest by size, largest remainder first.
      std::vector<double> want(big);
      // With k = 5 and fragments of 300, 100, 20 and 10 cells, the first three count and get one
      // each. The wants are about 2.57, 0.19 and -0.76, so both spare provinces go to the first:
      // 3, 1, 1 and 0.
      for (int i = 0; i < big; ++i) want[i] = static_cast<double>(std::max(k, big)) * fragments[a][i].size() / all - 1.0;
      while (left > 0) {
        int bi = 0;
        for (int i = 1; i < big; ++i)
          if (want[i] - pp[i] > want[bi] - pp[bi]) bi = i;
        ++pp[bi];
        want[bi] -= 0.0;
        --left;
      }
      for (int v : pp) total += v;
    }
    int over = total - (kProvinceCount - fixedCount);
    if (over == 0) break;
    landBudget -= over;
  }

  Stage("province counts");
  // Seeds per fragment, then each area is split by growing its seeds over its own cells.
  std::vector<std::pair<size_t, int>> src;
  for (size_t a = 1; a < nAreas; ++a)
    for (size_t i = 0; i < fragments[a].size(); ++i) {
      if (perFragment[a][i] <= 0) continue;
      for (size_t s : PlaceSeeds(fragments[a][i], perFragment[a][i])) {
        int id = static_cast<int>(seeds.size());
        seeds.push_back({static_cast<int>(a), cls[s], s, 0});
        src.push_back({s, id});
      }
    }
  std::vector<int> label;
  Dijkstra(src, label, dist, [&](size_t from, size_t to, int lab, int base) {
    // Growth is closed to owned cells, other areas and other classes, so a province can't leak
    // over a coast or an area border.
    if (prov[to] >= 0 || cellArea[to] != seeds[lab].area || cls[to] != seeds[lab].cls) return -1;
    // A diagonal step needs a side cell of the same ground, so a one-cell channel parts the land.
    int fx = static_cast<int>(from % kCellsX), fy = static_cast<int>(from / kCellsX);
    // A step from (4,4) to (5,5) looks at (5,4) and (4,5) and is refused when both differ in class
    // from the target.
    int tx = static_cast<int>(to % kCellsX), ty = static_cast<int>(to / kCellsX);
    if (fx != tx && fy != ty && cls[Idx(tx, fy)] != cls[to] && cls[Idx(fx, ty)] != cls[to]) return -1;
    return base;
  });
  for (size_t c = 0; c < n; ++c)
    if (prov[c] < 0 && label[c] >= 0) prov[c] = label[c];
  Stage("partition");
  // Fragments no seed reached (islands of an area) join the nearest province of the same area.
  {
    std::vector<std::vector<int>> byArea(nAreas);
    for (size_t i = fixedCount; i < seeds.size(); ++i) byArea[seeds[i].area].push_back(static_cast<int>(i));
    for (size_t c = 0; c < n; ++c) {
      if (prov[c] >= 0) continue;
      int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
      int best = -1;
      double bd = 1e18;
      const std::vector<int>& cand = byArea[cellArea[c]];
      for (int i : cand) {
        if (seeds[i].cls != cls[c]) continue;
        size_t s = seeds[i].seed;
        // Measured to the province's seed cell, not to its nearest border.
        double d = CellDistance(cx, cy, static_cast<int>(s % kCellsX), static_cast<int>(s / kCellsX));
        if (d < bd) bd = d, best = i;
      }
      if (best < 0) {
        // An area without provinces of this kind: the nearest province of the kind anywhere.
        for (size_t i = fixedCount; i < seeds.size(); ++i) {
          if (seeds[i].cls != cls[c]) continue;
          size_t s = seeds[i].seed;
          double d = CellDistance(cx, cy, static_cast<int>(s % kCellsX), static_cast<int>(s / kCellsX));
          if (d < bd) bd = d, best = static_cast<int>(i);
        }
      }
      prov[c] = best;
    }
  }
  // The fragment split may not settle in its 20 rounds and PlaceSeeds may return too few seeds, so
  // the total is checked before any number is given out.
  if (static_cast<int>(seeds.size()) != kProvinceCount)
    throw std::runtime_error("province count " + std::to_string(seeds.size()));

  Stage("fragments");
  // Fixed land ids at named places.
  for (const PlaceDef& p : ref.places) {
    int cx, cy;
    size_t c;
    if (!GeoToCell(p.at.lat, p.at.lon, cx, cy) || !NearestCell(cls, cx, cy, kLand, 20, c))
      throw std::runtime_error("no land at place " + std::to_string(p.id));
    int s = prov[c];
    // A province can carry one number only, so a second place in it, or one listed twice, stops
    // the build.
    if (seeds[s].fixedId != 0) throw std::runtime_error("two fixed ids in one province: " + std::to_string(p.id));
    seeds[s].fixedId = p.id;
  }
  // Ids: the fixed ones, then the rest by area and position.
  std::vector<uint8_t> taken(kProvinceRecords, 0);
  for (const ProvinceSeed& s : seeds)
    if (s.fixedId) taken[s.fixedId] = 1;
  std::vector<int> order;
  for (size_t i = 0; i < seeds.size(); ++i)
    if (!seeds[i].fixedId) order.push_back(static_cast<int>(i));
  // Numbers run by area, then by seed cell from the first row on. Since kLakeArea lies between the
  // land and sea areas, free numbers go to land, then lakes, then seas.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (seeds[a].area != seeds[b].area) return seeds[a].area < seeds[b].area;
    return seeds[a].seed < seeds[b].seed;
  });
  std::vector<int> idOf(seeds.size(), 0);
  // Number 0 is left without a province.
  int next = 1;
  for (size_t i = 0; i < seeds.size(); ++i)
    if (seeds[i].fixedId) idOf[i] = seeds[i].fixedId;
  // Numbers already fixed are stepped over: with 3 taken, the free ones run 1, 2, 4.
  for (int i : order) {
    while (taken[next]) ++next;
    idOf[i] = next++;
  }

  WorldModel m;
  m.cells.resize(n);
  for (size_t c = 0; c < n; ++c) m.cells[c] = static_cast<uint16_t>(idOf[prov[c]]);
  m.provinces.resize(kProvinceRecords);
  for (int id = 0; id < kProvinceRecords; ++id) m.provinces[id].id = id;
  for (size_t i = 0; i < seeds.size(); ++i) {
    ProvinceData& p = m.provinces[idOf[i]];
    p.area = seeds[i].area;
    p.lake = seeds[i].cls == kLake;
    p.terrain = seeds[i].cls == kSea ? kOcean : (seeds[i].cls == kLake ? kRiver : kClear);
  }
  // Regions, continents and climates follow the area; a lake takes them from the land around it.
  for (size_t c = 0; c < n; ++c) {
    ProvinceData& p = m.provinces[m.cells[c]];
    // The cell count is still zero only at a lake's first cell, so that cell alone decides the
    // lake's continent and climate, through the land area that reached it.
    if (p.cells == 0 && p.lake) {
      int a = std::max(0, landLabel[c]);
      p.continent = ref.regions[ref.areas[a].parent].parent;
      p.climate = ref.areas[a].climate;
    }
    ++p.cells;
  }
  for (ProvinceData& p : m.provinces) {
    if (p.id == 0) continue;
    if (p.lake) {
      // The continent and climate set in the loop above must stay, since kLakeArea would give the
      // same values to every lake.
      p.region = kLakeRegion;
      continue;
    }
    p.region = ref.areas[p.area].parent;
    p.climate = ref.areas[p.area].climate;
    p.continent = ref.regions[p.region].parent;
  }
  std::fprintf(stderr, "sampleworld: %zu lakes, %d sea and %d land provinces\n",
               static_cast<size_t>(std::count_if(seeds.begin(), seeds.end(), [](auto& s) { return s.cls == kLake; })),
               static_cast<int>(std::count_if(seeds.begin(), seeds.end(), [](auto& s) { return s.cls == kSea; })),
               static_cast<int>(std::count_if(seeds.begin(), seeds.end(), [](auto& s) { return s.cls == kLand; })));
  FinishWorld(m, ref);
  return m;
}

}  // namespace sampleworld
