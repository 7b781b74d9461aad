/*
 * Checks finding and changing the items of a TTxtObject by key. An object is an ordered run of
 * values, lists, objects and empty keys, in which a key may occur more than once and letter case
 * does not matter. The calls by key pick an occurrence, counted from 0, and then work on the item
 * at that index, so many results are indexes or item counts. Further tests cover changing the kind
 * of an item, searching by content and reading decimals as whole numbers.
 */
#include <gtest/gtest.h>

#include "TxtItem.h"

namespace {

// a (value 1), A (a list holding 2), a (value 3)
struct Repeated : ::testing::Test {
  TTxtObject obj{"o", nullptr, nullptr};
  void SetUp() override {
    obj.AddValue("a", 1);
    obj.GetItemList(obj.AddList("A"))->AddValue("2", false, false);
    obj.AddValue("a", 3);
  }
};

TEST_F(Repeated, OccurrencesCountEveryKind) {
  EXPECT_EQ(obj.IndexOfKey("A", 1), 1);
  EXPECT_EQ(obj.IndexOfKey(std::string("a"), 2), 2);
  EXPECT_EQ(obj.IndexOfKey("a", 3), -1);
  EXPECT_EQ(obj.IndexOfKey("a", -1), -1);
  // Occurrence 1 is the list, and the search does not move on to the next value, so the answer is
  // null. The same occurrence is found when a list is asked for.
  EXPECT_EQ(obj.FindValueKey("a", 1), nullptr);
  EXPECT_NE(obj.FindListKey("a", 1), nullptr);
  EXPECT_EQ(obj.GetValue("a", 2), "3");
  EXPECT_EQ(obj.GetIntValue("A"), 1);
  EXPECT_TRUE(obj.HasKey("A"));
  EXPECT_FALSE(obj.HasKey(""));
  EXPECT_FALSE(obj.HasKey(static_cast<const char*>(nullptr)));
  // The item must have both the right key and the right kind; index 1 has the key but holds a
  // list.
  EXPECT_EQ(obj.AsValueKey(0, "A"), obj.GetItemValue(0));
  EXPECT_EQ(obj.AsValueKey(1, "A"), nullptr);
  EXPECT_EQ(obj.AsListKey(1, "a"), obj.GetItemList(1));
}

TEST_F(Repeated, DeleteEmptyRenameAll) {
  TTxtObject o("o", nullptr, nullptr);
  auto fill = [&o] {
    o.Clear();
    o.AddValue("a", 1);
    o.AddValue("b", 2);
    o.AddValue("a", 3);
  };
  fill();
  // Here -1 means every occurrence. The result is the number of items left, so removing both from
  // three gives 1.
  EXPECT_EQ(o.DeleteKey("a", -1), 1);
  EXPECT_EQ(o.GetItemKey(0), "b");
  fill();
  // Emptying drops the content but keeps item and key, so the indexes after it do not shift.
  EXPECT_EQ(o.EmptyKey("a", -1), 3);
  EXPECT_EQ(o.GetItem(0), nullptr);
  EXPECT_EQ(o.GetItem(2), nullptr);
  EXPECT_EQ(o.GetItemKey(2), "a");
  fill();
  // Renaming returns the index of the item changed last, here 2, and not how many were changed.
  EXPECT_EQ(o.RenameKey("a", "c", -1), 2);
  EXPECT_EQ(o.GetItemKey(0), "c");
  EXPECT_EQ(o.GetItemKey(2), "c");
  EXPECT_EQ(o.RenameKey("c", "d", 1), 2);
  EXPECT_EQ(o.RenameKey("zz", "d", 0), -1);
  EXPECT_EQ(o.RenameKey("", "d", 0), -1);
  EXPECT_EQ(o.DeleteKey("", 0), -1);
  EXPECT_EQ(o.EmptyKey(static_cast<const char*>(nullptr), 0), -1);
  EXPECT_EQ(o.DeleteKey("b", 0), 2);
}

TEST(KeyedAccess, ReplaceAndGetKinds) {
  TTxtObject obj("o", nullptr, nullptr);
  obj.GetItemList(obj.AddList("A"))->AddValue("2", false, false);
  EXPECT_EQ(obj.ReplaceValue("a", "5", false), 1);  // first match is the list: appended
  EXPECT_EQ(obj.GetItemKey(1), "a");
  EXPECT_EQ(obj.GetItemList(0)->GetInt(0), 1);

  TTxtObject v("o", nullptr, nullptr);
  v.AddValue("a", "old", true);
  // The value is replaced in its place, so the index stays 0, and the new number loses the quotes
  // of the old text.
  EXPECT_EQ(v.ReplaceValue("A", 7), 0);
  EXPECT_EQ(v.GetValue("a", 0), "7");
  EXPECT_FALSE(v.FindValueKey("a", 0)->WasQuoted);
  // The number is given in thousandths: 1500 with three places is written as 1.5, without the
  // zeros at the end.
  EXPECT_EQ(v.ReplaceValue("f", 1500, 3), 1);
  EXPECT_EQ(v.GetValue("f", 0), "1.5");
  // A null text is stored as a quoted value even though no quotes were asked for.
  EXPECT_EQ(v.ReplaceValue("q", static_cast<const char*>(nullptr), false), 2);
  EXPECT_TRUE(v.FindValueKey("q", 0)->WasQuoted);
  EXPECT_EQ(v.ReplaceValue("", "x", false), -1);
  // With true, a zero removes the key instead of storing 0, which leaves two items.
  EXPECT_EQ(v.UpdateValue("f", 0, true), 2);
  EXPECT_FALSE(v.HasKey("f"));
  EXPECT_EQ(v.UpdateValue("g", "txt", true, false), 2);
  EXPECT_TRUE(v.FindValueKey("g", 0)->WasQuoted);

  TTxtObject g("o", nullptr, nullptr);
  g.AddValue("a", 1);
  // The value is turned into a list in the same place, so the count stays 1. A second call finds
  // that list and returns it unchanged.
  TTxtList* list = g.GetListKey("a");
  EXPECT_EQ(g.GetInt(0), 1);
  EXPECT_EQ(g.GetItem(0), list);
  EXPECT_EQ(g.GetListKey("A"), list);
  // The list gives way to an object at the same index, so the earlier list pointer no longer
  // stands for this item.
  TTxtObject* o = g.GetObjectKey("a");
  EXPECT_EQ(g.GetInt(0), 1);
  EXPECT_EQ(g.GetItemObject(0), o);
  g.AddEmptyKey("e");
  TTxtObject* e = g.GetObjectKey("e");
  EXPECT_EQ(g.GetInt(0), 2);
  EXPECT_EQ(g.GetItem(1), e);
  EXPECT_NE(g.GetObjectKey(static_cast<const char*>(nullptr)), nullptr);  // the empty key
}

TEST(KeyedAccess, ValuesByContentAndFixedPoint) {
  TTxtObject obj("o", nullptr, nullptr);
  obj.AddValue("k", "abc", false);
  obj.AddValue("n", 12);
  // Key and content are both compared without regard to case. A null text matches nothing.
  EXPECT_EQ(obj.IndexOfValue("k", "ABC"), 0);
  EXPECT_EQ(obj.IndexOfValue(std::string("K"), std::string("abc")), 0);
  EXPECT_EQ(obj.IndexOfValue("k", static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(obj.IndexOfValue(std::string("k"), static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(obj.IndexOfValue("n", 12), 1);
  EXPECT_TRUE(obj.HasValue("n", 12));
  EXPECT_FALSE(obj.HasValue("k", "abd"));

  // The text is scaled by the number of places: 2.5 with one place gives 25. Do not expect the
  // nearest number: 2.549 gives 26, and 7.5 with no places is cut to 7. The place counts 4 and -1
  // give 0.
  struct Case { const char* text; int places; int32_t expected; } cases[] = {
      {"2.5", 1, 25}, {"2.55", 1, 26}, {"-2.55", 1, -26}, {"2.549", 1, 26}, {"7", 2, 700},
      {"7.5", 0, 7},  {"1.2345", 3, 1235}, {"9", 4, 0},   {"9", -1, 0},
  };
  for (const auto& c : cases) {
    TTxtObject o("o", nullptr, nullptr);
    o.AddValue("v", c.text, false);
    EXPECT_EQ(o.GetFpIntValue("v", c.places), c.expected) << c.text << " places " << c.places;
  }
  EXPECT_EQ(obj.GetFpIntValue("missing", 3), 0);

  TTxtObject outer("o", nullptr, nullptr);
  TTxtObject* inner = outer.GetItemObject(outer.AddObject("Date"));
  inner->AddValue("year", 1938);
  inner->AddValue("f", "0.25", false);
  // Both the outer and the inner key ignore case. If the outer key is absent the result is an
  // empty text.
  EXPECT_EQ(outer.GetSubValue("date", "YEAR"), "1938");
  EXPECT_EQ(outer.GetSubIntValue("date", "year"), 1938);
  EXPECT_EQ(outer.GetSubFpIntValue("date", "f", 2), 25);
  EXPECT_EQ(outer.GetSubValue("none", "year"), "");
}

}  // namespace
