// The map drawing over Europe of the generated sample data at zoom 0 (a 1024 x 768 screen,
// the view 800 x 768): a full redraw of the view and a one-tile scroll (passes 0 and 2),
// next to a memcpy of the back buffer in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchData.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "platform/PathResolver.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/ProvinceLocator.h"

namespace {

constexpr int32_t kEuropeX = 15000, kEuropeY = 2400;

struct View {
  View() : back(1024, 768, 16, kMemorySystem) {
    // A generated sample world: QOR_BENCH_DATA, else the one this build made.
    UseBenchDataFolder();
    Display::backBuffer = &back;
    TheMap = &map;
    map.CreateViewBuffer();
    map.Load();
    map.ReloadProvinces();
    map.ApplyMapMode(1, 0);
    loaded = ProvinceLocator::IsLevelLoaded(0);
    map.ScrollTo(kEuropeX, kEuropeY);
    Frame();
  }
  void Frame() {
    map.DrawPass(0);
    map.DrawPass(2);
    map.DrawPass(3);
  }
  CImage back;
  Map map;
  bool loaded = false;
};

View& Shared() {
  static View view;
  return view;
}

void BM_BackBufferCopy(benchmark::State& state) {
  CImage& back = Shared().back;
  std::vector<uint8_t> copy(static_cast<size_t>(back.pitch) * back.height);
  for (auto _ : state) {
    std::memcpy(copy.data(), back.surface, copy.size());
    benchmark::ClobberMemory();
  }
}

void BM_FullRedraw(benchmark::State& state) {
  View& v = Shared();
  if (!v.loaded) return state.SkipWithError("the sample data's tile levels do not load");
  for (auto _ : state) {
    v.map.Invalidate();
    v.Frame();
  }
}

// Right one tile, then back left: each frame renders one column of tiles.
void BM_OneTileScroll(benchmark::State& state) {
  View& v = Shared();
  if (!v.loaded) return state.SkipWithError("the sample data's tile levels do not load");
  int32_t step = 32;
  for (auto _ : state) {
    v.map.ScrollBy(step, 0);
    v.Frame();
    step = -step;
  }
}

BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneTileScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
