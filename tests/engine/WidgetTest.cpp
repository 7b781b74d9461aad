/*
 * Checks the edges of the widget hit test, the cutting of label texts to a width and to the
 * label's buffers, and the colours and centring of drawn labels. Texts are measured with the
 * fixture's test font, in which 'A' is 6 pixels wide and '.' is 2, and drawing is checked by
 * reading single pixels from a 16-bit canvas in memory.
 */
#include "engine/Widget.h"

#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "engine/CImage.h"

namespace {

using namespace enginetest;

class WidgetTest : public WidgetFixture {};

class Box : public Widget {
 public:
  int32_t GetWidth() override { return 10; }
  int32_t GetHeight() override { return 5; }
};

// The box covers x 20 to 30 and y 30 to 35, so only 21 to 29 and 31 to 34 count as hits.
TEST_F(WidgetTest, HitTestExcludesAllFourEdges) {
  Box box;
  box.SetPosition(20, 30);
  EXPECT_TRUE(box.HitTest(21, 31));
  EXPECT_TRUE(box.HitTest(29, 34));
  EXPECT_FALSE(box.HitTest(20, 32));
  EXPECT_FALSE(box.HitTest(30, 32));
  EXPECT_FALSE(box.HitTest(25, 30));
  EXPECT_FALSE(box.HitTest(25, 35));
}

TEST_F(WidgetTest, LabelsCutTextsTooWideWithDots) {
  // 14 characters of 6 = 84 > 60: 60 - 3 dots of 2 leaves 54, nine characters.
  TextLabel label(&font, "AAAAAAAAAAAAAA", 60, 0, false, false);
  EXPECT_STREQ(label.shownText, "AAAAAAAAA...");
  EXPECT_STREQ(label.fullText, "AAAAAAAAAAAAAA");
  EXPECT_EQ(label.GetHeight(), 10);
  EXPECT_EQ(label.GetWidth(), 60);
  // Ten characters of 6 are exactly 60, which still fits without dots.
  TextLabel fits(&font, "AAAAAAAAAA", 60, 0, false, false);
  EXPECT_STREQ(fits.shownText, "AAAAAAAAAA");
  // Texts up to 8191 characters stay inside the label's buffers.
  const std::string huge(8191, 'A');
  TextLabel cut(&font, huge.c_str(), 10000, 0, false, false);
  // One place stays for the terminating zero.
  EXPECT_EQ(std::string(cut.shownText).size(), size_t(kLabelTextSize - 4 + 3));
  EXPECT_EQ(std::string(cut.shownText).substr(kLabelTextSize - 4), "...");
  // 8191 * 6 = 49146 pixels fit this width, so here the buffer alone cuts the text.
  TextLabel narrow(&font, huge.c_str(), 100000000, 0, false, false);
  EXPECT_EQ(std::string(narrow.shownText).size(), size_t(kLabelTextSize - 1));
}

TEST_F(WidgetTest, SelectableItemsDrawHighlightedWhiteAndDisabledGrey) {
  CImage canvas(100, 20, 16, kMemorySystem);
  SelectableTextLabel item(&font, "A", 50, 1, TypedId(2, 3));
  item.destination = &canvas;
  item.colour = RgbTo16(200, 0, 0);
  item.enabled = true;
  item.Draw(0);
  EXPECT_EQ(Pixel16(canvas, 0, 0), RgbTo16(200, 0, 0));
  EXPECT_EQ(Pixel16(canvas, 6, 1), 0);  // shadowed
  item.Highlight(50);
  item.Draw(0);
  EXPECT_EQ(Pixel16(canvas, 0, 0), RgbTo16(255, 255, 255));
  // The highlight is not taken back first: grey is expected over white.
  item.enabled = false;
  item.Draw(0);
  EXPECT_EQ(Pixel16(canvas, 0, 0), RgbTo16(127, 127, 127));
  // The shadowed centred form of a selectable item is centred on x itself.
  canvas.Fill(0x1234);
  item.centred = true;
  item.SetPosition(30, 0);
  item.Draw(0);
  // 'A' is 6 wide, so its left edge is 30 - 3 = 27.
  EXPECT_EQ(Pixel16(canvas, 27, 0), RgbTo16(127, 127, 127));
  EXPECT_EQ(Pixel16(canvas, 26, 0), 0x1234);
  // A plain label is centred on the middle of its width.
  canvas.Fill(0x1234);
  TextLabel label(&font, "A", 40, RgbTo16(0, 0, 200), true, true);
  label.destination = &canvas;
  label.SetPosition(10, 0);
  label.Draw(0);
  // The middle is 10 + 40 / 2 = 30, which gives 27 again.
  EXPECT_EQ(Pixel16(canvas, 27, 0), RgbTo16(0, 0, 200));
  EXPECT_EQ(Pixel16(canvas, 26, 0), 0x1234);
}

}  // namespace
