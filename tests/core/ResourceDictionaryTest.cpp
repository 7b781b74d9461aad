#include "core/ResourceDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/NamedCounter.h"
#include "core/TextHelpers.h"

namespace {

// Values are plain ints owned by the test; the dictionary must not free them.
class IntDictionary : public ResourceDictionary<int> {
 public:
  void FreeValue(int* value) override { freed.push_back(*value); }
  std::vector<int> freed;
};

TEST(ResourceDictionary, LooksUpWithoutRegardToCase) {
  IntDictionary d;
  int name = 1, names = 2, other = 3;
  d.Insert("NAME", &name);
  d.Insert("names", &names);
  d.Insert("Na", &other);
  EXPECT_EQ(d.Find("name"), &name);
  EXPECT_EQ(d.Find("NaMe"), &name);
  EXPECT_EQ(d.Find("NAMES"), &names);
  EXPECT_EQ(d.Find("na"), &other);
  EXPECT_EQ(d.Find("nam"), nullptr);  // a prefix of stored keys
  EXPECT_EQ(d.Find("n"), nullptr);
  EXPECT_EQ(d.Find("namesx"), nullptr);
  EXPECT_EQ(d.Find("zzz"), nullptr);
  EXPECT_EQ(d.Find(""), nullptr);
  // Only ASCII letters fold: 0xC0 and 0xE0 are different keys.
  int upper = 4;
  d.Insert("\xC0x", &upper);
  EXPECT_EQ(d.Find("\xE0x"), nullptr);
  EXPECT_EQ(d.Find("\xC0X"), &upper);
  EXPECT_EQ(d.GetRoot()->split, 'N');  // the key's own character, unconverted
}

TEST(ResourceDictionary, DirectInsertReplacesAndCounts) {
  IntDictionary d;
  int a = 1, b = 2;
  d.Insert("key", &a);
  d.Insert("KEY", &b);
  EXPECT_EQ(d.Find("key"), &b);
  EXPECT_EQ(d.GetInsertionCount(), 2u);
  EXPECT_TRUE(d.freed.empty());  // the replaced value is not freed
  d.Insert("", &a);              // empty keys are refused
  EXPECT_EQ(d.GetInsertionCount(), 2u);
}

// Owns its values as the text database does: what it cannot keep it releases.
class OwningDictionary : public ResourceDictionary<int> {
 public:
  ~OwningDictionary() override { ClearAll(); }
  void FreeValue(int* value) override { delete value; }
  void ReleaseDuplicate(int* value) override {
    released.push_back(*value);
    delete value;
  }
  std::vector<int> released;
};

TEST(ResourceDictionary, AnOwnedValueReplacedOrWithoutKeyIsReleased) {
  OwningDictionary d;
  d.Insert("key", new int(1));
  d.Insert("KEY", new int(2));  // a repeated line of a text table
  d.Insert("", new int(3));     // an empty key field
  d.Insert(nullptr, new int(4));
  EXPECT_EQ(*d.Find("key"), 2);
  EXPECT_EQ(d.released, (std::vector<int>{1, 3, 4}));
}

TEST(ResourceDictionary, ForEachVisitsInKeyOrder) {
  IntDictionary d;
  int b = 1, A = 2, ab = 3;
  d.Insert("b", &b);
  d.Insert("A", &A);
  d.Insert("ab", &ab);
  std::vector<int> seen;
  d.ForEach([&](int* v) { seen.push_back(*v); });
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));
}

TEST(ResourceDictionary, BulkBuildInsertsInSpreadOrder) {
  IntDictionary d;
  int values[10];
  const char* keys[10] = {"h", "C", "a", "J", "e", "b", "i", "D", "g", "f"};  // shuffled, mixed case
  d.BeginBulk();
  for (int i = 0; i < 10; ++i) {
    values[i] = i;
    d.Insert(keys[i], &values[i]);
  }
  EXPECT_TRUE(d.IsBulk());
  EXPECT_EQ(d.Find("h"), nullptr);  // only collected so far
  d.Build();
  EXPECT_FALSE(d.IsBulk());
  EXPECT_EQ(d.GetPendingCount(), 0u);
  EXPECT_EQ(d.GetInsertionCount(), 10u);
  // Sorted a..j, the positions go in as 5, 2, 8, 1, 3, 7, 9, 0, 4, 6.
  const auto* r = d.GetRoot();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->split, 'f');
  ASSERT_NE(r->lower, nullptr);
  EXPECT_EQ(r->lower->split, 'C');
  ASSERT_NE(r->higher, nullptr);
  EXPECT_EQ(r->higher->split, 'i');
  EXPECT_EQ(r->lower->lower->split, 'b');
  EXPECT_EQ(r->lower->higher->split, 'D');
  EXPECT_EQ(r->higher->lower->split, 'h');
  EXPECT_EQ(r->higher->higher->split, 'J');
  EXPECT_EQ(r->lower->lower->lower->split, 'a');
  EXPECT_EQ(r->lower->higher->higher->split, 'e');
  EXPECT_EQ(r->higher->lower->lower->split, 'g');
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.Find(keys[i]), &values[i]);

  // Build with nothing pending changes nothing and leaves bulk mode.
  d.BeginBulk();
  d.Build();
  EXPECT_FALSE(d.IsBulk());
  EXPECT_EQ(d.GetInsertionCount(), 10u);
}

