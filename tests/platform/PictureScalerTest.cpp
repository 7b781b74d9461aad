#include "platform/PictureScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::DisplayRect;
using platform::OutputPixels;
using platform::PictureScaler;

constexpr OutputPixels kXrgb{4, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr OutputPixels kXbgr{4, 0x000000FF, 0x0000FF00, 0x00FF0000};
constexpr OutputPixels kOut565{2, 0xF800, 0x07E0, 0x001F};
constexpr OutputPixels kOut555{2, 0x7C00, 0x03E0, 0x001F};

// An output buffer of 32-bit pixels (16-bit outputs use the low half of each).
struct Output {
  int width, height, bytes;
  std::vector<uint8_t> data;
  Output(int w, int h, int b, uint8_t fill = 0xCD) : width(w), height(h), bytes(b), data(size_t(w) * h * b, fill) {}
  int pitch() const { return width * bytes; }
  uint32_t At(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, &data[(size_t(y) * width + x) * bytes], bytes);
    return v;
  }
};

std::vector<uint16_t> Noise(int w, int h, uint32_t seed) {
  std::vector<uint16_t> p(size_t(w) * h);
  for (auto& v : p) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<uint16_t>(seed >> 16);
  }
  return p;
}

TEST(PictureScaler, PicturePixelsBecomeTheOutputsColours) {
  struct Case {
    platform::PixelMasks picture;
    OutputPixels out;
    uint16_t pixel;
    uint32_t expected;
  } cases[] = {
      {platform::kMasks565, kXrgb, 0xFFFF, 0xFFFFFF},
      {platform::kMasks565, kXrgb, 0x0000, 0x000000},
      {platform::kMasks565, kXrgb, 0xF800, 0xFF0000},
      {platform::kMasks565, kXrgb, 0x07E0, 0x00FF00},
      {platform::kMasks565, kXrgb, 0x001F, 0x0000FF},
      {platform::kMasks565, kXrgb, 0x8410, 0x848284},  // the middle of each channel, bits repeated
      {platform::kMasks565, kXbgr, 0xF800, 0x0000FF},
      {platform::kMasks565, kOut565, 0x1234, 0x1234},
      {platform::kMasks565, kOut555, 0xFFFF, 0x7FFF},
      {platform::kMasks565, kOut555, 0x07E0, 0x03E0},
      {platform::kMasks555, kXrgb, 0x7C00, 0xFF0000},
      {platform::kMasks555, kXrgb, 0x03E0, 0x00FF00},
      {platform::kMasks555, kOut555, 0x2345, 0x2345},
  };
  for (const Case& c : cases) {
    PictureScaler scaler;
    const std::vector<uint16_t> picture(4 * 3, c.pixel);
    Output out(6, 5, c.out.bytesPerPixel);
    ASSERT_TRUE(scaler.Configure(c.picture, 4, 3, c.out, {1, 1, 5, 4}));
    scaler.Put(picture.data(), 8, {0, 0, 6, 5}, out.data.data(), out.pitch());
    EXPECT_EQ(out.At(1, 1), c.expected) << std::hex << c.pixel;
    EXPECT_EQ(out.At(4, 3), c.expected) << std::hex << c.pixel;
    // Outside the target nothing is written.
    const uint32_t untouched = c.out.bytesPerPixel == 4 ? 0xCDCDCDCDu : 0xCDCDu;
    EXPECT_EQ(out.At(0, 0), untouched);
    EXPECT_EQ(out.At(5, 4), untouched);
  }
  PictureScaler scaler;
  EXPECT_FALSE(scaler.Configure(platform::kMasks565, 4, 3, {3, 0xFF0000, 0xFF00, 0xFF}, {0, 0, 4, 3}))
      << "three bytes a pixel";
  EXPECT_FALSE(scaler.Configure(platform::kMasks565, 4, 3, {4, 0x3FF00000, 0xFFC00, 0x3FF}, {0, 0, 4, 3}))
      << "ten-bit channels";
  EXPECT_FALSE(scaler.Configure(platform::kMasks565, 4, 3, kXrgb, {0, 0, 0, 3}));
}

// One colour scaled to any size is that colour everywhere: no seams, no drift at the edges.
TEST(PictureScaler, OneColourStaysOneColourAtAnySize) {
  const std::vector<uint16_t> picture(64 * 48, 0x7BEF);
  const uint32_t colour = 0x7B7D7B;
  for (const DisplayRect target : {DisplayRect{0, 0, 80, 60}, DisplayRect{3, 2, 53, 39}, DisplayRect{0, 0, 128, 96},
                                   DisplayRect{10, 0, 47, 48}, DisplayRect{0, 0, 63, 47}}) {
    PictureScaler scaler;
    Output out(target.right + 1, target.bottom + 1, 4, 0);
    ASSERT_TRUE(scaler.Configure(platform::kMasks565, 64, 48, kXrgb, target));
    scaler.Put(picture.data(), 128, target, out.data.data(), out.pitch());
    for (int y = target.top; y < target.bottom; ++y)
      for (int x = target.left; x < target.right; ++x)
        ASSERT_EQ(out.At(x, y), colour) << target.right - target.left << "x" << target.bottom - target.top << " at " << x
                                        << "," << y;
  }
}

