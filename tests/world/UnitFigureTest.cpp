/*
 * Tests map sprites, the unit figures made from them and the route band drawn along a unit's path.
 * The sprite tests write a small script block to disk and parse it, with parse errors turned into
 * exceptions so that a broken block can be expected to fail. Figures find their frame set by key
 * in a table shared by the whole program, so tests that fill the table also free it. The band
 * tests add points, build the curve and only then read the samples and the revealed and travelled
 * counters. The last test draws figures and a band into one picture and saves it as a PNG.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "support/Screenshot.h"
#include "world/MapView.h"
#include "world/Sprite.h"
#include "world/UnitPathOverlay.h"
#include "platform/GameRandom.h"
#include "world/UnitSprite.h"
#include "WorldFiles.h"

namespace {

// Control must not return to the parser after an error; the exception carries it out to the
// EXPECT_THROW that waits for it.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

using worldtest::WorldFiles;

class SpriteFiles : public WorldFiles {
 protected:
  void SetUp() override {
    WorldFiles::SetUp();
    // The handler is program-wide state, so TearDown takes it out again; otherwise it would stay
    // in force for tests that do not expect exceptions.
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    FreeUnitSpriteSets();
    SetParseErrorExit(nullptr);
    WorldFiles::TearDown();
  }
  // Reads the block into a fresh sprite.
  void Load(Sprite& sprite, const std::string& text) {
    Put("block.spr", text);
    ScriptFile file("block.spr", "r");
    ScriptReader reader(&file);
    sprite.Load(reader);
  }
};

// A bitmap 200 wide in 4 frames gives frames of 50 and a hot spot at half a frame, 25. The
// starting frame may be any of 0 to 3, hence a range checked on eight sprites instead of one
// value.
TEST_F(SpriteFiles, FramesSplitTheBitmapAndStartAnywhere) {
  for (int run = 0; run < 8; ++run) {
    Sprite sprite(200, 10, kMemorySystem);
    sprite.SetFrameCount(4);
    EXPECT_EQ(sprite.frameWidth, 50);
    EXPECT_GE(sprite.currentFrame, 0);
    EXPECT_LT(sprite.currentFrame, 4);
    EXPECT_EQ(sprite.imageOffsetX, 25);
  }
  Sprite none(200, 10, kMemorySystem);
  none.SetFrameCount(0);  // counts as one frame: no division by zero
  EXPECT_EQ(none.frameCount, 1);
  EXPECT_EQ(none.frameWidth, 200);
}

TEST_F(SpriteFiles, BlockKeysAndTheirDefaults) {
  struct Case {
    const char* body;
    int32_t speed;
    uint8_t onView;
    int32_t frames;
  };
  // Without keys the speed is 25 and there is one frame. Only the word yes sets the static flag,
  // the number 1 does not, and a negative frame count becomes 1.
  const Case cases[] = {
      {"bitmap = a.bmp", 25, 0, 1},
      {"bitmap = a.bmp speed = 7 frames = 3", 7, 0, 3},
      {"bitmap = a.bmp static = yes", 25, 1, 1},
      {"bitmap = a.bmp static = no", 25, 0, 1},
      {"bitmap = a.bmp static = 1", 25, 0, 1},
      {"bitmap = a.bmp frames = -2", 25, 0, 1},
  };
  for (const Case& c : cases) {
    Sprite sprite;
    // The origin comes after the frame count in the block, and the offsets must still be 3 and 4,
    // not half a frame.
    Load(sprite, std::string("sprite = { ") + c.body + " origin = { x = 3 y = 4 } }");
    EXPECT_EQ(sprite.GetAnimationSpeed(), c.speed) << c.body;
    EXPECT_EQ(sprite.onViewLayer, c.onView) << c.body;
    EXPECT_EQ(sprite.frameCount, c.frames) << c.body;
    EXPECT_EQ(sprite.imageOffsetX, 3) << c.body;
    EXPECT_EQ(sprite.imageOffsetY, 4) << c.body;
  }
}

TEST_F(SpriteFiles, BrokenBlocksAreReported) {
  // In turn: no enclosing sprite block, a block never closed, an unknown key, a number where a
  // block belongs, and a cut inside the nested block.
  for (const char* text : {"bitmap = a.bmp", "sprite = { bitmap = a.bmp", "sprite = { colour = 3 }",
                           "sprite = { origin = 3 }", "sprite = { origin = { x = 1"}) {
    Sprite sprite;
    EXPECT_THROW(Load(sprite, text), std::runtime_error) << text;
  }
}

// Two dots inside a name, as in a..b.bmp, are harmless; as a whole path step they are refused with
// either kind of slash. A leading slash, a drive prefix and an empty name are refused too. Load
// does not report a refused name as an error: the sprite gets the dummy image path.
TEST_F(SpriteFiles, BitmapNamesStayInTheirFolder) {
  EXPECT_TRUE(IsSafeSpriteBitmapName("soldier_walk_n.bmp"));
  EXPECT_TRUE(IsSafeSpriteBitmapName("sub\\a..b.bmp"));
  for (const char* bad : {"..\\..\\secret.bmp", "a/../../b.bmp", "\\etc\\x.bmp", "/etc/x.bmp", "c:x.bmp", ""})
    EXPECT_FALSE(IsSafeSpriteBitmapName(bad)) << bad;
  Sprite sprite;
  Load(sprite, "sprite = { bitmap = ..\\..\\db\\x.bmp }");
  EXPECT_STREQ(sprite.GetImageFileName(), kDummyImagePath);
}

TEST(SpriteSetNames, KeyPartsInAnyOrderAndCase) {
  const uint32_t ger = FindCountryByTag("GER");
  // A tag that is not found counts as 0 in a key, the same as no country, so with 0 here the first
  // two cases would prove nothing.
  ASSERT_NE(ger, 0u);
  struct Case {
    const char* name;
    SpriteKey key;
  };
  // The key holds type, country, action, direction and level in that order. Parts left out or not
  // recognised become country 0, action 4 and direction 10, a missing level becomes 1, and an
  // unknown type becomes 31. An empty name gives the default key.
  const Case cases[] = {
      {"c-GER.t-panzer.a-walk.d-ne.l-2.spr", {5, int32_t(ger), 1, 1, 2}},
      {"L-2.D-NE.A-Walk.C-ger.T-Panzer.spr", {5, int32_t(ger), 1, 1, 2}},
      {"t-infantry.a-die.d-sw.spr", {0, 0, 3, 5, 1}},
      {"t-escort_carrier.spr", {30, 0, 4, 10, 1}},
      {"t-nothing.a-dance.d-up.spr", {31, 0, 4, 10, 1}},
      {"c-XYZ.t-hq", {11, 0, 4, 10, 1}},  // no closing '.': read to the end
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSpriteSetName(c.name), c.key) << c.name;
}

TEST(SpriteSetNames, TheLaterSetWins) {
  const SpriteKey key{5, 3, 1, 1, 2};
  auto* first = new UnitSprite();
  auto* second = new UnitSprite();
  AddFrameSet(key, first);
  AddFrameSet(key, second);
  UnitSprite figure;
  // SetKey takes the country before the type, while SpriteKey holds the type first: 3, 5 here is
  // the same key as 5, 3 above.
  figure.SetKey(3, 5, 1, 1, 2);
  EXPECT_EQ(figure.FindFrameSet(), second);
  figure.SetLevel(1);
  EXPECT_EQ(figure.FindFrameSet(), nullptr);
  FreeUnitSpriteSets();
  // Only the local figure is left. The table owned both sets, and the replaced one is gone as
  // well, so the test deletes neither.
  EXPECT_EQ(UnitSprite::GetLiveCount(), 1);
}

// Directions count clockwise from 0 for north to 7 for north-west. The y axis points down, so
// going from y 10 to y 0 is north.
TEST(Directions, BetweenPointsAndOfVectors) {
  EXPECT_EQ(GetDirectionBetween(0, 0, 10, 0), 2);
  EXPECT_EQ(GetDirectionBetween(0, 10, 0, 0), 0);
  EXPECT_EQ(GetDirectionBetween(10, 0, 0, 0), 6);
  EXPECT_EQ(GetDirectionBetween(0, 0, 0, 10), 4);
  EXPECT_EQ(GetDirectionOfVector(0, -5), 0);
  EXPECT_EQ(GetDirectionOfVector(5, 0), 2);
  EXPECT_EQ(GetDirectionOfVector(0, 5), 4);
  EXPECT_EQ(GetDirectionOfVector(-5, 0), 6);
}

TEST(FigureHits, NarrowByPixelWideByCell) {
  SetMapViewOrigin(0, 0);
  UnitSprite narrow;
  Sprite* s = narrow.GetSprite();
  s->SetBlankImage(50, 20, kMemorySystem);
  s->SetFrameCount(1);
  narrow.SetPosition(100, 100);  // hot spot (25, 10): the picture spans 75..124 x 90..109
  // Paints only the top left corner of the picture. The point (76, 91) falls on pixel (1, 1)
  // inside the triangle; (120, 105) falls on pixel (45, 15), which stays transparent.
  s->image->FillTriangle16(0, 0, 10, 0, 0, 10, 0x1234);
  EXPECT_TRUE(narrow.HitTest(76, 91));
  EXPECT_FALSE(narrow.HitTest(120, 105)) << "a transparent pixel";
  EXPECT_FALSE(narrow.HitTest(74, 91));

  UnitSprite wide;
  Sprite* w = wide.GetSprite();
  w->SetBlankImage(120, 40, kMemorySystem);
  w->SetFrameCount(1);  // hot spot (60, 20): the cell is 25 pixels left, 20 up
  wide.SetPosition(100, 100);
  // The cell covers x 75 to 124 and y 80 to 119, although the picture itself reaches from x 40 to
  // 159. Nothing is painted on it, so these hits cannot come from pixels. The last column and row
  // still count, the next ones do not.
  EXPECT_TRUE(wide.HitTest(75, 80));
  EXPECT_TRUE(wide.HitTest(124, 119));
  EXPECT_FALSE(wide.HitTest(125, 100));
  EXPECT_FALSE(wide.HitTest(74, 100));
  EXPECT_FALSE(wide.HitTest(100, 120));
  // Overlap is enough: this rectangle only touches the cell's top left corner.
  EXPECT_TRUE(wide.HitTestRect(70, 70, 80, 85));
  EXPECT_FALSE(wide.HitTestRect(130, 70, 140, 85));
}

// A sprite file's origin is whatever the file says: far off, the figure is simply not hit.
TEST(FigureHits, AWideFigureWithAHugeOriginIsNotHit) {
  SetMapViewOrigin(0, 0);
  // With INT32_MIN, 100 minus the offset no longer fits in 32 bits; a wrapped result could land
  // back on the screen and count as a hit.
  for (const int32_t offset : {INT32_MAX, INT32_MIN, INT32_MAX / 50}) {
    UnitSprite wide;
    Sprite* w = wide.GetSprite();
    w->SetBlankImage(120, 40, kMemorySystem);
    w->SetFrameCount(1);
    w->imageOffsetX = offset;
    w->imageOffsetY = offset;
    wide.SetPosition(100, 100);
    EXPECT_FALSE(wide.HitTest(100, 100)) << offset;
    EXPECT_FALSE(wide.HitTestRect(0, 0, 1024, 768)) << offset;
  }
}

class RouteBand : public ::testing::Test {
 protected:
  LandUnit unit{kNullId, nullptr};
  // Reached through unit, so unit must stay declared first: members are initialised in the order
  // of their declaration.
  UnitPathOverlay& band = *unit.GetPathOverlay();
};

TEST_F(RouteBand, SamplesPerSegment) {
  band.AddPoint(100, 100, true);
  band.BuildCurve();
  EXPECT_EQ(band.GetSampleCount(), 0);
  band.Show(false);
  EXPECT_EQ(band.Draw(0), 0);
  band.Hide();
  band.Clear();
  band.AddPoint(100, 100, true);
  band.AddPoint(300, 100, true);
  band.BuildCurve();
  // Each segment between two points gives 12 samples; the single point above has no segment and
  // gives none.
  EXPECT_EQ(band.GetSampleCount(), 12);
  band.Clear();
  band.AddPoint(100, 100, true);
  band.AddPoint(100, 100, true);  // no length: no division by it
  band.BuildCurve();
  for (const CurveSample& c : band.GetSamples()) EXPECT_EQ(c.leftX, 100);
}

TEST_F(RouteBand, TheSeamIsCrossedTheShortWay) {
  band.AddPoint(29900, 500, true);
  band.AddPoint(60, 500, true);
  band.BuildCurve();
  ASSERT_EQ(band.GetSampleCount(), 12);
  // A sample past the seam may have a small x, so the distance from the start is wrapped before it
  // is compared. By plain x the second point lies far to the west; the short way is a step east,
  // direction 2.
  for (const CurveSample& c : band.GetSamples()) EXPECT_LE(std::abs(WrapMapDx(c.centreX - 29900)), 250) << c.centreX;
  EXPECT_EQ(band.GetPoints()[0].direction, 2);
}

// A retreat outranks the mission, and a unit with neither a retreat nor a support mission shows
// the plain move colour.
TEST_F(RouteBand, RetreatColoursOverSupport) {
  unit.mission.type = MISSION_SUPPORT_ATTACK;
  EXPECT_EQ(band.GetOrderKind(), kOrderSupport);
  unit.retreat = 1;
  EXPECT_EQ(band.GetOrderKind(), kOrderRetreat);
  unit.retreat = 0;
  unit.mission.type = MISSION_NONE;
  EXPECT_EQ(band.GetOrderKind(), kOrderMove);
}

// Three points make two segments and 24 samples. A growing band starts with one, gains one per
// tick and stops at 24 even when 100 ticks arrive at once.
TEST_F(RouteBand, GrowsOneSamplePerTick) {
  for (int i = 0; i < 3; ++i) band.AddPoint(100 + 200 * i, 100, true);
  band.BuildCurve();
  band.Show(true);
  EXPECT_EQ(band.revealed, 1);
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  tick.Record().ticks = 1;
  EXPECT_EQ(band.HandleEvent(&tick), 0);
  EXPECT_EQ(band.revealed, 2);
  tick.Record().ticks = 100;
  band.HandleEvent(&tick);
  EXPECT_EQ(band.revealed, 24);
  band.Hide();
  band.Show(false);
  EXPECT_EQ(band.revealed, 24);
  band.RemoveFirstPoint();
  EXPECT_EQ(band.GetSampleCount(), 12);
  // Dropping the first point takes its segment's 12 samples away, and the revealed count must come
  // down with them, or it would point past the end.
  EXPECT_EQ(band.revealed, 12);
  band.Hide();
}

TEST_F(RouteBand, EqualMoveDatesTravelNothing) {
  band.AddPoint(100, 100, true);
  band.AddPoint(300, 100, true);
  band.BuildCurve();
  unit.departureDate = GameDate{0, 1, 0, 1936};
  // Departure and arrival are the same moment, so the journey has no length to divide the elapsed
  // time by.
  unit.movetime = unit.departureDate;
  band.UpdateProgress(0);
  EXPECT_EQ(band.travelled, 0);
}

// Owed sets are read at the first figure that looks for one, with the cosmetic draws they would
// have taken when owed: the generator then stands where reading them at once leaves it, also
// when something drew from it in between.
TEST_F(SpriteFiles, OwedSetsReadLateAsIfReadWhenOwed) {
  UseDataRoot(QOR_TEST_DATA_DIR);
  platform::RandomGenerator& cosmetic = platform::CosmeticRandom();
  const uint32_t saved = cosmetic.State();
  cosmetic.Seed(5);
  // The reference run: read at once, then draw once. The state after that is what the late reading
  // has to reach.
  LoadUnitSpriteSets();
  cosmetic.Next();
  const uint32_t atOnce = cosmetic.State();
  UnitSprite first;
  first.SetKey(0, 0, kActionWalk, 2, 1);
  const UnitSprite* set = first.FindFrameSet();
  ASSERT_NE(set, nullptr);
  // Copied now, because the set is freed before the second run compares against it.
  const std::string picture = set->GetSprite()->GetImageFileName();
  const int32_t frames = set->GetSprite()->frameCount;
  FreeUnitSpriteSets();

  cosmetic.Seed(5);
  OweUnitSpriteSets();
  EXPECT_TRUE(AreUnitSpriteSetsOwed());
  EXPECT_FALSE(AreUnitSpriteSetsLoaded());
  // This draw now comes before the reading instead of after it, and the generator must still end
  // in the same state.
  cosmetic.Next();
  EnsureUnitSpriteSets();
  EXPECT_EQ(cosmetic.State(), atOnce);
  EXPECT_FALSE(AreUnitSpriteSetsOwed());
  FreeUnitSpriteSets();

  // A figure looking for its set reads the owed sets.
  OweUnitSpriteSets();
  UnitSprite late;
  late.SetKey(0, 0, kActionWalk, 2, 1);
  // Checked before FindFrameSet is called: making the figure and setting its key has already read
  // the sets.
  EXPECT_TRUE(AreUnitSpriteSetsLoaded());
  const UnitSprite* owedSet = late.FindFrameSet();
  ASSERT_NE(owedSet, nullptr);
  EXPECT_EQ(owedSet->GetSprite()->GetImageFileName(), picture);
  EXPECT_EQ(owedSet->GetSprite()->frameCount, frames);
  // The cosmetic generator is shared, so it goes back to the state found at the start.
  cosmetic.Seed(saved);
  FreeUnitSpriteSets();
  DeleteAllPalettes();  // the program's palettes live until exit
}

// Every figure type in its eight directions, and a route band, for a person to look at.
TEST_F(SpriteFiles, SamplePicture) {
  UseDataRoot(QOR_TEST_DATA_DIR);
  Display::pixelFormat = kFormat565;
  LoadUnitSpriteSets();
  LoadOrderColours();
  // The shaded triangles draw on pictures of at most 1280 rows.
  const int32_t cell = 34, columns = 8, rows = 32;
  // The height is 34 * 32 + 150 = 1238 rows, within the limit of 1280; the lowest 150 rows leave
  // room for the band.
  CImage canvas(cell * columns + 20, cell * rows + 150, 16, kMemorySystem);
  ASSERT_LE(canvas.height, 1280);
  canvas.Fill(0x6B4D);
  const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  int32_t drawn = 0;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t d = 0; d < columns; ++d) {
      UnitSprite figure;
      // Rows 0 to 30 show one type each, walking; the last row shows German figures of type 5
      // firing at level 2.
      if (row < 31)
        figure.SetKey(0, types[row], kActionWalk, d, 1);
      else
        figure.SetKey(static_cast<int32_t>(FindCountryByTag("GER")), 5, kActionFire, d, 2);
      // A missing set is skipped and not reported here; the count of 256 after the loops catches
      // it.
      if (!figure.FindFrameSet()) continue;
      ++drawn;
      Sprite* s = figure.GetSprite();
      s->destination = &canvas;
      s->SetClipRect(0, 0, canvas.width, canvas.height);
      s->MoveToAndDraw(10 + d * cell + cell / 2, 4 + row * cell + 24);
    }
  }
  EXPECT_EQ(drawn, rows * columns);
  LandUnit mover(kNullId, nullptr);
  UnitPathOverlay& band = *mover.GetPathOverlay();
  const int32_t top = cell * rows + 40;
  band.AddPoint(30, top + 60, true);
  band.AddPoint(100, top + 20, true);
  band.AddPoint(170, top + 80, true);
  band.AddPoint(235, top + 40, true);
  band.BuildCurve();
  // Set by hand because the band is never shown and gets no ticks here; three segments give 36
  // samples.
  band.revealed = band.GetSampleCount();
  band.travelled = 8;
  mover.departureDate = GameDate{0, 0, 0, 1936};
  mover.movetime = GameDate{12, 0, 0, 1936};
  SetMapViewOrigin(0, 0);
  band.DrawBand(3, 4, &canvas);
  band.DrawBand(0, 0, &canvas);
  const uint16_t* dark = GetOrderColours(kOrderMove, false);
  bool banded = false;
  for (int32_t x = 100; x < 140 && !banded; ++x)
    for (int32_t y = top; y < top + 100 && !banded; ++y)
      for (int i = 0; i < 256 && !banded; ++i)
        banded = *reinterpret_cast<const uint16_t*>(canvas.GetPixelAddress(x, y)) == dark[i] && dark[i] != 0x6B4D;
  EXPECT_TRUE(banded);
  std::vector<uint16_t> pixels(static_cast<size_t>(canvas.width) * canvas.height);
  for (int32_t y = 0; y < canvas.height; ++y)
    for (int32_t x = 0; x < canvas.width; ++x)
      pixels[static_cast<size_t>(y) * canvas.width + x] =
          *reinterpret_cast<const uint16_t*>(canvas.GetPixelAddress(x, y));
  EXPECT_TRUE(qortest::WritePng565(std::filesystem::path(QOR_TEST_BINARY_DIR) / "unit_figures.png", pixels,
                                   canvas.width, canvas.height));
  DeleteAllPalettes();
}

}  // namespace
