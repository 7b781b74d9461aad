/*
 * Checks the document tree without reading a file: lists that own their entries, values, value
 * lists, keyed objects and the comments hung on them. An object holds entries of a key and a node,
 * and a node knows its parent, so moving, detaching or deleting a node has to keep both sides in
 * step. The number given to GetInt or GetString picks which property is returned, not a position,
 * except for a list's GetString. Each test builds its own tree, so the tests can run in any order,
 * but within a test the expected indexes and counts depend on the steps before.
 */
#include <gtest/gtest.h>

#include "QorBase.h"
#include "TxtComponent.h"
#include "TxtItem.h"
#include "vcl/SysUtils.h"

namespace {

// Counts living objects through a counter that must outlive them. The list deletes entries as
// TQorObject, so the count only drops if that destructor is virtual.
struct Counted : TQorObject {
  explicit Counted(int* n) : alive(n) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

TEST(QorList, OwnsEntriesAndRaisesOutside) {
  int alive = 0;
  {
    TQorList list;
    list.Add(new Counted(&alive));
    // A null entry takes up a place but owns nothing: three entries here, two objects alive.
    // Reading it gives the same null as reading outside the list, while deleting outside raises.
    list.Add(nullptr);
    list.Add(new Counted(&alive));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(list.GetObjectA(1), nullptr);
    EXPECT_EQ(list.GetObjectA(7), nullptr);
    list.Delete(0);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.Delete(5), vcl::EListError);
  }
  // The list went out of scope with the block above, so its destructor must have freed the entry
  // that was left.
  EXPECT_EQ(alive, 0);
}

TEST(TxtValue, WrittenFormAndNumbers) {
  TTxtValue v("a b", false);
  EXPECT_EQ(v.GetString(1), "\"a b\"");
  // An equals sign alone does not call for quotes, unlike the blank before and the #, braces and
  // tab in the loop below.
  v.Value = "a=b";
  EXPECT_EQ(v.GetString(1), "a=b");
  v.Value = "";
  EXPECT_EQ(v.GetString(1), "");
  v.WasQuoted = true;
  EXPECT_EQ(v.GetString(1), "\"\"");
  for (const char* special : {"x#y", "x{", "}", "t\tab"}) {
    TTxtValue s(special, false);
    EXPECT_EQ(s.GetString(1), std::string("\"") + special + "\"");
  }
  // Property 1 is the number in thousandths: 1500 is stored as 1.5 and 2000 as 2, with trailing
  // zeros dropped. Setting a number also clears the quoted mark set a few lines above. Property 0
  // is the plain whole number.
  v.SetInt(1, 1500);
  EXPECT_EQ(v.Value, "1.5");
  EXPECT_FALSE(v.WasQuoted);
  v.SetInt(1, -250);
  EXPECT_EQ(v.Value, "-0.25");
  v.SetInt(1, 2000);
  EXPECT_EQ(v.Value, "2");
  v.SetInt(0, -7);
  EXPECT_EQ(v.Value, "-7");
  EXPECT_EQ(v.GetInt(0), -7);
  v.Value = "2.5";
  EXPECT_EQ(v.GetInt(1), 2500);
  EXPECT_EQ(v.GetString(7), "");
}

TEST(TxtList, ValuesUniqueSortDelete) {
  TTxtList list;
  EXPECT_EQ(list.AddValue("x", false, false), 1);
  // AddValue returns the count after the call. With the unique flag set, X is taken as equal to x,
  // so the count stays 1. DeleteValue's flag works the other way: true demands the same case and
  // removes nothing, false removes x.
  EXPECT_EQ(list.AddValue("X", true, false), 1);
  EXPECT_EQ(list.DeleteValue("X", true), 1);
  EXPECT_EQ(list.DeleteValue("X", false), 0);
  list.AddValue("b", false, false);
  list.AddValue(10, false, false);
  // The sort flag orders the whole list, not just the new value: b, 10, A becomes 10, A, b.
  list.AddValue("A", false, true);
  ASSERT_EQ(list.GetInt(0), 3);
  EXPECT_EQ(list.GetString(0), "10");
  EXPECT_EQ(list.GetString(1), "A");
  EXPECT_EQ(list.GetString(2), "b");
  // For 10, A and b the lengths add up to 2 + 1 + 1 = 4, and the longest is 2.
  EXPECT_EQ(list.GetInt(1), 4);
  EXPECT_EQ(list.GetInt(2), 2);
  EXPECT_EQ(list.GetAsInt(0), 10);
  EXPECT_EQ(list.GetAsInt(9), 0);
  EXPECT_TRUE(list.HasValue(10));
  EXPECT_TRUE(list.HasValue("a"));
  EXPECT_EQ(list.GetString(-1), "");
  list.SetAsInt(1, 5);
  EXPECT_EQ(list.GetString(1), "5");
  TTxtList empty;
  EXPECT_EQ(empty.GetInt(2), 0);
}

TEST(TxtObject, KeyLengthsAndKinds) {
  TTxtObject obj("o", nullptr, nullptr);
  obj.AddValue("a", 1);
  obj.AddObject("<anonymous>");
  obj.AddList("ccc");
  // The longest key counted is ccc with 3 characters; <anonymous> has 11 but stands for a block
  // without a key, so it is left out.
  EXPECT_EQ(obj.GetInt(1), 3);
  EXPECT_EQ(obj.GetInt(3), 1);
  EXPECT_EQ(obj.GetInt(4), 1);
  EXPECT_EQ(obj.GetInt(5), 1);

  TTxtObject two("o", nullptr, nullptr);
  two.AddValue("ccc", 1);
  two.AddEmptyKey("");
  EXPECT_EQ(two.GetInt(2), 0);
  two.AddValue("bb", 2);
  // The entry without a node starts the measure again: ccc lies before it and no longer counts, so
  // bb gives 2, not 3. That entry reports type 3, the same as an index outside, so the type alone
  // cannot tell the two apart.
  EXPECT_EQ(two.GetInt(2), 2);
  EXPECT_EQ(two.GetItem(1), nullptr);
  EXPECT_EQ(two.GetItemType(1), 3);
  EXPECT_EQ(two.GetItemType(99), 3);
  EXPECT_TRUE(TTxtObject("", nullptr, nullptr).GetBool());
  EXPECT_TRUE(TTxtObject("<anonymous>", nullptr, nullptr).GetBool());
  EXPECT_FALSE(two.GetBool());
}

TEST(TxtObject, AddValueOverloads) {
  TTxtObject obj("o", nullptr, nullptr);
  // The cast picks the const char* overload. A null text is stored as a quoted value, whereas a
  // null key below is refused with -1 and adds nothing.
  const int k = obj.AddValue("k", static_cast<const char*>(nullptr), false);
  ASSERT_EQ(k, 0);
  EXPECT_EQ(obj.GetItemValue(0)->Value, "");
  EXPECT_TRUE(obj.GetItemValue(0)->WasQuoted);
  EXPECT_EQ(obj.AddValue("", "v", false), -1);
  EXPECT_EQ(obj.AddValue(static_cast<const char*>(nullptr), 5), -1);
  EXPECT_EQ(obj.AddValue(std::string(), std::string("v"), false), 1);
  EXPECT_EQ(obj.GetInt(0), 2);
}

TEST(TxtObject, SetItemRenameMoveAndOwnership) {
  TTxtObject obj("o", nullptr, nullptr);
  obj.AddValue("a", 1);
  obj.AddValue("b", 2);
  obj.AddObject("c");
  EXPECT_EQ(obj.RenameItem(5, "x"), 5);
  EXPECT_EQ(obj.GetItemKey(2), "c");

  // An index outside frees the node given.
  EXPECT_EQ(obj.SetItem(7, new TTxtValue("z", false), false), -1);  // ASan reports a leak otherwise

  obj.RenameItem(2, "d");
  EXPECT_EQ(obj.GetItemObject(2)->Name, "d");

  // Moving a node from another object detaches it there.
  TTxtObject other("p", nullptr, nullptr);
  other.AddObject("moved");
  TTxtObject* moved = other.GetItemObject(0);
  // AddItem takes the node over from its old parent, so other must lose its entry; otherwise both
  // objects would own the same node.
  EXPECT_EQ(obj.AddItem("e", moved), 3);
  EXPECT_EQ(other.GetInt(0), 0);
  EXPECT_EQ(moved->GetParent(), &obj);
  EXPECT_EQ(moved->Name, "e");
  EXPECT_EQ(obj.AddItem("f", moved), 3);  // already here: renamed in place
  EXPECT_EQ(obj.GetItemKey(3), "f");

  // A target past the end means the last place: a, b, d, f becomes b, d, f, a.
  obj.MoveItem(0, 99);
  EXPECT_EQ(obj.GetItemKey(3), "a");
  // Emptying keeps the entry and its key without a node, so the count stays 4. Deleting b then
  // leaves d, f and the empty a, and returns 3.
  EXPECT_EQ(obj.EmptyItem(3), 4);
  EXPECT_EQ(obj.GetItem(3), nullptr);
  EXPECT_EQ(obj.DeleteItem(obj.GetItem(0)), 3);

  // A node freed while attached removes its own entry.
  delete obj.GetItem(0);
  EXPECT_EQ(obj.GetInt(0), 2);

  TTxtValue* v = obj.GetItemValue(obj.AddValue("g", 1));
  // Once detached, the node belongs to the caller, which is why it is deleted by hand below.
  // Without a parent it has no entry to rename, so Rename returns -1.
  v->Detach();
  EXPECT_EQ(v->GetParent(), nullptr);
  EXPECT_EQ(obj.IndexOfItem(v), -1);
  EXPECT_EQ(v->Rename("h"), -1);
  delete v;
}

TEST(TxtObject, RootRenameAndCopy) {
  TTxtComponent doc(nullptr);
  EXPECT_EQ(doc.GetRoot()->Rename("x"), -1);
  EXPECT_EQ(doc.GetRoot()->Name, "Root");

  TTxtObject* src = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("src"));
  TTxtList* l = src->GetItemList(src->AddList("l"));
  l->AddValue("1", false, false);
  l->AddValue("2", false, false);
  src->AddValue("q", "a b", true);
  src->GetItemValue(1)->AddComment("not copied");
  // src now has four entries, and the copy below has three, because an entry without a node is not
  // copied.
  src->AddEmptyKey("skipped");
  src->GetItemObject(src->AddObject("inner"))->AddValue("x", 1);

