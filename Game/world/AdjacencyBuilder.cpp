/*
 * Derives the table of neighbouring provinces from the pixels of the province id map and writes it
 * to a file. One pass over the map looks at both sides of every boundary pixel and tallies, for
 * each pair of ids, how often they touch and how often only across a river. The tallies then
 * become one run of entries per province, found through a table of start indices. Only a sliding
 * window of decoded rows is held in memory.
 */
#include "world/AdjacencyBuilder.h"

#include <cstdio>
#include <cstring>

#include "core/File.h"
#include "core/Log.h"
#include "world/IdMap.h"
#include "world/Map.h"

namespace {

constexpr int32_t kTerrainSea = 8;
constexpr int32_t kTerrainRiver = 9;
// Pixels two apart on opposite sides of a boundary pixel, and the pixel 16 beyond it
// towards the second: the land across a river.
constexpr int32_t kPairs[4][6] = {
    {-2, 0, 2, 0, 16, 0}, {0, -2, 0, 2, 0, 16}, {2, 2, -2, -2, -16, -16}, {2, -2, -2, 2, -16, 16}};
// Must be the largest row offset in kPairs. The 33 rows it spans fit the 64-row window, so at y =
// 100 rows 84 to 116 sit in slots 20 to 52 without overwriting each other.
constexpr int32_t kReach = 16;
// Rows kept decoded: y - 16 .. y + 16.
constexpr int32_t kWindowRows = 64;
constexpr uint32_t kMinTouches = 9;
// A province whose many neighbours the diagnostic line leaves out.
constexpr int32_t kUncountedProvince = 716;

// Lowest byte first whatever the host: 2608 (0x0A30) is written as 30 0A 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool BuildAdjacencyTable(const std::vector<uint8_t>& terrain, const char* idMapPath, const char* outPath) {
  if (terrain.size() < 2) return false;
  const int32_t count = static_cast<int32_t>(terrain.size()) - 1;
  IdMap map;
  if (!map.Load(idMapPath)) return false;
  // Ids above count (and below 0) are no province: they count as count.
  const size_t dim = static_cast<size_t>(count) + 1;
  auto code = [&](int32_t id) { return id >= 0 && id <= count ? terrain[id] : 0; };
  auto isLand = [&](int32_t id) { return code(id) != kTerrainSea && code(id) != kTerrainRiver; };
  std::vector<uint32_t> touch(dim * dim, 0), river(dim * dim, 0);
  auto at = [dim](int32_t a, int32_t b) { return static_cast<size_t>(a) * dim + b; };

  std::vector<int16_t> window(static_cast<size_t>(kWindowRows) * kMapWidth);
  // Columns wrap round the map once, which is enough for offsets up to 16; rows beyond the top or
  // bottom read as id 0.
  auto id = [&](int32_t x, int32_t y) -> int32_t {
    if (y < 0 || y >= kMapHeight) return 0;
    if (x < 0) x += kMapWidth;
    if (x >= kMapWidth) x -= kMapWidth;
    const int32_t v = window[static_cast<size_t>(y % kWindowRows) * kMapWidth + x];
    return v >= 0 && v <= count ? v : count;
  };
  int32_t decoded = -1;
  for (int32_t y = 0; y < kMapHeight; ++y) {
    while (decoded < y + kReach && decoded + 1 < kMapHeight) {
      ++decoded;
      map.GetRow(0, decoded, &window[static_cast<size_t>(decoded % kWindowRows) * kMapWidth], kMapWidth);
    }
    const int16_t* row = &window[static_cast<size_t>(y % kWindowRows) * kMapWidth];
    for (int32_t x = 0; x < kMapWidth; ++x) {
      if (row[x] != kBoundaryPixelId && row[x] != 0) continue;
      for (const auto& p : kPairs) {
        // Both may be the same province; that lands on the diagonal, which the entry loops skip.
        const int32_t a = id(x + p[0], y + p[1]), b = id(x + p[2], y + p[3]);
        if (code(b) == kTerrainRiver) {
          // Counted only from a to the river. Both entry loops read a river's contacts from this
          // cell, never the reverse one, so a river and a province of another terrain agree on
          // being neighbours.
          ++touch[at(a, b)];
          const int32_t f = id(x + p[4], y + p[5]);
          if (isLand(f)) {
            ++touch[at(a, f)], ++river[at(a, f)];
            ++touch[at(f, a)], ++river[at(f, a)];
          }
        } else {
          ++touch[at(a, b)];
          ++touch[at(b, a)];
        }
      }
    }
  }

  std::vector<uint8_t> entries;
  std::vector<uint32_t> start(dim, 0);
  uint32_t total = 0;
  int32_t most = 0, mostProvince = 0;
  for (int32_t p = 1; p < count; ++p) {
    start[p] = total;
    auto add = [&](int32_t q, uint32_t kind) {
      PutU32(entries, static_cast<uint32_t>(q));
      PutU32(entries, kind);
      PutU32(entries, 0);
      ++total;
    };
    // Kind 1 needs every touch to be across a river: 12 of 12 gives 1, 11 of 12 gives 0, and fewer
    // than 9 touches give no entry.
    for (int32_t q = 1; q < count; ++q)
      if (q != p && code(q) != kTerrainRiver && touch[at(q, p)] >= kMinTouches)
        add(q, river[at(q, p)] == touch[at(q, p)] ? 1u : 0u);
    for (int32_t q = 1; q < count; ++q)
      if (q != p && code(q) == kTerrainRiver && touch[at(p, q)] >= kMinTouches) add(q, 0);
    if (total >= kMaxAdjacencyEntries) {
      DebugTrace("\nBuild error: Adjacency overflow!\n");
      return false;
    }
    const int32_t own = static_cast<int32_t>(total - start[p]);
    if (isLand(p) && p != kUncountedProvince && own > most) most = own, mostProvince = p;
  }
  // Closes the last run: the entries of p lie from start[p] up to start[p + 1].
  start[count] = total;

  std::vector<uint8_t> out;
  out.reserve(4 * dim + entries.size());
  for (uint32_t s : start) PutU32(out, s);
  out.insert(out.end(), entries.begin(), entries.end());
  File file(outPath, "wb");
  if (file.failed || !file.Write(out.data(), static_cast<uint32_t>(out.size()))) return false;
  std::printf("\nMax adjacencies (prov %d): %d\n", mostProvince, most);
  return true;
}
