#include "world/ProvinceLocator.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "core/File.h"
#include "core/Log.h"
#include "core/MessagePump.h"
#include "platform/FileSystem.h"
#include "world/Map.h"
#include "world/MapPreload.h"
#include "world/Province.h"

uint8_t ProvinceLocator::force = 1;
uint32_t ProvinceLocator::drawFlags = 0;
int32_t ProvinceLocator::cacheX = -1;
int32_t ProvinceLocator::cacheY = -1;
int32_t ProvinceLocator::cacheZoom = -1;
uint16_t ProvinceLocator::resolved[kMaxTileList] = {};
uint8_t ProvinceLocator::index[64 * 64] = {};

namespace {

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// A level as its file holds it: the offset table, then the records' length and bytes. Mapped,
// not copied: the levels are large and only read.
using TileLevel = CheckedTileLevel;
uint32_t Offset(const TileLevel& level, uint32_t tile) { return U32(level.offsetTable + 4 * static_cast<size_t>(tile)); }

TileLevel levels[kTileLevelCount];
std::vector<uint32_t> grid;

// Decoded tiles by level and tile: a render reads its tile and three neighbours, and the
// tiles of a view stay in use while it scrolls, so each is decoded once while it stays on
// screen. Slots by the tile's column and row modulo 32: a whole view at zoom 0 with its
// neighbours fits without two tiles sharing a slot. The levels are read-only, so a decoded
// tile stays right until they are loaded again.
constexpr int32_t kCacheSide = 32;
struct DecodedTile {
  int32_t level = -1;
  int64_t tile = -1;
  TileLeaves leaves;
};
std::vector<DecodedTile> decodedTiles;
const TileLeaves noTile;
// The decoded tile the drawing and the lookups read.
const TileLeaves* current = &noTile;

void ForgetDecodedTiles() {
  decodedTiles.clear();
  decodedTiles.shrink_to_fit();
  current = &noTile;
}

int32_t WrapOnce(int32_t x) {
  if (x < 0) return x + kMapWidth;
  if (x >= kMapWidth) return x - kMapWidth;
  return x;
}

// The first tile in [begin, end) whose record fails the check; end when all pass. Tiles share
// records: the last record seen at each of a few slots is not checked again (checking one twice
// gives the same answer, so this only saves time).
uint32_t FirstFailingTileIn(const uint8_t* offsets, uint32_t begin, uint32_t end, const uint8_t* data, size_t size) {
  std::vector<uint32_t> seen(4096, 0xFFFFFFFFu);
  for (uint32_t i = begin; i < end; ++i) {
    const uint32_t offset = U32(offsets + 4 * static_cast<size_t>(i));
    uint32_t& slot = seen[(offset ^ offset >> 12) & 4095];
    if (slot == offset) continue;
    if (!CheckTile(data, size, offset)) return i;
    slot = offset;
  }
  return end;
}

// The first failing tile of a level, count when none. The check only reads the mapped file, so
// the tiles are shared out in runs among a few threads; the earliest failure wins, as in one pass.
uint32_t FirstFailingTile(const uint8_t* offsets, uint32_t count, const uint8_t* data, size_t size) {
  constexpr uint32_t kTilesPerThread = 4096;
  const uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
  const uint32_t parts = std::min({4u, cores, std::max(1u, count / kTilesPerThread)});
  if (parts <= 1) return FirstFailingTileIn(offsets, 0, count, data, size);
  std::vector<uint32_t> first(parts, count);
  std::vector<std::thread> helpers;
  const uint32_t step = (count + parts - 1) / parts;
  auto run = [&](uint32_t part) {
    const uint32_t begin = std::min(count, part * step), end = std::min(count, begin + step);
    const uint32_t i = FirstFailingTileIn(offsets, begin, end, data, size);
    first[part] = i < end ? i : count;
  };
  for (uint32_t part = 1; part < parts; ++part) helpers.emplace_back(run, part);
  run(0);
  for (std::thread& t : helpers) t.join();
  return *std::min_element(first.begin(), first.end());
}

// A level's length and check value as the check file keeps them.
struct LevelCheck {
  uint64_t length = 0;
  uint64_t value = 0;
};
using LevelChecks = std::array<LevelCheck, kTileLevelCount>;

uint64_t U64(const uint8_t* p) { return U32(p) | uint64_t{U32(p + 4)} << 32; }

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The kept check values; nothing when the file is missing or not of its size.
std::optional<LevelChecks> ReadLevelChecks() {
  const platform::MappedDataFile file(kTileLevelChecksPath);
  if (!file.IsOpen() || file.Size() != 16 * static_cast<size_t>(kTileLevelCount)) return std::nullopt;
  LevelChecks checks;
  for (int32_t k = 0; k < kTileLevelCount; ++k)
    checks[k] = {U64(file.Data() + 16 * static_cast<size_t>(k)), U64(file.Data() + 16 * static_cast<size_t>(k) + 8)};
  return checks;
}

// Maps and checks one level; nothing shared is touched.
TileLevel ReadLevel(int32_t level, const std::optional<LevelChecks>& checks) {
  char path[32];
  std::snprintf(path, sizeof path, "map\\lightmap%d.tbl", level + 1);
  TileLevel out;
  platform::MappedDataFile file(path);
  const uint32_t count = TileCount(level);
  const size_t headSize = 4 * static_cast<size_t>(count) + 4;
  out.openFailed = !file.IsOpen() || file.Size() >= 0xFFFFFFFFu;
  if (out.openFailed || file.Size() < headSize) {
    out.fault = "missing or short";
    return out;
  }
  const uint32_t length = U32(file.Data() + 4 * static_cast<size_t>(count));
  if (file.Size() - headSize < length) {
    out.fault = "shorter than its data length";
    return out;
  }
  // Every tile names one record at most: more data than that is no level of this map.
  if (length > count * static_cast<uint64_t>(kMaxTileRecordBytes)) {
    out.fault = "more data than its tiles can hold";
    return out;
  }
  const uint8_t* data = file.Data() + headSize;
  const size_t size = length;
  // The bytes of a level that passed every check pass them again.
  if (checks && (*checks)[level].length == file.Size() &&
      (*checks)[level].value == TileLevelCheckValue(file.Data(), file.Size())) {
    out.knownGood = true;
  } else {
    // Every tile's record is checked; the first that fails in tile order is decoded for its fault.
    const uint32_t failed = FirstFailingTile(file.Data(), count, data, size);
    if (failed < count) {
      TileLeaves scratch;
      DecodeTile(data, size, U32(file.Data() + 4 * static_cast<size_t>(failed)), &scratch, &out.fault);
      return out;
    }
  }
  out.offsetTable = file.Data();
  out.count = count;
  out.data = data;
  out.size = size;
  out.file = std::move(file);
  return out;
}

uint16_t Resolve(uint16_t v, const std::vector<uint16_t>& list, uint32_t flags) {
  if (v <= kLastProvinceCode) return v;
  uint32_t p = list[((v >> 8) & 63) - 4];
  if (p > kLastProvinceCode) p = 0;
  const Province* owner = GetProvince(p);
  if (p < 1 || !owner) return static_cast<uint16_t>(p);
  int32_t k = (v >> 1) & 15;
  if (k >= owner->neighbour_count) k = owner->neighbour_count - 1;
  if (k < 0 || !owner->neighbours) return static_cast<uint16_t>(p);
  const uint32_t q = static_cast<uint32_t>(owner->neighbours[k].id);
  const Province* across = GetProvince(q);
  if (!(flags & kDrawBorders) || owner->HasSameController(q) || owner->hidden || !across || across->hidden)
    return static_cast<uint16_t>(p);
  return static_cast<uint16_t>((owner->visible ? 2609 : 2611) - (v & 1));
}

}  // namespace