// Keys whose order changes when letters are lowered ('_', '[' and '`' sit between the capitals
// and the small letters): the bulk build orders them as CompareNoCase does.
TEST(ResourceDictionary, BulkBuildOrdersAsCompareNoCase) {
  const std::vector<std::string> keys = {"Z", "_", "[", "a", "B", "~", "`", "0", "y", "c", "M", "a_", "aZ", "A[", "b\xe9"};
  IntDictionary d;
  std::vector<int> values(keys.size());
  d.BeginBulk();
  for (size_t i = 0; i < keys.size(); ++i) {
    values[i] = static_cast<int>(i);
    d.Insert(keys[i].c_str(), &values[i]);
  }
  d.Build();
  std::vector<std::string> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a.c_str(), b.c_str()) < 0; });
  // The first key to go in is the middle one; the others hang below it in key order.
  ASSERT_NE(d.GetRoot(), nullptr);
  EXPECT_EQ(d.GetRoot()->split, sorted[sorted.size() / 2][0]);
  std::vector<std::string> seen;
  d.ForEach([&](int* v) { seen.push_back(keys[static_cast<size_t>(*v)]); });
  EXPECT_EQ(seen, sorted);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(d.Find(keys[i].c_str()), &values[i]) << keys[i];
}

TEST(ResourceDictionary, BulkDuplicateKeepsTheLastValue) {
  IntDictionary d;
  int first = 1, second = 2;
  d.BeginBulk();
  d.Insert("dup", &first);
  d.Insert("DUP", &second);
  d.Build();
  EXPECT_EQ(d.Find("dup"), &second);
}

TEST(ResourceDictionary, ClearAndClearAll) {
  IntDictionary d;
  int a = 1, b = 2, c = 3;
  d.Insert("a", &a);
  d.Insert("b", &b);
  d.Clear();
  EXPECT_EQ(d.GetRoot(), nullptr);
  EXPECT_EQ(d.GetInsertionCount(), 0u);
  EXPECT_TRUE(d.freed.empty());
  d.Insert("a", &a);
  d.BeginBulk();
  d.Insert("c", &c);  // pending values are freed too
  d.ClearAll();
  std::sort(d.freed.begin(), d.freed.end());
  EXPECT_EQ(d.freed, (std::vector<int>{1, 3}));
  EXPECT_EQ(d.GetPendingCount(), 0u);
}

TEST(NamedCounterDictionary, SetAddTestAndCreate) {
  NamedCounterDictionary flags;
  EXPECT_FALSE(flags.IsSet("war_flag"));
  EXPECT_TRUE(flags.Contains("WAR_FLAG"));  // created with 0
  EXPECT_EQ(flags.Find("war_flag")->value, 0);

  flags.SetValue("count", 5);
  flags.AddValue("COUNT", 3);
  EXPECT_EQ(flags.Find("count")->value, 8);
  EXPECT_TRUE(flags.IsAtLeast("count", 8));
  EXPECT_FALSE(flags.IsAtLeast("count", 9));
  flags.AddValue("fresh", -2);
  EXPECT_EQ(flags.Find("fresh")->value, -2);
  EXPECT_FALSE(flags.IsSet("fresh"));
  EXPECT_FALSE(flags.IsAtLeast("unknown", 0));  // created, and false
  EXPECT_TRUE(flags.Contains("unknown"));
  EXPECT_FALSE(flags.Contains("never"));
  flags.ResetValue("count");
  EXPECT_EQ(flags.Find("count")->value, 0);
  flags.SetValue("", 4);  // an empty name is no key and stores nothing
  EXPECT_FALSE(flags.Contains(""));
}

TEST(NamedCounterDictionary, LongNamesAreCutConsistently) {
  NamedCounterDictionary flags;
  std::string longName(400, 'q');
  flags.SetValue(longName.c_str(), 7);
  EXPECT_TRUE(flags.IsSet(longName.c_str()));
  EXPECT_TRUE(flags.Contains(longName.substr(0, 255).c_str()));
  NamedCounter* record = flags.Find(longName.substr(0, 255).c_str());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->name).size(), 255u);
  EXPECT_EQ(flags.GetInsertionCount(), 1u);  // no second record for the same long name
}

}  // namespace
