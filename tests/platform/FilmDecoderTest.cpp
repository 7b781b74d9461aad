/*
 * Decodes a sample film frame by frame in both 16-bit layouts, then checks refusals; without the
 * sample data the tests skip.
 */
#include "platform/FilmDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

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
