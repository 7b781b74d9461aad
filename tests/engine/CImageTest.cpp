/*
 * Covers how an image comes by its pixels, from a file, from a size or not at all, and what can be
 * asked of it afterwards. Files are written into the test folder and loaded through the
 * constructor, which falls back to a dummy picture, or through Load, which reports failure. Other
 * cases check locking, scrolling, transparency and clearing. The last group turns 8-bit images
 * into run-length frames, which replace the pixel surface, and compares the codes byte by byte.
 */
#include "engine/CImage.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

class CImageTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // A constructor whose file cannot be read loads this picture instead, so it has to exist
    // before a case starts.
    WriteDummyPicture();
  }
};

TEST_F(CImageTest, MissingOrBadFileGivesTheDummyPicture) {
  CImage missing("gfx\\nothing.bmp", kMemorySystem);
  EXPECT_STREQ(missing.path, "gfx\\dummy.bmp");
  EXPECT_EQ(missing.width, 6);
  EXPECT_EQ(missing.height, 5);
  EXPECT_EQ(Pixel16(missing, 0, 0), RgbTo16(255, 0, 255));

  // Five bytes carry the BMP signature but are too short for a file header. The dummy that takes
  // its place keeps the kind that was asked for.
  WriteFile(dir / "gfx" / "bad.bmp", {'B', 'M', 1, 2, 3});
  CImage bad("gfx\\bad.bmp", kMemoryKeyed);
  EXPECT_STREQ(bad.path, "gfx\\dummy.bmp");
  EXPECT_EQ(bad.memoryKind, kMemoryKeyed);

  CImage plain;
  // Load itself has no fallback: it answers false and leaves the image without a surface.
  EXPECT_FALSE(plain.Load("gfx\\nothing.bmp", kMemorySystem));
  EXPECT_EQ(plain.surface, nullptr);
}

TEST_F(CImageTest, TwentyFourBitFileLoadsAsSixteenBits) {
  BmpLayout s;
  s.width = 3;
  s.height = 2;
  s.bits = 24;
  s.pixelData = Rows24(3, 2, 10, 200, 30);
  WriteFile(dir / "gfx" / "a.bmp", MakeBmp(s));
  CImage image("gfx\\a.bmp", kMemorySystem);
  EXPECT_STREQ(image.path, "gfx\\a.bmp");
  EXPECT_EQ(image.bytesPerPixel, 2);
  EXPECT_EQ(image.translucency, 31);
  EXPECT_EQ(Pixel16(image, 2, 1), RgbTo16(10, 200, 30));
  EXPECT_FALSE(image.hasTransparentPixels);

  // Pure green becomes 0x07E0 in 16 bits, which is the colour key, so loading has to notice it and
  // set the flag.
  s.pixelData = Rows24(3, 2, 0, 255, 0);
  WriteFile(dir / "gfx" / "green.bmp", MakeBmp(s));
  CImage keyed("gfx\\green.bmp", kMemorySystem);
  EXPECT_TRUE(keyed.hasTransparentPixels);
  EXPECT_TRUE(keyed.IsPixelTransparent(1, 1));
}

TEST_F(CImageTest, EightBitImageSitsInAHalfWidthSurface) {
  BmpLayout s;
  s.width = 64;
  s.height = 32;
  s.colours = GreyTable();
  s.pixelData.assign(64 * 32, 5);
  WriteFile(dir / "gfx" / "eight.bmp", MakeBmp(s));
  CImage image("gfx\\eight.bmp", kMemorySystem);
  EXPECT_EQ(image.bitsPerPixel, 8);
  EXPECT_GE(image.pitch, 64);
  EXPECT_EQ(*image.GetPixelAddress(63, 31), 5);
  // The pixel address comes with a lock on the image, given back here.
  image.Unlock();

  // An odd width still fits its rows.
  s.width = 5;
  s.height = 2;
  s.pixelData = Rows8({{2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}});
  WriteFile(dir / "gfx" / "odd.bmp", MakeBmp(s));
  CImage odd("gfx\\odd.bmp", kMemorySystem);
  // Five bytes need three 16-bit units, and half of 5 rounded down would hold four bytes. The last
  // column of both rows is read for that reason.
  EXPECT_EQ(Pixel8(odd, 4, 0), 6);
  EXPECT_EQ(Pixel8(odd, 4, 1), 11);
}

TEST_F(CImageTest, InterfaceKindIsAPlainSixteenBitImage) {
  BmpLayout s;
  s.width = 2;
  s.height = 2;
  s.bits = 24;
  s.pixelData = Rows24(2, 2, 255, 255, 255);
  WriteFile(dir / "gfx" / "button.bmp", MakeBmp(s));
  CImage button("gfx\\button.bmp", kMemoryInterface);
  EXPECT_EQ(button.memoryKind, kMemoryInterface);
  CImage dest(4, 4, 16, kMemorySystem);
  // The 2 x 2 picture covers columns and rows 2 to 3, so (3, 3) is white and (1, 1) is untouched.
  EXPECT_TRUE(button.BlitAt(2, 2, &dest));
  EXPECT_EQ(Pixel16(dest, 3, 3), 0xFFFF);
  EXPECT_EQ(Pixel16(dest, 1, 1), 0);
}

