/*
 * Checks how a GenericButton chooses its stock bitmap, follows its label's width, draws the label
 * into its four frames and places itself. A width asked for is rounded up to a stock width, which
 * then names the bitmap file; a width of 0 lets the label decide. The drawing case compares
 * buttons of equal width pixel by pixel, so that whatever differs from an unlabelled button must
 * be label.
 */
#include "engine/GenericButton.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class GenericButtonTest : public WidgetFixture {};

TEST_F(GenericButtonTest, WidthsRoundUpToStockBitmaps) {
  // Pairs of the width asked for and the stock width expected. An exact match is kept (28 gives
  // 28), one more moves to the next size (29 gives 40), and anything above the largest stays at
  // 600.
  const std::pair<int32_t, int32_t> cases[] = {{1, 28},    {28, 28},   {29, 40},   {64, 64},   {65, 86},
                                               {86, 86},   {87, 120},  {200, 228}, {505, 600}, {600, 600},
                                               {5000, 600}};
  for (auto [asked, stock] : cases) EXPECT_EQ(GenericButtonStockWidth(asked), stock) << asked;

  Font* bold = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  GenericButton ok("OK", bold, 64);
  EXPECT_STREQ(ok.GetImageFileName(), "gfx\\interface\\genericbutton64.bmp");
  EXPECT_EQ(ok.frameCount, 4);
  EXPECT_STREQ(ok.GetName(), "OK");
  GenericButton wide("OK", bold, 65);
  EXPECT_STREQ(wide.GetImageFileName(), "gfx\\interface\\genericbutton86.bmp");
  GenericButton widest("OK", bold, 900);
  EXPECT_STREQ(widest.GetImageFileName(), "gfx\\interface\\genericbutton600.bmp");
}

TEST_F(GenericButtonTest, WidthZeroFollowsTheLabel) {
  Font* bold = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  GenericButton small("OK", bold, 0);
  GenericButton large("A much longer label on this button", bold, 0);
  // Compared with each other and with the text's own width rather than with fixed numbers, so the
  // case holds whatever the font measures.
  EXPECT_LT(small.GetWidth(), large.GetWidth());
  EXPECT_GE(large.GetWidth(), bold->GetTextWidth("A much longer label on this button"));
}

TEST_F(GenericButtonTest, LabelIsDrawnIntoEveryFrameInThatStatesColour) {
  Font* bold = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  // The unlabelled button has the same stock width as the others, so it shows what the bare bitmap
  // looks like at each pixel.
  GenericButton blank("", bold, 120);
  GenericButton labelled("OK", bold, 120);
  GenericButton pressed;
  pressed.Build("OK", bold, 120, "NO");
  ASSERT_NE(labelled.image, nullptr);
  ASSERT_EQ(labelled.image->width, blank.image->width);
  auto at = [](const GenericButton& b, int x, int y) {
    return reinterpret_cast<const uint16_t*>(b.image->surface + static_cast<size_t>(y) * b.image->pitch)[x];
  };
  // Indexed by frame: the label's colour in frame k is colours[k].
  const uint16_t colours[4] = {RgbTo16(0, 0, 0), RgbTo16(126, 127, 127), RgbTo16(127, 127, 127),
                               RgbTo16(100, 100, 100)};
  const int32_t w = labelled.frameWidth;
  for (int k = 0; k < 4; ++k) {
    // Frame k covers the columns from k * w up to, but not including, (k + 1) * w. Each label
    // pixel must have exactly its frame's colour, so blending with the background would fail here.
    int changed = 0, pressedDiffers = 0;
    for (int y = 0; y < labelled.image->height; ++y)
      for (int x = k * w; x < (k + 1) * w; ++x) {
        if (at(labelled, x, y) != at(blank, x, y)) {
          ++changed;
          EXPECT_EQ(at(labelled, x, y), colours[k]) << "frame " << k << " at " << x << "," << y;
        }
        if (at(pressed, x, y) != at(labelled, x, y)) ++pressedDiffers;
      }
    // Without this, a frame that got no label at all would pass, as the colour check above would
    // never run.
    EXPECT_GT(changed, 0) << "frame " << k;
    // Only the pressed frame shows the pressed text.
    if (k == 2) EXPECT_GT(pressedDiffers, 0);
    else EXPECT_EQ(pressedDiffers, 0) << "frame " << k;
  }
}

TEST_F(GenericButtonTest, NegativeXCentresTheButton) {
  GenericButton b("OK", 7, -500, 40, 64, Display::backBuffer);
  EXPECT_EQ(b.value, 7);
  // The negative x gives the centre, here 500, and the button starts half its width to the left:
  // one 64 wide would start at 468.
  EXPECT_EQ(b.x, 500 - b.GetWidth() / 2);
  EXPECT_EQ(b.y, 40);
}

}  // namespace
