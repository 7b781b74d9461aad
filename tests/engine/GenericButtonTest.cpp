#include "engine/GenericButton.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class GenericButtonTest : public WidgetFixture {};

TEST_F(GenericButtonTest, WidthsRoundUpToStockBitmaps) {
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
  EXPECT_LT(small.GetWidth(), large.GetWidth());
  EXPECT_GE(large.GetWidth(), bold->GetTextWidth("A much longer label on this button"));
}

TEST_F(GenericButtonTest, NegativeXCentresTheButton) {
  GenericButton b("OK", 7, -500, 40, 64, Display::backBuffer);
  EXPECT_EQ(b.value, 7);
  EXPECT_EQ(b.x, 500 - b.GetWidth() / 2);
  EXPECT_EQ(b.y, 40);
}

}  // namespace
