/*
 * Checks how a dialog is sized, framed, placed, dragged and closed, and how a game screen stacks
 * several windows. Each test builds its dialogs on WidgetFixture, then reads pixels of their
 * background or feeds events straight to HandleEvent. The drawing tests hand windows to the
 * fixture's screen, call Draw, and only then read the back buffer and IsPointCovered. Frame
 * pieces, the cascade position and the input state live outside the dialogs, so the order of steps
 * within a test matters.
 */
#include "engine/Dialog.h"

#include <gtest/gtest.h>

#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class DialogTest : public WidgetFixture {};

TEST_F(DialogTest, SizesRoundDownToWholeTilesAndNeverBelowThreeTiles) {
  struct Case {
    int32_t w, h, kind, wantW, wantH;
  } cases[] = {
      {10, 10, kFrameKind16, 48, 48},  {100, 70, kFrameKind16, 96, 64}, {10, 10, kFrameKind8, 24, 24},
      {100, 70, kFrameKind8, 96, 64},  {63, 17, kFrameKindTooltip, 56, 24},
  };
  // Each side is rounded on its own. For the tooltip kind, 63 drops to 7 tiles of 8, which is 56,
  // while 17 would drop to 16 and is lifted to the minimum of 3 * 8 = 24.
  for (const Case& c : cases) {
    const Point at{100, 100};
    Dialog d(&at, c.w, c.h, c.kind);
    EXPECT_EQ(d.width, c.wantW) << c.w << "x" << c.h << " kind " << c.kind;
    EXPECT_EQ(d.height, c.wantH) << c.w << "x" << c.h << " kind " << c.kind;
    EXPECT_EQ(d.background->width, c.wantW);
    EXPECT_EQ(d.background->height, c.wantH);
  }
}

TEST_F(DialogTest, FramePiecesTileTheBackground) {
  const Point at{100, 100};
  Dialog d(&at, 48, 48, kFrameKind16);
  // The corners come from the corner pieces, the middle from the centre piece.
  DialogFrameSet* set = GetDialogFrameSet(kFrameKind16);
  ASSERT_NE(set, nullptr);
  // The pitch counts bytes, so the row offset is added to the byte pointer before the cast to
  // 16-bit pixels.
  auto piecePixel = [](Drawable* p, int x, int y) {
    return reinterpret_cast<uint16_t*>(p->image->surface + static_cast<size_t>(y) * p->image->pitch)[x];
  };
  auto bgPixel = [&](int x, int y) {
    return reinterpret_cast<uint16_t*>(d.background->surface + static_cast<size_t>(y) * d.background->pitch)[x];
  };
  EXPECT_EQ(bgPixel(0, 0), piecePixel(set->pieces[DialogFrameSet::kTopLeft], 0, 0));
  // 48 x 48 is three 16-pixel tiles each way, so background pixel 47 is pixel 47 - 32 = 15 of the
  // last piece, and 24 is pixel 24 - 16 = 8 of the middle one.
  EXPECT_EQ(bgPixel(47, 47), piecePixel(set->pieces[DialogFrameSet::kBottomRight], 15, 15));
  EXPECT_EQ(bgPixel(24, 24), piecePixel(set->pieces[DialogFrameSet::kCentre], 8, 8));
}

TEST_F(DialogTest, TintRecoloursTheSharedBorderPiecesButKeepsBlackGreyKeyAndCentre) {
  DialogFrameSet* set = GetDialogFrameSet(kFrameKind8);
  ASSERT_NE(set, nullptr);
  auto pixel = [](Drawable* p, int x, int y) -> uint16_t& {
    return reinterpret_cast<uint16_t*>(p->image->surface + static_cast<size_t>(y) * p->image->pitch)[x];
  };
  Drawable* edge = set->pieces[DialogFrameSet::kTop];
  Drawable* centre = set->pieces[DialogFrameSet::kCentre];
  // One pixel of each kind the tint must leave alone, one it must take.
  pixel(edge, 0, 0) = 0x0000;
  // In 5-6-5 this is red 4, green 8, blue 4: a grey, since green has twice as many steps.
  pixel(edge, 1, 0) = 0x2104;
  pixel(edge, 2, 0) = 0x07E0;
  pixel(edge, 3, 0) = 0x1234;
  const uint16_t centreBefore = pixel(centre, 4, 4);
  const uint16_t tint = RgbTo16(200, 40, 40);
  Dialog d;
  d.Init(nullptr, 64, 64, kFrameKind8, tint, true);
  EXPECT_EQ(pixel(edge, 0, 0), 0x0000);
  EXPECT_EQ(pixel(edge, 1, 0), 0x2104);
  EXPECT_EQ(pixel(edge, 2, 0), 0x07E0);
  EXPECT_EQ(pixel(edge, 3, 0), tint);
  EXPECT_EQ(pixel(centre, 4, 4), centreBefore);
  // The background was rendered from the tinted pieces.
  const auto* row = reinterpret_cast<const uint16_t*>(d.background->surface);
  // The top edge piece starts after the 8-pixel corner, so its pixel 3 lies in column 11 of the
  // background.
  EXPECT_EQ(row[8 + 3], tint);
  // The pieces are shared: a later dialog of that kind shows the tint without asking.
  Dialog later;
  later.Init(nullptr, 64, 64, kFrameKind8, 255, false);
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(later.background->surface)[8 + 3], tint);
}

