#pragma once
// Small blocks for the many little nodes of lists and script trees. A saved game is
// millions of them, made and freed together; the general allocator spends most of a
// load merging their freed chunks. Blocks come in sizes of 8 to 64 bytes, each size
// from its own free list; the pool's memory is kept for reuse, never returned.
//
// PoolAllocate / PoolFree use one pool per thread: a block may be freed on another
// thread than the one that made it (it then joins that thread's free list). Under the
// address sanitizer they go to the general allocator, so node lifetimes stay checked.
#include <cstddef>
#include <cstdint>

class NodePool {
 public:
  static constexpr size_t kGrain = 8;
  static constexpr size_t kLargest = 64;
  static constexpr size_t kChunkBytes = 64 * 1024;

  NodePool() = default;
  // The chunks go back with the pool: only for pools whose blocks are all freed.
  ~NodePool();
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // A block of at least `size` (1..kLargest) bytes, aligned to 8; the last one freed of its
  // size first.
  void* Allocate(size_t size) {
    const size_t c = ClassOf(size);
    Block*& head = lanes_[c][tops_[c]++ & (kLanes - 1)];
    if (Block* b = head) {
      // Freed blocks are cold: the lane's next one is fetched while the other lanes serve.
      head = b->next;
      __builtin_prefetch(b->next, 1);
      return b;
    }
    return Carve(c);
  }
  // A block from this pool's Allocate (or any pool's) of the same size.
  void Free(void* p, size_t size) {
    if (!p) return;
    const size_t c = ClassOf(size);
    Block*& head = lanes_[c][--tops_[c] & (kLanes - 1)];
    auto* b = static_cast<Block*>(p);
    b->next = head;
    head = b;
  }

  // Chunks taken so far (each kChunkBytes).
  size_t GetChunkCount() const { return chunkCount_; }

 private:
  struct Block {
    Block* next;
  };
  struct Chunk {
    Chunk* next;
  };
  static constexpr size_t kClasses = kLargest / kGrain;
  // Each size's freed blocks are one stack, dealt round several lists by their place in it:
  // a run of allocations then waits on several cold blocks at once, not on one after another
  // down a single chain, and still gets the blocks in the order a single stack would. So a
  // lane is empty only when the whole stack is.
  static constexpr unsigned kLanes = 8;
  static size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - (size != 0); }

  void* Carve(size_t c);

  Block* lanes_[kClasses][kLanes] = {};
  // Each size's stack top, as a place counted round the lanes.
  unsigned tops_[kClasses] = {};
  char* bump_ = nullptr;
  char* bumpEnd_ = nullptr;
  Chunk* chunks_ = nullptr;
  size_t chunkCount_ = 0;
};

#if defined(__SANITIZE_ADDRESS__)
#define QOR_NODE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_NODE_POOL_OFF 1
#endif
#endif

// The calling thread's pool (never destroyed: its blocks may live in other threads'
// lists); sizes above NodePool::kLargest go to the general allocator.
extern constinit thread_local NodePool* t_nodePool;
NodePool& MakeThreadNodePool();
inline NodePool& ThreadNodePool() { return t_nodePool ? *t_nodePool : MakeThreadNodePool(); }

inline void* PoolAllocate(size_t size) {
#ifndef QOR_NODE_POOL_OFF
  if (size <= NodePool::kLargest) return ThreadNodePool().Allocate(size);
#endif
  return ::operator new(size);
}

inline void PoolFree(void* p, [[maybe_unused]] size_t size) {
#ifndef QOR_NODE_POOL_OFF
  if (size <= NodePool::kLargest) return ThreadNodePool().Free(p, size);
#endif
  ::operator delete(p);
}
