// Blits of a full 1024 x 768 screen next to memcpy of the same bytes, so the ratio is
// what we track: the plain 16-bit copy, the colour-keyed copy and the palette copy.
#include <benchmark/benchmark.h>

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

void BlitBench(benchmark::State& state, CImage& source, int64_t sourceBytes) {
  Pictures& p = Shared();
  for (auto _ : state) {
    source.BlitAt(0, 0, &p.back);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * sourceBytes);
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
