/*
 * Loads a run-length map of province ids and answers point, row, area and nearest-province queries
 * on it. Load checks the bytes completely before filling two arrays: one start index per row, and
 * the runs of all rows in one sequence, each run reaching to the next one's start or the map's
 * edge. The queries find their first run by binary search and walk forward from it, so they depend
 * on the ordering that Load has checked. Columns wrap at the seam, while rows outside the map are
 * skipped, clamped or answered with 0, depending on the query.
 */
#include "world/IdMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/File.h"
#include "core/Log.h"
#include "world/Map.h"

namespace {

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// One turn only: -1 becomes kMapWidth - 1, but a column more than a turn away stays outside, which
// is why GetRow and CountIdsInSquare clamp afterwards.
int32_t WrapOnce(int32_t x) {
  if (x < 0) return x + kMapWidth;
  if (x >= kMapWidth) return x - kMapWidth;
  return x;
}

}  // namespace

bool IdMap::Load(const char* path) {
  // Cleared first, so a load that fails leaves the map unloaded instead of keeping the previous
  // one.
  rowStarts.clear();
  runs.clear();
  File file(path);
  const uint64_t header = 4 + 4 * static_cast<uint64_t>(kMapHeight);
  uint8_t head[4] = {};
  const char* fault = nullptr;
  if (file.failed || file.size == 0xFFFFFFFFu || file.size < header || !file.Read(head, 4)) fault = "missing or short";
  const uint32_t count = U32(head);
  // A run covers one pixel at least.
  if (!fault && count > static_cast<uint64_t>(kMapWidth) * kMapHeight) fault = "more runs than the map has pixels";
  if (!fault && file.size < header + 4 * static_cast<uint64_t>(count)) fault = "fewer runs than it counts";
  std::vector<uint8_t> bytes;
  if (!fault) {
    bytes.resize(4 * static_cast<size_t>(kMapHeight) + 4 * static_cast<size_t>(count));
    if (!file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()))) fault = "missing or short";
  }
  std::vector<uint32_t> starts;
  std::vector<Run> data;
  if (!fault) {
    starts.resize(kMapHeight);
    for (int32_t y = 0; y < kMapHeight; ++y) starts[y] = U32(&bytes[4 * y]);
    data.resize(count);
    const uint8_t* r = &bytes[4 * static_cast<size_t>(kMapHeight)];
    for (uint32_t i = 0; i < count; ++i, r += 4)
      data[i] = {static_cast<uint16_t>(r[0] | r[1] << 8), static_cast<int16_t>(r[2] | r[3] << 8)};
    for (int32_t y = 0; !fault && y < kMapHeight; ++y) {
      const uint32_t end = y + 1 < kMapHeight ? starts[y + 1] : count;
      // Tested before the inner loop: with start <= end <= count, the indices into data below are
      // valid. Equal starts are allowed and make an empty row.
      if (starts[y] > end || end > count) fault = "row starts out of order";
      for (uint32_t i = starts[y]; !fault && i < end; ++i) {
        // Strictly rising starts within a row are what FindRun's binary search relies on.
        if (data[i].id < 0 || data[i].id > kBoundaryPixelId) fault = "province id outside the map's";
        else if (i > starts[y] && data[i].x <= data[i - 1].x) fault = "runs out of order";
      }
    }
  }
  if (fault) {
    ReportCriticalError("%s: bad province id map (%s)\n", path, fault);
    return false;
  }
  rowStarts = std::move(starts);
  runs = std::move(data);
  return true;
}

uint32_t IdMap::RowEnd(int32_t y) const {
  return y + 1 < kMapHeight ? rowStarts[y + 1] : static_cast<uint32_t>(runs.size());
}

// Needs a loaded map and y inside it. The search gives the first run starting after x, so the one
// before it holds x: with starts 0, 10, 20 and x = 10 it stops at 20 and the run at 10 is
// returned. The index counts from the start of runs, not of the row.
int64_t IdMap::FindRun(int32_t x, int32_t y) const {
  const auto begin = runs.begin() + rowStarts[y], end = runs.begin() + RowEnd(y);
  const auto after = std::upper_bound(begin, end, x, [](int32_t v, const Run& r) { return v < r.x; });
  if (after == begin) return -1;
  return (after - runs.begin()) - 1;
}