TEST_F(DialogTest, GivenPositionIsKeptOnScreen) {
  const Point at{1000, 0};
  Dialog d(&at, 200, 100, kFrameKind16);
  // The dialog was rounded to 192 x 96. At x 768 its right edge is at 960, and a requested y of 0
  // becomes 32.
  EXPECT_EQ(d.x, 768);
  EXPECT_EQ(d.y, 32);
  const Point low{10, 760};
  Dialog e(&low, 100, 100, kFrameKind16);
  EXPECT_EQ(e.x, 10);
  EXPECT_EQ(e.y, 668);
}

TEST_F(DialogTest, DialogsWithoutPositionCascadeAndStartOver) {
  int32_t expectX = 300, expectY = 100;
  // Each dialog is destroyed before the next is made, yet the position still advances by 8, so the
  // cascade does not depend on open dialogs. The last one, i = 50, opens at 700, 500.
  for (int i = 0; i < 51; ++i) {
    Dialog d(nullptr, 48, 48, kFrameKind16);
    EXPECT_EQ(d.x, expectX);
    const int32_t wantY = expectY + 48 > 700 ? 700 - 48 : expectY;
    EXPECT_EQ(d.y, wantY);
    expectX += 8;
    expectY += 8;
  }
  // x passed 700 after the 51st: the next one starts again.
  Dialog again(nullptr, 48, 48, kFrameKind16);
  EXPECT_EQ(again.x, 300);
  EXPECT_EQ(again.y, 100);
}

TEST_F(DialogTest, OpenedWithButtonHeldIsNotDraggedUntilPressedAgain) {
  TheInputState.leftButtonDown = true;
  const Point at{200, 200};
  Dialog d(&at, 96, 96, kFrameKind16);
  EXPECT_FALSE(d.dragging);
  // The button is already down from before the dialog existed, so a held event alone must not
  // start a drag.
  SetPointer(400, 400);
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBHELD, 400, 400).get()), kNotHandled);
  EXPECT_EQ(d.x, 200);

  // A press on it brings it to the top and grabs it.
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, 210, 220).get()), kBringToTop);
  EXPECT_TRUE(d.dragging);
  SetPointer(310, 330);
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBHELD, 310, 330).get()), kConsumed);
  // The press was 10 right of and 20 below the dialog's corner, and the drag keeps that offset:
  // 310 - 10 = 300 and 330 - 20 = 310.
  EXPECT_EQ(d.x, 300);
  EXPECT_EQ(d.y, 310);

  // Dragged past the corner, it stays on screen.
  SetPointer(1023, 767);
  d.HandleEvent(Mouse(CKQEVT_MOUSELBHELD, 1023, 767).get());
  EXPECT_EQ(d.x, 1024 - 96 - 1);
  EXPECT_EQ(d.y, 768 - 96 - 1);

  // Letting go ends the drag.
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBUP, d.x + 5, d.y + 5).get()), kConsumed);
  EXPECT_FALSE(d.dragging);
}

TEST_F(DialogTest, SwallowsMouseOnItAndClosesOnCloseAll) {
  const Point at{200, 200};
  Dialog d(&at, 96, 96, kFrameKind16);
  // The far edge counts as part of the dialog: 200 + 96 = 296 is still on it, while x = 199 is one
  // pixel outside.
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 200, 296).get()), kConsumed);  // edges included
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 199, 250).get()), kNotHandled);
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSELBDOUBLECLICK, 250, 250).get()), kConsumed);
  auto event = EventPtr(MakeInputEvent(76, 0, 0, 0, 0));
  EXPECT_EQ(d.HandleEvent(event.get()), kCloseMe);
}

