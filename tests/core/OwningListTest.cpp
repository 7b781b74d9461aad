/*
 * Tests a list that owns its elements: who gets an event, what the answer does to the element, and
 * that each held element is deleted once. Element reports its events and its destruction to the
 * shared g_log, so the expected log fixes both the number of deletions and their order. The log
 * outlives each test, which is why it is cleared before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoteLog.h"
#include "core/OwningList.h"

namespace {

// Answers each event with a fixed result and notes what happens to it.
class Element : public NamedObject {
 public:
  Element(const char* name, int result) : NamedObject(name), result(result) {}
  ~Element() override { Note("delete", GetName()); }
  int HandleEvent(CKQEvent*) override {
    Note("event", GetName());
    return result;
  }
  int result;
};

std::vector<std::string> Names(const OwningList<>& list) {
  std::vector<std::string> out;
  for (auto* n = list.GetHead(); n; n = n->next) out.push_back(n->value->GetName());
  return out;
}

TEST(OwningList, EventsGoFromTheLastElementAndTheAnswerDecides) {
  struct Case {
    int answerOfB;  // a, b, c are asked c first; c answers 0
    int result;
    std::vector<std::string> log;
    std::vector<std::string> order;
  };
  // Answer 0 passes the event on to the element before; any other ends the round with result 3.
  // Answer 1 deletes the element, 2 moves it to the tail, 3 leaves it in place. With 1, b is
  // deleted and a is never asked.
  const Case cases[] = {
      {0, 0, {"event c", "event b", "event a"}, {"a", "b", "c"}},
      {1, 3, {"event c", "event b", "delete b"}, {"a", "c"}},
      {2, 3, {"event c", "event b"}, {"a", "c", "b"}},
      {3, 3, {"event c", "event b"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answerOfB);
    auto* list = new OwningList<>;
    list->AddTail(new Element("a", 0));
    list->AddTail(new Element("b", c.answerOfB));
    list->AddTail(new Element("c", 0));
    g_log.clear();
    EXPECT_EQ(list->HandleEvent(nullptr), c.result);
    EXPECT_EQ(g_log, c.log);
    EXPECT_EQ(Names(*list), c.order);
    g_log.clear();
    delete list;
    // Only elements still held are deleted now: two where b went during the event, otherwise
    // three.
    EXPECT_EQ(g_log.size(), c.order.size());
  }
  OwningList<> empty;
  EXPECT_EQ(empty.HandleEvent(nullptr), 0);
}

TEST(OwningList, DestroyingDeletesEveryHeldElementAndSkipsNull) {
  g_log.clear();
  {
    OwningList<> list;
    list.AddTail(new Element("a", 0));
    list.AddTail(nullptr);
    list.AddTail(new Element("b", 0));
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"delete a", "delete b"}));
}

TEST(OwningList, RemoveAndDeleteDeletesOnlyWhatItHolds) {
  g_log.clear();
  OwningList<> list;
  auto* held = new Element("held", 0);
  Element outsider("outsider", 0);
  list.AddTail(held);
  EXPECT_FALSE(list.RemoveAndDelete(&outsider));  // not ours: left alive
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(list.RemoveAndDelete(nullptr));
  EXPECT_TRUE(list.RemoveAndDelete(held));
  EXPECT_EQ(g_log, std::vector<std::string>{"delete held"});
  EXPECT_TRUE(list.IsEmpty());
}

TEST(OwningList, RemoveAndDeleteDuringALockedWalkDeletesOnce) {
  g_log.clear();
  {
    OwningList<> list;
    auto* a = new Element("a", 0);
    list.AddTail(a);
    list.AddTail(new Element("b", 0));
    list.Lock();
    EXPECT_TRUE(list.RemoveAndDelete(a));
    // The pointer is dangling by now, so it may be compared but not followed. Unlike Remove on a
    // plain locked list, a second call reports false.
    EXPECT_FALSE(list.RemoveAndDelete(a));  // its node is only marked; a is gone already
    EXPECT_EQ(list.GetCount(), 2u);
    // Destroyed before the purge: the marked node's element is not deleted again.
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"delete a", "delete b"}));
}

}  // namespace
