#include "platform/FilmDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../../tools/sampledata/Film.h"
#include "support/TestDir.h"

// The generated intro film decodes to its full length in either 16-bit layout.
TEST(FilmDecoder, DecodesTheSampleIntroFilm) {
  const std::string path = std::string(QOR_TEST_DATA_DIR) + "/avi/kqintro.avi";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data";
  for (bool format555 : {false, true}) {
    auto film = platform::OpenFilm(path);
    ASSERT_TRUE(film);
    ASSERT_EQ(film->Width(), 160);
    ASSERT_EQ(film->Height(), 120);
    // Ten rows more than the 120 of the picture, filled with a marker that shows any write past
    // its end.
    std::vector<uint16_t> pixels(160 * 130, 0xABCD);
    double seconds = -1;
    int frames = 0;
    // Starts below zero so that a first frame at second 0 passes the strictly rising check.
    double last = -1;
    while (film->NextFrame(pixels.data(), 160 * 2, format555, seconds)) {
      EXPECT_GT(seconds, last);
      last = seconds;
      ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(last, 2.9, 1e-6);
    EXPECT_EQ(pixels[160 * 120], 0xABCD);  // nothing written past the picture
    if (format555) {
      EXPECT_EQ(pixels[0] & 0x8000, 0);
    }
  }
}

TEST(FilmDecoder, RefusesWhatItCannotDecode) {
  EXPECT_EQ(platform::OpenFilm("/nonexistent/film.avi"), nullptr);
  auto film = platform::OpenFilm(std::string(QOR_TEST_DATA_DIR) + "/avi/kqintro.avi");
  if (!film) GTEST_SKIP() << "no sample data";
  std::vector<uint16_t> small(10);
  double s = 0;
  // A row needs 160 * 2 = 320 bytes; 4 must be refused before anything is written to the ten-pixel
  // buffer.
  EXPECT_FALSE(film->NextFrame(small.data(), 4, false, s));  // pitch shorter than a row
  EXPECT_FALSE(film->NextFrame(nullptr, 320, false, s));
}

// The sample film's sound track: three seconds of one channel at 22050 Hz, loud in the middle
// of each second and silent at its edges; the picture reader keeps its place meanwhile.
TEST(FilmDecoder, ReadsTheSoundTrackWhole) {
  auto film = platform::OpenFilm(std::string(QOR_TEST_DATA_DIR) + "/avi/kqintro.avi");
  if (!film) GTEST_SKIP() << "no sample data";
  std::vector<uint16_t> pixels(160 * 120);
  double seconds = 0;
  ASSERT_TRUE(film->NextFrame(pixels.data(), 160 * 2, false, seconds));
  platform::WaveFormat format;
  std::vector<uint8_t> samples;
  ASSERT_TRUE(film->ReadSound(format, samples));
  EXPECT_EQ(format.formatTag, 1);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_TRUE(platform::IsPlayableFormat(format));
  ASSERT_EQ(samples.size(), 22050u * 2 * 3);
  auto at = [&](size_t i) { return static_cast<int16_t>(samples[2 * i] | samples[2 * i + 1] << 8); };
  int peak = 0;
  for (size_t i = 22050 / 2 - 200; i < 22050 / 2 + 200; ++i) peak = std::max(peak, std::abs(int{at(i)}));
  EXPECT_GT(peak, 8000) << "mid-second";
  EXPECT_LT(std::abs(int{at(0)}), 50) << "the first note swells from silence";
  int frames = 1;
  while (film->NextFrame(pixels.data(), 160 * 2, false, seconds)) ++frames;
  EXPECT_EQ(frames, 30) << "every picture after the sound was read";
}

TEST(FilmDecoder, AFilmWithoutSoundHasNoTrack) {
  const std::filesystem::path dir = qortest::FreshDir("silentfilm");
  sample::FilmFrame frame;
  frame.rgb.assign(8 * 6 * 3, 128);
  const auto avi = sample::EncodeAvi(8, 6, 10, {frame, frame});
  const std::string path = (dir / "silent.avi").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(avi.data()),
                                              static_cast<std::streamsize>(avi.size()));
  auto film = platform::OpenFilm(path);
  ASSERT_TRUE(film);
  platform::WaveFormat format;
  std::vector<uint8_t> samples;
  EXPECT_FALSE(film->ReadSound(format, samples));
  EXPECT_TRUE(samples.empty());
}
