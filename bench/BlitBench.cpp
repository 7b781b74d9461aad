// Blits of a full 1024 x 768 screen next to memcpy of the same bytes, so the ratio is
// what we track: the plain 16-bit copy, the colour-keyed copy and the palette copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/CImage.h"
#include "engine/Palette.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Pictures {
  Pictures() : back(kWidth, kHeight, 16, kMemorySystem), keyed(kWidth, kHeight, 16, kMemorySystem),
               plain(kWidth, kHeight, 16, kMemorySystem), indexed(kWidth, kHeight, 8, kMemorySystem) {
    for (int i = 0; i < 256; ++i) palette.entries[i][0] = palette.entries[i][1] = palette.entries[i][2] = uint8_t(i);
    palette.BuildColourTables();
    indexed.palette = &palette;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        auto* p16 = reinterpret_cast<uint16_t*>(plain.surface + size_t(y) * plain.pitch);
        auto* k16 = reinterpret_cast<uint16_t*>(keyed.surface + size_t(y) * keyed.pitch);
        p16[x] = uint16_t(x * 31 + y);
        // Every eighth pixel transparent, as in a typical interface picture.
        k16[x] = (x & 7) == 0 ? 0x07E0 : uint16_t(x + y);
        indexed.surface[size_t(y) * indexed.pitch + x] = uint8_t((x + y) % 254 + 2);
      }
    keyed.hasTransparentPixels = true;
  }
  Palette palette;
  CImage back, keyed, plain, indexed;
};

Pictures& Shared() {
  static Pictures pictures;
  return pictures;
}

void BM_Memcpy16(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kWidth) * kHeight * 2, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

void BM_Memcpy8(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kWidth) * kHeight, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

// Seconds per memcpy of this many bytes, the best of a few hundred runs in this process.
double MemcpySeconds(size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  double best = 1e9;
  for (int run = 0; run < 200; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// The blit's time against memcpy of the same bytes in the same run, best against best.
void BlitBench(benchmark::State& state, CImage& source, int64_t sourceBytes) {
  Pictures& p = Shared();
  const double memcpySeconds = MemcpySeconds(size_t(sourceBytes));
  double best = 1e9;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    source.BlitAt(0, 0, &p.back);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * sourceBytes);
  state.counters["memcpy_MB/s"] = double(sourceBytes) / memcpySeconds / 1e6;
  state.counters["ratio"] = memcpySeconds / best;
}

void BM_BlitCopy16(benchmark::State& state) { BlitBench(state, Shared().plain, int64_t(kWidth) * kHeight * 2); }
void BM_BlitKeyed16(benchmark::State& state) { BlitBench(state, Shared().keyed, int64_t(kWidth) * kHeight * 2); }
void BM_BlitPalette8(benchmark::State& state) { BlitBench(state, Shared().indexed, int64_t(kWidth) * kHeight); }

}  // namespace

BENCHMARK(BM_Memcpy16);
BENCHMARK(BM_BlitCopy16);
BENCHMARK(BM_BlitKeyed16);
BENCHMARK(BM_Memcpy8);
BENCHMARK(BM_BlitPalette8);
BENCHMARK_MAIN();