int32_t IdMap::GetId(int32_t x, int32_t y) const {
  if (!IsLoaded() || y < 0 || y >= kMapHeight) return 0;
  const int64_t r = FindRun(WrapOnce(x), y);
  return r < 0 ? 0 : runs[r].id;
}

void IdMap::GetRow(int32_t x, int32_t y, int16_t* out, int32_t n) const {
  if (n <= 0) return;
  if (!IsLoaded()) {
    std::fill(out, out + n, 0);
    return;
  }
  y = std::clamp(y, 0, kMapHeight - 1);
  x = std::clamp(WrapOnce(x), 0, kMapWidth - 1);
  const uint32_t end = RowEnd(y);
  uint64_t next = 0;
  int16_t id = 0;
  // The run holding x: its id, and the index of the run after it.
  auto seek = [&] {
    const int64_t r = FindRun(x, y);
    next = r < 0 ? rowStarts[y] : static_cast<uint64_t>(r) + 1;
    id = r < 0 ? 0 : runs[r].id;
  };
  seek();
  for (int32_t i = 0; i < n;) {
    // Fills up to the next run's start, the map's edge or the end of the request. With runs {0, id
    // 5} and {10, id 7}, x = 8 and n = 4 writes two 5s, steps to the run at 10 and writes two 7s.
    int32_t stop = next < end ? std::min<int32_t>(runs[next].x, kMapWidth) : kMapWidth;
    // Keeps take at 1 or more, so the loop moves on.
    if (stop <= x) stop = x + 1;
    const int32_t take = std::min(stop - x, n - i);
    std::fill(out + i, out + i + take, id);
    i += take;
    x += take;
    if (x >= kMapWidth) {
      x = 0;
      // The same row goes on at column 0, whose run has to be looked up afresh.
      seek();
    } else if (x >= stop && next < end) {
      id = runs[next].id;
      ++next;
    }
  }
}

const IdMap::Run* IdMap::RowRuns(int32_t y, uint32_t* count) const {
  if (!IsLoaded() || y < 0 || y >= kMapHeight) {
    *count = 0;
    return nullptr;
  }
  *count = RowEnd(y) - rowStarts[y];
  // Points into runs, so it holds only until the next Load.
  return runs.data() + rowStarts[y];
}

int32_t IdMap::CountIdsInSquare(int32_t x, int32_t y, int32_t size, std::vector<uint32_t>* counts) const {
  std::vector<uint32_t> local;
  std::vector<uint32_t>& c = counts ? *counts : local;
  // Done before the early return, so the caller gets zeros even from an unloaded map.
  c.assign(kBoundaryPixelId + 1, 0);
  if (!IsLoaded() || size <= 0) return 0;
  x = WrapOnce(x);
  x = std::clamp(x, 0, kMapWidth - 1);
  // At most one turn, so no column counts twice in a row. From x = kMapWidth - 2, width 5 gives
  // the pieces [kMapWidth - 2, kMapWidth) and [0, 3).
  const int32_t width = std::min(size, kMapWidth);
  // Row pieces [from, to) of the square, the seam split off.
  const int32_t pieces[2][2] = {{x, std::min(x + width, kMapWidth)}, {0, std::max(0, x + width - kMapWidth)}};
  for (int32_t row = y; row < y + size; ++row) {
    // Rows off the map repeat the edge row: y = -2 with size 4 counts row 0 three times and row 1
    // once.
    const int32_t r = std::clamp(row, 0, kMapHeight - 1);
    const uint32_t end = RowEnd(r);
    for (const auto& piece : pieces) {
      if (piece[0] >= piece[1]) continue;
      const int64_t first = FindRun(piece[0], r);
      for (uint64_t i = first < 0 ? rowStarts[r] : static_cast<uint64_t>(first); i < end; ++i) {
        const int32_t start = std::max<int32_t>(runs[i].x, piece[0]);
        if (start >= piece[1]) break;
        const int32_t stop = std::min<int32_t>(i + 1 < end ? runs[i + 1].x : kMapWidth, piece[1]);
        if (stop > start && runs[i].id >= 0 && runs[i].id <= kBoundaryPixelId) c[runs[i].id] += stop - start;
      }
      // Pixels ahead of the row's first run belong to no province and count as id 0.
      if (first < 0 && rowStarts[r] < end) c[0] += std::min<int32_t>(runs[rowStarts[r]].x, piece[1]) - piece[0];
    }
  }
  int32_t distinct = 0;
  for (int32_t id = 1; id <= kBoundaryPixelId; ++id) distinct += c[id] ? 1 : 0;
  return distinct;
}

