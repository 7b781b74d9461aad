/*
 * Turns province outlines and relief into the binary lookup files of the map. The outlines are
 * filled into an id table of horizontal runs, with the pixels along province edges marked as
 * boundary. The bounding boxes, the locator grid, the nearest-province records and the tile levels
 * are all computed from a loaded id table, so that table has to be built and loaded first. The
 * tile levels also need the relief and the neighbour lists, and are packed as quadtrees whose
 * identical records are stored once. The builders return false on failure and, apart from the
 * optional border picture, write their output in one piece at the end.
 */
#include "world/MapBuilders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/File.h"
#include "core/Log.h"
#include "world/IdMap.h"
#include "world/Map.h"
#include "world/ProvinceLocator.h"
#include "world/TileRecord.h"

namespace {

constexpr int32_t kOutlineField = 45;  // zero-based: the 46th field

// A half-open stretch of one row, from..to - 1. The id fits 16 bits because the outline reader
// accepts 1 to 2607.
struct Span {
  int32_t from, to;
  int16_t id;
};

// Byte by byte, low byte first, so the files come out the same whatever the byte order of the
// machine.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool WriteAll(const char* path, const std::vector<uint8_t>& bytes) {
  File file(path, "wb");
  return !file.failed && file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool ReadAll(const char* path, std::string* out) {
  File file(path);
  // An empty file is a success with empty text; a size of 0xFFFFFFFF counts as a failure.
  if (file.failed || file.size == 0xFFFFFFFFu) return false;
  out->resize(file.size);
  return file.size == 0 || file.Read(out->data(), file.size);
}

// A row as runs covering 0..29951: {start, id}.
using RowRuns = std::vector<std::pair<int32_t, int16_t>>;

// Sorts the spans in place and lays them left to right, filling the gaps with id 0. Where two
// overlap, the one starting further left keeps the shared pixels: {10, 20, id 5} and {15, 30, id
// 7} give runs 0:0, 10:5, 20:7, 30:0.
RowRuns RowOfSpans(std::vector<Span>& spans) {
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  RowRuns row;
  int32_t at = 0;
  auto put = [&](int32_t x, int16_t id) {
    if (!row.empty() && row.back().first == x) row.pop_back();
    // Touching spans of the same province fuse into one run, so neighbouring runs differ in id.
    if (row.empty() || row.back().second != id) row.push_back({x, id});
  };
  for (const Span& s : spans) {
    // The span is trimmed to what is still uncovered; one wholly behind the covered part is
    // dropped by the next line.
    const int32_t from = std::max(s.from, at);
    if (from >= s.to) continue;
    if (from > at) put(at, 0);
    put(from, s.id);
    at = s.to;
  }
  if (at < kMapWidth) put(at, 0);
  return row;
}

// Runs of row a with its boundary pixels marked: a pixel whose right, lower or lower-right
// neighbour (x wrapping) holds another id. b is the row below (a itself on the last row).
void MarkBoundaries(const RowRuns& a, const RowRuns& b, std::vector<std::pair<uint16_t, int16_t>>* out) {
  // No id is -1, so the row's first run is always emitted.
  int32_t last = -1;
  auto emit = [&](int32_t x, int16_t id) {
    if (id != last) out->push_back({static_cast<uint16_t>(x), id}), last = id;
  };
  auto idAt = [](const RowRuns& r, size_t i, int32_t e) {
    // The id at x = e, just past run i's segment.
    if (e >= kMapWidth) return r.front().second;
    return i + 1 < r.size() && r[i + 1].first <= e ? r[i + 1].second : r[i].second;
  };
  size_t i = 0, j = 0;
  int32_t s = 0;
  // Walks both rows in segments [s, e) where neither changes id. Inside a segment the right
  // neighbours match, so the row below alone decides; the last pixel also has to look at column e
  // in both rows. With id 5 up to column 99 and id 7 from 100 in both rows, pixel 99 becomes
  // boundary and 100 keeps 7.
  while (s < kMapWidth) {
    const int32_t endA = i + 1 < a.size() ? a[i + 1].first : kMapWidth;
    const int32_t endB = j + 1 < b.size() ? b[j + 1].first : kMapWidth;
    const int32_t e = std::min(endA, endB);
    const int16_t ia = a[i].second, ib = b[j].second;
    if (e - 1 > s) emit(s, ia != ib ? kBoundaryPixelId : ia);
    const bool edge = ia != ib || idAt(a, i, e) != ia || idAt(b, j, e) != ia;
    emit(e - 1, edge ? kBoundaryPixelId : ia);
    s = e;
    // Both indices advance when the two runs end at the same column; otherwise the longer run
    // carries on into the next segment.
    if (endA == e) ++i;
    if (endB == e) ++j;
  }
}

}  // namespace

