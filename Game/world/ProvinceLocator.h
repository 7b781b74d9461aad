#pragma once
// Which province covers a map point, from the four tile levels (map\lightmap1..4.tbl), one per
// zoom; and the cell grid of province ids (map\idgrid.tbl). Main thread only: one tile is
// decoded at a time into shared buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/FileSystem.h"
#include "world/TileRecord.h"

inline constexpr int32_t kTileLevelCount = 4;
inline constexpr int32_t kGridColumns = 15;
inline constexpr int32_t kGridRows = 6;
inline constexpr int32_t kGridCellPixels = 2048;
inline constexpr int32_t kGridSlots = 512;
inline constexpr uint32_t kGridValues = kGridColumns * kGridRows * kGridSlots;
// Draw flag that turns boundary codes between controllers into border pseudo-provinces.
inline constexpr uint32_t kDrawBorders = 0x4000;

// Tiles of a level: columns left to right, rows top to bottom.
constexpr int32_t TileColumns(int32_t level) { return (29952 >> level) >> 5; }
constexpr int32_t TileRows(int32_t level) { return (360 + (1 << level) - 1) >> level; }
constexpr uint32_t TileCount(int32_t level) { return static_cast<uint32_t>(TileColumns(level) * TileRows(level)); }

// A level file mapped and checked but not yet in use, with the fault that refuses it (none when
// it passed). Reading one touches nothing shared, so the start-up reads them ahead on a worker.
struct CheckedTileLevel {
  platform::MappedDataFile file;
  const uint8_t* offsetTable = nullptr;
  uint32_t count = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
  const char* fault = nullptr;
  // The file did not open (or is too large to address): as a failed open of any data file.
  bool openFailed = false;
  // Its bytes are those of a level that passed every check when the check values were written,
  // so its records were not checked again.
  bool knownGood = false;
};
using CheckedTileLevels = std::array<CheckedTileLevel, 4>;

// Checking every record of the levels costs tens of milliseconds at each start. Once the four
// levels have passed every check, this file keeps each one's length and check value; a level whose
// bytes give the value kept is that file, and only its head is checked again. A changed level
// gives another value and is checked whole, as is every level when the file is missing or bad:
// 4 x (length, value), 64-bit little-endian.
inline constexpr const char* kTileLevelChecksPath = "map\\lightmap.chk";

// The check value of a level file's bytes: a 64-bit hash of them and their length.
uint64_t TileLevelCheckValue(const uint8_t* data, size_t size);

class ProvinceLocator {
 public:
  virtual ~ProvinceLocator() = default;

  // Reads the four levels and sets the force flag. A missing, short or invalid level is
  // reported once (file and fault) and not used: its lookups answer 0. True when all loaded.
  static bool LoadLevels();
  // Maps and checks the four level files, on any thread; LoadLevels takes such a result from the
  // start-up's read-ahead and reports its faults as if it had read the files itself.
  static CheckedTileLevels ReadLevels();
  // Offline: checks the four levels whole and writes their check values; false when one fails
  // or the file can't be written (nothing is written then). Not called by the game.
  static bool WriteLevelChecks();
  static void FreeLevels();
  static bool IsLevelLoaded(int32_t level);
  // Reads the cell grid; a missing or short grid is reported and left empty.
  static bool LoadGrid();
  // The grid's values when its file opens and holds them all, on any thread; LoadGrid takes them
  // from the start-up's read-ahead. Nothing otherwise: LoadGrid then reads and reports itself.
  static std::optional<std::vector<uint32_t>> ReadGridAhead();

  // The province (or border pseudo-province 2608..2611) under a map point at a zoom.
  // The tile decoded last answers inline; any other decodes first.
  static uint32_t Lookup(int32_t x, int32_t y, int32_t zoom) {
    const int32_t s = 32 << (zoom & 3);
    if ((x & -s) == (cacheX & -s) && (y & -s) == (cacheY & -s) && zoom == cacheZoom && !force)
      return resolved[index[((y & (s - 1)) >> zoom) * 64 + ((x & (s - 1)) >> zoom)]];
    return LookupNewTile(x, y, zoom);
  }
  // Selects, checks and resolves the tile of the point; false when its level is not loaded.
  static bool DecodeTileHeader(int32_t x, int32_t y, int32_t zoom);
  // Writes the decoded tile's list positions into the index buffer.
  static void FillTile();
  // The next lookup decodes its tile again (the map drawing decodes other tiles).
  static void Invalidate() { force = 1; }

  // Slot of id in the cell of (x, y), 0 when absent (ids of 2608 or more are searched as 0).
  static uint32_t FindInCell(int32_t x, int32_t y, uint32_t id);
  static uint32_t GetFromCell(int32_t x, int32_t y, uint32_t slot);

  // Offline: the cell grid of an id map, written to outPath (a data path). Not called by the game.
  static bool BuildGrid(const class IdMap& ids, const char* outPath);

  // The draw flags the boundary codes resolve against (the map sets them).
  static void SetDrawFlags(uint32_t flags) {
    if (flags != drawFlags) force = 1;
    drawFlags = flags;
  }

  // Map drawing (ProvinceLocatorDraw.cpp), on the tile decoded last. Buffers of 64 x 64 bytes,
  // row stride 64: the tile uses rows and columns 0..31; column 32, row 32 and (32, 32) of
  // the light buffer hold the lights right of, below and diagonally below-right of it.
  static uint8_t lightBuffer[64 * 64];
  static uint8_t indexBuffer[64 * 64];
  static uint8_t shadeBuffer[64 * 64];
  // The decoded tile is the diagonal neighbour: its top-left light goes to (32, 32).
  static void DecodeCorner();
  // The decoded tile is the right (below) neighbour: its left column (top row) goes to
  // column (row) 32, each leaf fading toward the value stored just past its end.
  static void DecodeRightEdge();
  static void DecodeBottomEdge();
  // No tiles below the map's last row: light 6, index 0.
  static void FlattenNeighbours();
  // Renders the decoded tile into 32 x 32 pixels at target (rows pitch pixels apart): each
  // pixel takes ramp[row * 64 + colour] of its province, the row from its light and level.
  static void RenderTile(uint16_t* target, int32_t pitch, const uint16_t* ramp);

 private:
  static uint32_t LookupNewTile(int32_t x, int32_t y, int32_t zoom);

  static uint8_t force;
  static uint32_t drawFlags;
  // The point cache (-1 before the first lookup) and the decoded tile.
  static int32_t cacheX, cacheY, cacheZoom;
  static uint16_t resolved[kMaxTileList];
  static uint8_t index[64 * 64];
};
