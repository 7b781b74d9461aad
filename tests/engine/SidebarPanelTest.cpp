#include "engine/SidebarPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "DialogTestSupport.h"
#include "core/DataPath.h"
#include "engine/Button.h"

using namespace dialogtest;

namespace {

class CountingPanel : public SidebarPanel {
 public:
  using SidebarPanel::SidebarPanel;
  void ShowNext() override { ++next; }
  void ShowPrevious() override { ++previous; }
  bool IsNavigationBlocked() override { return blocked; }
  int next = 0, previous = 0;
  bool blocked = false;
};

// Takes every command the panel passes on.
class PassingPanel : public SidebarPanel {
 public:
  std::vector<int32_t> ids;

 protected:
  int PassCommand(int32_t id) override {
    ids.push_back(id);
    return 3;
  }
};

class SidebarPanelTest : public WidgetFixture {
 protected:
  void TearDown() override {
    picture.reset();
    std::strcpy(ModFolder, "");
    WidgetFixture::TearDown();
  }
  void ClearScreen() {
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 200; ++x) ScreenPixel(x, y) = 0;
  }
  std::unique_ptr<Button> picture;
};

TEST_F(SidebarPanelTest, DotAndCommaTurnThePagesUnlessNavigationIsBlocked) {
  CountingPanel panel;
  panel.DrawNavigation(0, 700);
  EXPECT_EQ(panel.forwardButton->x, 240);
  EXPECT_EQ(panel.backButton->x, 4);
  EXPECT_EQ(panel.backButton->y, 700);

  EXPECT_EQ(panel.HandleNavigation(Key('.').get()), kConsumed);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 0);
  EXPECT_EQ(panel.HandleNavigation(Key(',').get()), kConsumed);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 1);
  EXPECT_EQ(panel.HandleNavigation(Key('x').get()), kNotHandled);

  panel.blocked = true;
  EXPECT_EQ(panel.HandleNavigation(Key('.').get()), kNotHandled);
  EXPECT_EQ(panel.HandleNavigation(Key(',').get()), kNotHandled);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 1);
}

TEST_F(SidebarPanelTest, ClickOnTheForwardButtonShowsTheNextPage) {
  CountingPanel panel;
  panel.DrawNavigation(0, 700);
  const int32_t cx = panel.forwardButton->x + 2, cy = 702;
  TheInputState.leftButtonDown = true;
  panel.HandleNavigation(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(panel.HandleNavigation(Mouse(CKQEVT_MOUSELBUP, cx, cy).get()), kConsumed);
  EXPECT_EQ(panel.next, 1);
  EXPECT_EQ(panel.previous, 0);
}

TEST_F(SidebarPanelTest, RatingDotsByValueAgainstMaximum) {
  SidebarPanel panel;
  const int32_t step = panel.ratingDots->GetWidth() + 2;
  ASSERT_GT(step, 2);
  struct Case {
    float value, maximum;
    int32_t dots;
  } cases[] = {
      {0.0f, 10.0f, 1},  {10.0f, 10.0f, 5},  {5.0f, 10.0f, 3},   {9.99f, 10.0f, 5}, {2.0f, 10.0f, 1},
      {0.5f, 0.5f, 3},   {0.1f, 0.0f, 1},    {-4.0f, 10.0f, 1},  {1e30f, 1.0f, 5},  {3.0f, 1.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
    ClearScreen();
    panel.DrawRating(20, 10, c.value, c.maximum, false, 2);
    EXPECT_EQ(panel.lastRatings[2], c.dots);
    EXPECT_EQ(panel.ratingDots->currentFrame, c.dots - 1);
    // The middle of each drawn dot is painted; the place of the next one is not.
    const int32_t mid = panel.ratingDots->GetWidth() / 2;
    for (int32_t i = 0; i < c.dots; ++i) EXPECT_NE(ScreenPixel(20 + i * step + mid, 10 + mid), 0) << i;
    EXPECT_EQ(ScreenPixel(20 + c.dots * step + mid, 10 + mid), 0);
  }
}

TEST_F(SidebarPanelTest, CentredRatingStartsLeftOfThePointAndOnlySixSlotsRemember) {
  SidebarPanel panel;
  const int32_t step = panel.ratingDots->GetWidth() + 2;
  const int32_t mid = panel.ratingDots->GetWidth() / 2;
  ClearScreen();
  panel.DrawRating(100, 10, 10.0f, 10.0f, true, 5);
  const int32_t start = 100 - (5 * step / 2 - 2);
  EXPECT_NE(ScreenPixel(start + mid, 10 + mid), 0);
  EXPECT_EQ(ScreenPixel(start - step + mid, 10 + mid), 0);
  EXPECT_EQ(panel.lastRatings[5], 5);

  panel.DrawRating(100, 10, 0.0f, 10.0f, false, 6);
  panel.DrawRating(100, 10, 0.0f, 10.0f, false, -1);
  for (int32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(panel.lastRatings[slot], 0);
  EXPECT_EQ(panel.lastRatings[5], 5);
}

TEST_F(SidebarPanelTest, PanelCommandsStayWithThePanel) {
  PassingPanel panel;
  for (int32_t id : {56, 57, 60, 62, 63}) panel.OnCommand(id);
  EXPECT_EQ(panel.ids, (std::vector<int32_t>{56, 63}));
  EXPECT_EQ(panel.OnCommand(63), 3);
  EXPECT_EQ(panel.OnCommand(60), 0);

  SidebarPanel plain;
  EXPECT_EQ(plain.OnCommand(63), 0);
}

TEST_F(SidebarPanelTest, SymbolsAndBackgroundArePlaced) {
  SidebarPanel panel;
  EXPECT_EQ(panel.DrawSymbol(10, 12, 3), panel.symbols->GetWidth());
  EXPECT_EQ(panel.symbols->currentFrame, 3);
  EXPECT_EQ(panel.symbols->frameCount, 7);
  EXPECT_EQ(panel.ratingDots->frameCount, 5);
  EXPECT_EQ(panel.Draw(0), 0);
  EXPECT_EQ(panel.sidebarBackground->x, 0);
  EXPECT_EQ(panel.sidebarBackground->y, 96);
}

TEST_F(SidebarPanelTest, PicturesFallBackToThePlaceholder) {
  struct Case {
    const char* mod;
    const char* name;
    const char* shown;
  } cases[] = {
      {"", "", "gfx\\interface\\pics\\unknown.bmp"},
      {"", "gfx\\interface\\pics\\nobody.bmp", "gfx\\interface\\pics\\unknown.bmp"},
      {"", "gfx\\interface\\balk.bmp", "gfx\\interface\\balk.bmp"},
      {"gfx", "interface\\balk.bmp", "gfx\\interface\\balk.bmp"},
      {"", "..\\outside.bmp", "gfx\\interface\\pics\\unknown.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::strcpy(ModFolder, c.mod);
    MakePicture(picture, c.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->GetImageFileName(), c.shown);
    EXPECT_EQ(picture->frameCount, 1);
    EXPECT_EQ(picture->GetImagePalette(), GetPalette("leader_minister_palette.bmp"));
  }
}

}  // namespace
