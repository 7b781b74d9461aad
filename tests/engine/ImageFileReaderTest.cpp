/*
 * Checks that ImageFileReader turns bitmap files into top-down rows: 8-bit pixels as they are,
 * 24-bit ones as 16-bit display pixels, and run-length streams unpacked. Most cases build a file
 * in memory with MakeBmp and hand it to ReadPixels with a destination, a pitch and a size; others
 * load by file name. Destinations are often filled with a marker byte first, so a write in the
 * wrong place shows. Cases that change Display::pixelFormat set it back to kFormat565 at their
 * end, because it is shared state.
 */
#include "engine/ImageFileReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

class ImageFileReaderTest : public DisplayFixture {};

// The bytes of a 24-bit row of the width in the file, padded to four.
size_t FileRow24(int32_t w) { return (size_t(w) * 3 + 3) & ~size_t{3}; }

// A 24-bit picture of the size, every byte of its padded rows zero.
BmpLayout Blank24(int32_t w, int32_t h) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  s.bits = 24;
  s.pixelData.assign(FileRow24(w) * size_t(h), 0);
  return s;
}

TEST_F(ImageFileReaderTest, WrongSignatureLeavesTheDestinationUntouched) {
  BmpLayout s;
  s.width = 4;
  s.height = 1;
  s.colours = GreyTable();
  s.pixelData = Rows8({{5, 6, 7, 8}});
  auto bytes = MakeBmp(s);
  // Breaks the two letters "BM" that open every bitmap file; the rest stays valid, so the
  // signature alone causes the refusal.
  bytes[0] = 'X';
  std::vector<uint8_t> dest(64, 0xAA);
  ImageFileReader reader;
  EXPECT_FALSE(reader.ReadPixels(bytes, dest.data(), 8, dest.size()));
  EXPECT_EQ(dest, std::vector<uint8_t>(64, 0xAA));
}

TEST_F(ImageFileReaderTest, EightBitRowsAreStoredTopDown) {
  BmpLayout s;
  s.width = 3;
  s.height = 2;
  s.colours = GreyTable();
  s.pixelData = Rows8({{1, 2, 3}, {4, 5, 6}});
  WriteFile(dir / "gfx" / "two.bmp", MakeBmp(s));
  ImageFileReader reader("GFX\\Two.BMP");
  ASSERT_NE(reader.pixels, nullptr);
  EXPECT_EQ(reader.width, 3);
  EXPECT_EQ(reader.bitsPerPixel, 8);
  // Three bytes a row are rounded up to a multiple of eight.
  EXPECT_EQ(reader.pitch, 8);
  EXPECT_EQ(reader.colorCount, 256);
  EXPECT_EQ(reader.GetPixelAddress(0, 0)[0], 1);
  EXPECT_EQ(reader.GetPixelAddress(2, 1)[0], 6);
}

TEST_F(ImageFileReaderTest, TwentyFourBitsBecomeDisplayPixels) {
  BmpLayout s;
  s.width = 5;
  s.height = 2;
  s.bits = 24;
  s.pixelData = Rows24(5, 2, 255, 128, 0);
  ASSERT_EQ(s.pixelData.size(), 32u) << "rows of 16 bytes";
  const auto bytes = MakeBmp(s);
  ImageFileReader reader;
  std::vector<uint8_t> dest(2 * 10, 0);
  ASSERT_TRUE(reader.ReadPixels(bytes, dest.data(), 10, dest.size()));
  EXPECT_EQ(reader.bitsPerPixel, 16);
  EXPECT_EQ(reader.fileRowSize, 16);
  uint16_t p;
  // The fifth pixel of the top row starts at byte 4 * 2 = 8 and is the last of that row's ten
  // bytes. Copying it out avoids reading a uint16_t through a byte pointer.
  std::memcpy(&p, &dest[8], 2);
  EXPECT_EQ(p, RgbTo16(255, 128, 0));
}

