#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "core/List.h"
#include "core/NodePool.h"
#include "core/ScriptNode.h"

// Blocks of every size are distinct, aligned, hold their bytes, and come back for reuse
// by size; a chunk's worth of blocks takes a new chunk.
TEST(NodePoolTest, BlocksAreDistinctAlignedAndReusedBySize) {
  NodePool pool;
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t size = 1; size <= NodePool::kLargest; ++size)
    for (int k = 0; k < 3; ++k) {
      void* p = pool.Allocate(size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << size;
      std::memset(p, static_cast<int>(size), size);
      blocks.emplace_back(p, size);
    }
  std::set<uintptr_t> starts;
  for (auto [p, size] : blocks) {
    starts.insert(reinterpret_cast<uintptr_t>(p));
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char*>(p)[i], size) << size;
  }
  EXPECT_EQ(starts.size(), blocks.size());
  EXPECT_EQ(pool.GetChunkCount(), 1u);

  // Freed blocks come back, last freed first, only for sizes of the same class.
  void* a = blocks[0].first;   // size 1
  void* b = blocks[30].first;  // size 11
  pool.Free(a, 1);
  pool.Free(b, 11);
  EXPECT_EQ(pool.Allocate(16), b);
  EXPECT_EQ(pool.Allocate(8), a);
  EXPECT_NE(pool.Allocate(8), a);

  const size_t chunks = pool.GetChunkCount();
  for (size_t i = 0; i <= NodePool::kChunkBytes / 64; ++i) pool.Allocate(64);
  EXPECT_EQ(pool.GetChunkCount(), chunks + 1);
  pool.Free(nullptr, 8);  // nothing
}

// Freed blocks come back as from one stack, whatever the mix of frees and allocations, and
// a new block is carved only once every freed one of that size is taken again.
TEST(NodePoolTest, FreedBlocksComeBackLastFreedFirst) {
  NodePool pool;
  std::vector<void*> made;
  for (int i = 0; i < 21; ++i) made.push_back(pool.Allocate(24));
  std::vector<void*> stack;  // what a single stack would hold, top last
  const auto free = [&](void* p) {
    pool.Free(p, 24);
    stack.push_back(p);
  };
  const auto take = [&] {
    void* const p = pool.Allocate(24);
    if (stack.empty()) {
      EXPECT_EQ(std::count(made.begin(), made.end(), p), 0);
      made.push_back(p);
    } else {
      EXPECT_EQ(p, stack.back());
      stack.pop_back();
    }
    return p;
  };
  for (int i = 0; i < 13; ++i) free(made[static_cast<size_t>(i)]);
  for (int i = 0; i < 5; ++i) take();
  for (int i = 13; i < 21; ++i) free(made[static_cast<size_t>(i)]);
  free(take());
  for (int i = 0; i < 20; ++i) take();
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(made.size(), 25u);
}

// Lists and script trees made on one thread and freed on another (the freeing thread
// keeps the blocks); the values survive the trip.
TEST(NodePoolTest, NodesMadeOnOneThreadFreeOnAnother) {
  auto* list = new List<int32_t>;
  auto* block = new ScriptBlockNode;
  block->AddRef();
  std::thread maker([&] {
    for (int32_t i = 0; i < 5000; ++i) {
      list->AddTail(i);
      block->AddChild(new ScriptIntNode(i));
    }
  });
  maker.join();
  EXPECT_EQ(list->GetCount(), 5000u);
  EXPECT_EQ(list->GetAt(4999), 4999);
  EXPECT_EQ(block->GetChildCount(), 5000);
  EXPECT_EQ(block->children.GetTail()->value->GetInt(), 4999);
  delete list;
  block->Release();
  // Made again here: the blocks come from this thread's pool.
  List<int32_t> again;
  for (int32_t i = 0; i < 100; ++i) again.AddTail(i * 2);
  EXPECT_EQ(again.GetAt(99), 198);
}