TEST_F(CImageTest, SizedImages) {
  CImage eight(64, 32, 8, kMemorySystem);
  EXPECT_STREQ(eight.path, "sized image");
  EXPECT_EQ(eight.colorCount, 256);
  EXPECT_GE(eight.pitch, 64);
  CImage sixteen(10, 10, 16, kMemorySystem);
  EXPECT_EQ(sixteen.colorCount, 65536);
  EXPECT_EQ(Pixel16(sixteen, 9, 9), 0);
  // A size no memory can hold leaves the image without pixels, and kind 0 takes the dummy.
  CImage none(-1, 100000, 16, kMemorySystem);
  // An image of the system kind shows the failure by its null surface, and drawing it answers
  // false. The keyed one below becomes a usable 6 x 5 picture, so its width is not the one asked
  // for.
  EXPECT_EQ(none.surface, nullptr);
  EXPECT_FALSE(none.BlitAt(0, 0, &sixteen));
  CImage keyed(100000, 100000, 16, kMemoryKeyed);
  EXPECT_STREQ(keyed.path, "gfx\\dummy.bmp");
  EXPECT_EQ(keyed.width, 6);
  CImage empty;
  // An image built without a file or size starts at 32, while one loaded from a file has 31.
  EXPECT_EQ(empty.translucency, 32);
  EXPECT_EQ(empty.Lock(), nullptr);
}

TEST_F(CImageTest, LocksDoNotNest) {
  CImage image(4, 4, 16, kMemorySystem);
  uint8_t* first = image.Lock();
  // A second Lock gives the same address and leaves the count at 1. A single Unlock therefore ends
  // the lock for everybody, and inner code that unlocks takes it away from its caller.
  EXPECT_EQ(image.Lock(), first);
  EXPECT_EQ(image.lockCount, 1);
  image.Unlock();
  EXPECT_EQ(image.lockCount, 0);
  // Two bytes for one 16-bit column, plus two full rows counted by pitch and not by width.
  EXPECT_EQ(image.GetPixelAddress(1, 2), first + 2 + 2 * image.pitch);
  image.Unlock();
}

TEST_F(CImageTest, ScrollWrapsOnce) {
  CImage image(100, 50, 16, kMemorySystem);
  // -10 wraps to 90 in a width of 100; scrolling on by 15 gives 105, which wraps to 5. Downwards,
  // 60 in a height of 50 becomes 10.
  image.SetScroll(-10, 0);
  EXPECT_EQ(image.scrollX, 90);
  image.Scroll(15, 0);
  EXPECT_EQ(image.scrollX, 5);
  image.SetScroll(0, 60);
  EXPECT_EQ(image.scrollY, 10);
}

TEST_F(CImageTest, TransparencyAndClearing) {
  CImage eight(8, 2, 8, kMemorySystem);
  Pixel8(eight, 0, 0) = 0;
  Pixel8(eight, 1, 0) = 1;
  Pixel8(eight, 2, 0) = 2;
  EXPECT_TRUE(eight.IsPixelTransparent(0, 0));
  // The shadow index 1 counts as transparent in this question, though drawing it darkens what lies
  // below.
  EXPECT_TRUE(eight.IsPixelTransparent(1, 0));
  EXPECT_FALSE(eight.IsPixelTransparent(2, 0));
  // A column outside the image is reported as not transparent, and the question leaves no lock
  // behind.
  EXPECT_FALSE(eight.IsPixelTransparent(50, 0));
  EXPECT_EQ(eight.lockCount, 0);

  CImage sixteen(4, 4, 16, kMemorySystem);
  sixteen.ClearToColorKey();
  EXPECT_EQ(Pixel16(sixteen, 3, 3), 0x07E0);
  sixteen.Fill(0x1234);
  // Clearing writes 0, not the colour key that ClearToColorKey writes.
  sixteen.ClearRect(1, 1, 2, 2);
  EXPECT_EQ(Pixel16(sixteen, 1, 1), 0);
  EXPECT_EQ(Pixel16(sixteen, 2, 2), 0);
  EXPECT_EQ(Pixel16(sixteen, 3, 3), 0x1234);
  // A rectangle larger than the image on all sides is cut to it.
  sixteen.ClearRect(-5, -5, 100, 100);
  EXPECT_EQ(Pixel16(sixteen, 3, 3), 0);
}

// An 8-bit image whose rows are given.
std::unique_ptr<CImage> Image8(const std::vector<std::vector<uint8_t>>& rows) {
  // The first row sets the width, so rows must not be empty and no later row may be longer than
  // the first.
  auto image = std::make_unique<CImage>(int32_t(rows[0].size()), int32_t(rows.size()), 8, kMemorySystem);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) Pixel8(*image, int(x), int(y)) = rows[y][x];
  return image;
}