// Every pixel of a picture with many colours is the display pixel RgbTo16 gives, in each
// pixel format (an unknown one gives 0), and the destination's row padding is left alone.
TEST_F(ImageFileReaderTest, TwentyFourBitPixelsAreRgbTo16InEachFormat) {
  constexpr int32_t w = 37, h = 7;
  // 37 pixels take 111 bytes, padded to 112, so the file's rows have padding of their own that
  // must not turn up as pixels.
  const size_t fileRow = FileRow24(w);
  BmpLayout s = Blank24(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) s.pixelData[y * fileRow + x * 3 + c] = uint8_t((x * 53 + y * 97 + c * 71) * 7);
  const auto bytes = MakeBmp(s);
  // 74 bytes of pixels and 6 of padding, which must keep the fill value 0xAB.
  const int32_t pitch = 2 * w + 6;
  for (const uint32_t format : {kFormat565, kFormat555, uint32_t{7}}) {
    Display::pixelFormat = format;
    std::vector<uint8_t> dest(size_t(pitch) * h, 0xAB);
    ImageFileReader reader;
    ASSERT_TRUE(reader.ReadPixels(bytes, dest.data(), pitch, dest.size())) << format;
    for (int y = 0; y < h; ++y) {
      // The file stores its bottom row first, so picture row y lies at file row h - 1 - y: row 0
      // is the last of the seven.
      const uint8_t* bgrRow = &s.pixelData[size_t(h - 1 - y) * fileRow];
      for (int x = 0; x < w; ++x) {
        const uint8_t* bgr = bgrRow + x * 3;
        // A file pixel is stored as blue, green, red, hence the reversed indexes. The result is
        // then compared byte by byte, low byte first.
        const uint16_t want = RgbTo16(bgr[2], bgr[1], bgr[0]);
        EXPECT_EQ(dest[size_t(y) * pitch + 2 * x], want & 0xFF) << format << " " << x << "," << y;
        EXPECT_EQ(dest[size_t(y) * pitch + 2 * x + 1], want >> 8) << format << " " << x << "," << y;
      }
      for (int i = 2 * w; i < pitch; ++i) EXPECT_EQ(dest[size_t(y) * pitch + i], 0xAB) << format << " row " << y;
    }
  }
  Display::pixelFormat = kFormat565;
}

// Rows of every width up to well past a step of the row conversion, and whole-screen rows that hold
// every value of each channel: each pixel is the one RgbTo16 gives, in both formats, and nothing
// is written past a row's pixels (the last row ends where the file ends).
TEST_F(ImageFileReaderTest, TwentyFourBitRowsOfEveryWidthConvertAsEachPixelAlone) {
  std::vector<int32_t> widths;
  for (int32_t w = 1; w <= 40; ++w) widths.push_back(w);
  widths.push_back(1024);
  for (const int32_t w : widths) {
    const int32_t h = w == 1024 ? 3 : 2;
    const size_t fileRow = FileRow24(w);
    BmpLayout s = Blank24(w, h);
    uint32_t seed = 12345u + static_cast<uint32_t>(w);
    for (size_t i = 0; i < s.pixelData.size(); ++i) {
      // The seed depends only on the width, so a failure can be repeated. Bits 16 to 23 are used
      // because the low bits of such a generator repeat after very few steps.
      seed = seed * 1103515245u + 12345u;
      // For whole-screen rows, i * 7 steps through the byte values, and i >> 8 shifts the pattern
      // by one after every 256 bytes so that it does not simply repeat.
      s.pixelData[i] = w == 1024 ? uint8_t(i * 7 + (i >> 8)) : uint8_t(seed >> 16);
    }
    const auto bytes = MakeBmp(s);
    // Four bytes after each row's pixels catch a conversion step that writes beyond the row.
    const int32_t pitch = 2 * w + 4;
    for (const uint32_t format : {kFormat565, kFormat555}) {
      Display::pixelFormat = format;
      std::vector<uint8_t> dest(size_t(pitch) * h, 0xAB);
      ImageFileReader reader;
      ASSERT_TRUE(reader.ReadPixels(bytes, dest.data(), pitch, dest.size())) << w;
      // Mistakes are counted rather than reported one by one, so a broken conversion gives one
      // message for each width and format.
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        const uint8_t* bgrRow = &s.pixelData[size_t(h - 1 - y) * fileRow];
        for (int x = 0; x < w; ++x) {
          const uint8_t* bgr = bgrRow + x * 3;
          const uint16_t want = RgbTo16(bgr[2], bgr[1], bgr[0]);
          wrong += dest[size_t(y) * pitch + 2 * x] != (want & 0xFF) ||
                   dest[size_t(y) * pitch + 2 * x + 1] != want >> 8;
        }
        for (int i = 2 * w; i < pitch; ++i) wrong += dest[size_t(y) * pitch + i] != 0xAB;
      }
      EXPECT_EQ(wrong, 0) << "width " << w << ", format " << format;
    }
  }
  Display::pixelFormat = kFormat565;
}

