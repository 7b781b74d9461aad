#pragma once
// The run-length province map of the whole map at zoom 0 (map\id.tbl), read only by the
// offline table builders. Id 2608 marks boundary pixels, 0 pixels of no province.
#include <cstdint>
#include <vector>

inline constexpr int16_t kBoundaryPixelId = 2608;

class IdMap {
 public:
  IdMap() = default;
  virtual ~IdMap() = default;
  IdMap(const IdMap&) = delete;
  IdMap& operator=(const IdMap&) = delete;

  // Reads the file (data path). A missing, short or malformed file is reported and leaves
  // the map empty, where every id is 0; false then.
  bool Load(const char* path);
  bool IsLoaded() const { return !rowStarts.empty(); }

  // 0 for y outside the map; x is wrapped once.
  int32_t GetId(int32_t x, int32_t y) const;
  // n ids of row y (clamped into the map) from x (wrapped) rightwards, wrapping after the
  // last column.
  void GetRow(int32_t x, int32_t y, int16_t* out, int32_t n) const;
  // The number of distinct ids 1..2608 in the size x size square at (x, y) (x wrapping, rows
  // outside the map clamped); counts (2609 entries, cleared first) gets each id's pixels.
  int32_t CountIdsInSquare(int32_t x, int32_t y, int32_t size, std::vector<uint32_t>* counts) const;
  // Of the 32 x 32 window x - 15..x + 16, y - 15..y + 16 (boundary pixels count as 0): the
  // id other than 0 and exclude whose terrain (terrain[id], none counts as land) is not sea
  // (8 or 9) nearest to (x, y), the first in row order among equals; exclude when none.
  int32_t FindNearestLand(int32_t x, int32_t y, int32_t exclude, const std::vector<uint8_t>& terrain) const;
  // The up to count ids 1..2607 nearest to (x, y) in the size x size square centred on it,
  // leaving out terrain 9, nearest first (equal distances by id); distances are whole pixels
  // from (x, y) to the id's nearest pixel. Returns how many were found.
  int32_t FindNearestProvinces(int32_t x, int32_t y, int32_t size, const std::vector<uint8_t>& terrain,
                               int32_t count, int32_t* outIds, int32_t* outDistances) const;
  // The runs of row y (inside the map) as {start x, id}, ending with the run at 29952 or more.
  struct Run {
    uint16_t x;
    int16_t id;
  };
  const Run* RowRuns(int32_t y, uint32_t* count) const;

 private:
  // The index of the last run of row y that starts at or before x; -1 when none does.
  int64_t FindRun(int32_t x, int32_t y) const;
  uint32_t RowEnd(int32_t y) const;

  std::vector<uint32_t> rowStarts;
  std::vector<Run> runs;
};
