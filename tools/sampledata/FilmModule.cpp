/*
 * Paints thirty frames, each a vertical gradient crossed by a light band that stands further right
 * than in the frame before, and has EncodeAvi turn them into three seconds of film.
 */
#include "FilmModule.h"

#include "Film.h"

namespace sample {

void WriteFilms(DataFolder& out) {
  constexpr std::uint32_t kWidth = 160, kHeight = 120, kFps = 10, kFrames = 30;
  std::vector<FilmFrame> frames(kFrames);
  for (std::uint32_t f = 0; f < kFrames; ++f) {
    FilmFrame& frame = frames[f];
    frame.rgb.resize(std::size_t(kWidth) * kHeight * 3);
    // Multiplying first keeps the steps even: 5 at frame 1, 154 at frame 29, where the right edge
    // cuts the band.
    const std::uint32_t band = f * kWidth / kFrames;
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &frame.rgb[(std::size_t(y) * kWidth + x) * 3];
        const bool inBand = x >= band && x < band + 12;
        p[0] = inBand ? 230 : static_cast<std::uint8_t>(10 + y / 8);
        p[1] = inBand ? 200 : static_cast<std::uint8_t>(40 + y / 4);
        p[2] = inBand ? 80 : static_cast<std::uint8_t>(90 + y / 3);
      }
  }
  out.Write("avi\\kqintro.avi", EncodeAvi(kWidth, kHeight, kFps, frames));
}

}  // namespace sample
