#include "world/Minimap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/DataDirFixture.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "events/EventTypes.h"
#include "support/ScopedService.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"
#include "WorldFiles.h"

namespace {

// A 24-bit picture whose pixel (x, y) is (4x, 8y, 100) (each modulo 256), so the screen shows
// where it came from.
std::string Picture(int32_t w, int32_t h) {
  const int32_t rowBytes = (w * 3 + 3) & ~3;
  std::string b = "BM";
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&b](uint32_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  u32(54 + rowBytes * h);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<uint32_t>(w));
  u32(static_cast<uint32_t>(h));
  u16(1);
  u16(24);
  for (int i = 0; i < 6; ++i) u32(0);
  for (int32_t y = h - 1; y >= 0; --y) {
    std::string row;
    for (int32_t x = 0; x < w; ++x) {
      row.push_back(static_cast<char>(100));
      row.push_back(static_cast<char>((8 * y) & 0xFF));
      row.push_back(static_cast<char>((4 * x) & 0xFF));
    }
    row.resize(static_cast<size_t>(rowBytes), '\0');
    b += row;
  }
  return b;
}

constexpr uint16_t kWhite = 0xFFFF;
// The game's view at 1024 x 768: right of the sidebar.
constexpr MapRect kView{224, 0, 1024, 768};

class MinimapTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    Display::pixelFormat = kFormat565;
    // A screen of a pattern the minimap never draws.
    for (int32_t y = 0; y < back.height; ++y)
      for (int32_t x = 0; x < back.width; ++x) Pixel(x, y) = static_cast<uint16_t>((x * 7 + y * 13) & 0x7FFF);
  }

  void UsePicture(int32_t w, int32_t h) { Put("gfx/interface/minimap.bmp", Picture(w, h)); }

  uint16_t& Pixel(int32_t x, int32_t y) {
    return *reinterpret_cast<uint16_t*>(back.surface + static_cast<ptrdiff_t>(y) * back.pitch + x * 2);
  }
  std::vector<uint16_t> Screen() const {
    const auto* p = reinterpret_cast<const uint16_t*>(back.surface);
    return std::vector<uint16_t>(p, p + static_cast<size_t>(back.pitch / 2) * back.height);
  }
  // The screen points that differ from an earlier copy of the screen, from the given row and
  // left of the given column.
  std::set<std::pair<int32_t, int32_t>> Changed(const std::vector<uint16_t>& before, int32_t top = 0,
                                                int32_t right = 1024) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t y = top; y < back.height; ++y)
      for (int32_t x = 0; x < right; ++x)
        if (Pixel(x, y) != before[static_cast<size_t>(y) * (back.pitch / 2) + x]) out.insert({x, y});
    return out;
  }
  int Send(uint16_t type, int32_t x, int32_t y) {
    std::unique_ptr<CKQEvent> event(MakeInputEvent(type, 0, 0, x, y));
    return minimap->HandleEvent(event.get());
  }

  CImage back{1024, 768, 16, 1};
  ScopedService<CImage> screen{Display::backBuffer, &back};
  Map map;
  ScopedService<Map> theMap{TheMap, &map};
  std::unique_ptr<Minimap> minimap;
};

TEST_F(MinimapTest, ClicksCountTheFarEdgesInsideOnlyForTheButtonsThatDoNotScroll) {
  UsePicture(208, 80);
  minimap = std::make_unique<Minimap>();
  ASSERT_EQ(minimap->GetWidth(), 208);
  map.CreateViewBuffer();
  struct Case {
    uint16_t type;
    int32_t x, y;
    bool enabled;
    int result;
    std::optional<MapPoint> centre;  // where the view is centred afterwards, if it scrolled
  };
  const Case cases[] = {
      {CKQEVT_MOUSELBUP, 8, 664, true, 3, MapPoint{0, 0}},
      {CKQEVT_MOUSELBUP, 7, 664, true, 0, std::nullopt},
      {CKQEVT_MOUSELBUP, 8, 663, true, 0, std::nullopt},
      {CKQEVT_MOUSELBUP, 112, 704, true, 3, MapPoint{104 * 29952 / 208, 40 * 11520 / 80}},
      {CKQEVT_MOUSELBUP, 8 + 207, 664 + 79, true, 3, MapPoint{207 * 29952 / 208, 79 * 11520 / 80}},
      {CKQEVT_MOUSELBUP, 8 + 208, 664, true, 0, std::nullopt},
      {CKQEVT_MOUSELBUP, 8, 664 + 80, true, 0, std::nullopt},
      {CKQEVT_MOUSELBUP, 112, 704, false, 0, std::nullopt},
      {CKQEVT_MOUSELBDOWN, 8 + 208, 664, true, 3, std::nullopt},
      {CKQEVT_MOUSELBDOWN, 8 + 209, 664, true, 0, std::nullopt},
      {CKQEVT_MOUSELBHELD, 8, 664 + 80, true, 3, std::nullopt},
      {CKQEVT_MOUSELBHELD, 8, 664 + 81, true, 0, std::nullopt},
      {CKQEVT_MOUSELBDOUBLECLICK, 7, 700, true, 0, std::nullopt},
      {CKQEVT_MOUSELBDOUBLECLICK, 8, 700, false, 3, std::nullopt},
      {CKQEVT_MOUSEMOVE, 100, 700, true, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.type << " at " << c.x << "," << c.y);
    minimap->enabled = c.enabled ? 1 : 0;
    map.ScrollTo(5000, 5000);
    map.FrameDrawn();
    EXPECT_EQ(Send(c.type, c.x, c.y), c.result);
    const bool inside = c.x - 8 >= 0 && c.x - 8 <= 208 && c.y - 664 >= 0 && c.y - 664 <= 80;
    EXPECT_EQ(minimap->IsInside(c.x, c.y), inside);
    if (c.centre) {
      EXPECT_EQ(map.GetCentre(), *c.centre);
      EXPECT_TRUE(map.NeedsRedraw());
    } else {
      EXPECT_EQ(map.GetCentre(), (MapPoint{5000, 5000}));
      EXPECT_FALSE(map.NeedsRedraw());
    }
    // The same click through the scroll call.
    if (c.type == CKQEVT_MOUSELBUP && c.enabled) {
      EXPECT_EQ(minimap->ClickToScroll({c.x, c.y}), c.result == 3);
    }
  }
}

