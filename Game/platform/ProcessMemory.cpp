#include "platform/ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// What the start-up allocates up to its first menu frame, with room to spare; the rest of the
// game grows the heap as before.
constexpr size_t kHeapReserve = size_t{96} << 20;
// The largest block glibc lets come from the heap rather than its own mapping.
constexpr int kMmapThreshold = 32 << 20;
constexpr int kDefaultTopPad = 128 << 10;
constexpr uintptr_t kLargePage = uintptr_t{2} << 20;

}  // namespace

void PrepareProcessMemory() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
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
}

}  // namespace platform
