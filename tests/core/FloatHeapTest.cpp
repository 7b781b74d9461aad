#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "core/FloatHeap.h"
#include "platform/GameRandom.h"

namespace {

struct Record {
  int tag;
  float key;
};

std::vector<int> g_visited;
void Visit(Record* r) { g_visited.push_back(r->tag); }

// Pops everything, returning the tags in pop order.
std::vector<int> Drain(FloatHeap<Record>& heap) {
  std::vector<int> out;
  while (Record* r = heap.Pop()) out.push_back(r->tag);
  return out;
}

TEST(FloatHeap, PopsInKeyOrderAndWalksInPreOrder) {
  Record r[] = {{5, 5}, {3, 3}, {8, 8}, {1, 1}};
  FloatHeap<Record> heap;
  EXPECT_EQ(heap.Top(), nullptr);
  EXPECT_EQ(heap.Pop(), nullptr);
  EXPECT_EQ(heap.RemoveLast(), nullptr);
  for (Record& x : r) heap.Insert(&x);
  EXPECT_EQ(heap.GetCount(), 4u);
  g_visited.clear();
  heap.ForEach(Visit);
  EXPECT_EQ(g_visited, (std::vector<int>{1, 3, 5, 8}));
  EXPECT_EQ(Drain(heap), (std::vector<int>{1, 3, 5, 8}));
  EXPECT_TRUE(heap.IsEmpty());
  EXPECT_EQ(heap.Pop(), nullptr);

  // After emptying, a new insertion starts from a single root.
  heap.Insert(&r[2]);
  EXPECT_EQ(heap.Top(), &r[2]);
  EXPECT_EQ(heap.Pop(), &r[2]);
}

TEST(FloatHeap, ElementAtNamesTheTreesPositions) {
  Record r[] = {{0, 4}, {1, 2}, {2, 6}, {3, 1}};
  FloatHeap<Record> heap;
  EXPECT_EQ(heap.ElementAt(1), nullptr);
  for (Record& x : r) heap.Insert(&x);
  // 1 climbs past 4 and 2 to the top; 2 and 6 are its children, 4 the first grandchild.
  EXPECT_EQ(heap.ElementAt(0), nullptr);
  EXPECT_EQ(heap.ElementAt(1), heap.Top());
  EXPECT_EQ(heap.ElementAt(1), &r[3]);
  EXPECT_EQ(heap.ElementAt(2), &r[1]);
  EXPECT_EQ(heap.ElementAt(3), &r[2]);
  EXPECT_EQ(heap.ElementAt(4), &r[0]);
  EXPECT_EQ(heap.ElementAt(5), nullptr);
  heap.Pop();
  EXPECT_EQ(heap.ElementAt(4), nullptr);
}

TEST(FloatHeap, EqualKeys) {
  struct Case {
    std::vector<float> keys;  // tag = insertion index
    std::vector<int> popOrder;
  };
  const Case cases[] = {
      {{2, 2}, {0, 1}},  // the first stays on top
      {{2, 2, 1}, {2, 0, 1}},
      {{4, 4, 4, 4, 4}, {0, 4, 3, 2, 1}},  // the last moved up stays above its equals
      {{3, 1, 3, 1}, {1, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Record> records;
    for (size_t i = 0; i < c.keys.size(); ++i) records.push_back({static_cast<int>(i), c.keys[i]});
    FloatHeap<Record> heap;
    for (Record& x : records) heap.Insert(&x);
    EXPECT_EQ(heap.Top(), &records[c.popOrder[0]]);
    EXPECT_EQ(Drain(heap), c.popOrder);
  }
}

TEST(FloatHeap, ReplaceTopAndNullElements) {
  Record a{0, 1}, b{1, 5}, c{2, 3};
  FloatHeap<Record> heap;
  EXPECT_EQ(heap.ReplaceTop(&a), &a);  // empty: straight back, not stored
  EXPECT_TRUE(heap.IsEmpty());
  heap.Insert(nullptr);
  EXPECT_TRUE(heap.IsEmpty());
  heap.Insert(&a);
  heap.Insert(&b);
  EXPECT_EQ(heap.ReplaceTop(nullptr), nullptr);
  EXPECT_EQ(heap.ReplaceTop(&c), &a);
  EXPECT_EQ(Drain(heap), (std::vector<int>{2, 1}));
}

TEST(FloatHeap, ManyKeysComeOutSorted) {
  platform::GameSrand(7);
  std::vector<Record> records;
  for (int i = 0; i < 1000; ++i) records.push_back({i, static_cast<float>(platform::GameRand() % 50)});
  FloatHeap<Record> heap;
  std::vector<float> expected;
  for (int round = 0; round < 2; ++round) {
    for (Record& x : records) heap.Insert(&x);
    // Pop half, then refill, so removal and insertion interleave across levels.
    std::vector<float> popped;
    for (int i = 0; i < 500; ++i) popped.push_back(heap.Pop()->key);
    EXPECT_TRUE(std::is_sorted(popped.begin(), popped.end()));
    heap.RemoveAll();
    EXPECT_EQ(heap.GetCount(), 0u);
    EXPECT_EQ(heap.Top(), nullptr);
  }
  for (Record& x : records) heap.Insert(&x);
  std::vector<float> all;
  while (Record* r = heap.Pop()) all.push_back(r->key);
  EXPECT_EQ(all.size(), records.size());
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

// Integer keys take the heap's shorter path (keys kept in the slots, the child picked by
// arithmetic); it must give the same pops, equal keys included, as the path that asks a Less
// of the elements themselves, through inserts and pops interleaved at every depth.
struct Stamped {
  int tag;
  uint32_t key;
};
struct StampedLess {
  bool operator()(const Stamped* a, const Stamped* b) const { return a->key < b->key; }
};
struct StampedKeyLess : StampedLess {
  static uint64_t KeyOf(const Stamped* e) { return e->key; }
};

TEST(FloatHeap, IntegerKeysPopAsTheElementsOwnOrderDoes) {
  static_assert(TreeHeap<Stamped, StampedKeyLess>::Keys::kTotal);
  static_assert(!TreeHeap<Stamped, StampedLess>::Keys::kTotal);
  platform::GameSrand(3);
  for (uint32_t spread : {1u, 3u, 40u, 100000u}) {
    std::deque<Stamped> records;
    TreeHeap<Stamped, StampedKeyLess> keyed;
    TreeHeap<Stamped, StampedLess> plain;
    std::vector<int> keyedOrder, plainOrder;
    for (int step = 0; step < 20000; ++step) {
      if (platform::GameRand() % 5 < 3 || plain.IsEmpty()) {
        records.push_back({step, static_cast<uint32_t>(platform::GameRand()) % spread});
        keyed.Insert(&records.back());
        plain.Insert(&records.back());
      } else {
        keyedOrder.push_back(keyed.Pop()->tag);
        plainOrder.push_back(plain.Pop()->tag);
      }
    }
    while (!plain.IsEmpty()) {
      keyedOrder.push_back(keyed.Pop()->tag);
      plainOrder.push_back(plain.Pop()->tag);
    }
    EXPECT_EQ(keyed.Pop(), nullptr);
    EXPECT_EQ(keyedOrder, plainOrder) << "spread " << spread;
  }
}

// The same through the top replaced in place and the heap emptied and filled again past its
// earlier size: the keyed path's sinking and its growing slots agree with the plain path.
TEST(FloatHeap, IntegerKeysReplaceTopAndRefillAsTheElementsOwnOrderDoes) {
  platform::GameSrand(11);
  std::deque<Stamped> records;
  TreeHeap<Stamped, StampedKeyLess> keyed;
  TreeHeap<Stamped, StampedLess> plain;
  std::vector<int> keyedOrder, plainOrder;
  for (int round = 0; round < 4; ++round) {
    const int steps = 3000 << round;
    for (int step = 0; step < steps; ++step) {
      const uint32_t draw = static_cast<uint32_t>(platform::GameRand());
      records.push_back({static_cast<int>(records.size()), draw % 7});
      Stamped* fresh = &records.back();
      if (draw % 4 == 0 && !plain.IsEmpty()) {
        keyedOrder.push_back(keyed.ReplaceTop(fresh)->tag);
        plainOrder.push_back(plain.ReplaceTop(fresh)->tag);
      } else if (draw % 4 == 1 && !plain.IsEmpty()) {
        keyedOrder.push_back(keyed.Pop()->tag);
        plainOrder.push_back(plain.Pop()->tag);
      } else {
        keyed.Insert(fresh);
        plain.Insert(fresh);
      }
    }
    // Half drained in order, the rest dropped: the next round grows from empty again.
    for (uint32_t left = plain.GetCount() / 2; left > 0; --left) {
      keyedOrder.push_back(keyed.Pop()->tag);
      plainOrder.push_back(plain.Pop()->tag);
    }
    keyed.RemoveAll();
    plain.RemoveAll();
    EXPECT_EQ(keyed.Top(), nullptr);
  }
  EXPECT_EQ(keyedOrder, plainOrder);
  EXPECT_GT(keyedOrder.size(), 10000u);
}

}  // namespace
