#include "core/ResourceDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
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

namespace {

// The tree as the plain algorithm makes it: the records sorted as CompareNoCase orders them
// (equal keys in the order they came), all but the last of equal keys dropped, the rest
// inserted directly in the spread order.
void BuildPlainly(IntDictionary& d, const std::vector<std::string>& keys, std::vector<int>& values) {
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CompareNoCase(keys[a].c_str(), keys[b].c_str()) < 0; });
  const size_t n = order.size();
  std::vector<bool> done(n);
  for (size_t i = 0; i + 1 < n; ++i)
    done[i] = CompareNoCase(keys[order[i]].c_str(), keys[order[i + 1]].c_str()) == 0;
  auto insert = [&](size_t i) {
    if (done[i]) return;
    d.Insert(keys[order[i]].c_str(), &values[order[i]]);
    done[i] = true;
  };
  size_t step = n + 1, start = n;
  for (;;) {
    step /= 2;
    start /= 2;
    if (step < 1) break;
    for (size_t i = start; i < n; i += step) insert(i);
    if (step > 2) ++step;
  }
  for (size_t i = 0; i < n; ++i) insert(i);
}

void ExpectSameTree(const ResourceDictionary<int>::Node* a, const ResourceDictionary<int>::Node* b,
                    const std::string& path = "") {
  ASSERT_EQ(a == nullptr, b == nullptr) << path;
  if (!a) return;
  ASSERT_EQ(a->split, b->split) << path;
  ASSERT_EQ(a->value, b->value) << path;
  ExpectSameTree(a->lower, b->lower, path + "<");
  ExpectSameTree(a->equal, b->equal, path + "=" + a->split);
  ExpectSameTree(a->higher, b->higher, path + ">");
}

// Keys from a small alphabet so that prefixes, case twins and repeats are common; long enough
// to cross eight bytes; with bytes that sort differently lowered or signed.
std::vector<std::string> RandomKeys(std::mt19937& random, size_t count) {
  static const char alphabet[] = "aAbBzZ_[`09~\x7f\xc0\xe0";
  std::vector<std::string> keys;
  for (size_t i = 0; i < count; ++i) {
    std::string key(1 + random() % 12, ' ');
    for (char& c : key) c = alphabet[random() % (sizeof alphabet - 1)];
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

TEST(ResourceDictionary, BulkLoadAnswersAndBuildsAsThePlainAlgorithm) {
  std::mt19937 random(7);
  for (size_t count : {0u, 1u, 2u, 3u, 10u, 57u, 400u, 3000u}) {
    const std::vector<std::string> keys = RandomKeys(random, count);
    std::vector<int> values(keys.size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i);
    IntDictionary plain;
    BuildPlainly(plain, keys, values);

    IntDictionary bulk, looked;  // looked: only ever asked with Find
    for (IntDictionary* d : {&bulk, &looked}) {
      d->BeginBulk();
      for (size_t i = 0; i < keys.size(); ++i) d->Insert(keys[i].c_str(), &values[i]);
      d->Build();
      EXPECT_EQ(d->GetInsertionCount(), plain.GetInsertionCount()) << count;
    }
    std::vector<std::string> queries = RandomKeys(random, 500);
    queries.insert(queries.end(), keys.begin(), keys.end());
    for (const std::string& q : queries) {
      ASSERT_EQ(looked.Find(q.c_str()), plain.Find(q.c_str())) << count << " " << q;
      std::string upper = q;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_EQ(looked.Find(upper.c_str()), plain.Find(upper.c_str())) << count << " " << upper;
    }
    std::vector<int> seen, expected;
    bulk.ForEach([&](int* v) { seen.push_back(*v); });
    plain.ForEach([&](int* v) { expected.push_back(*v); });
    EXPECT_EQ(seen, expected) << count;
    ExpectSameTree(bulk.GetRoot(), plain.GetRoot());
    for (const std::string& q : queries) ASSERT_EQ(bulk.Find(q.c_str()), plain.Find(q.c_str())) << q;
  }
}

TEST(ResourceDictionary, LaterInsertsAndBulkLoadsGoOnFromTheSameTree) {
  std::mt19937 random(11);
  const std::vector<std::string> first = RandomKeys(random, 300), second = RandomKeys(random, 300);
  std::vector<int> a(first.size()), b(second.size()), c(second.size());
  IntDictionary plain, bulk, direct;
  BuildPlainly(plain, first, a);
  for (IntDictionary* d : {&bulk, &direct}) {
    d->BeginBulk();
    for (size_t i = 0; i < first.size(); ++i) d->Insert(first[i].c_str(), &a[i]);
    d->Build();
  }
  // A second bulk load into what the first made.
  BuildPlainly(plain, second, b);
  bulk.BeginBulk();
  for (size_t i = 0; i < second.size(); ++i) bulk.Insert(second[i].c_str(), &b[i]);
  bulk.Build();
  ExpectSameTree(bulk.GetRoot(), plain.GetRoot());
  EXPECT_EQ(bulk.GetInsertionCount(), plain.GetInsertionCount());
  // Direct inserts after a bulk load.
  IntDictionary plainDirect;
  BuildPlainly(plainDirect, first, a);
  for (size_t i = 0; i < second.size(); ++i) {
    direct.Insert(second[i].c_str(), &c[i]);
    plainDirect.Insert(second[i].c_str(), &c[i]);
  }
  ExpectSameTree(direct.GetRoot(), plainDirect.GetRoot());
  EXPECT_EQ(direct.GetInsertionCount(), plainDirect.GetInsertionCount());
}

TEST(ResourceDictionary, ABulkLoadNotYetMadeIntoNodesIsClearedAndFreed) {
  IntDictionary d;
  int a = 1, b = 2, c = 3;
  d.BeginBulk();
  d.Insert("alpha", &a);
  d.Insert("beta", &b);
  d.Build();
  d.Clear();  // values untouched
  EXPECT_TRUE(d.freed.empty());
  EXPECT_EQ(d.Find("alpha"), nullptr);
  EXPECT_EQ(d.GetRoot(), nullptr);
  d.BeginBulk();
  d.Insert("alpha", &a);
  d.Insert("beta", &b);
  d.Insert("Beta", &c);
  d.Build();
  d.ClearAll();
  std::sort(d.freed.begin(), d.freed.end());
  EXPECT_EQ(d.freed, (std::vector<int>{1, 3}));
  EXPECT_EQ(d.Find("beta"), nullptr);
  EXPECT_EQ(d.GetInsertionCount(), 0u);

  // Owned values: the dropped twin is released at Build, the rest freed with the dictionary.
  OwningDictionary owning;
  owning.BeginBulk();
  owning.Insert("key", new int(1));
  owning.Insert("KEY", new int(2));
  owning.Insert("other", new int(3));
  owning.Build();
  EXPECT_EQ(owning.released, (std::vector<int>{1}));
  EXPECT_EQ(*owning.Find("Key"), 2);
}
