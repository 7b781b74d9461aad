/*
 * Reads the map's large files ahead on two threads and hands each result over once. The
 * constructor starts the workers, which fill a shared Results object in separate members; the Take
 * functions wait for both workers and then move a member out. An empty answer tells the loader to
 * read the file itself. One instance at a time is registered as the running one, and the static
 * functions reach the results through it.
 */
#include "world/MapPreload.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/MessagePump.h"
#include "platform/FileSystem.h"
#include "world/AdjacencyBuilder.h"
#include "world/Minimap.h"
#include "world/Province.h"
#include "world/ProvinceMarkers.h"

namespace {

struct AheadTable {
  const char* path;
  size_t largest;
};
// Never more than a loader reads: a larger file is left to it.
const AheadTable kTables[] = {
    {"map\\boundbox.tbl", 0xFFFFFFFEu},
    {"map\\adjacent.tbl", 4 * (kProvinceCount + 1) + 12 * static_cast<size_t>(kMaxAdjacencyEntries)},
};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

// Copies the bytes out, so the result does not depend on the mapped file, which is gone when this
// returns.
std::optional<std::vector<uint8_t>> ReadTable(const AheadTable& table) {
  const platform::MappedDataFile file(table.path);
  if (!file.IsOpen() || file.Size() > table.largest) return std::nullopt;
  return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

}  // namespace

struct MapPreload::Results {
  std::optional<CheckedTileLevels> levels;
  std::optional<TerrainIndexFile> terrainIndex;
  void* provinceStorage = nullptr;
  size_t provinceBytes = 0;
  std::optional<std::vector<uint8_t>> tables[kTableCount];
  std::optional<std::vector<uint32_t>> grid;
  // Frees province storage that was not taken; after a take the pointer is null and this does
  // nothing.
  ~Results() { ::operator delete (provinceStorage, std::align_val_t{alignof(Province)}); }
};

namespace {

MapPreload* running = nullptr;

}  // namespace

MapPreload::MapPreload() : results(std::make_unique<Results>()) {
  // A second instance starts no workers and keeps empty results, while the Take functions go on
  // serving the first.
  if (running) return;
  running = this;
  // Until the joins each worker touches only its own results.
  Results* out = results.get();
  // The tile levels take the longest (mapping and checking tens of megabytes): on a worker of
  // their own, they are ready when the map's load comes.
  levelsWorker = std::thread([out] { out->levels = ProvinceLocator::ReadLevels(); });
  worker = std::thread([out] {
    // Fresh memory faults in page by page: touched here, the records are made in it at once.
    out->provinceBytes = sizeof(Province) * kProvinceRecordCount;
    out->provinceStorage = ::operator new (out->provinceBytes, std::align_val_t{alignof(Province)});
    std::memset(out->provinceStorage, 0, out->provinceBytes);
    for (size_t t = 0; t < kTableCount; ++t) out->tables[t] = ReadTable(kTables[t]);
    out->grid = ProvinceLocator::ReadGridAhead();
    out->terrainIndex = TerrainTextures::ReadIndex();
  });
}

MapPreload::~MapPreload() {
  // The workers write through a plain pointer into results, so they must have ended before the
  // members are destroyed.
  Join();
  if (running == this) running = nullptr;
}

void MapPreload::Join() {
  if (levelsWorker.joinable()) levelsWorker.join();
  if (worker.joinable()) worker.join();
}

// Waits for both workers even when the wanted result is done, so the caller may touch any member
// without a lock.
MapPreload::Results* MapPreload::Ready() {
  if (!running) return nullptr;
  running->Join();
  return running->results.get();
}

std::optional<CheckedTileLevels> MapPreload::TakeLevels() {
  Results* ready = Ready();
  if (!ready) return std::nullopt;
  return std::exchange(ready->levels, std::nullopt);
}

std::optional<std::vector<uint32_t>> MapPreload::TakeGrid() {
  Results* ready = Ready();
  if (!ready) return std::nullopt;
  return std::exchange(ready->grid, std::nullopt);
}

std::optional<TerrainIndexFile> MapPreload::TakeTerrainIndex() {
  Results* ready = Ready();
  if (!ready) return std::nullopt;
  return std::exchange(ready->terrainIndex, std::nullopt);
}

void* MapPreload::TakeProvinceStorage(size_t bytes) {
  Results* ready = Ready();
  if (!ready || !ready->provinceStorage) return nullptr;
  // Cleared before the size check so that the destructor cannot free the block again. On a match
  // the caller owns it; on a mismatch it is freed here.
  void* storage = std::exchange(ready->provinceStorage, nullptr);
  if (ready->provinceBytes == bytes) return storage;
  ::operator delete (storage, std::align_val_t{alignof(Province)});
  return nullptr;
}

std::optional<std::vector<uint8_t>> MapPreload::TakeTable(const char* path) {
  Results* ready = Ready();
  if (!ready) return std::nullopt;
  for (size_t t = 0; t < kTableCount; ++t)
    if (std::strcmp(kTables[t].path, path) == 0) return std::exchange(ready->tables[t], std::nullopt);
  return std::nullopt;
}

MapPreload::TakenTable::TakenTable(const char* path) : bytes(TakeTable(path)), readAhead(bytes.has_value()) {}

MapPreload::TakenTable::~TakenTable() {
  // Tests the flag set at construction, so the loader may have moved the bytes out by now.
  if (readAhead) PumpPendingMessage();
}

std::vector<std::string> MapPreload::PicturesReadAhead() {
  std::vector<std::string> names = MarkerPictures();
  names.emplace_back(kMinimapPicture);
  names.emplace_back(TerrainTextures::kPicture);
  return names;
}