const TileLeaves& CurrentLocatorTile() { return *current; }

uint64_t TileLevelCheckValue(const uint8_t* data, size_t size) {
  // Four independent lanes of multiply and rotate over 32-byte blocks: the levels are hashed at
  // memory speed, and any changed byte changes the value but by a chance of 2^-64.
  constexpr uint64_t k1 = 0x9E3779B185EBCA87u, k2 = 0xC2B2AE3D27D4EB4Fu, k3 = 0x165667B19E3779F9u;
  uint64_t lane[4] = {k1 + k2, k2, 0, 0 - k1};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int j = 0; j < 4; ++j) lane[j] = std::rotl(lane[j] + U64(data + i + 8 * j) * k2, 31) * k1;
  uint64_t h = std::rotl(lane[0], 1) + std::rotl(lane[1], 7) + std::rotl(lane[2], 12) + std::rotl(lane[3], 18);
  for (; i < size; ++i) h = std::rotl(h ^ (data[i] * k3), 11) * k1;
  h ^= size;
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  h *= k3;
  return h ^ (h >> 32);
}

CheckedTileLevels ProvinceLocator::ReadLevels() {
  const std::optional<LevelChecks> checks = ReadLevelChecks();
  CheckedTileLevels read;
  for (int32_t k = 0; k < kTileLevelCount; ++k) read[k] = ReadLevel(k, checks);
  return read;
}