// Fills the outlines with a scanline pass, then writes the run table and, when borderPath is
// given, a grey picture of the same rows. All spans are gathered per row before the first row is
// written, since one row can hold pieces of many provinces.
bool BuildIdTable(const char* provinceCsv, const char* idPath, const char* borderPath) {
  std::string text;
  if (!ReadAll(provinceCsv, &text)) return false;
  std::vector<std::vector<Span>> rows(kMapHeight);
  // Starting at the first line break skips the heading line.
  size_t pos = text.find('\n');
  std::vector<std::string> fields;
  while (pos != std::string::npos && pos + 1 < text.size()) {
    const size_t start = pos + 1;
    pos = text.find('\n', start);
    std::string line = text.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fields.clear();
    for (size_t f = 0;;) {
      const size_t semi = line.find(';', f);
      fields.push_back(line.substr(f, semi == std::string::npos ? std::string::npos : semi - f));
      if (semi == std::string::npos) break;
      f = semi + 1;
    }
    const long id = std::strtol(fields[0].c_str(), nullptr, 10);
    // Blank lines parse as id 0 and are skipped here, as are records too short to hold an outline.
    if (id < 1 || id >= static_cast<long>(kMapProvinceCount) || fields.size() <= kOutlineField) continue;
    std::vector<std::pair<int32_t, int32_t>> points;
    for (size_t f = kOutlineField; f + 1 < fields.size(); f += 2) {
      const long x = std::strtol(fields[f].c_str(), nullptr, 10);
      // An x of -1 ends the outline; the fields after it are not read.
      if (x == -1) break;
      points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(std::strtol(fields[f + 1].c_str(), nullptr, 10))});
    }
    if (points.size() < 3) continue;
    // Closes the ring, so the edge loop below also sees the edge from the last point to the first.
    if (points.front() != points.back()) points.push_back(points.front());
    int32_t top = kMapHeight, bottom = 0;
    for (const auto& p : points) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    // Clipping to the map's rows keeps the indices into rows within bounds; an outline entirely
    // above or below the map is dropped.
    top = std::max(top, 0);
    bottom = std::min(bottom, kMapHeight);
    if (top >= bottom) continue;
    // Crossings of the pixel-centre lines, even-odd.
    std::vector<std::vector<double>> cross(bottom - top);
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      const auto [x0, y0] = points[k];
      const auto [x1, y1] = points[k + 1];
      // A horizontal edge cannot cross a pixel-centre line, and skipping it avoids a division by
      // zero below.
      if (y0 == y1) continue;
      const int32_t lo = std::max(std::min(y0, y1), top), hi = std::min(std::max(y0, y1), bottom);
      for (int32_t y = lo; y < hi; ++y) {
        // Corners have whole coordinates, so a line at y + 0.5 never passes through one and the
        // crossings stay paired. The edge (10, 0) to (14, 4) crosses row 1, at 1.5, at x = 11.5.
        const double yc = y + 0.5;
        cross[y - top].push_back(x0 + (yc - y0) * (x1 - x0) / static_cast<double>(y1 - y0));
      }
    }
    for (int32_t y = top; y < bottom; ++y) {
      auto& c = cross[y - top];
      std::sort(c.begin(), c.end());
      for (size_t k = 0; k + 1 < c.size(); k += 2) {
        // A pixel belongs to the span when its centre is at or right of the left crossing and left
        // of the right one. Crossings at 10.0 and 14.0 give pixels 10 to 13. Parts beyond the
        // map's sides are cut off, not wrapped.
        const int32_t from = std::clamp(static_cast<int32_t>(std::ceil(c[k] - 0.5)), 0, kMapWidth);
        const int32_t to = std::clamp(static_cast<int32_t>(std::ceil(c[k + 1] - 0.5)), 0, kMapWidth);
        if (from < to) rows[y].push_back({from, to, static_cast<int16_t>(id)});
      }
    }
  }
  std::vector<uint8_t> out;
  std::vector<uint32_t> starts(kMapHeight);
  std::vector<std::pair<uint16_t, int16_t>> runs;
  RowRuns below = RowOfSpans(rows[0]);
  std::unique_ptr<File> border;
  if (borderPath) {
    border = std::make_unique<File>(borderPath, "wb");
    if (border->failed) return false;
  }
  std::vector<uint8_t> raster;
  for (int32_t y = 0; y < kMapHeight; ++y) {
    // Takes over the row prepared last time round, so each row is merged once though it serves as
    // the lower and then the upper one.
    const RowRuns here = std::move(below);
    if (y + 1 < kMapHeight) below = RowOfSpans(rows[y + 1]);
    const size_t first = runs.size();
    // Row starts count runs, not bytes.
    starts[y] = static_cast<uint32_t>(first);
    MarkBoundaries(here, y + 1 < kMapHeight ? below : here, &runs);
    // A closing run at 29952 ends each row, so a run's end can be read from its successor without
    // a special case for the last one.
    runs.push_back({static_cast<uint16_t>(kMapWidth), 0});
    if (border) {
      raster.assign(kMapWidth, 0);
      for (size_t r = first; r + 1 < runs.size(); ++r) {
        const int16_t id = runs[r].second;
        // Boundaries are black and no province is white; others get a grey from the low five bits
        // of the id, so id 33 gives 8.
        const uint8_t v = id == kBoundaryPixelId ? 0 : (id == 0 ? 255 : static_cast<uint8_t>((id & 31) << 3));
        std::fill(raster.begin() + runs[r].first, raster.begin() + runs[r + 1].first, v);
      }
      if (!border->Write(raster.data(), kMapWidth)) return false;
    }
  }
  out.reserve(4 + 4 * kMapHeight + 4 * runs.size());
  // Layout: the run count, one start per row, then four bytes per run, x before id, low bytes
  // first.
  PutU32(out, static_cast<uint32_t>(runs.size()));
  for (uint32_t s : starts) PutU32(out, s);
  for (const auto& [x, id] : runs) {
    out.push_back(static_cast<uint8_t>(x)), out.push_back(static_cast<uint8_t>(x >> 8));
    out.push_back(static_cast<uint8_t>(id)), out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(id) >> 8));
  }
  return WriteAll(idPath, out);
}

