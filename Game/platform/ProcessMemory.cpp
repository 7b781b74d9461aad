#include "platform/ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/LargeBuffers.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// The end of the executable's zero-filled data, from the linker.
extern "C" char __bss_start[];  // NOLINT
extern "C" char _end[];         // NOLINT

namespace platform {

namespace {

// What the start-up allocates up to its first menu frame, with room to spare; the rest of the
// game grows the heap as before.
constexpr size_t kHeapReserve = size_t{96} << 20;
// The largest block glibc lets come from the heap rather than its own mapping.
constexpr int kMmapThreshold = 32 << 20;
constexpr int kDefaultTopPad = 128 << 10;
constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
// How much of the large-buffer room the start-up fills up to its first menu frame; beyond it
// pages are taken at their first touch as before.
constexpr size_t kRoomPrefault = size_t{8} << 20;

uintptr_t PageSize() {
  static const uintptr_t size = [] {
    const long s = sysconf(_SC_PAGESIZE);
    return s > 0 ? static_cast<uintptr_t>(s) : uintptr_t{4096};
  }();
  return size;
}

}  // namespace

bool BackPages(void* begin, void* end) {
  const uintptr_t page = PageSize();
  const uintptr_t from = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(end) + page - 1) & ~(page - 1);
  if (to <= from) return true;
  return madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
}

void PrepareProcessMemory() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // One heap for every thread: a worker's buffers then come from the large pages below as well,
  // instead of a heap of its own faulted in page by page, and are freed where they came from.
  mallopt(M_ARENA_MAX, 1);
  // Without these, every buffer of 128 KB or more is a fresh mapping, faulted in page by page
  // and handed back when freed.
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapReserve) * 2);
  // Grow the heap once by the reserve (untouched pages cost nothing yet) and ask for large pages
  // over it: a block just under the threshold plus the padding the heap then grows by. Under an
  // allocator that does not use the program break (sanitizers), nothing moves and nothing is
  // advised.
  mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve - kMmapThreshold));
  auto* before = static_cast<char*>(sbrk(0));
  void* block = std::malloc(kMmapThreshold - 4096);
  // Kept from being optimised away with its free.
  asm volatile("" : : "r"(block) : "memory");
  auto* after = static_cast<char*>(sbrk(0));
  std::free(block);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  if (before == reinterpret_cast<char*>(-1) || after == reinterpret_cast<char*>(-1) || after <= before) return;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(after) & ~(kLargePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  // The small pages up to the first large one, and the program's zero-filled data, are what the
  // first steps fill; a trap per page costs far more than having them all backed at once.
  BackPages(before, reinterpret_cast<void*>(std::min(start, reinterpret_cast<uintptr_t>(after))));
  BackPages(__bss_start, _end);
}

void PrefaultStartUpMemory() { PrefaultLargeBufferRoom(kRoomPrefault); }

}  // namespace platform