bool ProvinceLocator::WriteLevelChecks() {
  std::vector<uint8_t> out;
  for (int32_t k = 0; k < kTileLevelCount; ++k) {
    const TileLevel level = ReadLevel(k, std::nullopt);
    if (level.fault) return false;
    PutU64(out, level.file.Size());
    PutU64(out, TileLevelCheckValue(level.file.Data(), level.file.Size()));
  }
  File file(kTileLevelChecksPath, "wb");
  return !file.failed && file.Write(out.data(), static_cast<uint32_t>(out.size()));
}

bool ProvinceLocator::LoadLevels() {
  ForgetDecodedTiles();
  std::optional<CheckedTileLevels> ahead = MapPreload::TakeLevels();
  const std::optional<LevelChecks> checks = ahead ? std::nullopt : ReadLevelChecks();
  bool all = true;
  for (int32_t k = 0; k < kTileLevelCount; ++k) {
    TileLevel level = ahead ? std::move((*ahead)[k]) : ReadLevel(k, checks);
    // As a failed open of any data file does; the window gets its turn once the file is done
    // with, as after every data file read.
    if (level.openFailed) FileErrorFlag = 1;
    PumpPendingMessage();
    if (level.fault) {
      char path[32];
      std::snprintf(path, sizeof path, "map\\lightmap%d.tbl", k + 1);
      ReportCriticalError("%s: bad tile level (%s)\n", path, level.fault);
      level = {};
      all = false;
    }
    levels[k] = std::move(level);
  }
  force = 1;
  return all;
}

void ProvinceLocator::FreeLevels() {
  ForgetDecodedTiles();
  for (TileLevel& level : levels) level = {};
  force = 1;
}

bool ProvinceLocator::IsLevelLoaded(int32_t level) {
  return level >= 0 && level < kTileLevelCount && levels[level].count != 0;
}

std::optional<std::vector<uint32_t>> ProvinceLocator::ReadGridAhead() {
  const platform::MappedDataFile file("map\\idgrid.tbl");
  if (!file.IsOpen() || file.Size() >= 0xFFFFFFFFu || file.Size() < 4 * static_cast<size_t>(kGridValues))
    return std::nullopt;
  std::vector<uint32_t> values(kGridValues);
  for (uint32_t i = 0; i < kGridValues; ++i) values[i] = U32(file.Data() + 4 * static_cast<size_t>(i));
  return values;
}

