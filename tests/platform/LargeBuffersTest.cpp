/*
 * Checks the allocator that serves big buffers from a room of its own and small ones from the
 * heap. The tests fill buffers with known patterns and read them back after reuse, growth, other
 * allocations and backing of the room ahead of use. Buffers from either source go back through the
 * same free call.
 */
#include "platform/LargeBuffers.h"
#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using platform::kLargeBufferMin;

bool AllZero(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

TEST(LargeBuffers, BigBuffersComeFromTheRoomSmallOnesFromTheHeap) {
  const struct {
    size_t bytes;
    bool inRoom;
  } cases[] = {{0, false}, {100, false}, {kLargeBufferMin - 1, false}, {kLargeBufferMin, true}, {3u << 20, true}};
  // The limit itself belongs to the room, one byte less to the heap. A request for 0 bytes still
  // gives a pointer that is not null and is freed like the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    void* p = platform::AllocateLargeBuffer(c.bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(platform::IsInLargeBufferRoom(p), c.inRoom);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    if (c.bytes) std::memset(p, 0x5A, c.bytes);
    platform::FreeLargeBuffer(p);
  }
  platform::FreeLargeBuffer(nullptr);
}

TEST(LargeBuffers, ZeroedBuffersAreZeroEvenWhenReused) {
  const size_t n = 2 * kLargeBufferMin;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Takes a count and an element size, as calloc does: n / 4 elements of 4 bytes make n bytes.
    void* p = platform::AllocateZeroedLargeBuffer(n / 4, 4);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, n));
    // Dirtied and given back, so that the next round may get the same memory.
    std::memset(p, 0xFF, n);
    platform::FreeLargeBuffer(p);
  }
  // The product does not fit in size_t, so the call must fail instead of handing out a buffer of
  // the wrapped size.
  EXPECT_EQ(platform::AllocateZeroedLargeBuffer(SIZE_MAX / 2, 4), nullptr);
}

TEST(LargeBuffers, ResizingKeepsTheContent) {
  // A heap buffer grows on the heap.
  auto* small = static_cast<uint8_t*>(platform::ResizeLargeBuffer(nullptr, 1000));
  // Resizing a null pointer acts as a fresh allocation.
  ASSERT_NE(small, nullptr);
  for (size_t i = 0; i < 1000; ++i) small[i] = static_cast<uint8_t>(i * 7);
  small = static_cast<uint8_t*>(platform::ResizeLargeBuffer(small, 5000));
  ASSERT_NE(small, nullptr);
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(small[i], static_cast<uint8_t>(i * 7)) << i;
  platform::FreeLargeBuffer(small);
  // A buffer of the room moves on within it when it grows, and stays when it shrinks.
  auto* p = static_cast<uint8_t*>(platform::AllocateLargeBuffer(kLargeBufferMin));
  ASSERT_TRUE(platform::IsInLargeBufferRoom(p));
  for (size_t i = 0; i < kLargeBufferMin; ++i) p[i] = static_cast<uint8_t>(i * 13);
  auto* bigger = static_cast<uint8_t*>(platform::ResizeLargeBuffer(p, 4 * kLargeBufferMin));
  ASSERT_NE(bigger, nullptr);
  EXPECT_TRUE(platform::IsInLargeBufferRoom(bigger));
  for (size_t i = 0; i < kLargeBufferMin; ++i) ASSERT_EQ(bigger[i], static_cast<uint8_t>(i * 13)) << i;
  // The new size is exactly the limit, so the buffer still belongs to the room and keeps its
  // address.
  EXPECT_EQ(platform::ResizeLargeBuffer(bigger, kLargeBufferMin), bigger);
  platform::FreeLargeBuffer(bigger);
}

TEST(LargeBuffers, BuffersInUseNeverOverlap) {
  std::vector<std::pair<uint8_t*, size_t>> held;
  for (size_t i = 0; i < 12; ++i) {
    // Each buffer is 151552 bytes larger than the one before, so a freed place is too small for
    // the next request by itself.
    const size_t n = kLargeBufferMin + i * 4096 * 37;
    auto* p = static_cast<uint8_t*>(platform::AllocateLargeBuffer(n));
    ASSERT_NE(p, nullptr);
    std::memset(p, static_cast<int>(i), n);
    held.push_back({p, n});
    // Every other one goes back, to be handed out again.
    if (i % 2 == 1) {
      platform::FreeLargeBuffer(held[i - 1].first);
      // Size 0 marks the entry as given back; the loops below skip it, which avoids reading freed
      // memory or freeing it twice.
      held[i - 1].second = 0;
    }
  }
  for (size_t i = 0; i < held.size(); ++i)
    if (held[i].second) {
      // Steps of 4093 bytes leave no 4096-byte stretch of the buffer without a sample.
      for (size_t k = 0; k < held[i].second; k += 4093)
        ASSERT_EQ(held[i].first[k], static_cast<uint8_t>(i)) << i << " at " << k;
    }
  for (auto& h : held)
    if (h.second) platform::FreeLargeBuffer(h.first);
}

TEST(LargeBuffers, AVectorOfPixelsWorksAsAnyVector) {
  std::vector<uint16_t, platform::LargeBufferAllocator<uint16_t>> pixels;
  pixels.assign(1024 * 768, 0x1234);
  EXPECT_TRUE(platform::IsInLargeBufferRoom(pixels.data()));
  // Clearing keeps the capacity, so the zeros must really be written over the old 0x1234 pixels in
  // the same memory.
  pixels.clear();
  pixels.assign(1024 * 768, 0);
  EXPECT_TRUE(AllZero(pixels.data(), pixels.size() * 2));
  pixels.resize(10);
  pixels.shrink_to_fit();
  // Ten pixels take 20 bytes, far below the limit, so shrinking has to move them to the heap.
  EXPECT_FALSE(platform::IsInLargeBufferRoom(pixels.data()));
  EXPECT_EQ(pixels[9], 0);
}

}  // namespace

TEST(LargeBuffers, BackingTheRoomAheadLeavesBuffersAsTheyAre) {
  // A buffer in use while the room is backed keeps its bytes, one taken afterwards fresh is zero,
  // and backing runs alongside a thread that writes its own buffer.
  const size_t n = 3 * kLargeBufferMin;
  auto* used = static_cast<uint8_t*>(platform::AllocateLargeBuffer(n));
  ASSERT_NE(used, nullptr);
  for (size_t i = 0; i < n; ++i) used[i] = static_cast<uint8_t>(i * 13 + 1);
  {
    // The worker runs the start-up backing while this thread backs 16 MiB of the room and then
    // changes its own buffer. A byte overwritten by the backing would lose its pattern: byte 0
    // starts as 1 and must end as 1 ^ 0xA5 = 0xA4.
    std::thread worker(platform::PrefaultStartUpMemory);
    platform::PrefaultLargeBufferRoom(size_t{16} << 20);
    for (size_t i = 0; i < n; ++i) used[i] ^= 0xA5;
    worker.join();
  }
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(used[i], static_cast<uint8_t>((i * 13 + 1) ^ 0xA5)) << i;
  // Taken while used is still held, so it cannot be that buffer's memory handed out again.
  void* fresh = platform::AllocateZeroedLargeBuffer(n, 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(AllZero(fresh, n));
  platform::FreeLargeBuffer(fresh);
  platform::FreeLargeBuffer(used);
}
