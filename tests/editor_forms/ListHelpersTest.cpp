/*
 * Checks the helpers the forms share: sorting and comparing list cells, refilling a list without
 * losing its selection, broadcasting messages between forms, and the wait cursor. Lists are filled
 * through an updater object that lives in a scope of its own, and the selection is looked at after
 * that scope has ended. The broadcast and cursor tests use small recording subclasses in place of
 * real forms and a real cursor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ListHelpers.h"

namespace {

using forms::TListItem;
using forms::TListView;

std::vector<std::string> Column0(const TListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->Caption);
  return out;
}

// The rows get no data pointer, so only their captions tell them apart. The updater ends on
// return, before the caller sorts.
void Fill(TListView& list, const std::vector<std::string>& cells) {
  forms::TLvUpdater lv(&list, true, false, true);
  for (const auto& c : cells) lv.Add(c, nullptr);
}

TEST(ListHelpers, SortCasesBothWaysAndThreeClicks) {
  TListView list;
  list.OnCompare = [](const TListItem* a, const TListItem* b, int code) {
    return forms::CompareListItems(a, b, code, false);
  };
  Fill(list, {"10", "9", "", "abc", "2.5"});
  // Numbers sort by value, so "9" comes before "10". The sign of Tag holds the direction, and each
  // click on the same column flips it. The empty cell stays last both ways.
  forms::ToggleColumnSort(&list, 0);
  EXPECT_EQ(Column0(list), (std::vector<std::string>{"abc", "2.5", "9", "10", ""}));
  EXPECT_EQ(list.Tag, 1);
  forms::ToggleColumnSort(&list, 0);
  EXPECT_EQ(Column0(list), (std::vector<std::string>{"10", "9", "2.5", "abc", ""}));
  EXPECT_EQ(list.Tag, -1);
  forms::ToggleColumnSort(&list, 0);
  EXPECT_EQ(Column0(list), (std::vector<std::string>{"abc", "2.5", "9", "10", ""}));
  EXPECT_EQ(list.Tag, 1);
}

TEST(ListHelpers, CompareTable) {
  struct Case {
    const char* a;
    const char* b;
    int code;
    bool textsFirst;
    int sign;
  } cases[] = {
      {"7", "7", 1, false, 0},           {"", "1", 1, false, 1},          {"", "1", -1, false, 1},
      {"1", "", -1, false, -1},          {"abc", "-1", 1, false, 1},      {"12 km", "11", 1, false, 1},
      {"abc", "abd", 1, false, -1},      {"abc", "abd", -1, false, 1},    {"abc", "0", 1, false, 1},
      // Three-way: the extremes compare without overflow.
      {"2147483647", "-2147483648", 1, false, 1}, {"-2147483648", "2147483647", 1, false, -1},
      // A text reading exactly the sentinel counts as text; the other cell is the number.
      {"99999.999", "abc", 1, false, 1}, {"99999.999", "abc", 1, true, -1}, {"99999.999", "abc", -1, false, 1},
  };
  for (const Case& c : cases) {
    TListItem a{c.a, {}, nullptr, -1, {}};
    TListItem b{c.b, {}, nullptr, -1, {}};
    // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1 before
    // comparing. An empty cell gives 1 for both codes, which is what keeps it at the bottom in
    // either direction.
    const int r = forms::CompareListItems(&a, &b, c.code, c.textsFirst);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b << " code " << c.code;
  }
  // Values are in thousandths: leading blanks are skipped, a fourth decimal is rounded (1234.5
  // becomes 1235), and text that is no number gives 0.
  EXPECT_EQ(forms::ParseFixedPoint3(" \t2.5"), 2500);
  EXPECT_EQ(forms::ParseFixedPoint3("1.2345"), 1235);
  EXPECT_EQ(forms::ParseFixedPoint3("x"), 0);
}

TEST(ListHelpers, ReselectByDataThenCaption) {
  // Only the addresses of these objects matter: they stand for the records behind the rows.
  vcl::TObject r1, r2, r3;
  TListView list;
  {
    forms::TLvUpdater lv(&list, true, false, true);
    lv.Add("one", &r1);
    lv.Add("two", &r2);
  }
  list.Select(list.Item(1));
  {  // record two renamed: found by Data
    forms::TLvUpdater lv(&list, true, true, true);
    lv.Add("one", &r1);
    lv.Add("zwei", &r2);
  }
  ASSERT_NE(list.Selected(), nullptr);
  EXPECT_EQ(list.Selected()->Data, &r2);
  EXPECT_EQ(list.VisibleItem(), list.Selected());
  {  // record gone: first item with the caption
    // The selected row was "zwei" with r2, and r2 is no longer added. Two rows share the caption,
    // so the first one, with r3, is taken.
    forms::TLvUpdater lv(&list, true, true, true);
    lv.Add("zwei", &r3);
    lv.Add("zwei", &r1);
  }
  ASSERT_NE(list.Selected(), nullptr);
  EXPECT_EQ(list.Selected()->Data, &r3);
  {  // neither matches
    // The row to find again is now "zwei" with r3. That r2 was selected earlier does not count, so
    // nothing is selected.
    forms::TLvUpdater lv(&list, true, true, true);
    lv.Add("drei", &r2);
  }
  EXPECT_EQ(list.Selected(), nullptr);
}

TEST(ListHelpers, ColumnsAndNullList) {
  TListView list;
  forms::TLvUpdater lv(&list, true, false, false);
  TListItem* item = lv.Add("a", nullptr);
  // The first flag picks "Yes" or "No"; the second turns a "No" into an empty cell.
  lv.AddColumn(true, false);
  lv.AddColumn(false, true);
  lv.AddColumn(false, false);
  EXPECT_EQ(item->SubItems, (std::vector<std::string>{"Yes", "", "No"}));
  // Column 0 is the caption and column n is SubItems[n - 1]. With three subitems, column 4 does
  // not exist and the text is dropped; column 3 replaces the "No".
  lv.SetColumn(item, 4, std::string("x"));
  lv.SetColumn(item, 3, std::string("y"));
  lv.SetColumn(item, 0, std::string("b"));
  EXPECT_EQ(item->SubItems, (std::vector<std::string>{"Yes", "", "y"}));
  EXPECT_EQ(item->Caption, "b");
  // A null list is allowed: every call does nothing and returns null or 0.
  forms::TLvUpdater none(nullptr, true, true, true);
  EXPECT_EQ(none.Add("x", nullptr), nullptr);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(forms::SelectItemByData(nullptr, nullptr), nullptr);
}

struct Recorder : forms::TForm {
  std::vector<int>* log;
  int id;
  std::function<void(forms::TMessage&)> also;
  Recorder(std::vector<int>* l, int i) : log(l), id(i) {}
  void Dispatch(forms::TMessage& m) override {
    // Form and message share one number: 21026 is form 2 receiving 1026. It is logged before the
    // reaction runs, so a nested broadcast appears after the message that caused it.
    log->push_back(id * 10000 + m.Msg);
    if (also) also(m);
  }
};

TEST(ListHelpers, NotifyFormsSkipsSenderReentersAndSkipsClosed) {
  std::vector<int> log;
  Recorder a(&log, 1);
  Recorder b(&log, 2);
  // On the heap, so that it can be destroyed in the middle of a broadcast.
  auto* c = new Recorder(&log, 3);
  // b answers 1026 with 1031, as the main form does; it also closes c.
  b.also = [&](forms::TMessage& m) {
    if (m.Msg == 1026) {
      delete c;
      c = nullptr;
      forms::NotifyForms(1031, &b, nullptr, nullptr);
    }
  };
  // The sender a is skipped and b logs 21026, then deletes c and sends 1031, which reaches a as
  // 11031 but not b itself. The outer broadcast then goes on without touching the deleted c.
  forms::NotifyForms(1026, &a, nullptr, nullptr);
  EXPECT_EQ(log, (std::vector<int>{21026, 11031}));
}

struct CountingSink : forms::TCursorSink {
  int depth = 0, most = 0;
  void PushWait() override { most = std::max(most, ++depth); }
  void PopWait() override { --depth; }
};

TEST(ListHelpers, HourGlassUndoesOnThrow) {
  CountingSink sink;
  forms::SetCursorSink(&sink);
  try {
    // Unwinding destroys this object and so pops the cursor. A final depth of 0 would also hold if
    // nothing had been pushed, hence the check that the peak was 1.
    forms::THourGlass wait;
    throw 1;
  } catch (int) {
  }
  // The sink is a local object, so it is unregistered before it goes out of scope.
  forms::SetCursorSink(nullptr);
  EXPECT_EQ(sink.depth, 0);
  EXPECT_EQ(sink.most, 1);
}

}  // namespace