TEST_F(DialogTest, UpperWindowClaimsItsRowsAndDarkPixelsShowTheMapDimmed) {
  // The "map": every screen pixel white.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) ScreenPixel(x, y) = 0xFFFF;
  const Point upperAt{100, 100}, lowerAt{50, 50};
  auto* upper = new Dialog(&upperAt, 96, 96, kFrameKind16);
  auto* lower = new Dialog(&lowerAt, 192, 192, kFrameKind16);
  const uint16_t dark = RgbTo16(35, 35, 35);
  const uint16_t red = RgbTo16(255, 0, 0);
  const uint16_t blue = RgbTo16(0, 0, 255);
  upper->background->Fill(red);
  lower->background->Fill(blue);
  // One see-through pixel in the upper window.
  reinterpret_cast<uint16_t*>(upper->background->surface + 10 * upper->background->pitch)[10] = dark;
  screen->AddWindow(lower);
  screen->AddWindow(upper);  // last is on top
  screen->Draw(0);

  EXPECT_EQ(ScreenPixel(150, 150), red);
  EXPECT_EQ(ScreenPixel(60, 60), blue);
  EXPECT_EQ(ScreenPixel(230, 230), blue);
  // The pixel shows the white map at a quarter of its brightness, not the blue window between. The
  // shift by 2 moves bits of one colour into its neighbour, and the mask removes them: 0xFFFF
  // becomes 0x39E7 in 5-6-5.
  EXPECT_EQ(ScreenPixel(110, 110), (0xFFFF >> 2) & RgbTo16(63, 63, 63));
  EXPECT_EQ(ScreenPixel(10, 10), 0xFFFF);
  EXPECT_TRUE(screen->IsPointCovered(150, 150));
  EXPECT_TRUE(screen->IsPointCovered(60, 60));
  EXPECT_FALSE(screen->IsPointCovered(10, 10));
  EXPECT_FALSE(screen->IsPointCovered(300, 150));
}

TEST_F(DialogTest, WindowsOffTheScreenEdgesDrawOnlyWhatIsVisible) {
  const Point at{100, 100};
  auto* d = new Dialog(&at, 96, 96, kFrameKind16);
  // Set after construction, because the constructor would move the dialog back onto the screen. It
  // now spans columns -40 to 55, so column 0 is covered and column 60 is not.
  d->x = -40;
  d->y = 700;
  d->shadow = true;
  screen->AddWindow(d);
  screen->Draw(0);  // must stay inside the back buffer (sanitizers watch)
  EXPECT_TRUE(screen->IsPointCovered(0, 700));
  EXPECT_FALSE(screen->IsPointCovered(60, 700));
  d->y = 767;
  screen->Draw(0);
  EXPECT_FALSE(screen->IsPointCovered(0, 767));
}

TEST_F(DialogTest, NoWindowCoversAPointBeyondTheScreen) {
  // A window larger than the screen, reaching past all four edges.
  const Point at{0, 0};
  // The size becomes 1200 x 896, so from -64 the window reaches 1136 and 832, beyond 1024 x 768.
  auto* d = new Dialog(&at, 1200, 900, kFrameKind16);
  d->x = -64;
  d->y = -64;
  screen->AddWindow(d);
  screen->Draw(0);
  const int32_t w = GetScreenWidth(), h = GetScreenHeight();
  EXPECT_TRUE(screen->IsPointCovered(0, 0));
  EXPECT_TRUE(screen->IsPointCovered(w - 1, h - 1));
  const std::pair<int32_t, int32_t> beyond[] = {{-1, 100},          {100, -1},    {w, 100},  {100, h},
                                                {w + 500, h + 500}, {-300, -300}, {5000, 10}};
  for (const auto& [px, py] : beyond) EXPECT_FALSE(screen->IsPointCovered(px, py)) << px << "," << py;
}

TEST_F(DialogTest, GameScreenDeletesWindowsThatAskToClose) {
  const Point at{100, 100};
  screen->AddWindow(new Dialog(&at, 96, 96, kFrameKind16));
  screen->AddWindow(new Dialog(&at, 96, 96, kFrameKind16));
  EXPECT_EQ(screen->windows.GetCount(), 2u);
  auto closeAll = EventPtr(MakeInputEvent(76, 0, 0, 0, 0));
  // One event closes one window: the screen reports it as consumed, and the other dialog stays
  // open.
  EXPECT_EQ(screen->HandleInput(closeAll.get()), kConsumed);
  EXPECT_EQ(screen->windows.GetCount(), 1u);
}

}  // namespace
