#include "world/MapView.h"

#include <atomic>


namespace {
// Read by the timer thread's sound patterns while the main thread scrolls.
std::atomic<int64_t> g_origin{0};
}  // namespace

MapPoint GetMapViewOrigin() {
  const int64_t v = g_origin.load(std::memory_order_relaxed);
  return {static_cast<int32_t>(v >> 32), static_cast<int32_t>(static_cast<uint32_t>(v))};
}

void SetMapViewOrigin(int32_t x, int32_t y) {
  g_origin.store((int64_t(x) << 32) | static_cast<uint32_t>(y), std::memory_order_relaxed);
}
