/*
 * Plays a small generated film of four one-colour frames and checks both ways of showing it. In
 * image mode PlayVideo returns an image that the caller owns, and Poll draws the next frame into
 * it until the film ends or is stopped. In screen mode PlayVideo runs the film to its end on
 * Display::backBuffer and returns null.
 */
#include "engine/VideoPlayer.h"

#include "engine/CImage.h"
#include "engine/Display.h"

#include <gtest/gtest.h>

#include "../../tools/sampledata/Film.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"
#include "WaveBuilder.h"

namespace {

sample::FilmFrame Solid(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
  sample::FilmFrame f;
  for (uint32_t i = 0; i < w * h; ++i) f.rgb.insert(f.rgb.end(), {r, g, b});
  return f;
}

// The image's pixels row by row, without the row padding.
std::vector<uint16_t> Pixels(CImage& image) {
  std::vector<uint16_t> out;
  const uint8_t* p = image.Lock();
  for (int32_t y = 0; y < image.height; ++y) {
    // pitch counts bytes, so the row is found on the byte pointer before the cast.
    const auto* row = reinterpret_cast<const uint16_t*>(p + size_t(y) * size_t(image.pitch));
    out.insert(out.end(), row, row + image.width);
  }
  image.Unlock();
  return out;
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    // The path cache is emptied after the root changes and again once the clip is written, so no
    // earlier lookup hides the new file. The folder is AVI on disk, while the tests ask for avi.
    platform::ClearPathCache();
    // Odd width: rows in the file are padded, rows of the image are not.
    const auto avi = sample::EncodeAvi(
        7, 5, 25, {Solid(7, 5, 255, 0, 0), Solid(7, 5, 0, 255, 0), Solid(7, 5, 0, 0, 255), Solid(7, 5, 255, 255, 255)});
    wavetest::WriteFile(dir / "AVI" / "clip.avi", avi);
    platform::ClearPathCache();
    // Unpaced, each Poll moves on one frame without waiting for the film's rate of 25 a second.
    player.paced = false;
  }
  void TearDown() override {
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  std::filesystem::path dir;
  VideoPlayer player;
};

}  // namespace

TEST_F(VideoPlayerTest, DecodesFrameByFrameIntoAnImageOfTheFilmsSize) {
  std::unique_ptr<CImage> image(player.PlayVideo("avi\\clip.avi", false));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 7);
  EXPECT_EQ(image->height, 5);
  EXPECT_TRUE(player.IsPlaying());
  for (uint16_t p : Pixels(*image)) ASSERT_EQ(p, 0);  // black until the first frame
  EXPECT_EQ(player.targetRect.right, 7);
  // Red, green, blue and white as 5-6-5 pixels: the top five bits, the middle six, the low five,
  // and all sixteen.
  for (uint16_t expected : {uint16_t(0xF800), uint16_t(0x07E0), uint16_t(0x001F), uint16_t(0xFFFF)}) {
    ASSERT_TRUE(player.Poll());
    for (uint16_t p : Pixels(*image)) ASSERT_EQ(p, expected);
  }
  EXPECT_FALSE(player.Poll());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Poll());
}

TEST_F(VideoPlayerTest, MissingOrBrokenFilmPlaysNothing) {
  EXPECT_EQ(player.PlayVideo("avi\\missing.avi", false), nullptr);
  EXPECT_FALSE(player.IsPlaying());
  // 300 bytes of the letter A have no RIFF header, so the file exists but is not a film.
  wavetest::WriteFile(dir / "avi" / "broken.avi", std::vector<uint8_t>(300, 0x41));
  platform::ClearPathCache();
  EXPECT_EQ(player.PlayVideo("avi\\broken.avi", false), nullptr);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Poll());
}

TEST_F(VideoPlayerTest, ToScreenModeReturnsWhenTheFilmEndsAndCentresIt) {
  CImage back(1024, 768, 16, 1);
  Display::backBuffer = &back;
  EXPECT_EQ(player.PlayVideo("avi\\clip.avi", true), nullptr);
  // back is a local, so the global pointer must be dropped before it goes away.
  Display::backBuffer = nullptr;
  const auto screen = Pixels(back);
  // (768 - 5) / 2 is 381 and (1024 - 7) / 2 is 508, rounded down.
  EXPECT_EQ(screen[size_t((768 - 5) / 2) * 1024 + (1024 - 7) / 2], 0xFFFF);  // the last frame, centred
  EXPECT_EQ(screen[size_t((768 - 5) / 2) * 1024 + (1024 - 7) / 2 - 1], 0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.targetRect.left, (1024 - 7) / 2);
  EXPECT_EQ(player.targetRect.top, (768 - 5) / 2);
  EXPECT_EQ(player.targetRect.right - player.targetRect.left, 7);
  EXPECT_EQ(player.targetRect.bottom - player.targetRect.top, 5);
}

TEST_F(VideoPlayerTest, StopEndsAFilmInImageMode) {
  std::unique_ptr<CImage> image(player.PlayVideo("avi\\clip.avi", false));
  ASSERT_TRUE(player.Poll());
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Poll());
  EXPECT_EQ(Pixels(*image)[0], 0xF800);  // the image keeps its last frame
}