  const int at = doc.GetRoot()->CopyObject(src);
  TTxtObject* copy = doc.GetRoot()->GetItemObject(at);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "src");
  EXPECT_EQ(copy->GetOwner(), &doc);
  EXPECT_EQ(copy->GetInt(0), 3);
  ASSERT_NE(copy->FindListKey("l", 0), nullptr);
  EXPECT_EQ(copy->FindListKey("l", 0)->GetInt(0), 2);
  EXPECT_EQ(copy->FindListKey("l", 0)->GetString(1), "2");
  EXPECT_TRUE(copy->FindValueKey("q", 0)->WasQuoted);
  // The TTxtItem:: prefix is needed: on a value, GetInt(1) gives the number in thousandths, while
  // the base version counts comments.
  EXPECT_EQ(copy->FindValueKey("q", 0)->TTxtItem::GetInt(1), 0);  // no comments copied
  EXPECT_EQ(copy->GetSubIntValue("inner", "x"), 1);
  EXPECT_EQ(doc.GetRoot()->CopyObject(nullptr), -1);

  // Copying an object into itself, or into one of its own items, copies what it held before.
  TTxtObject* inner = src->FindObjectKey("inner", 0);
  // src holds entries 0 to 3, so its copy lands at 4. The copy has l, q and inner but not itself,
  // so the contents must be settled before the new entry is attached, or copying would never end.
  EXPECT_EQ(src->CopyObject(src), 4);
  TTxtObject* self = src->GetItemObject(4);
  EXPECT_EQ(self->Name, "src");
  EXPECT_EQ(self->GetInt(0), 3);
  EXPECT_EQ(self->GetSubIntValue("inner", "x"), 1);
  // By now src also holds the copy made above, so this copy has four entries: l, q, inner and src.
  // Its own inner holds only x, not the copy being made.
  EXPECT_EQ(inner->CopyObject(src), 1);
  EXPECT_EQ(inner->GetItemObject(1)->GetInt(0), 4);
  EXPECT_EQ(inner->GetItemObject(1)->FindObjectKey("inner", 0)->GetInt(0), 1);
  EXPECT_EQ(copy->CopyObjectContents(nullptr), 0);
}

TEST(TxtItem, Comments) {
  TTxtValue v("1", false);
  EXPECT_EQ(v.TTxtItem::GetInt(1), 0);
  EXPECT_EQ(v.AddComment("one"), 1);
  EXPECT_EQ(v.AddComment("two"), 2);
  v.SetComment(1, "TWO");
  v.SetComment(5, "ignored");
  EXPECT_EQ(v.GetComment(1), "TWO");
  EXPECT_EQ(v.GetComment(9), "");
  v.LineComment = "lc";
  EXPECT_TRUE(v.TTxtItem::GetBool(0));
  vcl::TStringList more;
  more.Add("three");
  // The same local list is passed to two calls, so neither may take it over. Appending returns the
  // new total, 2 + 1 = 3; assigning replaces the old comments and returns 1, and assigning null
  // drops them all.
  EXPECT_EQ(v.AppendComments(&more), 3);
  EXPECT_EQ(v.AppendComments(nullptr), 3);
  EXPECT_EQ(v.AssignComments(&more), 1);
  EXPECT_EQ(v.AssignComments(nullptr), 0);
  EXPECT_EQ(v.Comments, nullptr);
  EXPECT_EQ(v.LineComment, "");
}

}  // namespace
