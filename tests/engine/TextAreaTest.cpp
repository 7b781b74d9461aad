/*
 * Checks how a text area breaks text into lines, scrolls them and reports clicks, by calling it
 * directly and by sending it mouse, wheel and tick events. Text enters through WrapText or
 * AddLine, and firstVisible says which line the view starts at. That index stays between 0 and the
 * line count less the visible rows, whether the wheel, the buttons or the thumb move it.
 */
#include "engine/TextArea.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class TextAreaTest : public WidgetFixture {
 protected:
  // The two null arguments leave out the scroll button pictures, so the test that clicks those
  // buttons builds its own area.
  std::unique_ptr<TextArea> Make(int32_t width, int32_t rows) {
    Font* f = GetFont("gfx\\fonts\\eurostilecond14.bmp");
    return std::make_unique<TextArea>(16, 0, width, rows, "", f, f, nullptr, nullptr, false);
  }
};

TEST_F(TextAreaTest, LineBreaksAndLongWords) {
  auto a = Make(300, 10);
  // The escaped text holds a backslash and an n, not a newline; the wrapper breaks at either form.
  // Each line starts with the colour code again, and the last one gains a space.
  a->WrapText("first\\nsecond", "%777", false);
  ASSERT_EQ(a->lineCount, 2);
  EXPECT_EQ(a->lines[0].text, "%777first");
  EXPECT_EQ(a->lines[1].text, "%777second ");

  auto b = Make(300, 10);
  b->WrapText("one\ntwo", "%777", false);
  EXPECT_EQ(b->lineCount, 2);

  // A word wider than the area breaks at the character that overflows.
  auto c = Make(40, 10);
  c->WrapText("WWWWWWWWWWWWWWWWWWWW", "%777", false);
  ASSERT_GE(c->lineCount, 2);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  for (int i = 0; i < c->lineCount; ++i) EXPECT_EQ(c->lines[i].text.rfind("%777", 0), 0u) << i;
  // Dropping the four-character code from each line and joining the rest shows that no letter is
  // lost or doubled at a break.
  std::string joined;
  for (int i = 0; i < c->lineCount; ++i) joined += c->lines[i].text.substr(4);
  EXPECT_EQ(joined, "WWWWWWWWWWWWWWWWWWWW ");
}

TEST_F(TextAreaTest, LongRunsOfColourCodesStayWithinTheLineBuffer) {
  std::string codes;
  for (int i = 0; i < 300; ++i) codes += "%777";
  auto a = Make(300, 10);
  // 300 codes make 1200 characters without a space or newline, so the wrapper itself has to split
  // them.
  a->WrapText(codes.c_str(), "%333", false);
  ASSERT_GE(a->lineCount, 2);
  for (int i = 0; i < a->lineCount; ++i) EXPECT_LT(a->lines[i].text.size(), kWrapBufferSize);
}

TEST_F(TextAreaTest, NewLinesScrollIntoViewAndTheWheelScrollsBack) {
  auto a = Make(300, 3);
  // Five lines in three rows: adding scrolls to the end, and 5 - 3 = 2 becomes the first visible
  // line.
  for (int i = 0; i < 5; ++i) a->AddLine(("line " + std::to_string(i)).c_str(), i, true, TypedId(), nullptr);
  EXPECT_TRUE(a->scrollable);
  EXPECT_EQ(a->firstVisible, 2);
  EXPECT_EQ(a->HandleEvent(Wheel(1, 100, 20).get()), kConsumed);
  EXPECT_EQ(a->firstVisible, 1);
  a->HandleEvent(Wheel(5, 100, 20).get());
  EXPECT_EQ(a->firstVisible, 0);
  a->HandleEvent(Wheel(-9, 100, 20).get());
  EXPECT_EQ(a->firstVisible, 2);
  a->Draw(0);
}