int32_t IdMap::FindNearestLand(int32_t x, int32_t y, int32_t exclude, const std::vector<uint8_t>& terrain) const {
  int16_t row[32];
  int32_t best = exclude, bestDistance = -1;
  for (int32_t dy = -15; dy <= 16; ++dy) {
    const int32_t py = y + dy;
    // Rows off the map hold no province.
    if (py < 0 || py >= kMapHeight) continue;
    GetRow(x - 15, py, row, 32);
    for (int32_t dx = -15; dx <= 16; ++dx) {
      const int32_t id = row[dx + 15];
      if (id <= 0 || id >= kBoundaryPixelId || id == exclude) continue;
      const int32_t t = static_cast<size_t>(id) < terrain.size() ? terrain[id] : 0;
      if (t == 8 || t == 9) continue;
      const int32_t d = dx * dx + dy * dy;
      // The strict comparison keeps the earlier pixel when distances are equal.
      if (bestDistance < 0 || d < bestDistance) best = id, bestDistance = d;
    }
  }
  return best;
}

int32_t IdMap::FindNearestProvinces(int32_t x, int32_t y, int32_t size, const std::vector<uint8_t>& terrain,
                                    int32_t count, int32_t* outIds, int32_t* outDistances) const {
  if (!IsLoaded() || size <= 0 || count <= 0) return 0;
  std::vector<std::pair<int32_t, int64_t>> found;  // id, squared distance
  const int32_t left = x - size / 2, top = y - size / 2;
  const int32_t width = std::min(size, kMapWidth);
  for (int32_t py = std::max(top, 0); py < std::min(top + size, kMapHeight); ++py) {
    const int64_t dy = py - y;
    // The square's columns [a, b) in map coordinates of the same turn of the map as x.
    for (int32_t turn = -1; turn <= 1; ++turn) {
      // x is not wrapped, so distances across the seam stay short. For x = 5 and size 20, turn -1
      // covers columns -5 to -1, read from the map's last five, and turn 0 covers 0 to 14.
      const int32_t a = std::max(left, turn * kMapWidth), b = std::min(left + width, (turn + 1) * kMapWidth);
      if (a >= b) continue;
      const int32_t shift = turn * kMapWidth;
      const uint32_t end = RowEnd(py);
      const int64_t first = FindRun(a - shift, py);
      for (uint64_t i = first < 0 ? rowStarts[py] : static_cast<uint64_t>(first); i < end; ++i) {
        const int32_t s = std::max<int32_t>(runs[i].x + shift, a);
        if (s >= b) break;
        const int32_t e = std::min<int32_t>(i + 1 < end ? runs[i + 1].x + shift : (turn + 1) * kMapWidth, b) - 1;
        const int32_t id = runs[i].id;
        if (e < s || id <= 0 || id >= kBoundaryPixelId) continue;
        if (static_cast<size_t>(id) < terrain.size() && terrain[id] == 9) continue;
        // The run's column nearest to x, 0 when x lies within it. A run from 10 to 14 seen from x
        // = 5 gives dx = 5; with dy = 3 the squared distance is 34.
        const int64_t dx = std::clamp(x, s, e) - x;
        const int64_t d = dx * dx + dy * dy;
        auto it = std::find_if(found.begin(), found.end(), [id](const auto& f) { return f.first == id; });
        if (it == found.end()) found.push_back({id, d});
        else it->second = std::min(it->second, d);
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& p, const auto& q) { return p.second != q.second ? p.second < q.second : p.first < q.first; });
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(found.size()));
  for (int32_t i = 0; i < n; ++i) {
    outIds[i] = found[i].first;
    // Rounded down after sorting by exact squares: 34 and 35 both become 5 but keep their order.
    if (outDistances) outDistances[i] = static_cast<int32_t>(std::sqrt(static_cast<double>(found[i].second)));
  }
  return n;
}
