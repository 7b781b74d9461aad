// Saving a document into the text it was read from changes only what was changed.
#include <gtest/gtest.h>

#include <functional>

#include "EditorTestUtil.h"
#include "TxtComponent.h"
#include "vcl/SysUtils.h"

namespace {

// Each row gives the whole file before, an edit made on the loaded tree, and the whole file
// expected after. Both texts spell out their blanks, tabs, comments and line ends, because a
// layout byte that moves is as much a failure as a wrong value.
struct Case {
  const char* name;
  const char* before;
  std::function<void(TTxtObject*)> change;
  const char* after;
};

// In the first row 22 replaces 1 and the line grows by one byte: the three blanks before # c stay
// three, they are not used up to hold the column. That row also mixes a bare LF with a CR LF, so
// line ends have to be kept line by line, not chosen once for the file.
TEST(TxtChanges, OnlyTheChangedBytesDiffer) {
  const Case cases[] = {
      {"value", "a=1   # c\n\tb = 2\r\n", [](TTxtObject* r) { r->FindValueKey("a", 0)->Value = "22"; },
       "a=22   # c\n\tb = 2\r\n"},
      {"quoted value", "n = \"x\" m = y\r\n", [](TTxtObject* r) { r->FindValueKey("n", 0)->Value = "z"; },
       "n = \"z\" m = y\r\n"},
      {"value that needs quotes", "n = x\r\n", [](TTxtObject* r) { r->FindValueKey("n", 0)->Value = "p q"; },
       "n = \"p q\"\r\n"},
      {"repeated key, second", "k = 1\r\nk = 2\r\n", [](TTxtObject* r) { r->FindValueKey("k", 1)->Value = "3"; },
       "k = 1\r\nk = 3\r\n"},
      {"nested, no line end", "o = { p = { q = 1 } }",
       [](TTxtObject* r) { r->FindObjectKey("o", 0)->FindObjectKey("p", 0)->FindValueKey("q", 0)->Value = "9"; },
       "o = { p = { q = 9 } }"},
      {"list with blanks", "l = {  3 1   2 }\r\n", [](TTxtObject* r) { r->FindListKey("l", 0)->AppendSeparated("4"); },
       "l = {  3 1   2   4 }\r\n"},
      {"list with commas", "l = { 1, 2, 3 }\r\n",
       [](TTxtObject* r) {
         // Two appends before one save: the second has to follow a value that is not in the text
         // yet. The first turns 3 into 3, and adds 4, the second turns 4 into 4, and adds 5.
         r->FindListKey("l", 0)->AppendSeparated("4");
         r->FindListKey("l", 0)->AppendSeparated("5");
       },
       "l = { 1, 2, 3, 4, 5 }\r\n"},
      {"list a value a line", "e = {\r\n\t0.50,\r\n\t0.75\r\n}\r\n",
       [](TTxtObject* r) { r->FindListKey("e", 0)->AppendSeparated("1.00"); }, "e = {\r\n\t0.50,\r\n\t0.75,\r\n\t1.00\r\n}\r\n"},
      {"list of one value", "l = { 7 }\n", [](TTxtObject* r) { r->FindListKey("l", 0)->AppendSeparated("8"); },
       "l = { 7 8 }\n"},
      {"empty list", "l = { }\nm = {}\n",
       [](TTxtObject* r) {
         // One list has a blank between its braces and the other has none, yet both end up with
         // one blank on each side of the new value. The value is handed over bare; its quotes are
         // added on writing because it holds a blank.
         r->FindListKey("l", 0)->AppendSeparated("a b");
         r->FindListKey("m", 0)->AppendSeparated("c");
       },
       "l = { \"a b\" }\nm = { c }\n"},
      {"list value changed", "l = { a \"b c\" d }\r\n", [](TTxtObject* r) { r->FindListKey("l", 0)->SetString(1, "e"); },
       "l = { a e d }\r\n"},
      {"nothing", "# only\r\n  x = { \"y\" }  \n\n", [](TTxtObject*) {}, "# only\r\n  x = { \"y\" }  \n\n"},
  };
  const auto dir = qortest::FreshDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = edtest::WriteFile(dir / "doc.txt", c.before);
    TTxtComponent doc(nullptr);
    doc.Load(path);
    c.change(doc.GetRoot());
    // The edits live in the tree and the text read in Source. Merging them in memory first tells a
    // wrong merge from a wrong write, as the file is then expected to hold the same bytes.
    EXPECT_EQ(TxtSourceWithChanges(doc.Source, doc.GetRoot()), c.after);
    doc.SaveChanges();
    EXPECT_EQ(edtest::ReadFile(path), c.after);
  }
}

