#include "world/MapPreload.h"

#include <cstring>
#include <new>
#include <utility>

#include "world/Province.h"

struct MapPreload::Results {
  std::optional<CheckedTileLevels> levels;
  std::optional<TerrainIndexFile> terrainIndex;
  void* provinceStorage = nullptr;
  size_t provinceBytes = 0;
  ~Results() { ::operator delete(provinceStorage); }
};

namespace {

MapPreload* running = nullptr;

}  // namespace

MapPreload::MapPreload() : results(std::make_unique<Results>()) {
  if (running) return;
  running = this;
  // Until the join only the worker touches the results.
  Results* out = results.get();
  worker = std::thread([out] {
    // Fresh memory faults in page by page: touched here, the records are made in it at once.
    out->provinceBytes = sizeof(Province) * kProvinceRecordCount;
    out->provinceStorage = ::operator new(out->provinceBytes);
    std::memset(out->provinceStorage, 0, out->provinceBytes);
    out->terrainIndex = TerrainTextures::ReadIndex();
    out->levels = ProvinceLocator::ReadLevels();
  });
}

MapPreload::~MapPreload() {
  if (worker.joinable()) worker.join();
  if (running == this) running = nullptr;
}

MapPreload::Results* MapPreload::Ready() {
  if (!running) return nullptr;
  if (running->worker.joinable()) running->worker.join();
  return running->results.get();
}

std::optional<CheckedTileLevels> MapPreload::TakeLevels() {
  Results* ready = Ready();
  if (!ready) return std::nullopt;
  return std::exchange(ready->levels, std::nullopt);
}

std::optional<TerrainIndexFile> MapPreload::TakeTerrainIndex() {
  Results* ready = Ready();
  if (!ready) return std::nullopt;
  return std::exchange(ready->terrainIndex, std::nullopt);
}

void* MapPreload::TakeProvinceStorage(size_t bytes) {
  Results* ready = Ready();
  if (!ready || !ready->provinceStorage) return nullptr;
  void* storage = std::exchange(ready->provinceStorage, nullptr);
  if (ready->provinceBytes == bytes) return storage;
  ::operator delete(storage);
  return nullptr;
}
