#include "shell/ProgressBar.h"

#include <gtest/gtest.h>

#include "FrontEndFixture.h"

namespace {

using frontendtest::FrontEndFixture;

class ProgressBarTest : public FrontEndFixture {
 protected:
  // Painted columns of row y, counted from x while they differ from the background.
  static int PaintedRun(int x, int y, uint16_t background) {
    int n = 0;
    while (x + n < Display::backBuffer->width && Screen(x + n, y) != background) ++n;
    return n;
  }
};

TEST_F(ProgressBarTest, FillDecidesTheColumnsPainted) {
  struct Case {
    int32_t fill, value;
    uint32_t maximum;
    int columns;
  } cases[] = {
      {100, 1, 100, 401},  // one column more than the width
      {50, 1, 100, 201},   // half the width plus one
      {100, 0, 100, 0},    // no value, no bar
      {100, 5, 0, 0},      // no maximum, no bar
      {0, 5, 100, 0},
      {250, 5, 100, 401},  // more than full is full
      {-20, 5, 100, 0},    // less than nothing is nothing, and the walk ends
  };
  for (const Case& c : cases) {
    Display::backBuffer->Fill(0);
    ProgressBar bar(c.maximum, 400, 255, 255, 255);
    bar.framed = bar.labelled = 0;
    bar.solid = 1;
    bar.x = 100;
    bar.y = 50;
    bar.height = 4;
    bar.fill = c.fill;
    bar.value = c.value;
    EXPECT_EQ(bar.Draw(0), 0);
    EXPECT_EQ(PaintedRun(100, 50, 0), c.columns) << "fill " << c.fill << " value " << c.value;
    EXPECT_EQ(PaintedRun(100, 54, 0), c.columns) << "height + 1 rows";
    EXPECT_EQ(PaintedRun(100, 55, 0), 0);
    EXPECT_EQ(Screen(99, 50), 0);
  }
}

TEST_F(ProgressBarTest, ShadedBarStartsBlackAndEndsInItsColour) {
  Display::backBuffer->Fill(RgbTo16(0, 0, 255));
  ProgressBar bar(100, 400, 26, 101, 0);
  bar.framed = bar.labelled = 0;
  bar.fill = 100;
  bar.value = 100;
  bar.x = 10;
  bar.y = 10;
  bar.Draw(0);
  EXPECT_EQ(Screen(10, 10), RgbTo16(0, 0, 0));
  EXPECT_EQ(Screen(410, 10), RgbTo16(26, 101, 0));
  EXPECT_EQ(Screen(210, 25), RgbTo16(13, 50, 0));
  EXPECT_EQ(Screen(411, 10), RgbTo16(0, 0, 255));
}

TEST_F(ProgressBarTest, FrameAndLabel) {
  const uint16_t grey = RgbTo16(100, 100, 100);
  Display::backBuffer->Fill(grey);
  ProgressBar bar(100, 400, 26, 101, 0);
  bar.x = 100;
  bar.y = 100;
  bar.value = 0;  // only the frame and the number
  bar.Draw(0);
  EXPECT_EQ(Screen(98, 98), RgbTo16(172, 172, 172));
  EXPECT_EQ(Screen(99, 99), RgbTo16(65, 65, 65));
  EXPECT_EQ(Screen(502, 110), RgbTo16(65, 65, 65));
  EXPECT_EQ(Screen(501, 110), RgbTo16(172, 172, 172));
  EXPECT_EQ(Screen(150, 114), HalfBrightness(grey)) << "the inside is darkened";
  EXPECT_EQ(Screen(150, 130), grey);
  bool label = false;
  for (int y = 101; y < 116; ++y)
    for (int x = 290; x < 310; ++x) label |= Screen(x, y) != HalfBrightness(grey);
  EXPECT_TRUE(label) << "the 0 is drawn in the middle";
}

TEST_F(ProgressBarTest, FullBarAcrossTheWholeScreenStaysOnIt) {
  Display::backBuffer->Fill(0);
  ProgressBar bar(100, 1024, 255, 255, 255);
  bar.framed = bar.labelled = 0;
  bar.solid = 1;
  bar.fill = 100;
  bar.value = 100;
  bar.y = 767;  // the last row: one column past the edge would leave the image
  bar.Draw(0);
  EXPECT_EQ(Screen(1023, 767), 0xFFFF);
  EXPECT_EQ(Screen(0, 767), 0xFFFF);
}

}  // namespace
