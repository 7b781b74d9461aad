// The game screen's window pass: ten framed windows drawn from the top one down into the
// free spans of a 1024 x 768 back buffer, next to one full-screen colour-keyed blit of the
// same run. The goal: the windows take at most 1.5 times the blit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchData.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/DrawableList.h"
#include "platform/PathResolver.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kWindows = 10;

struct Screen {
  Screen() : back(kWidth, kHeight, 16, kMemorySystem), keyed(kWidth, kHeight, 16, kMemorySystem) {
    UseBenchDataFolder();
    Display::backBuffer = &back;
    CreateDialogFrameSets();
    CreateScreenSpans();
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(keyed.surface + size_t(y) * keyed.pitch);
      // Every eighth pixel transparent, as in a typical interface picture.
      for (int x = 0; x < kWidth; ++x) row[x] = (x & 7) == 0 ? 0x07E0 : uint16_t(x + y);
    }
    keyed.hasTransparentPixels = true;
    // Overlapping windows of the sizes the game opens, cascaded over the screen.
    for (int i = 0; i < kWindows; ++i) {
      const Point at{40 + 64 * i, 30 + 48 * i};
      auto* window = new Dialog(&at, 320 + 16 * (i % 3), 224 + 16 * (i % 4), kFrameKind16);
      windows.AddTail(window);
    }
  }
  ~Screen() {
    while (windows.GetHead()) windows.RemoveAndDelete(windows.GetHead()->value);
    DestroyScreenSpans();
    DestroyDialogFrameSets();
    Display::backBuffer = nullptr;
  }
  CImage back, keyed;
  DrawableList windows;
};

Screen& Shared() {
  static Screen screen;
  return screen;
}

// The best time of a few hundred runs of the keyed blit in this process.
double KeyedBlitSeconds() {
  Screen& s = Shared();
  double best = 1e9;
  for (int run = 0; run < 200; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    s.keyed.BlitAt(0, 0, &s.back);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_KeyedFullScreenBlit(benchmark::State& state) {
  Screen& s = Shared();
  for (auto _ : state) {
    s.keyed.BlitAt(0, 0, &s.back);
    benchmark::ClobberMemory();
  }
}

// ratio: the windows' time over the keyed blit's, best against best (goal: at most 1.5).
void BM_TenWindowsInFreeSpans(benchmark::State& state) {
  Screen& s = Shared();
  const double blit = KeyedBlitSeconds();
  double best = 1e9;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ResetScreenSpans();
    s.windows.DrawAll(0);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["blit_us"] = blit * 1e6;
  state.counters["windows_us"] = best * 1e6;
  state.counters["ratio"] = best / blit;
}

}  // namespace

BENCHMARK(BM_KeyedFullScreenBlit);
BENCHMARK(BM_TenWindowsInFreeSpans);
BENCHMARK_MAIN();
