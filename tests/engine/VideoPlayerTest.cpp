#include "engine/VideoPlayer.h"

#include "engine/CImage.h"
#include "engine/Display.h"

#include <gtest/gtest.h>

#include "../../tools/sampledata/Film.h"
#include "platform/AudioBackend.h"
#include "platform/PathResolver.h"
#include "platform/RecordingAudioBackend.h"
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

// The sound track goes to the audio device as one buffer of the film's own format, playing
// from the film's start; it stops and goes with the film, at its end or when stopped. A
// silent film asks for no sound.
TEST_F(VideoPlayerTest, TheSoundTrackPlaysWithTheFilmAndEndsWithIt) {
  auto owned = std::make_unique<platform::RecordingAudioBackend>();
  platform::RecordingAudioBackend* audio = owned.get();
  platform::InstallAudioBackend(std::move(owned));
  sample::FilmSound sound;
  sound.rate = 11025;
  for (int i = 0; i < 11025 / 25 * 4; ++i) sound.samples.push_back(static_cast<int16_t>(i % 40 * 500 - 10000));
  const sample::FilmFrame frame = Solid(7, 5, 10, 20, 30);
  wavetest::WriteFile(dir / "avi" / "talkie.avi", sample::EncodeAvi(7, 5, 25, {frame, frame, frame, frame}, sound));
  platform::ClearPathCache();
  for (const bool stopEarly : {false, true}) {
    std::unique_ptr<CImage> image(player.PlayVideo("avi\\talkie.avi", false));
    ASSERT_TRUE(image);
    ASSERT_NE(player.sound, 0) << "the film is heard";
    const auto b = audio->GetBuffer(player.sound);
    EXPECT_TRUE(b.playing);
    EXPECT_EQ(b.format.channels, 1);
    EXPECT_EQ(b.format.samplesPerSec, 11025u);
    ASSERT_EQ(b.samples.size(), sound.samples.size() * 2);
    EXPECT_EQ(static_cast<int16_t>(b.samples[2] | b.samples[3] << 8), sound.samples[1]);
    const auto heard = player.sound;
    if (stopEarly) {
      player.Stop();
    } else {
      while (player.Poll()) {
      }
    }
    EXPECT_EQ(player.sound, 0);
    EXPECT_FALSE(audio->HasBuffer(heard)) << (stopEarly ? "stopped" : "ended");
  }
  std::unique_ptr<CImage> silent(player.PlayVideo("avi\\clip.avi", false));
  EXPECT_EQ(player.sound, 0);
  EXPECT_EQ(audio->BufferCount(), 0u);
  player.Stop();
  platform::CloseAudio();
}