// Collects inclusive bounds from the runs and writes four values per id from 0 to 2607, so a
// record's place follows from its id. An id without pixels keeps the initial values: left 29952,
// top 11520, right and bottom 0.
bool BuildBoundingBoxes(const IdMap& ids, const char* outPath) {
  if (!ids.IsLoaded()) return false;
  struct Box {
    int32_t left = kMapWidth, top = kMapHeight, right = 0, bottom = 0;
    // The rightmost pixel of runs starting in the left half, and the leftmost start in the right
    // half. They give the two inner ends of a province cut by the seam.
    int32_t leftHalfRight = -1, rightHalfLeft = kMapWidth;
  };
  std::vector<Box> boxes(kMapProvinceCount);
  for (int32_t y = 0; y < kMapHeight; ++y) {
    uint32_t n = 0;
    const IdMap::Run* runs = ids.RowRuns(y, &n);
    for (uint32_t r = 0; r + 1 < n; ++r) {
      const int32_t id = runs[r].id;
      if (id <= 0 || id >= static_cast<int32_t>(kMapProvinceCount)) continue;
      const int32_t s = runs[r].x, e = std::min<int32_t>(runs[r + 1].x, kMapWidth) - 1;
      if (e < s) continue;
      Box& b = boxes[id];
      b.left = std::min(b.left, s), b.right = std::max(b.right, e);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      if (s < kHalfMapWidth) b.leftHalfRight = std::max(b.leftHalfRight, e);
      else b.rightHalfLeft = std::min(b.rightHalfLeft, s);
    }
  }
  std::vector<uint8_t> out;
  for (Box& b : boxes) {
    // Across the seam: the right-half piece starts the box, which reaches past 29951.
    if (b.left < 2 && b.leftHalfRight >= 0 && b.rightHalfLeft < kMapWidth && b.rightHalfLeft > b.leftHalfRight) {
      // Pieces at 29900..29951 and 0..40 first give left -52 and right 40; the shift below turns
      // that into 29900..29992, so left stays within the map and right may pass its edge.
      b.left = b.rightHalfLeft - kMapWidth;
      b.right = b.leftHalfRight;
    }
    if (b.left < 0) b.left += kMapWidth, b.right += kMapWidth;
    for (int32_t v : {b.left, b.top, b.right, b.bottom}) PutU32(out, static_cast<uint32_t>(v));
  }
  return WriteAll(outPath, out);
}