// Run-length stream of a 4 x 3 picture.
std::vector<uint8_t> Rle(std::vector<uint8_t> codes, int w = 4, int h = 3) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  // Compression 1 is the 8-bit run-length form. The codes go in unchanged, so a caller can pass
  // streams that are cut short or run out of the picture.
  s.compression = 1;
  s.colours = GreyTable();
  s.pixelData = std::move(codes);
  return MakeBmp(s);
}

TEST_F(ImageFileReaderTest, RunLengthModes) {
  // Bottom row: run of 3 x 9; next: absolute 3 bytes (with padding); then a delta
  // moves to column 2 of the top row; end of picture.
  const auto bytes = Rle({3, 9, 0, 0, 0, 3, 7, 8, 6, 0, 0, 0, 0, 2, 2, 0, 2, 5, 0, 1});
  ImageFileReader reader;
  // No code in the stream has the value 0xEE, so it marks the pixels the stream passes over: two
  // before the delta's target in the top row, and the last one in each row below.
  std::vector<uint8_t> dest(4 * 3, 0xEE);
  ASSERT_TRUE(reader.ReadPixels(bytes, dest.data(), 4, dest.size()));
  const std::vector<uint8_t> expected = {0xEE, 0xEE, 5, 5, 7, 8, 6, 0xEE, 9, 9, 9, 0xEE};
  EXPECT_EQ(dest, expected);
}

TEST_F(ImageFileReaderTest, RunLengthEndOfLineThenEndOfPictureStops) {
  // A run of four 1s fills the bottom row, then come an end of line and the end of the picture.
  // The run of four 2s after that must not be drawn, so the upper two rows stay 0.
  const auto bytes = Rle({4, 1, 0, 0, 0, 1, 4, 2}, 4, 3);
  ImageFileReader reader;
  std::vector<uint8_t> dest(12, 0);
  ASSERT_TRUE(reader.ReadPixels(bytes, dest.data(), 4, dest.size()));
  EXPECT_EQ(dest, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(ImageFileReaderTest, RunLengthNeverWritesOutsideThePicture) {
  struct Case {
    const char* what;
    std::vector<uint8_t> codes;
    bool result;
  };
  // Codes that point outside the 4 x 3 picture do not fail the read as long as the stream reaches
  // its end code 0, 1. A stream that runs out before that code returns false, even if what it held
  // was drawable, as with {4, 4}.
  const Case cases[] = {
      {"run past the row end", {200, 3, 0, 1}, true},
      {"absolute past the row end", {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}, true},
      {"delta past the last row", {0, 2, 250, 250, 5, 5, 0, 1}, true},
      {"end of lines past the last row", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 1}, true},
      {"stream cut short", {4, 4, 0}, false},
      {"absolute cut short", {0, 8, 1, 2}, false},
      {"no end code", {4, 4}, false},
  };
  for (const auto& c : cases) {
    const auto bytes = Rle(c.codes);
    ImageFileReader reader;
    // Exactly the picture's bytes: ASan sees any write beyond them.
    auto dest = std::make_unique<uint8_t[]>(12);
    EXPECT_EQ(reader.ReadPixels(bytes, dest.get(), 4, 12), c.result) << c.what;
  }
}

TEST_F(ImageFileReaderTest, LyingHeadersAreRefused) {
  BmpLayout good;
  good.width = 4;
  good.height = 2;
  good.colours = GreyTable();
  good.pixelData = Rows8({{2, 3, 4, 5}, {6, 7, 8, 9}});
  // Takes the file by value, so every case starts from the intact bytes and patches can be nested.
  auto patch32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  auto patch16 = [](std::vector<uint8_t> b, size_t at, uint16_t v) {
    std::memcpy(&b[at], &v, 2);
    return b;
  };
  const auto bytes = MakeBmp(good);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // The two rows of four pixels take 8 bytes, so 5 are left.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
  // The file header takes 14 bytes and the information header 40, so 30 bytes end in the middle of
  // the second one.
  std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 30);
  // The patched offsets are those of the bitmap format: 10 pixel offset, 14 information header
  // size, 18 width, 22 height, 28 bits per pixel, 30 compression. In the last case two bytes of
  // codes stand for a picture of 16384 x 32768, over 536 million pixels.
  const Case cases[] = {
      {"negative height", patch32(bytes, 22, uint32_t(-2))},
      {"zero width", patch32(bytes, 18, 0)},
      {"huge width", patch32(bytes, 18, 0x7FFFFFFF)},
      {"huge height", patch32(bytes, 22, 100000)},
      {"width larger than the data", patch32(bytes, 18, 4000)},
      {"32 bits", patch16(bytes, 28, 32)},
      {"compression 2", patch32(bytes, 30, 2)},
      {"run-length with 24 bits", patch16(patch32(bytes, 30, 1), 28, 24)},
      {"pixel offset beyond the file", patch32(bytes, 10, 100000)},
      {"pixel offset inside the headers", patch32(bytes, 10, 20)},
      {"information header too small", patch32(bytes, 14, 12)},
      {"pixels cut short", truncated},
      {"headers cut short", headerOnly},
      {"run-length data too short to fill the picture", Rle({0, 1}, 16384, 32768)},
  };
  for (const auto& c : cases) {
    BitmapInfoHeader info;
    // ReadHeaders gets no destination, so its refusal rests on the file alone; ReadPixels must
    // then refuse the same file.
    EXPECT_FALSE(ImageFileReader::ReadHeaders(c.file, info)) << c.what;
    ImageFileReader reader;
    std::vector<uint8_t> dest(8 * 2, 0);
    EXPECT_FALSE(reader.ReadPixels(c.file, dest.data(), 8, dest.size())) << c.what;
  }
  BitmapInfoHeader info;
  // The unpatched file is accepted, which shows that the refusals above come from the patches.
  EXPECT_TRUE(ImageFileReader::ReadHeaders(bytes, info));
  // A destination too small for the rows the header describes is refused too.
  ImageFileReader reader;
  // Eight bytes hold one row at a pitch of 8, but the picture has two.
  std::vector<uint8_t> small(8, 0);
  EXPECT_FALSE(reader.ReadPixels(bytes, small.data(), 8, small.size()));
}

