// The picture put into a window's own 32-bit pixels, as presenting without a graphics card does:
// a whole 1024 x 768 frame at its own size and scaled to 1280 x 960 (a 1280 x 1024 full screen),
// each next to memcpy of the output's bytes, so the ratio is what we track. The picture changes
// between iterations, so every output pixel is written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/PictureScaler.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr platform::OutputPixels kXrgb{4, 0x00FF0000, 0x0000FF00, 0x000000FF};

std::vector<uint16_t> Picture(uint16_t shift) {
  std::vector<uint16_t> p(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) p[size_t(y) * kWidth + x] = uint16_t(x * 31 + y * 7 + shift);
  return p;
}

void Put(benchmark::State& state, const platform::DisplayRect& target) {
  const std::vector<uint16_t> pictures[2] = {Picture(0), Picture(1)};
  const int outW = target.right, outH = target.bottom;
  std::vector<uint8_t> out(size_t(outW) * outH * 4);
  platform::PictureScaler scaler;
  scaler.Configure(platform::kMasks565, kWidth, kHeight, kXrgb, target);
  int which = 0;
  for (auto _ : state) {
    scaler.Put(pictures[which].data(), kWidth * 2, target, out.data(), outW * 4);
    which ^= 1;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * (target.right - target.left) * (target.bottom - target.top) * 4);
}

void Copy(benchmark::State& state, int outW, int outH) {
  std::vector<uint8_t> a(size_t(outW) * outH * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

void BM_PutWhole(benchmark::State& state) { Put(state, {0, 0, kWidth, kHeight}); }
void BM_MemcpyWhole(benchmark::State& state) { Copy(state, kWidth, kHeight); }
void BM_PutScaled(benchmark::State& state) { Put(state, {0, 0, 1280, 960}); }
void BM_MemcpyScaled(benchmark::State& state) { Copy(state, 1280, 960); }

BENCHMARK(BM_PutWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyScaled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