// Lists for each cell the provinces found in it or within 256 pixels around it, in rising id
// order. Cells are stored column by column.
bool ProvinceLocator::BuildGrid(const IdMap& ids, const char* outPath) {
  if (!ids.IsLoaded()) return false;
  std::vector<uint8_t> out;
  std::vector<uint32_t> counts;
  for (int32_t cell = 0; cell < kGridColumns * kGridRows; ++cell) {
    const int32_t column = cell / kGridRows, row = cell % kGridRows;
    ids.CountIdsInSquare(column * kGridCellPixels - 256, row * kGridCellPixels - 256, kGridCellPixels + 512, &counts);
    int32_t slot = 0;
    // Slot 0 holds no province in any cell, which leaves slot number 0 free to mean none.
    PutU32(out, 0), ++slot;
    // Stops one short of the end, so the last slot stays 0 even in a full cell; higher ids that no
    // longer fit are left out.
    for (uint32_t id = 1; id < kMapProvinceCount && slot < kGridSlots - 1; ++id)
      if (counts[id]) PutU32(out, id), ++slot;
    for (; slot < kGridSlots; ++slot) PutU32(out, 0);
  }
  return WriteAll(outPath, out);
}

// Writes eight bytes per tile of 32 pixels: the locator slots of up to four nearest provinces,
// then their distances. Slots are relative to the grid cell of the tile's centre, so the file has
// to be rebuilt when the grid changes.
bool BuildIncGrid(const IdMap& ids, const std::vector<uint8_t>& terrain, const char* outPath) {
  if (!ids.IsLoaded()) return false;
  // Each tile takes the answer of IdMap::FindNearestProvinces over the 64-pixel square round
  // its centre; a band of tiles is gathered in one pass over its rows' runs.
  constexpr int32_t kReach = 64;
  const int32_t columns = TileColumns(0), rows = TileRows(0);
  std::vector<uint8_t> out(8 * static_cast<size_t>(TileCount(0)));
  std::vector<std::vector<std::pair<int32_t, int64_t>>> near(columns);  // id, squared distance
  for (int32_t row = 0; row < rows; ++row) {
    for (auto& n : near) n.clear();
    const int32_t cy = row * 32 + 16;
    for (int32_t py = std::max(cy - kReach / 2, 0); py < std::min(cy + kReach / 2, kMapHeight); ++py) {
      const int64_t dy = py - cy;
      uint32_t count = 0;
      const IdMap::Run* runs = ids.RowRuns(py, &count);
      for (uint32_t i = 0; i + 1 < count; ++i) {
        const int32_t id = runs[i].id;
        // Skips runs without a province, boundary pixels and provinces of terrain 9, so none of
        // these takes one of the four places.
        if (id <= 0 || id >= kBoundaryPixelId || (static_cast<size_t>(id) < terrain.size() && terrain[id] == 9)) continue;
        const int32_t s0 = runs[i].x, e0 = std::min<int32_t>(runs[i + 1].x, kMapWidth) - 1;
        if (e0 < s0) continue;
        // The run as seen from the tiles on either side of the seam too.
        for (int32_t shift = -kMapWidth; shift <= kMapWidth; shift += kMapWidth) {
          const int32_t s = s0 + shift, e = e0 + shift;
          // Tile c's columns are [32c - 16, 32c + 48).
          const int32_t first = std::max(0, (s - 47 + 31 + 64 * 32) / 32 - 64), last = std::min(columns - 1, (e + 16 + 64 * 32) / 32 - 64);
          // The bias of 64 tiles in the bounds keeps the division rounding down for x just below
          // zero. A run at x = 100 reaches tiles 2 and 3, covering 48..111 and 80..143.
          for (int32_t c = first; c <= last; ++c) {
            const int32_t cx = c * 32 + 16;
            // Distance to the run's closest column, 0 when the centre column lies inside it.
            const int64_t dx = std::clamp(cx, s, e) - cx;
            const int64_t d = dx * dx + dy * dy;
            auto& list = near[c];
            auto it = std::find_if(list.begin(), list.end(), [id](const auto& f) { return f.first == id; });
            if (it == list.end()) list.push_back({id, d});
            else it->second = std::min(it->second, d);
          }
        }
      }
    }
    for (int32_t c = 0; c < columns; ++c) {
      auto& list = near[c];
      // Equal distances are ordered by id, so the result does not depend on the order in which
      // runs were met.
      std::sort(list.begin(), list.end(),
                [](const auto& p, const auto& q) { return p.second != q.second ? p.second < q.second : p.first < q.first; });
      // Column by column, like the locator grid, though the loop gathers a row of tiles at a time.
      uint8_t* record = &out[8 * (static_cast<size_t>(c) * rows + row)];
      for (size_t i = 0; i < 4; ++i) {
        const bool has = i < list.size();
        const uint32_t slot = has ? ProvinceLocator::FindInCell(c * 32 + 16, row * 32 + 16, static_cast<uint32_t>(list[i].first)) : 0;
        // A slot beyond a byte would name another province: none instead.
        record[i] = static_cast<uint8_t>(slot <= 255 ? slot : 0);
        // The fraction is cut off. The farthest corner of the square, 32 and 32 away, gives 45, so
        // 255 marks an empty place.
        const int32_t distance = has ? static_cast<int32_t>(std::sqrt(static_cast<double>(list[i].second))) : 255;
        record[4 + i] = static_cast<uint8_t>(std::min(distance, 255));
      }
    }
  }
  return WriteAll(outPath, out);
}