TEST_F(ImageFileReaderTest, LargerInformationHeaderIsSkippedForTheColourTable) {
  BmpLayout s;
  s.width = 4;
  s.height = 1;
  // With a header of 108 bytes the colour table starts at 14 + 108 = 122 instead of the usual 54.
  s.infoSize = 108;
  s.colours = GreyTable();
  // Unlike a grey entry, this one has differing bytes, so a table read from the wrong place or in
  // the wrong order is noticed.
  s.colours[7] = {1, 2, 3, 0};
  s.pixelData = Rows8({{7, 7, 7, 7}});
  WriteFile(dir / "gfx" / "v4.bmp", MakeBmp(s));
  uint8_t entries[256][4];
  ASSERT_EQ(ImageFileReader::ReadColourTable("gfx\\v4.bmp", entries), 256);
  EXPECT_EQ(entries[7][0], 1);
  EXPECT_EQ(entries[7][2], 3);
  // The pixels are found at their offset whatever the header size.
  ImageFileReader reader("gfx\\v4.bmp");
  ASSERT_NE(reader.pixels, nullptr);
  EXPECT_EQ(reader.pixels[0], 7);
  // A file that is not there gives a count of 0 entries, not an error.
  EXPECT_EQ(ImageFileReader::ReadColourTable("gfx\\missing.bmp", entries), 0);
}

TEST_F(ImageFileReaderTest, SizedBitmapIsAlignedAndBlank) {
  ImageFileReader a(13, 3, 8);
  EXPECT_EQ(a.pitch, 16);
  EXPECT_EQ(a.colorCount, 256);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a.pixels) % 8, 0u);
  ImageFileReader b(5, 2, 16);
  // Five pixels of two bytes make 10, rounded up to 16. Byte 15, checked below, is therefore
  // padding at the end of the first row, and it must be blank too.
  EXPECT_EQ(b.pitch, 16);
  EXPECT_EQ(b.colorCount, 65536);
  EXPECT_EQ(b.pixels[15], 0);
  // A size that makes no sense leaves pixels null, so a caller has to check the pointer after
  // constructing.
  ImageFileReader huge(-5, 1 << 30, 16);
  EXPECT_EQ(huge.pixels, nullptr);
}

}  // namespace
