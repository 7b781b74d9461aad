#pragma once
// Big picture buffers (the window's surface, the streaming texture, the screen picture) come
// from memory the system may back with large pages. A fresh small page costs a trap on its
// first touch, and a whole-screen buffer has hundreds of them; a large page needs one.
// Smaller requests, and big ones once the reserved room is used up, go to the usual heap.
#include <cstddef>
#include <new>

namespace platform {

// At least this many bytes come from the large-page room.
inline constexpr size_t kLargeBufferMin = size_t{512} << 10;

// Never null for a size of 0; null only when the heap is out of memory as well.
void* AllocateLargeBuffer(size_t bytes);
// Zeroed, as calloc; null on overflow.
void* AllocateZeroedLargeBuffer(size_t count, size_t size);
// As realloc, for pointers from these functions or the heap.
void* ResizeLargeBuffer(void* pointer, size_t bytes);
// Any pointer from the functions above (or the heap, or null).
void FreeLargeBuffer(void* pointer);
// True when the pointer is the start of a buffer in the large-page room.
bool IsInLargeBufferRoom(const void* pointer);

// Has the system back the first bytes of the room before any buffer needs them (see
// PrefaultStartUpMemory); contents and buffers are left alone. Any thread may call it.
void PrefaultLargeBufferRoom(size_t bytes);

// Makes SDL take its memory from the functions above (once; later calls do nothing).
void UseLargeBuffersForSdl();

// A standard allocator over the functions above, for big vectors of pixels.
template <class T>
struct LargeBufferAllocator {
  using value_type = T;
  LargeBufferAllocator() = default;
  template <class U>
  LargeBufferAllocator(const LargeBufferAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = AllocateLargeBuffer(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { FreeLargeBuffer(p); }
  template <class U>
  bool operator==(const LargeBufferAllocator<U>&) const {
    return true;
  }
};

}  // namespace platform