// The position in the list, or -1 when absent; the boundary codes store this position, so
// reordering a neighbour list changes their meaning.
int32_t FindNeighbourIndex(const std::vector<uint32_t>& list, uint32_t id) {
  const auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

namespace {

// Indexed by block level: the larger the block, the closer its blend must match. Entry 0 is not
// used, as the splitting ends at level 1 with single pixels.
constexpr int32_t kTolerance[6] = {0, 6, 4, 3, 2, 1};

// Builds one tile at a time. Build fills the list, the positions and the lights of 32 by 32
// samples, then Node cuts them into leaves. The references must outlive the builder.
struct TileBuilder {
  const IdMap& ids;
  const Relief& relief;
  const std::vector<std::vector<uint32_t>>& neighbours;
  int32_t level;
  uint8_t position[32][32];
  // The lights of the tile and a one-pixel border round it: (x, y) of the tile is
  // window[y + 1][x + 1]. The border right and below holds the lights the drawing blends
  // the tile's last blocks toward.
  uint8_t window[34][34];
  uint8_t& LightAt(int32_t x, int32_t y) { return window[y + 1][x + 1]; }
  bool boundary[32][32];
  // Some pixel's light varies within its province: the leaves must follow the lights too.
  bool relieved = false;
  // Per list position: the light of a flat province, -1 unknown, -2 not flat.
  int32_t flatLight[kMaxTileList];
  TileLeaves tile;

  // Finds the value in the tile's list or appends it. The positions are what the leaves and
  // boundary codes refer to, so entries are never moved once added.
  int32_t Position(uint16_t value) {
    for (size_t i = 0; i < tile.list.size(); ++i)
      if (tile.list[i] == value) return static_cast<int32_t>(i);
    tile.list.push_back(value);
    return static_cast<int32_t>(tile.list.size()) - 1;
  }

  int32_t Light(int32_t x, int32_t y, uint32_t id) {
    const int32_t shade = std::clamp(relief.shade(x, y, id), 0, 255);
    // Brighter shade gives a lower light, in 64 steps: shade 100 gives 38. The inner limit is
    // needed at the top, where 255 rounds to 64.
    return 63 - std::min((shade + 2) / 4, 63);
  }

  // The list value of a boundary pixel: a code naming its owner and the province across,
  // or the owner itself when the pair is not in the owner's first 16 neighbours.
  uint16_t BoundaryValue(int32_t x, int32_t y) {
    int32_t owner = 0;
    // A pixel is marked for differing to the right or below, so its own province is looked for
    // above and to the left.
    for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {-1, -1}}) {
      const int32_t id = ids.GetId(x + dx, y + dy);
      if (id != kBoundaryPixelId) {
        owner = id;
        break;
      }
    }
    if (owner <= 0 || static_cast<size_t>(owner) >= neighbours.size()) return static_cast<uint16_t>(std::max(owner, 0));
    int32_t across = 0;
    // Looks one pixel on, then two, because the nearest pixels across may be boundary pixels
    // themselves.
    for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 2}}) {
      const int32_t id = ids.GetId(x + dx, y + dy);
      if (id != kBoundaryPixelId && id != 0 && id != owner) {
        across = id;
        break;
      }
    }
    const int32_t k = across ? FindNeighbourIndex(neighbours[owner], static_cast<uint32_t>(across)) : -1;
    // The owner enters the list before the code is made, since the code names it by list position.
    const int32_t ownerPosition = Position(static_cast<uint16_t>(owner));
    if (k < 0 || k > 15 || ownerPosition > kMaxBoundaryOwnerPosition) return static_cast<uint16_t>(owner);
    // The last argument tells which of the two provinces has the lower id: 0 when it is the owner.
    return MakeBoundaryCode(ownerPosition, k, owner < across ? 0 : 1);
  }

  // True when the block of 1 << lv pixels a side can be drawn as one leaf: one list position
  // throughout, no boundary pixel and, in a relieved tile, lights close to the blend.
  bool IsLeaf(int32_t lv, int32_t x, int32_t y) {
    const int32_t side = 1 << lv;
    const uint8_t p = position[y][x];
    for (int32_t j = 0; j < side; ++j)
      for (int32_t i = 0; i < side; ++i)
        if (position[y + j][x + i] != p || boundary[y + j][x + i]) return false;
    // One flat province: its light is one value.
    if (!relieved) return true;
    // The block is drawn blending its light toward the lights just right of, below and
    // diagonally below it; every pixel must stay within the level's tolerance of that.
    const double a = LightAt(x, y), b = LightAt(x + side, y), c = LightAt(x, y + side), d = LightAt(x + side, y + side);
    for (int32_t k = 0; k < side; ++k) {
      const double left = a + k * (c - a) / side, right = b + k * (d - b) / side;
      for (int32_t j = 0; j < side; ++j) {
        // The blend is already one step on at the first pixel: from 20 to 28 over two pixels it
        // expects 24, then 28.
        const double want = left + (j + 1) * (right - left) / side;
        if (std::fabs(LightAt(x + j, y + k) - want) >= kTolerance[lv]) return false;
      }
    }
    return true;
  }

  // Writes the quadtree parent first: a 0 and one entry for a leaf, a 1 and four children
  // otherwise. The children run lower right, lower left, upper right, upper left, and a reader
  // must take them in that order.
  void Node(int32_t lv, int32_t x, int32_t y) {
    if (IsLeaf(lv, x, y)) {
      tile.splits.push_back(0);
      tile.indices.push_back(position[y][x]);
      tile.lights.push_back(LightAt(x, y));
      return;
    }
    tile.splits.push_back(1);
    const int32_t h = 1 << (lv - 1);
    if (lv == 1) {
      // The four pixels of a split level 1 block carry no split flags of their own.
      for (auto [dx, dy] : {std::pair{1, 1}, {0, 1}, {1, 0}, {0, 0}}) {
        tile.indices.push_back(position[y + dy][x + dx]);
        tile.lights.push_back(LightAt(x + dx, y + dy));
      }
      return;
    }
    Node(lv - 1, x + h, y + h);
    Node(lv - 1, x, y + h);
    Node(lv - 1, x + h, y);
    Node(lv - 1, x, y);
  }

  // The province a map pixel's light is taken of: a boundary pixel's owner.
  int32_t OwnerAt(int32_t x, int32_t y) {
    for (auto [dx, dy] : {std::pair{0, 0}, {0, -1}, {-1, 0}, {-1, -1}}) {
      const int32_t id = ids.GetId(x + dx, y + dy);
      if (id != kBoundaryPixelId) return id;
    }
    return 0;
  }

  // The one-pixel ring round the tile (x0, y0) of the shade window; below the map the
  // drawing blends toward light 6.
  void ReadBorder(int32_t x0, int32_t y0) {
    const int32_t step = 1 << level, pick = step - 1;
    for (int32_t j = -1; j <= 32; ++j)
      for (int32_t i = -1; i <= 32; ++i) {
        // The inside is already filled from the tile's own samples and must not be overwritten.
        if (i >= 0 && i < 32 && j >= 0 && j < 32) continue;
        const int32_t x = x0 + i * step + pick, y = y0 + j * step + pick;
        LightAt(i, j) = static_cast<uint8_t>(y < 0 || y >= kMapHeight ? 6 : Light(x, y, static_cast<uint32_t>(OwnerAt(x, y))));
      }
  }

  // The tile whose top-left map pixel is (x0, y0); false when it does not fit the format.
  bool Build(int32_t x0, int32_t y0) {
    // Clears the leaves of the previous tile, since the builder is reused.
    tile = {};
    // One sample stands for a block of step by step map pixels, taken at its lower right pixel: at
    // level 2, sample 1 is 7 pixels from the tile's edge.
    const int32_t step = 1 << level, pick = step - 1;
    // Whole tile one province of even relief: one leaf.
    int32_t uniform = -2;
    for (int32_t py = 0; py < 32 && uniform != -1; ++py) {
      uint32_t n = 0;
      const IdMap::Run* runs = ids.RowRuns(y0 + py * step + pick, &n);
      const int32_t from = x0 + pick, to = x0 + 31 * step + pick;
      // Finds the first run starting after the leftmost sample; the run before it covers that
      // sample, and the row is uniform if no other starts up to the rightmost one.
      const IdMap::Run* r = std::upper_bound(runs, runs + n, from, [](int32_t v, const IdMap::Run& run) { return v < run.x; });
      if (r == runs || (r != runs + n && r->x <= to)) uniform = -1;
      else if (uniform == -2) uniform = (r - 1)->id;
      else if ((r - 1)->id != uniform) uniform = -1;
    }
    if (uniform >= 0 && uniform != kBoundaryPixelId && relief.flat(static_cast<uint32_t>(uniform))) {
      tile.list = {static_cast<uint16_t>(uniform)};
      tile.splits = {0};
      tile.indices = {0};
      // The relief is flat for this province, so the corner's light holds for the whole tile.
      tile.lights = {static_cast<uint8_t>(Light(x0, y0, static_cast<uint32_t>(uniform)))};
      return true;
    }
    std::vector<int16_t> row(32 * static_cast<size_t>(step));
    relieved = false;
    std::fill(std::begin(flatLight), std::end(flatLight), -1);
    for (int32_t py = 0; py < 32; ++py) {
      const int32_t y = y0 + py * step + pick;
      ids.GetRow(x0, y, row.data(), static_cast<int32_t>(row.size()));
      for (int32_t px = 0; px < 32; ++px) {
        const int32_t x = x0 + px * step + pick;
        const int16_t raw = row[px * step + pick];
        boundary[py][px] = raw == kBoundaryPixelId;
        uint16_t value = static_cast<uint16_t>(std::max<int16_t>(raw, 0));
        uint32_t owner = value;
        if (boundary[py][px]) {
          value = BoundaryValue(x, y);
          // Bits 8 to 13 of a code hold the owner's list position plus 4, so a field of 6 means
          // entry 2. The light is taken from that owner.
          owner = value > kLastProvinceCode ? tile.list[((value >> 8) & 63) - 4] : value;
        }
        const int32_t p = Position(value);
        // Positions are stored in bytes and the list has a fixed limit; exceeding either fails the
        // tile.
        if (p > 255 || tile.list.size() > kMaxTileList) return false;
        position[py][px] = static_cast<uint8_t>(p);
        // The light of a flat province is worked out once per list position. This holds for codes
        // too, as a code always names the same owner within the tile.
        if (flatLight[p] == -1) flatLight[p] = relief.flat(owner) ? Light(x, y, owner) : -2;
        if (flatLight[p] == -2) relieved = true;
        LightAt(px, py) = static_cast<uint8_t>(flatLight[p] >= 0 ? flatLight[p] : Light(x, y, owner));
      }
    }
    // Has to come before Node, whose leaf test reads the border in relieved tiles; flat tiles
    // never look at it.
    if (relieved) ReadBorder(x0, y0);
    Node(5, 0, 0);
    return true;
  }
};

}  // namespace