TEST_F(CImageTest, RunLengthFrames) {
  std::vector<uint8_t> row(64, 0);
  // The 64 columns make four frames of 16: transparent, shadow, a run of 9, and a mixed one.
  for (int x = 16; x < 32; ++x) row[x] = 1;
  for (int x = 32; x < 48; ++x) row[x] = 9;
  const uint8_t literal[16] = {2, 3, 4, 4, 5, 6, 1, 7, 0, 0, 8, 9, 10, 11, 12, 13};
  std::copy(literal, literal + 16, row.begin() + 48);
  auto image = Image8({row});
  ASSERT_TRUE(image->MakeRleFrames(4));
  ASSERT_NE(image->rleFrames, nullptr);
  const RleFrameTable& t = *image->rleFrames;
  EXPECT_EQ(t.frameWidth, 16);
  EXPECT_EQ(t.height, 1);
  // The top two bits of a code give its kind and the low six its length: 0x00 skip, 0x40 shadow,
  // 0x80 run followed by one index, 0xC0 literal followed by its pixels. So 0x10 skips 16, 0x50 is
  // 16 shadows, and 0x90, 9 is sixteen times 9.
  EXPECT_EQ(t.frames[0].codes, std::vector<uint8_t>{0x10});
  EXPECT_EQ(t.frames[1].codes, std::vector<uint8_t>{0x50});
  EXPECT_EQ(t.frames[2].codes, (std::vector<uint8_t>{0x90, 9}));
  // 2, 3 differ from their neighbours; 4 4 is a run; 5, 6 a literal; 1 shadow; 7 alone
  // before a 0; two skips; a literal up to the row's last pixel.
  EXPECT_EQ(t.frames[3].codes, (std::vector<uint8_t>{0xC2, 2, 3, 0x82, 4, 0xC2, 5, 6, 0x41, 0xC1, 7, 0x02, 0xC6,
                                                     8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(image->surface, nullptr);
  // The 8-bit surface was given up by the first conversion, so a second one has nothing to work on
  // and is refused.
  EXPECT_FALSE(image->MakeRleFrames(4));
}

TEST_F(CImageTest, LongRunsSplitAtSixtyThree) {
  auto image = Image8({std::vector<uint8_t>(100, 0), std::vector<uint8_t>(100, 7)});
  ASSERT_TRUE(image->MakeRleFrames(1));
  // Six bits count to 63, so 100 splits into 63 and 37. For the run of 7 this gives 0x80 + 63 =
  // 0xBF and 0x80 + 37 = 0xA5, each followed by its index. The codes of the second row follow
  // straight after the first.
  EXPECT_EQ(image->rleFrames->frames[0].codes, (std::vector<uint8_t>{63, 37, 0xBF, 7, 0xA5, 7}));
}

// Hit tests ask a converted image which pixels show: the answers before and after are the same.
TEST_F(CImageTest, AConvertedImageStillTellsItsTransparentPixels) {
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < 5; ++y) {
    std::vector<uint8_t> row(130);
    // Skips, shadows, runs and literals mixed.
    for (int x = 0; x < 130; ++x)
      row[x] = static_cast<uint8_t>((x * 7 + y * 3) % 11 < 4 ? (x + y) % 2 : 2 + (x / 3 + y) % 5);
    rows.push_back(row);
  }
  rows.push_back(std::vector<uint8_t>(130, 9));  // a run longer than a code
  auto image = Image8(rows);
  // The answers are collected first, since the conversion drops the surface they are read from.
  std::vector<bool> before;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 130; ++x) before.push_back(image->IsPixelTransparent(x, y));
  // Each frame is 65 columns wide, so the last row's run needs a code of 63 and one of 2 per
  // frame, and a lookup must cross from one to the next.
  ASSERT_TRUE(image->MakeRleFrames(2));
  EXPECT_EQ(image->surface, nullptr);
  size_t i = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 130; ++x, ++i) EXPECT_EQ(image->IsPixelTransparent(x, y), before[i]) << x << "," << y;
  // Column 130 is one past the end and row -1 lies above the image; both must answer false, as the
  // unconverted image does.
  EXPECT_FALSE(image->IsPixelTransparent(130, 0));
  EXPECT_FALSE(image->IsPixelTransparent(0, -1));
}

TEST_F(CImageTest, RunLengthRefusals) {
  CImage sixteen(64, 4, 16, kMemorySystem);
  EXPECT_FALSE(sixteen.MakeRleFrames(4));
  EXPECT_NE(sixteen.surface, nullptr);
  auto image = Image8({std::vector<uint8_t>(8, 3)});
  // Zero frames, or more frames than the 8 columns can fill, are refused. The surface survives a
  // refusal, so the image can still be used as it was.
  EXPECT_FALSE(image->MakeRleFrames(0));
  EXPECT_FALSE(image->MakeRleFrames(9));
  EXPECT_NE(image->surface, nullptr);
}

}  // namespace
