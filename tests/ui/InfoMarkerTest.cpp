// The info markers: arrow placement and direction, the button arrow's end, and what the
// removal event takes out of the program-wide list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "MapPickingFixture.h"
#include "core/TrigTables.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "engine/UiTimer.h"
#include "ui/DotLayer.h"
#include "ui/InfoMarkers.h"

namespace {

using dialogtest::Tick;
using playertest::MapPicking;

// Angles are whole degrees clockwise from straight up, with y growing downwards. Equal points have
// no direction and give 0.
TEST(ArrowAngle, PointsAtItsTargetAndUpWithoutADirection) {
  struct Case {
    int32_t fromX, fromY, toX, toY, angle;
  };
  // The skew case pins the rounding: 10 left and 5 down lies at 243.43 degrees, and the expected
  // 244 is the next whole degree up, not the nearest.
  for (const Case& c : {Case{0, 0, 10, 0, 90}, Case{0, 0, 0, 10, 180}, Case{0, 0, -10, 0, 270}, Case{0, 0, 0, -10, 0},
                        Case{0, 0, -10, 5, 244}, Case{5, 5, 5, 5, 0}})
    EXPECT_EQ(ArrowAngle(c.fromX, c.fromY, c.toX, c.toY), c.angle)
        << c.fromX << "," << c.fromY << " -> " << c.toX << "," << c.toY;
}

// Gives each test its own program-wide marker list. It is destroyed before the base tear-down, so
// the markers go while the fixture's map and player still stand.
class Markers : public MapPicking {
 protected:
  void SetUp() override {
    MapPicking::SetUp();
    CreateInfoMarkerList();
    ASSERT_NE(TheInfoMarkerList, nullptr);
  }
  void TearDown() override {
    DestroyInfoMarkerList();
    MapPicking::TearDown();
  }
  void Offer(uint16_t type) {
    auto event = dialogtest::Mouse(type, 0, 0);
    TheInfoMarkerList->HandleEvent(event.get());
  }
};

// An arrow normally stands 32 pixels right of and 32 above its point, so 500, 300 gives 532, 268.
// Each axis flips by itself when that place would leave the screen: 1010 + 32 = 1042 is past 1023,
// so x becomes 978; 10 - 32 is below 0, so y becomes 42.
TEST_F(Markers, AFixedPointArrowNearTheTopOrRightEdgeFlips) {
  struct Case {
    int32_t x, y, arrowX, arrowY;
  };
  // The last two cases sit on the limits: from y 31 the arrow would be at -1 and flips to 63,
  // while 991, 32 gives exactly 1023, 0, which is still allowed.
  for (const Case& c : {Case{500, 300, 532, 268}, Case{100, 10, 132, 42}, Case{1010, 300, 978, 268},
                        Case{1010, 31, 978, 63}, Case{991, 32, 1023, 0}}) {
    ArrowMarker arrow(c.x, c.y, nullptr);
    EXPECT_EQ(arrow.position.x, c.arrowX) << c.x << "," << c.y;
    EXPECT_EQ(arrow.position.y, c.arrowY) << c.x << "," << c.y;
    EXPECT_EQ(arrow.target.x, c.x);
    EXPECT_EQ(arrow.angle, ArrowAngle(c.arrowX, c.arrowY, c.x, c.y));
  }
  ArrowMarker labelled(500, 300, "here");
  ASSERT_NE(labelled.textBox, nullptr);
  EXPECT_EQ(labelled.textBox->x, 532 + 32);
  EXPECT_EQ(labelled.textBox->y, 268 - 32);
}

// The arrow is painted into its 64 x 64 picture in the screen palette's colour 5 over a shadow
// that halves what lies 5 pixels down and right, and the picture is drawn centred on the place.
TEST_F(Markers, AnArrowIsDrawnThroughItsPictureTurnedToItsAngle) {
  ASSERT_NE(Display::currentPalette, nullptr);
  InitTrigTables();
  const uint16_t ground = RgbTo16(255, 255, 255);
  const uint16_t face = static_cast<uint16_t>(Display::currentPalette->Table(0)[5]);
  const uint16_t shadow = HalfBrightness(ground);
  ASSERT_NE(face, ground);
  struct Case {
    int32_t angle;
    int32_t top, bottom, left, right;  // the face's extent about the place, -1 where not checked
  };
  constexpr int32_t kX = 500, kY = 300;
  for (const Case& c : {Case{0, kY - 24, kY + 24, -1, -1}, Case{90, -1, -1, kX - 24, kX + 24},
                        Case{180, kY - 24, kY + 24, -1, -1}, Case{270, -1, -1, kX - 24, kX + 24}}) {
    SCOPED_TRACE(c.angle);
    Display::backBuffer->Fill(ground);
    // The constructor's offset lands this arrow on 500, 300; place and angle are then set by hand,
    // so that each case tests the drawing alone.
    ArrowMarker arrow(kX - 32, kY + 32, nullptr);
    ASSERT_NE(arrow.picture, nullptr);
    arrow.position = {kX, kY};
    arrow.angle = c.angle;
    arrow.Draw(0);
    int32_t top = 10000, bottom = -1, left = 10000, right = -1, faces = 0, shadows = 0, stray = 0;
    for (int32_t y = 0; y < 768; ++y)
      for (int32_t x = 0; x < 1024; ++x) {
        const uint16_t p = ScreenPixel(x, y);
        if (p == ground) continue;
        // The picture covers x 468 to 531 and y 268 to 331. This is asked before the colour, so a
        // shadow pixel outside counts as stray too.
        if (x < kX - 32 || x >= kX + 32 || y < kY - 32 || y >= kY + 32) ++stray;
        if (p == shadow) ++shadows;
        if (p != face) continue;
        ++faces;
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
      }
    EXPECT_EQ(stray, 0) << "nothing outside the picture";
    EXPECT_GT(faces, 400);
    EXPECT_GT(shadows, 40);
    // The tip points along the angle: up at 0, right at 90, down at 180, left at 270.
    const int32_t tipSide[] = {top - (kY - 24), right - (kX + 24), bottom - (kY + 24), left - (kX - 24)};
    // The division picks the side the tip is on: 180 / 90 gives entry 2, the bottom, which must
    // lie within a pixel of 324.
    EXPECT_LE(std::abs(tipSide[c.angle / 90]), 1) << top << " " << right << " " << bottom << " " << left;
  }
  // The text of a labelled arrow stands in white in its framed box.
  const uint16_t grey = RgbTo16(90, 90, 90);
  // Grey replaces the white ground used above, which would itself be counted as text.
  Display::backBuffer->Fill(grey);
  ResetScreenSpans();
  ArrowMarker labelled(500, 300, "here");
  ASSERT_NE(labelled.textBox, nullptr);
  ASSERT_NE(labelled.textBox->frame, nullptr);
  labelled.Draw(0);
  const auto& box = *labelled.textBox->frame;
  int32_t white = 0;
  for (int32_t y = box.y; y < box.y + box.height; ++y)
    for (int32_t x = box.x; x < box.x + box.width; ++x) white += ScreenPixel(x, y) == 0xFFFF ? 1 : 0;
  EXPECT_GT(white, 20);
}

TEST_F(Markers, AnArrowAtAButtonGoesOnceTheButtonIsDown) {
  InterfaceButton* button = player->buttons ? player->buttons->GetButton(3) : nullptr;
  ASSERT_NE(button, nullptr);
  button->SetPosition(540, 10);
  AddButtonArrow(3);
  ASSERT_EQ(TheInfoMarkerList->GetCount(), 1u);
  // With the button still up, a tick must leave the arrow alone; only the press below may end it.
  Offer(CKQEVT_TIMER_TICK_LOOP);
  ASSERT_EQ(TheInfoMarkerList->GetCount(), 1u);
  auto* arrow = static_cast<ArrowMarker*>(TheInfoMarkerList->GetHead()->value);
  EXPECT_EQ(arrow->target.x, 540 + button->GetWidth() / 2);
  EXPECT_EQ(arrow->position.y, 10 + button->GetHeight()) << "no room above: the arrow goes below";
  button->Press();
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(TheInfoMarkerList->GetCount(), 0u);
}

// Of six markers the event takes four. The survivors keep their order, pulse first and timer last,
// so checking head and tail covers the whole remaining list.
TEST_F(Markers, TheRemovalEventTakesDotsMessagesAndArrowsNotPulsesOrTimers) {
  TheInfoMarkerList->AddTail(new DotMarker(static_cast<int32_t>(own), GameDate()));
  AddMessageMarker("a message", 1, false);
  AddProvinceArrow(static_cast<int32_t>(own), 1, false);
  AddProvinceTextArrow(static_cast<int32_t>(beside), "there", 0, true);
  AddPulseMarker(static_cast<int32_t>(own), 0);
  AddTimerMarker(30, "wait");
  ASSERT_EQ(TheInfoMarkerList->GetCount(), 6u);
  EXPECT_EQ(GetDotLayer()->mode, DotLayer::kSingleDots);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(TheInfoMarkerList->GetCount(), 6u) << "nothing has served yet";
  Offer(CKQEVT_REMOVE_PLAYER_INFO);
  ASSERT_EQ(TheInfoMarkerList->GetCount(), 2u);
  EXPECT_NE(dynamic_cast<PulseMarker*>(TheInfoMarkerList->GetHead()->value), nullptr);
  EXPECT_NE(dynamic_cast<UiTimer*>(TheInfoMarkerList->GetTail()->value), nullptr);
  EXPECT_EQ(GetDotLayer()->mode, DotLayer::kFighting) << "the dot marker put back the mode it found";
}

// One unit is 70 ticks, and the clock is set by hand. Added at 1000, the timer of 1 unit is due at
// 1070 and the pulse of 2 units runs out at 1140.
TEST_F(Markers, APulseWithATimeLimitGoesWhenItRunsOutAndATimerWhenItsDue) {
  SetTicks(1000);
  AddPulseMarker(static_cast<int32_t>(own), 2);
  AddTimerMarker(1, nullptr);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(TheInfoMarkerList->GetCount(), 2u);
  SetTicks(1000 + 70);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(TheInfoMarkerList->GetCount(), 1u) << "the timer of one unit is due";
  SetTicks(1000 + 140);
  Offer(CKQEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(TheInfoMarkerList->GetCount(), 0u);
}

}  // namespace
