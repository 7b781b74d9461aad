/*
 * Tests the linked list: its links and count, searching, removal under a lock, and what derived
 * lists may override. Values reads a list from head to tail through the iterator, and
 * ExpectConsistent checks the raw links behind it, so wrong order and broken back links both show.
 * While a list is locked, removal only marks a node, and Unlock takes the marked ones out; several
 * tests walk a list that shrinks in this way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/List.h"

namespace {

template <class T>
std::vector<T> Values(const List<T>& list) {
  std::vector<T> out;
  // Next hands back the position it leaves and moves the iterator on, so the head's value is the
  // first one taken. Marked nodes are included.
  for (auto it = list.Begin(); it.IsValid();) out.push_back(it.Next().Get());
  return out;
}

// Checks the links both ways against the count.
template <class T>
void ExpectConsistent(const List<T>& list) {
  uint32_t n = 0;
  const ListNode<T>* prev = nullptr;
  for (const ListNode<T>* node = list.GetHead(); node; node = node->next, ++n) {
    EXPECT_EQ(node->prev, prev);
    prev = node;
  }
  EXPECT_EQ(prev, list.GetTail());
  EXPECT_EQ(n, list.GetCount());
  EXPECT_EQ(list.GetHead() == nullptr, list.GetCount() == 0);
}

using IntList = List<int>;

TEST(List, ANewListIsEmpty) {
  IntList list;
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(list.Find(1).IsValid());
  EXPECT_FALSE(list.RemoveNode(nullptr));
  EXPECT_FALSE(list.Remove(1));
  EXPECT_FALSE(list.FindFrom(ListIterator<int>(), 1).IsValid());
}

TEST(List, RemovingRelinksHeadMiddleAndTail) {
  struct Case {
    std::vector<int> start;
    int remove;
    std::vector<int> left;
  };
  const Case cases[] = {
      {{1, 2, 3}, 2, {1, 3}}, {{1, 2, 3}, 1, {2, 3}}, {{1, 2, 3}, 3, {1, 2}},
      {{1}, 1, {}},           {{1, 2, 1}, 1, {2, 1}},  // only the first match goes
  };
  for (const Case& c : cases) {
    IntList list;
    for (int v : c.start) list.AddTail(v);
    EXPECT_TRUE(list.Remove(c.remove));
    EXPECT_EQ(Values(list), c.left);
    ExpectConsistent(list);
  }
  IntList aba;
  for (int v : {1, 2, 1}) aba.AddTail(v);
  aba.Remove(1);
  EXPECT_TRUE(aba.Contains(1));
}

TEST(List, InsertionsAtEveryPlace) {
  IntList list;
  list.InsertBefore(2, nullptr);  // empty list: a one-element list
  IntList other;
  other.InsertAfter(2, nullptr);
  EXPECT_EQ(Values(other), std::vector<int>{2});

  // Starting from 2 the list becomes 1 2, then 1 2 4, then 1 2 3 4 as 3 goes after the second
  // node, then 0 and -1 go in front.
  list.InsertBefore(1, list.GetHead());
  list.InsertAfter(4, list.GetTail());
  list.InsertAfter(3, list.GetHead()->next);
  list.InsertBefore(0, list.GetHead());
  list.AddHead(-1);
  EXPECT_EQ(Values(list), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
  ExpectConsistent(list);
  EXPECT_EQ(list.GetAt(0), -1);
  EXPECT_EQ(list.GetAt(5), 4);

  IntList copy;
  copy.AddTail(9);
  copy.AddAll(list);
  EXPECT_EQ(Values(copy), (std::vector<int>{9, -1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(list.GetCount(), 6u);
}

TEST(List, FindFromTestsTheStartNodeFirst) {
  IntList list;
  for (int v : {1, 2, 3, 2}) list.AddTail(v);
  ListNode<int>* second = list.GetHead()->next;
  EXPECT_TRUE(list.FindFrom(second, 2) == second);
  EXPECT_TRUE(list.FindFrom(second->next, 2) == list.GetTail());
  EXPECT_TRUE(list.Find(2) == second);
  // The search starts at the last node, a 2. The 3 lies before it, and the search does not wrap
  // around to the head.
  EXPECT_FALSE(list.FindFrom(second->next->next, 3).IsValid());
}

TEST(List, LockedRemovalMarksAndUnlockPurgesExactlyOnce) {
  IntList list;
  for (int v : {1, 2, 3}) list.AddTail(v);
  list.Lock();
  // Under the lock the node stays linked, so count and values below still include the 2 until
  // Unlock.
  EXPECT_TRUE(list.Remove(2));
  EXPECT_TRUE(list.Remove(2));  // the marked node still matches; it is freed once
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
  list.Lock();
  list.Unlock();  // the flag is not counted
  EXPECT_FALSE(list.IsLocked());
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
  ExpectConsistent(list);

  list.Unlock();  // nothing marked: only the flag
  EXPECT_EQ(list.GetCount(), 2u);
}

TEST(List, AWalkSurvivesRemovalsDuringTheLockedTraversal) {
  // Game logic called during the walk removes the visited element and the one after it,
  // as a dying unit takes its transport with it.
  IntList list;
  for (int v = 0; v < 8; ++v) list.AddTail(v);
  list.Lock();
  std::vector<int> visited;
  for (ListNode<int>* node = list.GetHead(); node;) {
    // The lock keeps a removed node in memory and linked, which is why the saved pointer still
    // holds after both removals below.
    ListNode<int>* next = node->next;
    // Without this test the walk would also visit 1, 4 and 7, which were marked by the visits to
    // 0, 3 and 6.
    if (!node->deleted) {
      visited.push_back(node->value);
      if (node->value % 3 == 0) {
        list.RemoveNode(node);
        if (next) list.RemoveNode(next);
      }
    }
    node = next;
  }
  list.Unlock();
  EXPECT_EQ(visited, (std::vector<int>{0, 2, 3, 5, 6}));
  EXPECT_EQ(Values(list), (std::vector<int>{2, 5}));
  ExpectConsistent(list);
}

// RemoveSelf is given only the value, so the list and the record of visits reach it through
// globals, which a test must set before the walk.
IntList* g_walked = nullptr;
std::vector<int> g_seen;
void RemoveSelf(int v) {
  g_seen.push_back(v);
  // Remove takes the first equal value; the test uses distinct values, so that is the visited one.
  g_walked->Remove(v);
}

TEST(List, ForEachMayRemoveTheVisitedValue) {
  IntList list;
  for (int v : {4, 5, 6}) list.AddTail(v);
  g_walked = &list;
  g_seen.clear();
  list.ForEach(RemoveSelf);
  EXPECT_EQ(g_seen, (std::vector<int>{4, 5, 6}));
  // The caller never locks or unlocks here, yet no marked node may be left once ForEach has
  // returned.
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetTail(), nullptr);
}

std::vector<uint32_t> g_pairs;
void TakePair(uint32_t a, uint32_t b) {
  g_pairs.push_back(a);
  g_pairs.push_back(b);
}

TEST(List, EqualityPerElementKind) {
  List<TypedId> ids;
  ids.AddTailId({3, 10});
  EXPECT_TRUE(ids.Contains({3, 10}));
  EXPECT_FALSE(ids.Contains({4, 10}));  // same id, other type
  TypedId out;
  EXPECT_EQ(ids.Begin().GetId(out), TypedId(3, 10));

  List<DatedId> dated;
  DatedId a{GameDate(1, 2, 3, 1940), {4712, 8}};
  DatedId b = a;
  b.date.reserved = 0x55;  // the pad byte does not count
  dated.AddTail(a);
  EXPECT_TRUE(dated.Contains(b));
  // The hour does count, so two entries with the same id but different times are not equal.
  b.date.hour = 2;
  EXPECT_FALSE(dated.Contains(b));

  List<ListPair> pairs;
  pairs.AddTail({1, 2});
  pairs.AddTail({3, 4});
  // Each half occurs in the list, but in different elements; both must match within one.
  EXPECT_FALSE(pairs.Contains({1, 4}));
  g_pairs.clear();
  pairs.ForEach(TakePair);
  EXPECT_EQ(g_pairs, (std::vector<uint32_t>{1, 2, 3, 4}));
}

// A list compared by one half only, as some derived lists do, and whose RemoveAll is seen
// by Clear through the vtable.
class FirstHalfList : public List<ListPair> {
 public:
  // Contains and Remove compare through this virtual method, so {3, 99} finds {3, 4} and {1, 0}
  // removes {1, 2}.
  bool IsEqual(const ListPair& a, const ListPair& b) const override { return a.first == b.first; }
  void RemoveAll() override {
    ++removeAllCalls;
    // The qualified name calls the base version; an unqualified call would come back here without
    // end.
    List<ListPair>::RemoveAll();
  }
  int removeAllCalls = 0;
};

TEST(List, DerivedListsChangeComparisonAndRemoveAll) {
  FirstHalfList list;
  list.AddTail({1, 2});
  list.AddTail({3, 4});
  EXPECT_TRUE(list.Contains({3, 99}));
  EXPECT_TRUE(list.Remove({1, 0}));
  EXPECT_EQ(list.GetCount(), 1u);
  list.Clear();
  EXPECT_EQ(list.removeAllCalls, 1);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(List, RemoveAllIgnoresTheLockAndKeepsIt) {
  List<int*> list;
  int a = 1;
  list.AddTail(&a);
  list.AddTail(&a);
  list.Lock();
  list.Remove(&a);
  list.RemoveAll();  // frees marked nodes too; the values stay untouched
  EXPECT_TRUE(list.IsLocked());
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHead(), nullptr);
  // One node was marked when RemoveAll freed it. Unlock must find nothing left to purge, or it
  // would touch freed memory.
  list.Unlock();
  EXPECT_EQ(a, 1);
}

}  // namespace