TEST_F(MinimapTest, MapAndMinimapPointsConvertByThePictureSize) {
  UsePicture(208, 80);
  minimap = std::make_unique<Minimap>();
  struct Case {
    MapPoint map, screen, back;
  };
  const Case cases[] = {
      {{0, 0}, {8, 664}, {0, 0}},
      {{14976, 5760}, {112, 704}, {14976, 5760}},
      {{29951, 11519}, {8 + 207, 664 + 79}, {207 * 29952 / 208, 79 * 11520 / 80}},
      {{143, 143}, {8, 664}, {0, 0}},
      {{144, 144}, {9, 665}, {144, 144}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minimap->MapToMinimap(c.map.x, c.map.y), c.screen) << c.map.x << "," << c.map.y;
    EXPECT_EQ(minimap->MinimapToMap(c.screen.x, c.screen.y), c.back) << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(MinimapTest, DrawCopiesThePictureAtItsPlaceAndNothingElse) {
  UsePicture(208, 80);
  minimap = std::make_unique<Minimap>();
  const std::vector<uint16_t> before = Screen();
  minimap->Draw(3);
  for (int32_t y = 0; y < 80; y += 7)
    for (int32_t x = 0; x < 208; x += 5) ASSERT_EQ(Pixel(8 + x, 664 + y), RgbTo16((4 * x) & 0xFF, (8 * y) & 0xFF, 100)) << x << "," << y;
  for (const auto& [x, y] : Changed(before)) {
    ASSERT_GE(x, 8);
    ASSERT_LT(x, 8 + 208);
    ASSERT_GE(y, 664);
    ASSERT_LT(y, 664 + 80);
  }
  // Disabled, it draws nothing.
  minimap->enabled = 0;
  Pixel(100, 700) = 1;
  minimap->Draw(3);
  EXPECT_EQ(Pixel(100, 700), 1);
}

// The rectangle's pieces and open sides, the white outline on the screen, and the last
// rectangle undone exactly (its bottom corners are drawn twice).
TEST_F(MinimapTest, TheViewRectangleIsDrawnSplitAtTheWrapAndUndoneExactly) {
  UsePicture(208, 80);
  minimap = std::make_unique<Minimap>();
  minimap->Draw(3);
  struct Case {
    int32_t cx, cy, zoom;
    Minimap::Piece main, wrapped;
  };
  using P = Minimap::Piece;
  const Case cases[] = {
      // Centre of the map: px 112, py 704; half sizes 2 and 2 at zoom 0.
      {14976, 5760, 0, P{110, 702, 114, 706}, P{}},
      // Zoom 3: eight times as wide and high.
      {14976, 5760, 3, P{96, 688, 128, 720}, P{}},
      // Near x = 0: the left part shows at the right edge, no line at the wrap.
      {0, 5760, 3, P{8, 688, 24, 720, false, true}, P{199, 688, 215, 720, true, false}},
      // Near the last column: the right part shows at the left edge.
      {29951, 5760, 3, P{200, 688, 214, 720, true, false}, P{8, 688, 26, 720, false, true}},
      // Above the top and below the bottom the rectangle is cut.
      {14976, 0, 3, P{96, 664, 128, 680}, P{}},
      {14976, 11519, 3, P{96, 728, 128, 742}, P{}},
  };
  auto outline = [](const P& p) {
    std::set<std::pair<int32_t, int32_t>> points;
    if (p.left < 0) return points;
    for (int32_t x = p.left; x <= p.right; ++x) points.insert({x, p.top}), points.insert({x, p.bottom});
    for (int32_t y = p.top; y <= p.bottom; ++y) {
      if (p.leftSide) points.insert({p.left, y});
      if (p.rightSide) points.insert({p.right, y});
    }
    return points;
  };
  const std::vector<uint16_t> picture = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.cx << "," << c.cy << " zoom " << c.zoom);
    minimap->DrawViewRect(c.cx, c.cy, c.zoom, kView);
    const P& m = minimap->GetMainPiece();
    const P& w = minimap->GetWrappedPiece();
    EXPECT_EQ((std::vector<int32_t>{m.left, m.top, m.right, m.bottom, m.leftSide, m.rightSide}),
              (std::vector<int32_t>{c.main.left, c.main.top, c.main.right, c.main.bottom, c.main.leftSide,
                                    c.main.rightSide}));
    EXPECT_EQ((std::vector<int32_t>{w.left, w.top, w.right, w.bottom, w.leftSide, w.rightSide}),
              (std::vector<int32_t>{c.wrapped.left, c.wrapped.top, c.wrapped.right, c.wrapped.bottom,
                                    c.wrapped.leftSide, c.wrapped.rightSide}));
    // Exactly the outline differs from the picture, in white: the previous one is gone.
    std::set<std::pair<int32_t, int32_t>> expected = outline(c.main);
    for (const auto& point : outline(c.wrapped)) expected.insert(point);
    EXPECT_EQ(Changed(picture), expected);
    for (const auto& [x, y] : expected) EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
  }
}

