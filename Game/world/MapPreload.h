#pragma once
// The map's large files read and checked on two worker threads from early in the start-up, so
// that Map::Load finds them ready. The workers only read and check (nothing shared is touched):
// Map::Load's steps take its results where they read the files themselves otherwise, and report
// every fault there, in the same order with the same text.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "world/MapFiles.h"
#include "world/ProvinceLocator.h"

class MapPreload {
 public:
  // Starts the workers; one read-ahead at a time.
  MapPreload();
  // Waits for the workers; whatever was not taken is dropped.
  ~MapPreload();
  MapPreload(const MapPreload&) = delete;
  MapPreload& operator=(const MapPreload&) = delete;

  // For the loaders, on the thread that made the read-ahead: its result, once, after waiting for
  // the workers; nothing when no read-ahead runs or it was taken.
  static std::optional<CheckedTileLevels> TakeLevels();
  static std::optional<TerrainIndexFile> TakeTerrainIndex();
  // Memory for the province records at their alignment (free it with the aligned
  // ::operator delete), already touched; null when there is none of exactly this size.
  static void* TakeProvinceStorage(size_t bytes);
  static std::optional<std::vector<uint32_t>> TakeGrid();
  // The bytes of one of the map's smaller tables (bounding boxes, adjacency), kept only
  // when it opened as a plain file and read whole: with nothing, the loader reads the file itself,
  // so any trouble with it is met as before.
  static std::optional<std::vector<uint8_t>> TakeTable(const char* path);

  // The pictures Map::Load reads, in the order it reads them, for the start-up's file read-ahead
  // (each is still decoded and checked by the step that loads it).
  static std::vector<std::string> PicturesReadAhead();

  // A table taken for one load: when it was read ahead, the window gets its turn once the
  // load is done, as when the file is closed.
  struct TakenTable {
    explicit TakenTable(const char* path);
    ~TakenTable();
    TakenTable(const TakenTable&) = delete;
    TakenTable& operator=(const TakenTable&) = delete;
    std::optional<std::vector<uint8_t>> bytes;
    bool readAhead;
  };

 private:
  struct Results;
  static Results* Ready();
  void Join();
  std::unique_ptr<Results> results;
  std::thread levelsWorker;
  std::thread worker;
};
