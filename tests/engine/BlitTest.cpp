/*
 * Draws small images held in memory onto one another and compares pixels of the destination, so
 * that clipping, zoom, transparency, shading, run-length drawing and scrolling are pinned down by
 * number. A case fills a source, sends it through BlitAt, BlitAtClipped, Blit or CopyWrapped, and
 * reads the result back with Pixel16 or Pixel8. The 8-bit sources made by Image8 share the palette
 * that SetUp fetches once the base fixture is up. The level tables are checked without the
 * fixture, after being built by hand. The closing case holds 16-bit copies against a plain
 * reference loop written in the test.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/DirectDrawDevice.h"

using namespace enginetest;

namespace {

class BlitTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // The cases rely on this palette being a grey ramp: index 50 is expected as RgbTo16(50, 50,
    // 50). Indexes 0 and 1 stand apart, as nothing and as shadow.
    palette = GetPalette("palette.act");
  }
  // An 8-bit image filled with one index.
  std::unique_ptr<CImage> Image8(int w, int h, uint8_t index) {
    auto image = std::make_unique<CImage>(w, h, 8, kMemorySystem);
    image->Fill8(index);
    image->palette = palette;
    return image;
  }
  // Every image from Image8 points at this one palette, and nothing here frees it.
  Palette* palette = nullptr;
};

TEST_F(BlitTest, PositionsAndClipsRoundDownToEven) {
  CImage src(4, 2, 16, kMemorySystem);
  src.Fill(0x1111);
  CImage dest(200, 10, 16, kMemorySystem);
  // 101 rounds down to 100, so the four pixels cover 100 to 103 and 104 stays 0.
  src.BlitAt(101, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 100, 0), 0x1111);
  EXPECT_EQ(Pixel16(dest, 104, 0), 0);
  Rect clip{5, 0, 103, 10};
  // The clip is rounded in place through the pointer: 5 becomes 4 and 103 becomes 102. The last
  // call of this case reuses the changed clip, and x 150 lies to the right of it, so nothing is
  // drawn and the answer is false.
  EXPECT_TRUE(src.BlitAtClipped(4, 0, &clip, &dest));
  EXPECT_EQ(clip.left, 4);
  EXPECT_EQ(clip.right, 102);
  EXPECT_FALSE(src.BlitAtClipped(150, 0, &clip, &dest));
}

TEST_F(BlitTest, ZoomedClipStartsFurtherInTheSource) {
  CImage src(64, 64, 16, kMemorySystem);
  // Each pixel holds its column plus one, so a 0 in the destination can only mean that nothing was
  // drawn there.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) Pixel16(src, x, y) = uint16_t(x + 1);
  src.zoomShift = 1;
  int32_t x = -10, y = 0;
  Rect s{0, 0, 64, 64};
  // ClipRect changes x and s. Ten destination pixels are cut off on the left, and at zoom shift 1
  // each stands for two source pixels, so the source starts at 20 and x moves to 0.
  EXPECT_TRUE(src.ClipRect(x, y, s, Rect{0, 0, 100, 100}));
  EXPECT_EQ(s.left, 20);
  EXPECT_EQ(x, 0);
  CImage dest(100, 100, 16, kMemorySystem);
  // The 64 columns shrink to 32 and cover -10 to 21. Pixel 0 shows source column 20 (value 21),
  // pixel 21 shows column 62 (value 63), and 22 lies past the end.
  src.BlitAt(-10, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 0, 0), 21);
  EXPECT_EQ(Pixel16(dest, 21, 0), 21 + 42);
  EXPECT_EQ(Pixel16(dest, 22, 0), 0);
}

TEST_F(BlitTest, SixteenBitCopyKeepsTheColourKeyOut) {
  CImage src(4, 1, 16, kMemorySystem);
  src.Fill(0x2222);
  Pixel16(src, 1, 0) = 0x07E0;
  CImage dest(8, 1, 16, kMemorySystem);
  dest.Fill(0x9999);
  // The flag decides whether the key 0x07E0 is honoured, not the pixels themselves. Pixel16 writes
  // straight into the image, so the test sets the flag by hand.
  src.hasTransparentPixels = true;
  src.BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 0, 0), 0x2222);
  EXPECT_EQ(Pixel16(dest, 1, 0), 0x9999);
  src.hasTransparentPixels = false;
  src.BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 1, 0), 0x07E0) << "no transparent pixels: copied as they are";
}

TEST_F(BlitTest, EightBitCopySkipsIndexZeroAndStaysInside) {
  auto src = Image8(6, 3, 4);
  Pixel8(*src, 0, 0) = 0;
  CImage dest(8, 2, 8, kMemorySystem);
  dest.Fill8(9);
  Rect clip{0, 0, 100, 100};  // larger than the destination
  // Source column 0 lands on x 4, where its index 0 leaves the 9 standing; x 5 takes the 4 next to
  // it.
  src->BlitAtClipped(4, 0, &clip, &dest);
  EXPECT_EQ(Pixel8(dest, 4, 0), 9);
  EXPECT_EQ(Pixel8(dest, 5, 0), 4);
  EXPECT_EQ(Pixel8(dest, 7, 1), 4);
  // A clip reaching more than a picture's width to the left: one wrap leaves the
  // position off the picture, and nothing is written before its rows.
  dest.Fill8(9);
  Rect farLeft{-40, -40, 100, 100};
  src->BlitAtClipped(-40, -20, &farLeft, &dest);
  for (int y = 0; y < dest.height; ++y)
    for (int x = 0; x < dest.width; ++x) EXPECT_EQ(Pixel8(dest, x, y), 9) << x << "," << y;
}

TEST_F(BlitTest, PaletteCopyWidthsAndWrap) {
  CImage dest(100, 4, 16, kMemorySystem);
  auto narrow = Image8(1, 4, 200);
  narrow->BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 0, 0), 0) << "width 1 draws nothing";

  auto seven = Image8(7, 4, 200);
  for (int x = 0; x < 7; ++x) Pixel8(*seven, x, 0) = uint8_t(10 + x);
  // Seven columns at zoom shift 1 come to three, and the odd one is dropped. Source columns 0 and
  // 2 (values 10 and 12) are drawn, and x 2 stays empty.
  seven->zoomShift = 1;
  seven->BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 0, 0), RgbTo16(10, 10, 10));
  EXPECT_EQ(Pixel16(dest, 1, 0), RgbTo16(12, 12, 12));
  EXPECT_EQ(Pixel16(dest, 2, 0), 0);

  CImage wide(100, 2, 16, kMemorySystem);
  auto src = Image8(20, 2, 50);
  Rect clip{0, 0, 200, 2};
  // The clip reaches past the 100 columns, so the 20-pixel picture at 90 fills 90 to 99 and goes
  // on at 0 to 9. Column 10 is the first one left alone.
  src->BlitAtClipped(90, 0, &clip, &wide);
  EXPECT_EQ(Pixel16(wide, 99, 1), RgbTo16(50, 50, 50));
  EXPECT_EQ(Pixel16(wide, 9, 1), RgbTo16(50, 50, 50));
  EXPECT_EQ(Pixel16(wide, 10, 1), 0);
}

TEST_F(BlitTest, ShadowHalvesTheDestination) {
  CImage dest(4, 2, 16, kMemorySystem);
  dest.Fill(0xFFFF);
  auto shadow = Image8(2, 2, 1);
  // Index 1 is no colour but a shadow that halves each channel: 31, 63, 31 becomes 15, 31, 15,
  // which is 0x7BEF.
  shadow->BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 0, 0), 0x7BEF);
  EXPECT_EQ(Pixel16(dest, 2, 0), 0xFFFF);
  auto clear = Image8(2, 2, 0);
  clear->BlitAt(2, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 2, 0), 0xFFFF);
  auto half = Image8(2, 2, 100);
  // A shade of 1 halves the palette colour itself, so grey 100 is drawn as grey 50.
  half->shade = 1;
  half->BlitAt(2, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 2, 0), RgbTo16(50, 50, 50));
}

// One drawing of a single-index picture: before fills the destination, after is the value expected
// once the picture is drawn over it.
struct RleCase {
  const char* what;
  int32_t kind;
  uint8_t index;
  uint16_t before;
  int32_t translucency;
  uint16_t after;
};

TEST_F(BlitTest, RunLengthDrawingKinds) {
  // Index 2 serves as the darkest level because 0 is skipped and 1 means shadow. Brightening and
  // translucency give an even green value: white comes out as 0xFFDF, green 62 and not 63, and the
  // half step as 0x7BCF, green 30.
  const RleCase cases[] = {
      {"darken 255 keeps", kMemoryDarken, 255, 0xFFFF, 31, 0xFFFF},
      {"darken 0 blackens", kMemoryDarken, 0 + 2, 0xFFFF, 31, 0x0000},
      {"darken shadow blackens", kMemoryDarken, 1, 0xFFFF, 31, 0x0000},
      {"brighten 2 keeps red and blue", kMemoryBrighten, 2, 0x8811, 31, 0x8811},
      {"brighten 255 whitens", kMemoryBrighten, 255, 0x0000, 31, 0xFFDF},
      {"translucent 16 toward white", kMemoryTranslucent, 255, 0x0000, 16, 0x7BCF},
      {"translucent shadow", kMemoryTranslucent, 1, 0xFFFF, 0, 0xFFFF},
      {"palette colour", kMemorySystem, 255, 0x0000, 31, 0xFFFF},
      {"palette shadow", kMemorySystem, 1, 0xFFFF, 31, 0x7BEF},
  };
  for (const auto& c : cases) {
    auto src = Image8(4, 2, c.index);
    ASSERT_TRUE(src->MakeRleFrames(1));
    // The kind is switched after the conversion, so all kinds draw from codes made in the same
    // way.
    src->memoryKind = c.kind;
    src->translucency = c.translucency;
    CImage dest(4, 2, 16, kMemorySystem);
    dest.Fill(c.before);
    EXPECT_TRUE(src->BlitAt(0, 0, &dest)) << c.what;
    // The last column of the last row is read, so the codes must have been followed to their end.
    EXPECT_EQ(Pixel16(dest, 3, 1), c.after) << c.what;
  }
}

TEST_F(BlitTest, RunLengthFramesPickedBySourceColumnAndClipped) {
  auto src = Image8(8, 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 8; ++x) Pixel8(*src, x, y) = 255;
  ASSERT_TRUE(src->MakeRleFrames(2));
  CImage dest(10, 10, 16, kMemorySystem);
  // Frames are 4 columns wide, so source column 4 picks frame 1, the white one. The odd x 7 is
  // kept here, unlike in the plain copies, and pixel 6 stays black.
  EXPECT_TRUE(src->Blit(7, 0, Rect{4, 0, 8, 2}, nullptr, &dest));
  EXPECT_EQ(src->rleFrames->currentFrame, 1);
  EXPECT_EQ(Pixel16(dest, 7, 0), 0xFFFF) << "run-length at the caller's x";
  EXPECT_EQ(Pixel16(dest, 6, 0), 0);
  // Cut at the right edge of the destination.
  EXPECT_TRUE(src->Blit(8, 8, Rect{4, 0, 8, 2}, nullptr, &dest));
  EXPECT_EQ(Pixel16(dest, 9, 9), 0xFFFF);
  // A clip larger than the destination is no licence to write past it.
  Rect clip{0, 0, 1000, 1000};
  EXPECT_TRUE(src->Blit(9, 9, Rect{4, 0, 8, 2}, &clip, &dest));
}

TEST_F(BlitTest, KeyedKindIgnoresZoomAndScreenCopyIsOpaque) {
  CImage keyed(4, 1, 16, kMemoryKeyed);
  keyed.Fill(0x3333);
  Pixel16(keyed, 0, 0) = 0x07E0;
  keyed.zoomShift = 2;
  CImage dest(8, 1, 16, kMemorySystem);
  dest.Fill(0x5555);
  // Zoom shift 2 would shrink the picture to one pixel; pixel 3 being drawn shows that the keyed
  // kind keeps its full size. The key at pixel 0 is left out though the test never sets
  // hasTransparentPixels.
  keyed.BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 0, 0), 0x5555);
  EXPECT_EQ(Pixel16(dest, 3, 0), 0x3333);

  CImage screen(8, 1, 16, kMemoryScreen);
  CImage back(8, 1, 16, kMemorySystem);
  std::vector<uint16_t> memory(8, 0);
  screen.AttachSurface(reinterpret_cast<uint8_t*>(memory.data()), SurfaceDescription{8, 1, 16});
  back.Fill(0x07E0);
  // The whole source is the key colour, and it still has to arrive in the memory behind the screen
  // image.
  back.BlitAt(0, 0, &screen);
  EXPECT_EQ(memory[7], 0x07E0);
}

TEST_F(BlitTest, DestinationScrollWrapsThePicture) {
  CImage dest(10, 4, 16, kMemorySystem);
  // With a scroll of 8 in a width of 10, picture columns 0 to 3 land on 8, 9, 0 and 1.
  dest.SetScroll(8, 0);
  auto src = Image8(4, 2, 30);
  src->BlitAt(0, 0, &dest);
  EXPECT_EQ(Pixel16(dest, 8, 0), RgbTo16(30, 30, 30));
  EXPECT_EQ(Pixel16(dest, 1, 0), RgbTo16(30, 30, 30));
  EXPECT_EQ(Pixel16(dest, 2, 0), 0);
}

TEST_F(BlitTest, CopyWrappedRotatesRowsAndColumns) {
  CImage src(4, 3, 16, kMemorySystem);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Pixel16(src, x, y) = uint16_t(y * 10 + x);
  CImage dest(6, 2, 16, kMemorySystem);
  // The first pair is the place in the destination, the second the source pixel that goes there.
  // From column 3 and row 2 the columns run 3, 0, 1, 2 and the rows 2, 0, so (1, 0) gets 23, (2,
  // 0) gets 20 and (1, 1) gets 3.
  src.CopyWrapped(1, 0, 3, 2, &dest);
  EXPECT_EQ(Pixel16(dest, 1, 0), 23);
  EXPECT_EQ(Pixel16(dest, 2, 0), 20);
  EXPECT_EQ(Pixel16(dest, 4, 0), 22);
  EXPECT_EQ(Pixel16(dest, 1, 1), 3);
  EXPECT_EQ(Pixel16(dest, 5, 1), 0);
}

TEST(LevelTables, Values) {
  // No fixture runs for this case, so the tables must be built before they are read. Brightening
  // by 0 changes nothing, by 31 lifts even 0 to the top level, and by 16 takes 16 to 24, about
  // half the way to 31.
  BuildLevelTables();
  EXPECT_EQ(BrightenTable[0][17], 17);
  EXPECT_EQ(BrightenTable[31][0], 31);
  EXPECT_EQ(BrightenTable[16][16], 24);
  EXPECT_EQ(ScaleTable[31][16], 15);
  EXPECT_EQ(ScaleTable[0][31], 0);
}

}  // namespace

namespace {

// Every 16-bit copy path against a pixel-by-pixel reference: whole rows of equal pitch (one
// block), a narrower source, key pixels at every place of a wide row (the select loop and
// its tail), the keyed memory kind, and a picture drawn onto itself.
TEST_F(BlitTest, SixteenBitCopiesMatchThePixelRule) {
  const uint16_t key = static_cast<uint16_t>(Display::colorKey);
  // In the last entry 100 columns start at x 10 of a 60-wide destination: 50 are expected to show,
  // and columns 0 to 9 must keep their old values, so the rest is cut and not wrapped.
  struct Case {
    int srcW, srcH, destW, destH, x, y;
    int32_t kind;
    bool transparent;
  } cases[] = {
      {64, 8, 64, 8, 0, 0, kMemorySystem, false},   {64, 8, 64, 12, 0, 2, kMemorySystem, false},
      {30, 5, 64, 8, 6, 1, kMemorySystem, false},   {67, 6, 80, 8, 2, 1, kMemorySystem, true},
      {67, 6, 67, 6, 0, 0, kMemorySystem, true},    {45, 4, 50, 6, 4, 2, kMemoryKeyed, true},
      {100, 3, 60, 3, 10, 0, kMemoryKeyed, true}};
  for (const Case& c : cases) {
    CImage src(c.srcW, c.srcH, 16, c.kind);
    CImage dest(c.destW, c.destH, 16, kMemorySystem);
    // The other values reach at most 1527 (x 63, y 7), below the key 0x07E0 (2016), so no pixel
    // becomes a key by accident.
    for (int y = 0; y < c.srcH; ++y)
      for (int x = 0; x < c.srcW; ++x) Pixel16(src, x, y) = (x * 7 + y) % 5 == 0 ? key : uint16_t(x * 13 + y * 101 + 1);
    // These values start at 0x8000, above everything in the source, so an untouched pixel cannot
    // pass for a copied one.
    for (int y = 0; y < c.destH; ++y)
      for (int x = 0; x < c.destW; ++x) Pixel16(dest, x, y) = uint16_t(0x8000 + x + y * 211);
    src.hasTransparentPixels = c.transparent;
    CImage expected(c.destW, c.destH, 16, kMemorySystem);
    for (int y = 0; y < c.destH; ++y)
      for (int x = 0; x < c.destW; ++x) {
        // The reference starts from the destination's own pixel, so it has to be worked out before
        // BlitAt changes dest.
        uint16_t p = Pixel16(dest, x, y);
        const int sx = x - c.x, sy = y - c.y;
        // Widths round down to even, as positions do.
        if (sx >= 0 && sy >= 0 && sx < (c.srcW & ~1) && sy < c.srcH) {
          const uint16_t s = Pixel16(src, sx, sy);
          // The keyed kind leaves the key out whatever the flag says; the system kind does so when
          // the flag is set.
          if (s != key || (c.kind == kMemorySystem && !c.transparent)) p = s;
        }
        Pixel16(expected, x, y) = p;
      }
    src.BlitAt(c.x, c.y, &dest);
    for (int y = 0; y < c.destH; ++y)
      for (int x = 0; x < c.destW; ++x)
        ASSERT_EQ(Pixel16(dest, x, y), Pixel16(expected, x, y)) << c.srcW << "x" << c.srcH << " at " << x << "," << y;
  }

  // Onto itself, two rows down: the rows are copied top to bottom, each read before it is
  // written over, as the row loop always did.
  CImage self(16, 6, 16, kMemorySystem);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x) Pixel16(self, x, y) = uint16_t(y * 100 + x + 1);
  // Row 2 becomes a copy of row 0 and row 3 of row 1. Row 4 then reads the new row 2, so its first
  // pixel is 1 and not 201, which is why the expected rows alternate by y % 2.
  self.Blit(0, 2, Rect{0, 0, 16, 4}, nullptr, &self);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel16(self, x, y), uint16_t((y % 2) * 100 + x + 1)) << x << "," << y;
}

}  // namespace
