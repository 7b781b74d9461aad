// The id index over a list answers as the list's own Contains after every kind of change,
// marked nodes and large ids included.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/IdListIndex.h"
#include "core/List.h"

namespace {

// Every id the list holds, its neighbours, 0 and a few far ones.
std::vector<uint32_t> Probes(const List<uint32_t>& list) {
  // 70000 is asked about even after the list has dropped it, so an entry left behind in the index
  // would show.
  std::vector<uint32_t> out{0, 1, 65535, 65536, 65537, 70000, 0xFFFFFFFFu};
  for (const ListNode<uint32_t>* n = list.GetHead(); n; n = n->next)
    for (uint32_t d : {0u, 1u}) out.push_back(n->value + d);
  return out;
}

// The list's own Contains gives the expected answer, so the steps need no table of expected ids.
void ExpectSameAnswers(const IdListIndex& index, const List<uint32_t>& list, const std::string& step) {
  for (uint32_t id : Probes(list)) EXPECT_EQ(index.Contains(list, id), list.Contains(id)) << step << ", id " << id;
}

TEST(IdListIndex, AnswersAsTheListAfterEveryKindOfChange) {
  List<uint32_t> list;
  IdListIndex index;
  // The steps share one list and one index and must run in this order, as each starts from what
  // the one before left.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"empty", [] {}},
      {"added at the tail", [&] { list.AddTail(12); }},
      {"added at the head", [&] { list.AddHead(3); }},
      {"a large id", [&] { list.AddTail(70000); }},
      {"inserted before and after", [&] {
         // The list is 3, 12, 70000 here; 7 goes before the tail and 8 after the head, giving 3,
         // 8, 12, 7, 70000.
         list.InsertBefore(7, list.GetTail());
         list.InsertAfter(8, list.GetHead());
       }},
      {"removed", [&] { list.Remove(12); }},
      {"removed while locked: still found", [&] {
         // The lock is held past the end of this step, so the comparison runs while 7 is only
         // marked; the next step unlocks.
         list.Lock();
         list.Remove(7);
       }},
      {"purged on unlock", [&] { list.Unlock(); }},
      {"a large id removed", [&] { list.Remove(70000); }},
      {"emptied", [&] { list.RemoveAll(); }},
      {"filled again with what it held", [&] {
         for (uint32_t id : {3u, 8u, 12u}) list.AddTail(id);
       }},
  };
  for (const auto& [name, change] : steps) {
    change();
    ExpectSameAnswers(index, list, name);
  }
  // Fixed answers for the final 3, 8, 12, since the comparisons above would also pass if list and
  // index were wrong alike.
  EXPECT_TRUE(index.Contains(list, 12));
  EXPECT_FALSE(index.Contains(list, 7));
}

TEST(IdListIndex, EachListItIsAskedAboutIsIndexedAfresh) {
  List<uint32_t> first, second;
  first.AddTail(5);
  second.AddTail(6);
  IdListIndex index;
  EXPECT_TRUE(index.Contains(first, 5));
  EXPECT_FALSE(index.Contains(second, 5));
  EXPECT_TRUE(index.Contains(second, 6));
  // Going back to the first list shows that nothing of the second, such as its 6, stays in the
  // index.
  EXPECT_FALSE(index.Contains(first, 6));
}

// A list made where another stood, changed as often, is not taken for the old one: an index
// kept by the list's address builds again.
TEST(IdListIndex, ANewListAtTheAddressOfAnOldOneIsIndexedAnew) {
  alignas(List<uint32_t>) unsigned char storage[sizeof(List<uint32_t>)];
  auto* first = new (storage) List<uint32_t>;
  first->AddTail(5);
  IdListIndex index;
  EXPECT_TRUE(index.Contains(*first, 5));
  // Read before the destructor runs, as the list may not be used afterwards.
  const uint64_t old = first->GetVersion();
  first->~List();
  auto* second = new (storage) List<uint32_t>;
  second->AddTail(6);
  // Both lists have had exactly one AddTail, so a count starting alike in each list would give
  // equal versions here.
  EXPECT_NE(second->GetVersion(), old);
  EXPECT_FALSE(index.Contains(*second, 5));
  EXPECT_TRUE(index.Contains(*second, 6));
  second->~List();
}

TEST(List, EveryChangeMovesTheVersionOn) {
  List<uint32_t> list;
  uint64_t last = list.GetVersion();
  // Each call also takes the current version as the new mark, so it reports only changes since the
  // previous call.
  auto moved = [&] {
    const bool on = list.GetVersion() != last;
    last = list.GetVersion();
    return on;
  };
  list.AddTail(1);
  EXPECT_TRUE(moved());
  list.AddHead(2);
  EXPECT_TRUE(moved());
  list.InsertAfter(3, list.GetHead());
  EXPECT_TRUE(moved());
  list.InsertBefore(4, list.GetTail());
  EXPECT_TRUE(moved());
  EXPECT_TRUE(list.Contains(4));
  EXPECT_FALSE(moved()) << "looking changes nothing";
  list.Lock();
  list.Remove(1);
  EXPECT_TRUE(moved()) << "marked";
  list.Unlock();
  EXPECT_TRUE(moved()) << "purged";
  list.RemoveAll();
  EXPECT_TRUE(moved());
}

}  // namespace
