/*
 * Checks the list that decides drawing and event order by priority. Each Insert makes a record of
 * an object, a signed priority and an extra number, and one object may have several records.
 * DrawAll walks from the lowest priority up, so higher ones land on top, while HandleEvent walks
 * from the highest down. Sprite writes its calls and its deletion to the global g_log, which the
 * tests clear before the part they compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NoteLog.h"
#include "engine/PriorityList.h"
#include "engine/UIElement.h"

namespace {

class Sprite : public UIElement {
 public:
  // The answer is what HandleEvent returns; 1 tells the list that the object has finished.
  Sprite(const char* name, int answer = 0) : answer(answer) { SetName(name); }
  ~Sprite() override { Note("delete", GetName()); }
  int HandleEvent(CKQEvent*) override {
    Note("event", GetName());
    return answer;
  }
  int Draw(uint32_t extra) override {
    std::string number = " ";
    number += std::to_string(extra);
    Note("draw", GetName(), number);
    return 0;
  }
  int answer;
};

std::vector<std::string> Order(const PriorityList& list) {
  std::vector<std::string> out;
  // The node holds a record and the record holds the object, hence the two steps.
  for (auto* n = list.GetHead(); n; n = n->next) out.push_back(n->value->value->GetName());
  return out;
}

TEST(PriorityList, KeepsAscendingOrderWithTheLatestFirstAmongEquals) {
  Sprite a("a"), b("b"), c("c"), d("d");
  PriorityList list;
  list.Insert(&a, 500, 0);
  list.Insert(&b, 100, 0);
  list.Insert(&c, 500, 0);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"b", "c", "a"}));
  list.Insert(&d, -5, 0);  // signed compare
  // The same object is now in the list twice, and it is drawn once per record with that record's
  // extra number.
  list.Insert(&d, 9000, 1);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"d", "b", "c", "a", "d"}));

  g_log.clear();
  EXPECT_EQ(list.DrawAll(), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"draw d 0", "draw b 0", "draw c 0", "draw a 0", "draw d 1"}));
}

TEST(PriorityList, EventsGoHighestFirstToRecordsWithoutExtra) {
  Sprite low("low"), mid("mid", 3), high("high"), overlay("overlay");
  PriorityList list;
  list.Insert(&low, 90, 0);
  list.Insert(&mid, 350, 0);
  list.Insert(&high, 8999, 0);
  list.Insert(&overlay, 9000, 2);
  g_log.clear();
  EXPECT_EQ(list.HandleEvent(nullptr), 0);  // 3 does not stop the walk
  // The overlay has the highest priority but an extra of 2, so it gets no event.
  EXPECT_EQ(g_log, (std::vector<std::string>{"event high", "event mid", "event low"}));
}

TEST(PriorityList, AFinishedAnimationIsDeletedWithAllItsRecords) {
  Sprite low("low");
  auto* blast = new Sprite("blast", 1);
  PriorityList list;
  list.Insert(&low, 100, 0);
  list.Insert(blast, 501, 0);
  list.Insert(blast, 200, 4);  // a second picture of the same object
  g_log.clear();
  // The walk ends at the deletion: the object's other record at 200 goes with it, and the low
  // sprite gets no event this time.
  EXPECT_EQ(list.HandleEvent(nullptr), 3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"event blast", "delete blast"}));
  EXPECT_EQ(Order(list), std::vector<std::string>{"low"});
  g_log.clear();
  list.DrawAll();  // must not reach the deleted object
  EXPECT_EQ(g_log, std::vector<std::string>{"draw low 0"});
}

TEST(PriorityList, RemovingRecordsLeavesObjectsAlive) {
  Sprite a("a"), b("b");
  g_log.clear();
  {
    PriorityList list;
    list.Insert(&a, 1, 0);
    list.Insert(&a, 2, 7);
    list.Insert(&b, 3, 0);
    // Both the object and the extra number must match one record.
    EXPECT_FALSE(list.Remove(&a, 5));
    EXPECT_FALSE(list.Remove(&b, 7));
    EXPECT_TRUE(list.Remove(&a, 7));
    EXPECT_EQ(list.GetCount(), 2u);
    list.Insert(&a, 4, 9);
    // Both remaining records of the object go, whatever their extra number.
    list.RemoveValue(&a);
    EXPECT_EQ(Order(list), std::vector<std::string>{"b"});
    list.RemoveValue(&a);  // absent: nothing happens
    EXPECT_EQ(list.GetCount(), 1u);
  }
  EXPECT_TRUE(g_log.empty());  // the list freed its records, not the objects
}

}  // namespace
