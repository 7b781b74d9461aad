#include "FilmModule.h"

#include <algorithm>
#include <cstdint>

#include "Film.h"

namespace sample {

namespace {

// Three rising notes, one a second, as triangle waves that swell and fade: integer steps only,
// so every machine writes the same samples.
FilmSound IntroSound(std::uint32_t seconds) {
  FilmSound sound;
  const std::uint32_t periods[] = {84, 67, 56};  // about 262, 330 and 392 Hz at 22050 Hz
  sound.samples.resize(std::size_t(sound.rate) * seconds);
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const std::uint32_t note = static_cast<std::uint32_t>(i / sound.rate) % 3;
    const std::uint32_t period = periods[note];
    const auto phase = static_cast<std::int32_t>(i % period);
    const std::int32_t half = static_cast<std::int32_t>(period / 2);
    // -half..half and back: a triangle of the note's period.
    const std::int32_t wave = phase < half ? 2 * phase - half : 3 * half - 2 * phase;
    const auto within = static_cast<std::int32_t>(i % sound.rate);
    const std::int32_t envelope = std::min(within, static_cast<std::int32_t>(sound.rate) - within);
    sound.samples[i] = static_cast<std::int16_t>(wave * 12000 / half * envelope / (static_cast<std::int32_t>(sound.rate) / 2));
  }
  return sound;
}

}  // namespace

void WriteFilms(DataFolder& out) {
  constexpr std::uint32_t kWidth = 160, kHeight = 120, kFps = 10, kFrames = 30;
  std::vector<FilmFrame> frames(kFrames);
  for (std::uint32_t f = 0; f < kFrames; ++f) {
    FilmFrame& frame = frames[f];
    frame.rgb.resize(std::size_t(kWidth) * kHeight * 3);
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
  out.Write("avi\\kqintro.avi", EncodeAvi(kWidth, kHeight, kFps, frames, IntroSound(kFrames / kFps)));
}

}  // namespace sample