// Whatever the centre, zoom or view size, the saved pixels fit their buffer, nothing is
// drawn outside the picture and the next call brings the screen back.
TEST_F(MinimapTest, SavedPixelsNeverOutgrowTheirBuffer) {
  struct Case {
    int32_t w, h;
    MapRect view;
  };
  const Case cases[] = {
      {208, 80, kView},
      // A picture of 4 x 3 pixels under a view far wider than the map: both pieces are cut.
      {4, 3, MapRect{0, 0, 200000, 200000}},
      {208, 80, MapRect{0, 0, 60000, 30000}},
      {2, 2, MapRect{0, 0, 900000, 900000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " view " << c.view.right);
    minimap.reset();
    UsePicture(c.w, c.h);
    minimap = std::make_unique<Minimap>();
    ASSERT_EQ(minimap->GetWidth(), c.w);
    minimap->Draw(3);
    const std::vector<uint16_t> picture = Screen();
    for (int32_t zoom = 0; zoom <= 3; ++zoom)
      for (int32_t cx = 0; cx < kMapWidth; cx += 1499)
        for (int32_t cy : {0, 3000, 11519}) {
          minimap->DrawViewRect(cx, cy, zoom, c.view);
          ASSERT_LE(minimap->GetSavedBytes(), minimap->GetSavedCapacity());
          // Around the minimap here; the whole screen after the sweep.
          for (const auto& [x, y] : Changed(picture, 600, 320)) {
            ASSERT_GE(x, 8) << cx << "," << cy;
            ASSERT_LT(x, 8 + c.w) << cx << "," << cy;
            ASSERT_GE(y, 664) << cx << "," << cy;
            ASSERT_LT(y, 664 + c.h) << cx << "," << cy;
          }
        }
    for (const auto& [x, y] : Changed(picture)) {
      ASSERT_GE(y, 664) << x;
      ASSERT_LT(x, 8 + c.w) << y;
    }
    // A rectangle at the centre undoes the last one of the sweep.
    minimap->DrawViewRect(14976, 5760, 0, kView);
    minimap->enabled = 0;
    minimap->DrawViewRect(0, 0, 3, kView);  // disabled: no change
    minimap->enabled = 1;
    if (c.w == 208) {
      EXPECT_EQ(Changed(picture).size(), 16u);
    }
  }
}

// The sample's overview is drawn from its world: sea provinces lie on blue pixels, land on
// others.
class SampleMinimap : public worldtest::WorldFiles {};

TEST_F(SampleMinimap, TheSamplePictureShowsTheWorldsSeaAndLand) {
  UseDataRoot(QOR_TEST_DATA_DIR);
  Map map;
  ASSERT_TRUE(map.ReloadProvinces());
  Minimap minimap;
  ASSERT_EQ(minimap.GetWidth(), 208);
  ASSERT_EQ(minimap.GetHeight(), 80);
  CImage back(1024, 768, 16, 1);
  ScopedService<CImage> screen{Display::backBuffer, &back};
  Display::pixelFormat = kFormat565;
  minimap.Draw(3);
  uint32_t provinces = 0, agreeing = 0;
  for (uint32_t id = 1; id < kMapProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (p->terrain == TERRAIN_NONE) continue;
    const MapPoint at = minimap.MapToMinimap(p->city_point.x, p->city_point.y);
    uint16_t v;
    std::memcpy(&v, back.surface + static_cast<ptrdiff_t>(at.y) * back.pitch + at.x * 2, 2);
    const int32_t red = v >> 11, blue = v & 31;
    ++provinces;
    if ((blue > red + 4) == p->IsSea()) ++agreeing;
  }
  ClearGeographyLists();
  EXPECT_GT(provinces, 1000u);
  EXPECT_GT(agreeing, provinces * 4 / 5) << agreeing << " of " << provinces;
}

}  // namespace