// Twice the size, as linear filtering draws it: the outer halves of the edge pixels are theirs,
// between pixel centres the colour runs a quarter and three quarters of the way.
TEST(PictureScaler, ScaledPixelsLieBetweenTheirNeighbours) {
  const std::vector<uint16_t> picture = {0x0000, 0xF800, 0x0000, 0xF800};  // 2 x 2, black then red
  PictureScaler scaler;
  Output out(4, 4, 4, 0);
  ASSERT_TRUE(scaler.Configure(platform::kMasks565, 2, 2, kXrgb, {0, 0, 4, 4}));
  scaler.Put(picture.data(), 4, {0, 0, 4, 4}, out.data.data(), out.pitch());
  const uint32_t expected[4] = {0x000000, 0x400000, 0xBF0000, 0xFF0000};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.At(x, y), expected[x]) << x << "," << y;
}

// A changed part put alone leaves the output as a whole picture put anew would, at the picture's
// own size and scaled, and says which output pixels came out different.
TEST(PictureScaler, AChangedPartUpdatesExactlyWhatDependsOnIt) {
  constexpr int kW = 96, kH = 72;
  const DisplayRect targets[] = {{0, 0, kW, kH}, {5, 4, 5 + 120, 4 + 90}, {0, 10, 80, 70}, {7, 0, 7 + 300, 225}};
  const DisplayRect parts[] = {{10, 20, 11, 21}, {0, 0, kW, 1}, {kW - 1, 0, kW, kH}, {30, 40, 60, kH},
                               {-5, -5, 3, 3},   {0, 0, 0, 0}};
  for (const DisplayRect& target : targets) {
    for (const DisplayRect& part : parts) {
      std::vector<uint16_t> picture = Noise(kW, kH, 7);
      PictureScaler scaler;
      ASSERT_TRUE(scaler.Configure(platform::kMasks565, kW, kH, kXrgb, target));
      Output kept(target.right + 2, target.bottom + 2, 4, 0);
      scaler.Put(picture.data(), kW * 2, target, kept.data.data(), kept.pitch());
      const Output before = kept;
      for (int y = std::max(part.top, 0); y < std::min(part.bottom, kH); ++y)
        for (int x = std::max(part.left, 0); x < std::min(part.right, kW); ++x)
          picture[size_t(y) * kW + x] = static_cast<uint16_t>(~picture[size_t(y) * kW + x]);
      const DisplayRect out = scaler.OutputRect(part);
      const DisplayRect differs = scaler.Put(picture.data(), kW * 2, out, kept.data.data(), kept.pitch());
      Output whole(target.right + 2, target.bottom + 2, 4, 0);
      scaler.Put(picture.data(), kW * 2, target, whole.data.data(), whole.pitch());
      const std::string what = std::to_string(target.right - target.left) + " wide, part at " +
                               std::to_string(part.left) + "," + std::to_string(part.top);
      ASSERT_EQ(kept.data, whole.data) << what;
      for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x) {
          const bool inside = x >= differs.left && x < differs.right && y >= differs.top && y < differs.bottom;
          if (!inside) {
            ASSERT_EQ(kept.At(x, y), before.At(x, y)) << what << " at " << x << "," << y;
          }
        }
      // The same picture again changes nothing.
      const DisplayRect again = scaler.Put(picture.data(), kW * 2, target, kept.data.data(), kept.pitch());
      EXPECT_TRUE(again.left >= again.right) << what;
    }
  }
}

// An output a Put filled whole is taken to hold the picture: later Puts put only the picture's
// changed pixels, at either output size. After Forget (the output changed behind their back)
// the next Put finds what differs and writes it again.
TEST(PictureScaler, AnOutputFilledWholeIsTakenToHoldThePictureUntilForget) {
  constexpr int kW = 32, kH = 16;
  const DisplayRect target{0, 0, kW, kH};
  for (const OutputPixels& format : {kXrgb, kOut555}) {
    std::vector<uint16_t> picture = Noise(kW, kH, 3);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Configure(platform::kMasks565, kW, kH, format, target));
    Output out(kW, kH, format.bytesPerPixel, 0);
    scaler.Put(picture.data(), kW * 2, target, out.data.data(), out.pitch());
    // Two pixels of the picture change: only they are put.
    picture[3 * kW + 4] = static_cast<uint16_t>(~picture[3 * kW + 4]);
    picture[9 * kW + 20] = static_cast<uint16_t>(~picture[9 * kW + 20]);
    DisplayRect differs = scaler.Put(picture.data(), kW * 2, target, out.data.data(), out.pitch());
    EXPECT_EQ(differs.left, 4);
    EXPECT_EQ(differs.top, 3);
    EXPECT_EQ(differs.right, 21);
    EXPECT_EQ(differs.bottom, 10);
    const Output shown = out;
    Output fresh(kW, kH, format.bytesPerPixel, 0);
    PictureScaler other;
    ASSERT_TRUE(other.Configure(platform::kMasks565, kW, kH, format, target));
    other.Put(picture.data(), kW * 2, target, fresh.data.data(), fresh.pitch());
    ASSERT_EQ(shown.data, fresh.data);
    // Scribbled behind the scaler's back.
    std::memset(&out.data[(size_t(7) * kW + 5) * format.bytesPerPixel], 0x11, format.bytesPerPixel);
    differs = scaler.Put(picture.data(), kW * 2, target, out.data.data(), out.pitch());
    EXPECT_GE(differs.left, differs.right) << "the picture did not change";
    scaler.Forget();
    differs = scaler.Put(picture.data(), kW * 2, target, out.data.data(), out.pitch());
    EXPECT_EQ(out.data, shown.data);
    EXPECT_EQ(differs.left, 5);
    EXPECT_EQ(differs.top, 7);
    EXPECT_EQ(differs.right, 6);
    EXPECT_EQ(differs.bottom, 8);
  }
}

}  // namespace