// What has no place in the text read is refused, and the file stays as it was.
TEST(TxtChanges, ChangesWithoutAPlaceInTheTextAreRefused) {
  // New keys and a deleted list value have no spot in the text to replace. The last two fail for
  // another reason: a quoted value ends at the next quote character and cannot run past its line,
  // so neither text could be read back as one value.
  const std::function<void(TTxtObject*)> changes[] = {
      [](TTxtObject* r) { r->AddValue("new", 1); },
      [](TTxtObject* r) { r->FindObjectKey("o", 0)->AddObject("p"); },
      [](TTxtObject* r) { r->AddList("m"); },
      [](TTxtObject* r) { r->FindListKey("l", 0)->DeleteValue("2", false); },
      [](TTxtObject* r) { r->FindObjectKey("o", 0)->FindValueKey("k", 0)->Value = "say \"x\""; },
      [](TTxtObject* r) { r->FindListKey("l", 0)->AppendSeparated("a\nb"); },
  };
  const auto dir = qortest::FreshDir();
  const char* text = "o = { k = 1 }\r\nl = { 1 2 }\r\n";
  for (const auto& change : changes) {
    const std::string path = edtest::WriteFile(dir / "doc.txt", text);
    TTxtComponent doc(nullptr);
    doc.Load(path);
    change(doc.GetRoot());
    // The edit itself succeeds on the tree; the refusal comes only on saving, and it has to come
    // before the file is touched.
    EXPECT_THROW(doc.SaveChanges(), vcl::EWriteError);
    EXPECT_EQ(edtest::ReadFile(path), text);
  }
  // A document never loaded writes nothing; one whose load failed is not written over its file.
  TTxtComponent never(nullptr);
  EXPECT_EQ(never.SaveChanges(), 0);
  // The } has no open block to close, so loading raises after a = 1 is already in the tree. The
  // tree then holds only a part of the file.
  const std::string bad = edtest::WriteFile(dir / "bad.txt", "a = 1\r\n}\r\n");
  TTxtComponent failed(nullptr);
  EXPECT_THROW(failed.Load(bad), vcl::EListError);
  EXPECT_THROW(failed.SaveChanges(), vcl::EWriteError);
  EXPECT_EQ(edtest::ReadFile(bad), "a = 1\r\n}\r\n");
}

TEST(TxtList, AppendSeparatedFollowsTheListsCommas) {
  // A comma is part of the stored value, so appending may have to rewrite the value before it.
  // {"1,", "2"} shows a comma list and 2 becomes "2," first; {"1,", "2", "3"} does not keep to
  // commas, so 3 stays bare. A lone "1" gives no hint and gets none.
  struct {
    std::vector<std::string> values;
    std::vector<std::string> after;
  } cases[] = {
      {{}, {"v"}},
      {{"1"}, {"1", "v"}},
      {{"1,"}, {"1,", "v"}},
      {{"1", "2"}, {"1", "2", "v"}},
      {{"1,", "2"}, {"1,", "2,", "v"}},
      {{"1,", "2,"}, {"1,", "2,", "v"}},
      {{"1,", "2", "3"}, {"1,", "2", "3", "v"}},
      {{"1,", ""}, {"1,", ",", "v"}},
  };
  for (const auto& c : cases) {
    TTxtList list;
    // With both flags false the value goes in as given: no check for duplicates and no sorting, so
    // the list matches the row.
    for (const auto& v : c.values) list.AddValue(v, false, false);
    list.AppendSeparated("v");
    std::vector<std::string> got;
    for (int i = 0; i < list.GetInt(0); ++i) got.push_back(list.GetString(i));
    EXPECT_EQ(got, c.after);
  }
}

}  // namespace