bool ProvinceLocator::LoadGrid() {
  grid.clear();
  // Read ahead by the start-up when the file read whole; the window gets its turn then as when
  // the file is closed.
  if (std::optional<std::vector<uint32_t>> ahead = MapPreload::TakeGrid()) {
    grid = std::move(*ahead);
    PumpPendingMessage();
    return true;
  }
  File file("map\\idgrid.tbl");
  std::vector<uint8_t> bytes(4 * static_cast<size_t>(kGridValues));
  if (file.failed || file.size == 0xFFFFFFFFu || file.size < bytes.size() ||
      !file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    ReportCriticalError("%s: bad cell grid (%s)\n", "map\\idgrid.tbl", "missing or short");
    return false;
  }
  grid.resize(kGridValues);
  for (uint32_t i = 0; i < kGridValues; ++i) grid[i] = U32(&bytes[4 * static_cast<size_t>(i)]);
  return true;
}

bool ProvinceLocator::DecodeTileHeader(int32_t x, int32_t y, int32_t zoom) {
  if (!IsLevelLoaded(zoom)) return false;
  x = WrapOnce(x);
  const TileLevel& level = levels[zoom];
  const int32_t row = (y >> zoom) >> 5, column = (x >> zoom) >> 5;
  const int64_t tile = static_cast<int64_t>(row) * TileColumns(zoom) + column;
  if (tile < 0 || tile >= static_cast<int64_t>(level.count)) return false;
  if (decodedTiles.empty()) decodedTiles.resize(kCacheSide * kCacheSide);
  DecodedTile& slot = decodedTiles[(row & (kCacheSide - 1)) * kCacheSide + (column & (kCacheSide - 1))];
  current = &slot.leaves;
  if (slot.level != zoom || slot.tile != tile) {
    slot.level = -1;
    // Checked at load: this cannot fail on a loaded level.
    if (!DecodeTile(level.data, level.size, Offset(level, static_cast<uint32_t>(tile)), &slot.leaves)) return false;
    slot.level = zoom;
    slot.tile = tile;
  }
  // Resolved on every use: the border codes follow the controllers and the draw flags.
  const std::vector<uint16_t>& list = slot.leaves.list;
  for (size_t i = 0; i < list.size(); ++i) resolved[i] = Resolve(list[i], list, drawFlags);
  return true;
}

void ProvinceLocator::FillTile() { FillTilePositions(*current, index, 64); }

uint32_t ProvinceLocator::LookupNewTile(int32_t x, int32_t y, int32_t zoom) {
  if (zoom < 0 || zoom >= kTileLevelCount) return 0;
  const int32_t s = 32 << zoom;
  x = WrapOnce(x);
  if (y <= 0 || y >= kMapHeight || !IsLevelLoaded(zoom)) return 0;
  cacheX = x, cacheY = y, cacheZoom = zoom;
  force = 0;
  if (!DecodeTileHeader(x, y, zoom)) {
    force = 1;
    return 0;
  }
  FillTile();
  return resolved[index[((y & (s - 1)) >> zoom) * 64 + ((x & (s - 1)) >> zoom)]];
}

uint32_t ProvinceLocator::FindInCell(int32_t x, int32_t y, uint32_t id) {
  if (grid.empty() || y < 0 || y >= kMapHeight) return 0;
  if (id >= kLastProvinceCode) id = 0;
  x = WrapOnce(x);
  if (x < 0 || x >= kMapWidth) return 0;
  const uint32_t* cell = &grid[static_cast<size_t>((x / kGridCellPixels) * kGridRows + y / kGridCellPixels) * kGridSlots];
  for (uint32_t slot = 0; slot < kGridSlots; ++slot)
    if (cell[slot] == id) return slot;
  return 0;
}

uint32_t ProvinceLocator::GetFromCell(int32_t x, int32_t y, uint32_t slot) {
  if (grid.empty() || y < 0 || y >= kMapHeight || slot >= kGridSlots) return 0;
  x = WrapOnce(x);
  if (x < 0 || x >= kMapWidth) return 0;
  return grid[static_cast<size_t>((x / kGridCellPixels) * kGridRows + y / kGridCellPixels) * kGridSlots + slot];
}
