#include "WorldInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace sampleworld {

using namespace detail;

namespace {

constexpr int kN8[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

int CellOf(const WorldModel& m, int cx, int cy) {
  if (cy < 0 || cy >= kCellsY) return -1;
  return m.CellAt(WrapX(cx), cy);
}

// A cell can change hands without splitting its province when the province's cells around it form
// one unbroken arc.
bool IsSimple(const WorldModel& m, int cx, int cy, int id) {
  int in[8];
  for (int k = 0; k < 8; ++k) in[k] = CellOf(m, cx + kN8[k][0], cy + kN8[k][1]) == id;
  int runs = 0;
  for (int k = 0; k < 8; ++k)
    if (in[k] && !in[(k + 7) % 8]) ++runs;
  // Diagonal cells joined only through a corner do not count as joined.
  bool orth = in[0] || in[2] || in[4] || in[6];
  return runs == 1 && orth;
}

bool IsSeaTerrain(int t) { return t == kOcean || t == kRiver; }

// Tries one cell's change of hands; keeps it when the entry count moves toward the target without
// passing it.
bool TryMove(WorldModel& m, TouchCounter& tc, int cx, int cy, int to, long& n, long target) {
  size_t c = Idx(cx, cy);
  int from = m.cells[c];
  tc.AddWindow(cx, cy, 3, -1);
  m.cells[c] = static_cast<uint16_t>(to);
  tc.AddWindow(cx, cy, 3, 1);
  long now = tc.Settle();
  bool better = n > target ? (now < n && now >= target) : (now > n && now <= target);
  if (better) {
    n = now;
    return true;
  }
  tc.AddWindow(cx, cy, 3, -1);
  m.cells[c] = static_cast<uint16_t>(from);
  tc.AddWindow(cx, cy, 3, 1);
  tc.Settle();
  return false;
}

// Brings the graph to exactly the wanted number of entries by moving single boundary cells between
// provinces of the same kind: too many entries loses the weakest contacts (corners and short
// borders), too few gains contacts at corners where four provinces nearly meet. Every entry still
// comes from provinces that really touch.
void TuneEntries(WorldModel& m, TouchCounter& tc, const std::vector<uint8_t>& terrain, const std::vector<uint8_t>& fixedIds) {
  long n = tc.Entries();
  const long target = kAdjacencyEntries;
  std::vector<int> size(kProvinceRecords + 1, 0);
  for (uint16_t id : m.cells) ++size[id];
  auto movable = [&](int a, int b) {
    return a > 0 && b > 0 && a != b && !fixedIds[a] && !fixedIds[b] && terrain[a] != kRiver && terrain[b] != kRiver &&
           IsSeaTerrain(terrain[a]) == IsSeaTerrain(terrain[b]) && size[a] > 12;
  };
  for (int round = 0; round < 6 && n != target; ++round) {
    // Contacts between provinces, weakest first.
    struct Contact { uint32_t touch; int p, q; };
    std::vector<Contact> contacts;
    for (int p = 1; p < kProvinceRecords; ++p)
      for (int q = p + 1; q < kProvinceRecords; ++q) {
        uint32_t t = tc.Touch(p, q) + tc.Touch(q, p);
        if (t > 0 && (n > target ? (tc.HasEntry(p, q) && t < 120) : !tc.HasEntry(p, q)))
          contacts.push_back({t, p, q});
      }
    std::stable_sort(contacts.begin(), contacts.end(), [&](const Contact& a, const Contact& b) {
      return n > target ? a.touch < b.touch : a.touch > b.touch;
    });
    std::vector<std::vector<size_t>> cellsOf(kProvinceRecords);
    for (size_t c = 0; c < m.cells.size(); ++c) {
      int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
      int id = m.cells[c];
      for (int k = 0; k < 8; ++k)
        if (CellOf(m, cx + kN8[k][0], cy + kN8[k][1]) != id && CellOf(m, cx + kN8[k][0], cy + kN8[k][1]) > 0) {
          cellsOf[id].push_back(c);
          break;
        }
    }
    for (const Contact& ct : contacts) {
      if (n == target) break;
      bool done = false;
      for (int side = 0; side < 2 && !done; ++side) {
        int p = side ? ct.q : ct.p, q = side ? ct.p : ct.q;
        for (size_t c : cellsOf[p]) {
          if (m.cells[c] != p) continue;
          int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
          bool near = false;
          for (int k = 0; k < 8 && !near; ++k) near = CellOf(m, cx + kN8[k][0], cy + kN8[k][1]) == q;
          if (!near || !IsSimple(m, cx, cy, p)) continue;
          for (int k = 0; k < 8 && !done; k += 2) {
            int r = CellOf(m, cx + kN8[k][0], cy + kN8[k][1]);
            // Losing a contact hands the cell to a third province; gaining one hands it to q.
            if (n > target ? (r == q || !movable(p, r)) : (r != q || !movable(p, r))) continue;
            if (TryMove(m, tc, cx, cy, r, n, target)) {
              --size[p];
              ++size[r];
              done = true;
            }
          }
          if (done) break;
        }
      }
    }
    std::fprintf(stderr, "sampleworld: tuning round %d: %ld entries\n", round, n);
  }
  if (n != target) throw std::runtime_error("adjacency entries " + std::to_string(n) + " instead of " + std::to_string(target));
}

void BuildRuns(WorldModel& m) {
  m.rowStart.assign(kMapHeight, 0);
  m.runs.clear();
  m.runs.reserve(4000000);
  const uint16_t* c = m.cells.data();
  for (int y = 0; y < kMapHeight; ++y) {
    m.rowStart[y] = static_cast<uint32_t>(m.runs.size());
    int last = -1;
    const bool lastRow = (y & 7) == 7;
    auto emit = [&](int x) {
      // The id map marks boundary pixels with the boundary id, as the game's builders read it.
      int id = PixelId(c, x, y);
      if (id == 0) id = kBoundaryId;
      if (id != last) {
        m.runs.push_back({static_cast<uint16_t>(x), static_cast<int16_t>(id)});
        last = id;
      }
    };
    for (int cx = 0; cx < kCellsX; ++cx) {
      int x0 = cx * kCellSize;
      // Off a cell's last row only its last pixel can differ from its first.
      if (lastRow) {
        for (int lx = 0; lx < kCellSize; ++lx) emit(x0 + lx);
      } else {
        emit(x0);
        emit(x0 + kCellSize - 1);
      }
    }
    m.runs.push_back({static_cast<uint16_t>(kMapWidth), 0});
  }
}

// Bounding boxes the way the offline builder takes them from the run-length map; a province across
// the seam gets a box whose right side lies beyond the map's last column.
void BuildBoxes(WorldModel& m) {
  std::vector<std::array<int, 4>> box(kProvinceRecords, {kMapWidth, kMapHeight, 0, 0});
  std::vector<int> leftMax(kProvinceRecords, -1), rightMin(kProvinceRecords, kMapWidth);
  std::vector<uint8_t> atLeft(kProvinceRecords, 0), atRight(kProvinceRecords, 0);
  for (int y = 0; y < kMapHeight; ++y) {
    uint32_t end = y + 1 < kMapHeight ? m.rowStart[y + 1] : static_cast<uint32_t>(m.runs.size());
    for (uint32_t r = m.rowStart[y]; r + 1 < end; ++r) {
      int id = m.runs[r].second;
      if (id <= 0 || id >= kProvinceRecords) continue;
      int s = m.runs[r].first, e = m.runs[r + 1].first - 1;
      auto& b = box[id];
      b[0] = std::min(b[0], s);
      b[2] = std::max(b[2], e);
      b[1] = std::min(b[1], y);
      b[3] = std::max(b[3], y);
      if (s < 2) atLeft[id] = 1;
      if (e >= kMapWidth - 2) atRight[id] = 1;
      if (s < kMapWidth / 2) leftMax[id] = std::max(leftMax[id], e);
      else rightMin[id] = std::min(rightMin[id], s);
    }
  }
  for (int id = 1; id < kProvinceRecords; ++id) {
    auto& b = box[id];
    if (atLeft[id] && atRight[id] && leftMax[id] >= 0 && rightMin[id] < kMapWidth &&
        rightMin[id] - leftMax[id] > kMapWidth / 2) {
      b[0] = rightMin[id];
      b[2] = leftMax[id] + kMapWidth;
    }
    m.provinces[id].box = b;
  }
}

// Closed outline rings of a province along its cells' edges, in map pixels; the seam closes rings.
void BuildOutlines(WorldModel& m) {
  struct Edge { uint32_t from, to; };
  std::vector<std::vector<Edge>> edges(kProvinceRecords);
  auto key = [](int x, int y) { return static_cast<uint32_t>(y) * (kCellsX + 1) + x; };
  for (int cy = 0; cy < kCellsY; ++cy)
    for (int cx = 0; cx < kCellsX; ++cx) {
      int id = m.CellAt(cx, cy);
      auto& e = edges[id];
      if (cy == 0 || m.CellAt(cx, cy - 1) != id) e.push_back({key(cx, cy), key(cx + 1, cy)});
      if (cx == kCellsX - 1 || m.CellAt(cx + 1, cy) != id) e.push_back({key(cx + 1, cy), key(cx + 1, cy + 1)});
      if (cy == kCellsY - 1 || m.CellAt(cx, cy + 1) != id) e.push_back({key(cx + 1, cy + 1), key(cx, cy + 1)});
      if (cx == 0 || m.CellAt(cx - 1, cy) != id) e.push_back({key(cx, cy + 1), key(cx, cy)});
    }
  for (int id = 1; id < kProvinceRecords; ++id) {
    auto& e = edges[id];
    std::sort(e.begin(), e.end(), [](const Edge& a, const Edge& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    std::vector<uint8_t> used(e.size(), 0);
    std::vector<MapPoint>& out = m.provinces[id].outline;
    out.clear();
    auto pt = [&](uint32_t k) {
      return MapPoint{static_cast<int>(k % (kCellsX + 1)) * kCellSize, static_cast<int>(k / (kCellsX + 1)) * kCellSize};
    };
    MapPoint origin{};
    for (size_t s = 0; s < e.size(); ++s) {
      if (used[s]) continue;
      std::vector<MapPoint> ring;
      size_t cur = s;
      while (true) {
        used[cur] = 1;
        MapPoint p = pt(e[cur].from);
        // Keep corners only.
        if (ring.size() >= 2) {
          MapPoint a = ring[ring.size() - 2], b = ring.back();
          if ((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y)) ring.pop_back();
        }
        ring.push_back(p);
        uint32_t to = e[cur].to;
        auto it = std::lower_bound(e.begin(), e.end(), to, [](const Edge& x, uint32_t v) { return x.from < v; });
        size_t nxt = SIZE_MAX;
        for (; it != e.end() && it->from == to; ++it)
          if (!used[it - e.begin()]) {
            nxt = static_cast<size_t>(it - e.begin());
            break;
          }
        if (nxt == SIZE_MAX) break;
        cur = nxt;
      }
      // Every further ring is reached from the first ring's first point and left back to it, so each
      // joining line is passed twice and a span fill of the whole outline keeps only the rings.
      const bool first = out.empty();
      if (first) origin = ring[0];
      out.insert(out.end(), ring.begin(), ring.end());
      out.push_back(ring[0]);
      if (!first) out.push_back(origin);
    }
  }
}

// Turns the built world east by kPlacementCells: the cells move along their rows and the
// province points with them. Touches, neighbours and ports stay as they are; the run-length
// map, the boxes and the outlines are made afterwards from the turned cells.
void PlaceWorld(WorldModel& m) {
  std::vector<uint16_t> turned(m.cells.size());
  for (int cy = 0; cy < kCellsY; ++cy)
    for (int cx = 0; cx < kCellsX; ++cx) turned[Idx(WrapX(cx - kPlacementCells), cy)] = m.cells[Idx(cx, cy)];
  m.cells.swap(turned);
  auto turn = [](MapPoint& p) { p.x = (p.x - kPlacementCells * kCellSize + kMapWidth) % kMapWidth; };
  for (ProvinceData& p : m.provinces) {
    if (p.id == 0) continue;
    turn(p.city);
    if (p.port.x != 0 || p.port.y != 0) turn(p.port);
  }
}

int ProvinceNear(const WorldModel& m, double lat, double lon, bool land) {
  int cx, cy;
  if (!GeoToCell(lat, lon, cx, cy)) return 0;
  for (int r = 0; r < 20; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        int id = CellOf(m, cx + dx, cy + dy);
        if (id <= 0) continue;
        bool isLand = !IsSeaTerrain(m.provinces[id].terrain);
        if (isLand == land) return id;
      }
  return 0;
}

}  // namespace

void detail::FinishWorld(WorldModel& m, const GeoReference& ref) {
  const size_t n = m.cells.size();
  // Centre of every province (east-west relative to its first cell), then its cell nearest that centre.
  std::vector<int> firstX(kProvinceRecords, -1);
  std::vector<double> sx(kProvinceRecords, 0), sy(kProvinceRecords, 0);
  for (size_t c = 0; c < n; ++c) {
    int id = m.cells[c];
    int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
    if (firstX[id] < 0) firstX[id] = cx;
    sx[id] += WrapDx(cx - firstX[id]);
    sy[id] += cy;
  }
  std::vector<double> best(kProvinceRecords, 1e18);
  std::vector<size_t> centreCell(kProvinceRecords, 0);
  for (size_t c = 0; c < n; ++c) {
    int id = m.cells[c];
    const ProvinceData& p = m.provinces[id];
    double mx = WrapX(firstX[id] + static_cast<int>(std::lround(sx[id] / p.cells)));
    double my = sy[id] / p.cells;
    int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
    double d = CellDistance(static_cast<int>(mx), static_cast<int>(my), cx, cy);
    if (d < best[id]) best[id] = d, centreCell[id] = c;
  }
  std::vector<uint8_t> terrain(TouchCounter::kDim, kClear);
  for (int id = 1; id < kProvinceRecords; ++id) {
    ProvinceData& p = m.provinces[id];
    int cx = static_cast<int>(centreCell[id] % kCellsX), cy = static_cast<int>(centreCell[id] / kCellsX);
    p.latitude = CellLat(cy);
    p.city = {cx * kCellSize + kCellSize / 2, cy * kCellSize + kCellSize / 2};
    if (!IsSeaTerrain(p.terrain)) p.terrain = LandTerrain(ref, p.area, p.latitude, cx, cy);
    terrain[id] = static_cast<uint8_t>(p.terrain);
  }

  std::vector<uint8_t> fixedIds(kProvinceRecords + 1, 0);
  for (const StraitDef& s : ref.straits) fixedIds[s.id] = 1;
  for (const PlaceDef& p : ref.places) fixedIds[p.id] = 1;
  Stage("centres");
  TouchCounter tc(m.cells, terrain);
  std::fprintf(stderr, "sampleworld: %ld adjacency entries before tuning\n", tc.Entries());
  Stage("touches");
  TuneEntries(m, tc, terrain, fixedIds);

  Stage("tuning");
  {
    // The counts kept while tuning must equal a count from scratch.
    TouchCounter fresh(m.cells, terrain);
    if (fresh.Entries() != tc.Entries()) throw std::runtime_error("adjacency recount differs");
  }
  // The table in the builder's order: usable neighbours by id, then the river and lake provinces.
  m.adjStart.assign(kProvinceRecords + 1, 0);
  m.adjEntries.clear();
  for (int p = 1; p < kProvinceRecords; ++p) {
    m.adjStart[p] = static_cast<uint32_t>(m.adjEntries.size());
    for (int q = 1; q < kProvinceRecords; ++q)
      if (q != p && terrain[q] != kRiver && tc.Touch(q, p) >= 9)
        m.adjEntries.push_back({static_cast<uint32_t>(q), tc.RiverTouch(q, p) == tc.Touch(q, p) ? 1u : 0u, 0});
    for (int q = 1; q < kProvinceRecords; ++q)
      if (q != p && terrain[q] == kRiver && tc.Touch(p, q) >= 9) m.adjEntries.push_back({static_cast<uint32_t>(q), 0, 0});
  }
  m.adjStart[kProvinceRecords] = static_cast<uint32_t>(m.adjEntries.size());
  for (int p = 1; p < kProvinceRecords; ++p)
    for (uint32_t e = m.adjStart[p]; e < m.adjStart[p + 1]; ++e)
      if (!tc.HasEntry(static_cast<int>(m.adjEntries[e].neighbour), p))
        throw std::runtime_error("adjacency not symmetric at " + std::to_string(p));

  // Ports: a coastal land province opens into the sea province it touches most, while the naval
  // distance table has room.
  int seaProvinces = 0;
  for (const ProvinceData& p : m.provinces)
    if (p.id > 0 && p.area > kLakeArea) ++seaProvinces;
  int room = kMaxNavalIndices - 20 - seaProvinces;
  for (int p = 1; p < kProvinceRecords && room > 0; ++p) {
    ProvinceData& pd = m.provinces[p];
    if (IsSeaTerrain(pd.terrain)) continue;
    int bestSea = 0;
    uint32_t bestTouch = 0;
    for (uint32_t e = m.adjStart[p]; e < m.adjStart[p + 1]; ++e) {
      int q = static_cast<int>(m.adjEntries[e].neighbour);
      if (m.provinces[q].terrain == kOcean && tc.Touch(q, p) > bestTouch) bestTouch = tc.Touch(q, p), bestSea = q;
    }
    if (bestSea == 0) continue;
    pd.portSeaZone = bestSea;
    --room;
  }
  m.navalCount = 0;
  for (ProvinceData& p : m.provinces) {
    p.navalIndex = -1;
    if (p.id == 0) continue;
    if (p.portSeaZone > 0) p.navalIndex = m.navalCount++;
    if (p.area > kLakeArea) p.navalIndex = m.navalCount++;
  }
  // Port points: a cell of the port province beside its sea zone.
  for (size_t c = 0; c < n; ++c) {
    int id = m.cells[c];
    ProvinceData& p = m.provinces[id];
    if (p.portSeaZone == 0 || p.port.x != 0 || p.port.y != 0) continue;
    int cx = static_cast<int>(c % kCellsX), cy = static_cast<int>(c / kCellsX);
    for (int k = 0; k < 8; k += 2)
      if (CellOf(m, cx + kN8[k][0], cy + kN8[k][1]) == p.portSeaZone) {
        p.port = {cx * kCellSize + kCellSize / 2, cy * kCellSize + kCellSize / 2};
        break;
      }
  }

  Stage("graph and ports");
  m.adjDefs.clear();
  for (const CrossingDef& c : ref.crossings) {
    int a = ProvinceNear(m, c.a.lat, c.a.lon, true), b = ProvinceNear(m, c.b.lat, c.b.lon, true);
    if (a == 0 || b == 0 || a == b) continue;
    bool again = false;
    for (const AdjDef& d : m.adjDefs) again = again || (d.a == a && d.b == b) || (d.a == b && d.b == a);
    if (!again) m.adjDefs.push_back({a, b, c.type, c.through});
  }

  // Everything so far is the same under a turn by whole cells: the world takes its place.
  PlaceWorld(m);
  BuildRuns(m);
  BuildBoxes(m);
  Stage("runs and boxes");
  BuildOutlines(m);
  std::fprintf(stderr, "sampleworld: %zu adjacency entries, %d naval indices, %zu runs\n", m.adjEntries.size(),
               m.navalCount, m.runs.size());
}

}  // namespace sampleworld
