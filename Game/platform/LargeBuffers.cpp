#include "platform/LargeBuffers.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/ProcessMemory.h"

namespace platform {
namespace {

constexpr size_t kLargePage = size_t{2} << 20;
// Address space only: pages are taken when first touched.
constexpr size_t kRoomBytes = size_t{256} << 20;
// Before each buffer: its capacity. Keeps the buffers 64-byte aligned.
constexpr size_t kHeader = 64;

struct FreeBlock {
  uint8_t* start;  // the header
  size_t capacity;
};

struct Room {
  std::mutex mutex;
  bool reserved = false;
  // Set once, under the lock; read without it by every free.
  std::atomic<uint8_t*> base{nullptr};
  size_t used = 0;
  std::vector<FreeBlock> freed;
};

// Never destroyed: SDL may free its buffers after static destructors ran.
Room& TheRoom() {
  static Room* room = new Room;
  return *room;
}

void Reserve(Room& room) {
  room.reserved = true;
  void* at = mmap(nullptr, kRoomBytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                  -1, 0);
  if (at == MAP_FAILED) return;
  auto* raw = static_cast<uint8_t*>(at);
  auto* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw) + kLargePage - 1) & ~(kLargePage - 1));
  if (aligned > raw) munmap(raw, static_cast<size_t>(aligned - raw));
  const size_t tail = kLargePage - static_cast<size_t>(aligned - raw);
  if (tail > 0) munmap(aligned + kRoomBytes, tail);
  // Only advice: where the system gives no large pages, small ones serve as before.
  madvise(aligned, kRoomBytes, MADV_HUGEPAGE);
  room.base.store(aligned, std::memory_order_release);
}

size_t& CapacityOf(uint8_t* start) { return *reinterpret_cast<size_t*>(start); }

// A buffer from the room, or null when there is no room left; fresh tells whether its
// memory was never used (and so is still zero).
void* TakeFromRoom(size_t bytes, bool& fresh) {
  Room& room = TheRoom();
  std::lock_guard lock(room.mutex);
  if (!room.reserved) Reserve(room);
  uint8_t* const base = room.base.load(std::memory_order_relaxed);
  if (!base) return nullptr;
  // The smallest freed buffer that holds it and is not more than twice as big.
  size_t best = room.freed.size();
  for (size_t i = 0; i < room.freed.size(); ++i) {
    const size_t c = room.freed[i].capacity;
    if (c >= bytes && c / 2 <= bytes && (best == room.freed.size() || c < room.freed[best].capacity)) best = i;
  }
  if (best < room.freed.size()) {
    uint8_t* start = room.freed[best].start;
    room.freed[best] = room.freed.back();
    room.freed.pop_back();
    fresh = false;
    return start + kHeader;
  }
  if (bytes > kRoomBytes - kHeader) return nullptr;
  const size_t capacity = (bytes + kHeader - 1) / kHeader * kHeader;
  if (room.used + kHeader + capacity > kRoomBytes) return nullptr;
  uint8_t* start = base + room.used;
  room.used += kHeader + capacity;
  CapacityOf(start) = capacity;
  fresh = true;
  return start + kHeader;
}

void* Allocate(size_t bytes, bool zeroed) {
  if (bytes >= kLargeBufferMin) {
    bool fresh = false;
    if (void* p = TakeFromRoom(bytes, fresh)) {
      if (zeroed && !fresh) std::memset(p, 0, bytes);
      return p;
    }
  }
  return zeroed ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
}

}  // namespace

bool IsInLargeBufferRoom(const void* pointer) {
  Room& room = TheRoom();
  const auto* p = static_cast<const uint8_t*>(pointer);
  const uint8_t* base = room.base.load(std::memory_order_acquire);
  return base && p >= base + kHeader && p < base + kRoomBytes;
}

void* AllocateLargeBuffer(size_t bytes) { return Allocate(bytes, false); }

void* AllocateZeroedLargeBuffer(size_t count, size_t size) {
  if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
  return Allocate(count * size, true);
}

void* ResizeLargeBuffer(void* pointer, size_t bytes) {
  if (!pointer) return AllocateLargeBuffer(bytes);
  if (!IsInLargeBufferRoom(pointer)) return std::realloc(pointer, bytes);
  const size_t capacity = CapacityOf(static_cast<uint8_t*>(pointer) - kHeader);
  if (bytes <= capacity) return pointer;
  void* moved = AllocateLargeBuffer(bytes);
  if (!moved) return nullptr;
  std::memcpy(moved, pointer, capacity);
  FreeLargeBuffer(pointer);
  return moved;
}

void FreeLargeBuffer(void* pointer) {
  if (!pointer) return;
  if (!IsInLargeBufferRoom(pointer)) return std::free(pointer);
  uint8_t* start = static_cast<uint8_t*>(pointer) - kHeader;
  Room& room = TheRoom();
  std::lock_guard lock(room.mutex);
  room.freed.push_back({start, CapacityOf(start)});
}

void PrefaultLargeBufferRoom(size_t bytes) {
  Room& room = TheRoom();
  uint8_t* base = nullptr;
  {
    std::lock_guard lock(room.mutex);
    if (!room.reserved) Reserve(room);
    base = room.base.load(std::memory_order_relaxed);
  }
  if (!base) return;
  bytes = std::min(bytes, kRoomBytes);
  // A large page per call, so a mapping change elsewhere never waits long for it.
  for (size_t at = 0; at < bytes; at += kLargePage)
    if (!BackPages(base + at, base + std::min(bytes, at + kLargePage))) return;
}

void UseLargeBuffersForSdl() {
  static std::once_flag once;
  // Pointers SDL took from the heap before still go back to it: FreeLargeBuffer tells them apart.
  std::call_once(once, [] {
    SDL_SetMemoryFunctions(AllocateLargeBuffer, AllocateZeroedLargeBuffer, ResizeLargeBuffer, FreeLargeBuffer);
  });
}

}  // namespace platform