// Builds the tiles of one zoom level row by row. The file holds an offset per tile, the size of
// the data, then the records.
bool BuildTileLevels(const IdMap& ids, const Relief& relief, const std::vector<std::vector<uint32_t>>& neighbours,
                     int32_t level, const char* outPath) {
  if (!ids.IsLoaded() || level < 0 || level >= kTileLevelCount) return false;
  // The initialisers follow the order of the fields, so a field added to TileBuilder needs its
  // place here.
  auto builder = std::make_unique<TileBuilder>(TileBuilder{ids, relief, neighbours, level, {}, {}, {}, false, {}, {}});
  std::vector<uint8_t> data, record;
  std::vector<uint32_t> offsets;
  offsets.reserve(TileCount(level));
  std::unordered_map<std::string, uint32_t> shared;
  size_t longest = 0;
  // A tile stays 32 samples wide, so the map area it covers doubles with each level: 128 pixels at
  // level 2.
  const int32_t tilePixels = 32 << level;
  for (int32_t row = 0; row < TileRows(level); ++row)
    for (int32_t column = 0; column < TileColumns(level); ++column) {
      if (!builder->Build(column * tilePixels, row * tilePixels) || !EncodeTile(builder->tile, &record)) {
        // One tile that cannot be built or encoded ends the whole level before the output file is
        // opened.
        std::printf("Illegal ID!\n");
        return false;
      }
      longest = std::max(longest, builder->tile.list.size());
      std::string key(record.begin(), record.end());
      // The record's bytes are the key: a repeated tile gets the offset of its first copy and adds
      // no data. Offsets count from the start of the data, not of the file.
      const auto [it, added] = shared.emplace(std::move(key), static_cast<uint32_t>(data.size()));
      if (added) data.insert(data.end(), record.begin(), record.end());
      offsets.push_back(it->second);
    }
  std::printf("\nIDMAX:%zu\n", longest);
  std::vector<uint8_t> out;
  out.reserve(4 * offsets.size() + 4 + data.size());
  for (uint32_t o : offsets) PutU32(out, o);
  PutU32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return WriteAll(outPath, out);
}
