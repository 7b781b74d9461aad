/*
 * Drives a drop-down box through the events a player would cause and checks its entries, its
 * selection and whether its list is open. Click and Open turn screen points into mouse events, and
 * the tests read the result from the box itself.
 */
#include "engine/DropDown.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class DropDownTest : public WidgetFixture {
 protected:
  // The shared button state is set before each event so that state and message agree. A tick
  // follows the release, and callers check the box after it.
  void Click(DropDown& d, int32_t x, int32_t y) {
    TheInputState.leftButtonDown = true;
    d.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    TheInputState.leftButtonDown = false;
    d.HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
    d.HandleEvent(Tick().get());
  }
  void Open(DropDown& d) {
    Button* b = d.openButton.get();
    Click(d, b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2);
  }
};

// The three spellings of Germany collapse into one entry that keeps the first value, 1, so five
// additions leave three entries.
TEST_F(DropDownTest, EntriesAreUniqueAndUpperCase) {
  DropDown d(200, 150, 0);
  d.AddItem("Germany", 1, true);
  d.AddItem("GERMANY", 2, true);
  d.AddText("germany");
  d.AddItem("France", 3, true);
  d.AddText("Neutral");
  EXPECT_EQ(d.list->GetCount(), 3u);
  EXPECT_STREQ(d.GetSelectedText(), "GERMANY");
  EXPECT_EQ(d.GetSelectedValue(), 1);
  for (auto it = d.list->Begin(); it.IsValid();) {
    auto* label = static_cast<TextLabel*>(it.Next().GetNode()->value);
    EXPECT_STRNE(label->fullText, "France");
    EXPECT_STRNE(label->fullText, "Neutral");
  }
  d.SelectByValue(3);
  EXPECT_STREQ(d.GetSelectedText(), "FRANCE");
  d.RemoveByValue(3);
  EXPECT_EQ(d.GetSelectedValue(), -1);
  EXPECT_EQ(d.GetSelectedText(), nullptr);
  EXPECT_EQ(d.list->GetCount(), 2u);
  d.Draw(0);
}

TEST_F(DropDownTest, ItsEmptyTextOutlivesAReloadOfTheTexts) {
  char* text = new char[16];
  std::strcpy(text, "(none)");
  TheTextDatabase.Insert("DROPDOWN_NO_SELECTION", text);
  DropDown d(200, 150, 0);
  TheTextDatabase.ClearAll();  // what a change of language does to the old texts
  EXPECT_EQ(d.noSelectionText, "(none)");
  d.Draw(0);
}

TEST_F(DropDownTest, ChoosingFromTheOpenList) {
  DropDown d(200, 150, 1);
  d.SetPosition(100, 100);
  d.AddItem("One", 1, true);
  d.AddItem("Two", 2, false);
  d.AddItem("Three", 3, true);
  Open(d);
  ASSERT_FALSE(d.IsCollapsed());
  d.Draw(0);
  const int32_t rowH = GetFont("gfx\\fonts\\eurostilecond14.bmp")->cellHeight;
  // The second row's flag is clear: the choice stays and the box stays open.
  Click(d, 120, 100 + 23 + rowH + rowH / 2);
  EXPECT_EQ(d.GetSelectedValue(), 1);
  EXPECT_FALSE(d.IsCollapsed());
  // Row 2 is "Three", whose flag is set, so this click both selects and closes.
  Click(d, 120, 100 + 23 + 2 * rowH + rowH / 2);
  EXPECT_EQ(d.GetSelectedValue(), 3);
  EXPECT_TRUE(d.IsCollapsed());
}

// A right press outside leaves the box open, while a move or a left click there closes it and
// keeps the selection.
TEST_F(DropDownTest, PointerOutsideTheOpenBoxClosesIt) {
  DropDown d(200, 150, 0);
  d.SetPosition(100, 100);
  d.AddItem("One", 1, true);
  Open(d);
  ASSERT_FALSE(d.IsCollapsed());
  d.HandleEvent(Mouse(CKQEVT_MOUSERBDOWN, 600, 600).get());
  EXPECT_FALSE(d.IsCollapsed());
  d.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 600, 600).get());
  EXPECT_TRUE(d.IsCollapsed());
  Open(d);
  Click(d, 600, 600);
  EXPECT_TRUE(d.IsCollapsed());
  EXPECT_EQ(d.GetSelectedValue(), 1);
}

}  // namespace