TEST_F(TextAreaTest, ScrollButtonsAndThumbMoveTheFirstVisibleLine) {
  Font* f = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  TextArea a(16, 0, 300, 3, "", f, f, "gfx\\interface\\btn_pil_down.bmp", "gfx\\interface\\btn_pil_up.bmp", false);
  for (int i = 0; i < 8; ++i) a.AddLine(("line " + std::to_string(i)).c_str(), i, true, TypedId(), nullptr);
  ASSERT_TRUE(a.scrollable);
  ASSERT_EQ(a.firstVisible, 5);
  a.Draw(0);
  ASSERT_NE(a.upButton, nullptr);
  ASSERT_NE(a.downButton, nullptr);
  // The up button at the right edge of the first row, the down one below the last line.
  EXPECT_EQ(a.upButton->x + a.upButton->GetWidth(), a.right);
  EXPECT_EQ(a.upButton->y, a.top);
  EXPECT_EQ(a.downButton->y, a.bottom + 8);

  // The view is read only after the tick that follows the release.
  auto clickOn = [&](Button* b) {
    const int32_t cx = b->x + b->GetWidth() / 2, cy = b->y + b->GetHeight() / 2;
    TheInputState.leftButtonDown = true;
    a.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    TheInputState.leftButtonDown = false;
    a.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
    a.HandleEvent(Tick().get());
  };
  clickOn(a.upButton.get());
  EXPECT_EQ(a.firstVisible, 4);
  clickOn(a.downButton.get());
  clickOn(a.downButton.get());  // never past the last full view
  EXPECT_EQ(a.firstVisible, 5);

  a.HandleEvent(Wheel(9, 100, a.top + 5).get());
  ASSERT_EQ(a.firstVisible, 0);
  a.Draw(0);
  // Grab the thumb and pull it past the bottom of the track: the last view shows.
  Button* thumb = a.thumb.get();
  const int32_t tx = thumb->x + thumb->GetWidth() / 2, ty = thumb->y + thumb->GetHeight() / 2;
  TheInputState.leftButtonDown = true;
  EXPECT_EQ(a.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, tx, ty).get()), kConsumed);
  ASSERT_TRUE(thumb->IsDown());
  SetPointer(tx, 760);
  EXPECT_EQ(a.HandleEvent(Mouse(CKQEVT_MOUSELBHELD, tx, 760).get()), kConsumed);
  EXPECT_EQ(a.firstVisible, 5);
  // And back above the top: the first line.
  SetPointer(tx, 0);
  a.HandleEvent(Mouse(CKQEVT_MOUSELBHELD, tx, 0).get());
  EXPECT_EQ(a.firstVisible, 0);
  TheInputState.leftButtonDown = false;
  a.HandleEvent(Mouse(CKQEVT_MOUSELBUP, tx, 0).get());
  EXPECT_FALSE(a.thumbDragged);
  EXPECT_FALSE(thumb->IsDown());
}

TEST_F(TextAreaTest, ClicksReportClickableLinesOnly) {
  auto a = Make(300, 5);
  a->AddLine("plain", 1, false, TypedId(), nullptr);
  a->AddLine("link", 2, true, TypedId(), "alternative");
  // Rows are 14 pixels apart, so firstY + 3 is in the first line and 14 more is in the second.
  const int32_t firstY = a->top + 14 + 10;
  EXPECT_EQ(a->HandleEvent(Mouse(CKQEVT_MOUSELBUP, 50, firstY + 3).get()), kNotHandled);
  EXPECT_EQ(a->clickedLine, -1);
  EXPECT_EQ(a->HandleEvent(Mouse(CKQEVT_MOUSELBDOUBLECLICK, 50, firstY + 14 + 3).get()), kConsumed);
  EXPECT_EQ(a->clickedLine, 1);
  EXPECT_TRUE(a->doubleClicked);
  // clickedLine is the index 1, while GetClickedValue gives the 2 passed to AddLine.
  EXPECT_EQ(a->GetClickedValue(), 2);
  EXPECT_STREQ(a->GetClickedAltText(), "alternative");
}

}  // namespace
