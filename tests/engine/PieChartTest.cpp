/*
 * Checks the pie picture by reading single pixels after Render. Each segment has a colour and a
 * value, and its share of the sum becomes its share of the circle, painted clockwise from the top
 * in list order. Pixels outside the disc keep the colour key. Changes to the segments show up once
 * Render is called again.
 */
#include "engine/PieChart.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "engine/CImageBase.h"

using namespace dialogtest;

namespace {

class PieChartTest : public WidgetFixture {
 protected:
  static uint16_t Pixel(PieChart& pie, int32_t x, int32_t y) {
    CImageBase* img = pie.image;
    const uint8_t* base = img->Lock();
    // The pitch is in bytes, so the row is found on the byte pointer before the cast to 16-bit
    // pixels.
    const uint16_t p = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(y) * img->pitch)[x];
    img->Unlock();
    return p;
  }
  static void Add(PieChart& pie, uint16_t colour, float value) { pie.segments.AddTail(new PieSegment{colour, value}); }

  const uint16_t red = RgbTo16(200, 0, 0);
  const uint16_t blue = RgbTo16(0, 0, 200);
};

TEST_F(PieChartTest, OneSegmentIsAFilledDisc) {
  PieChart dot(16, 16, nullptr);
  Add(dot, red, 3.0f);
  dot.Render();
  for (auto [x, y] : {std::pair{8, 8}, {8, 2}, {13, 8}, {3, 8}, {8, 13}, {5, 5}, {11, 11}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(Pixel(dot, x, y), red);
  }
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_EQ(Pixel(dot, x, y), Display::colorKey);
  EXPECT_TRUE(dot.image->hasTransparentPixels);
}

// A zero sum gives no usable shares, so the whole picture must stay transparent.
TEST_F(PieChartTest, ValuesSummingToZeroLeaveThePieEmpty) {
  PieChart pie(32, 32, nullptr);
  Add(pie, red, 0.0f);
  Add(pie, blue, 0.0f);
  pie.Render();
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(Pixel(pie, x, y), Display::colorKey) << x << "," << y;

  // An old picture goes too.
  pie.Clear();
  EXPECT_EQ(pie.segments.GetCount(), 0u);
  Add(pie, red, 1.0f);
  pie.Render();
  EXPECT_EQ(Pixel(pie, 16, 16), red);
  pie.Clear();
  pie.Render();
  EXPECT_EQ(Pixel(pie, 16, 16), Display::colorKey);
}

TEST_F(PieChartTest, TwoEqualSegmentsSplitRightThenLeft) {
  PieChart pie(40, 40, nullptr);
  Add(pie, red, 5.0f);
  Add(pie, blue, 5.0f);
  pie.Render();
  for (int32_t y : {8, 20, 32}) {
    // Columns 28 and 11 mirror each other across the 40-pixel width, so each half is probed at the
    // same distance from the middle.
    EXPECT_EQ(Pixel(pie, 28, y), red) << y;
    EXPECT_EQ(Pixel(pie, 11, y), blue) << y;
  }
}

TEST_F(PieChartTest, QuarterSegmentFillsTheTopRight) {
  PieChart pie(40, 40, nullptr);
  Add(pie, red, 1.0f);
  Add(pie, blue, 3.0f);
  pie.Render();
  // One part of four is a quarter turn from the top, and rows count downwards, so row 10 is in the
  // upper half.
  EXPECT_EQ(Pixel(pie, 28, 10), red);
  EXPECT_EQ(Pixel(pie, 28, 30), blue);
  EXPECT_EQ(Pixel(pie, 11, 10), blue);
}

TEST_F(PieChartTest, NegativeValuesNeverPaintMoreThanOneTurn) {
  PieChart pie(20, 20, nullptr);
  Add(pie, red, 1000.0f);
  // The sum is about 0.01, and 1000 / 0.01 is 100000 turns. The painting must stop after one turn,
  // which leaves nothing for the second segment.
  Add(pie, blue, -999.99f);  // the first share is near 100000 pies
  pie.Render();
  EXPECT_EQ(Pixel(pie, 10, 10), red);
  EXPECT_EQ(Pixel(pie, 4, 10), red);
  EXPECT_EQ(Pixel(pie, 16, 10), red);
}

}  // namespace
