// Point lookups of the province locator next to a plain array of the same ids over a map
// window of Europe (4096 x 2048 map pixels of the sample data folder: QOR_BENCH_DATA, else the
// test build's), in one run: points taken tile by tile (the cached path) and random points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "BenchData.h"
#include "world/ProvinceLocator.h"

namespace {

constexpr int32_t kLeft = 13312, kTop = 1024, kWidth = 4096, kHeight = 2048;

struct Window {
  Window() {
    UseBenchDataFolder();
    loaded = ProvinceLocator::LoadLevels();
    ids.resize(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        ids[static_cast<size_t>(y) * kWidth + x] = static_cast<uint16_t>(ProvinceLocator::Lookup(kLeft + x, kTop + y, 0));
    // Points tile by tile, row by row inside each tile.
    for (int32_t ty = 0; ty < kHeight; ty += 32)
      for (int32_t tx = 0; tx < kWidth; tx += 32)
        for (int32_t y = ty; y < ty + 32; ++y)
          for (int32_t x = tx; x < tx + 32; ++x) tiled.push_back(y * kWidth + x);
    std::mt19937 rng(7);
    random.resize(1 << 16);
    for (int32_t& p : random) p = static_cast<int32_t>(rng() % (static_cast<uint32_t>(kWidth) * kHeight));
  }
  bool loaded = false;
  std::vector<uint16_t> ids;
  std::vector<int32_t> tiled, random;
};

Window& Shared() {
  static Window window;
  return window;
}

void Run(benchmark::State& state, const std::vector<int32_t>& points, bool locator) {
  Window& w = Shared();
  if (!w.loaded) {
    state.SkipWithError("the sample data's tile levels do not load");
    return;
  }
  uint64_t sum = 0;
  for (auto _ : state) {
    // Both take the point as x and y.
    for (int32_t p : points) {
      const int32_t x = p & (kWidth - 1), y = p >> 12;
      sum += locator ? ProvinceLocator::Lookup(kLeft + x, kTop + y, 0) : w.ids[static_cast<size_t>(y) * kWidth + x];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(points.size()));
}

void BM_ArrayTileByTile(benchmark::State& state) { Run(state, Shared().tiled, false); }
void BM_LocatorTileByTile(benchmark::State& state) { Run(state, Shared().tiled, true); }
void BM_ArrayRandom(benchmark::State& state) { Run(state, Shared().random, false); }
void BM_LocatorRandom(benchmark::State& state) { Run(state, Shared().random, true); }

BENCHMARK(BM_ArrayTileByTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocatorTileByTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayRandom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocatorRandom)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
