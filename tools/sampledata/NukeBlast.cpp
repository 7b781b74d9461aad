/*
 * Renders the blast procedurally into one wide 8-bit strip and writes it together with a swatch of
 * its palette. PaintFrame turns the frame number into a time from 0 to 1 and each pixel's heat
 * into a palette index, while FirePalette gives those indices their colours. The two must agree
 * that low indices are hot, high ones are smoke and 0 is see-through.
 */
#include "NukeBlast.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Palettes.h"

namespace sample {

namespace {

constexpr int kFrames = 116, kSize = 48;

// Index 0 stays the transparent key; 1..255 run from white heat through yellow, orange and
// red into grey smoke.
Palette FirePalette() {
  Palette p = ScreenPalette();
  const Rgb stops[] = {{255, 255, 240}, {255, 236, 120}, {250, 160, 40}, {210, 60, 20}, {110, 70, 60}, {70, 66, 64}};
  for (int i = 1; i < 256; ++i) {
    const double t = (i - 1) / 254.0 * 5.0;
    // At i = 255, t is 5.0; the cap at 4 keeps stops[k + 1] inside the six stops and lets Mix end
    // on the last one.
    const int k = std::min(static_cast<int>(t), 4);
    p[static_cast<std::size_t>(i)] = Mix(stops[k], stops[k + 1], t - k);
  }
  return p;
}

// One frame: a flash, then a fireball climbing on its stem into a cap that cools and thins.
void PaintFrame(std::vector<std::uint8_t>& px, int frame) {
  const double t = frame / static_cast<double>(kFrames - 1);
  const double cx = kSize / 2.0;
  auto set = [&](int x, int y, double heat) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    // Heat 1 gives index 1 and heat 0 gives 255, so a painted pixel never takes the transparent
    // index 0.
    const int index = 1 + static_cast<int>(std::clamp(1.0 - heat, 0.0, 1.0) * 254.0);
    px[static_cast<std::size_t>(y) * kFrames * kSize + frame * kSize + x] = static_cast<std::uint8_t>(index);
  };
  // Thinning: a fixed pattern drops more pixels as the cloud fades.
  const double fade = std::clamp((t - 0.6) / 0.4, 0.0, 1.0);
  // The pattern yields 0 to 16/17. Nothing is dropped until t passes 0.6, and at t = 1 the fade of
  // 1 drops every pixel, so the last frame is blank.
  auto kept = [&](int x, int y) { return ((x * 7 + y * 13) % 17) / 17.0 >= fade; };
  const double rise = std::min(t / 0.5, 1.0);
  // The cap's centre climbs from row 40 to row 14 in the first half of the animation, then stays
  // there.
  const double capY = kSize - 8 - rise * (kSize - 22);
  const double capR = 4 + 10 * std::sqrt(rise);
  const double cool = std::clamp(t * 1.4, 0.0, 1.0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (!kept(x, y)) continue;
      const double dx = x + 0.5 - cx;
      // The flash covers frames 0 to 9, as 9/115 is below 0.08 and 10/115 is not. The continue
      // keeps cap and stem out of these frames.
      if (t < 0.08) {
        const double dy = y + 0.5 - (kSize - 8);
        const double r = 3 + t / 0.08 * 12;
        if (dx * dx + dy * dy <= r * r) set(x, y, 1.0 - std::sqrt(dx * dx + dy * dy) / r * 0.3);
        continue;
      }
      // Stretching dy by 1.6 flattens the cap: at radius 14 it reaches less than 9 rows up or
      // down.
      const double dy = (y + 0.5 - capY) * 1.6;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d <= capR) {
        set(x, y, (1.0 - cool) * (1.0 - d / capR * 0.5));
      } else if (y > capY && y < kSize - 6 && std::fabs(dx) <= 2 + (y - capY) * 0.08) {
        set(x, y, (1.0 - cool) * 0.6);
      } else if (y >= kSize - 6 && std::fabs(dx) <= 6 + 10 * rise && t < 0.9) {
        set(x, y, (1.0 - cool) * 0.3);
      }
    }
}

}  // namespace

void WriteNukeBlast(DataFolder& out) {
  const Palette fire = FirePalette();
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kFrames) * kSize * kSize, 0);
  for (int f = 0; f < kFrames; ++f) PaintFrame(px, f);
  out.Write("gfx\\map\\nuke_blast.bmp", EncodeBmp8(kFrames * kSize, kSize, px, fire));
  std::vector<std::uint8_t> swatch(256);
  for (int i = 0; i < 256; ++i) swatch[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  out.Write("gfx\\palette\\nuke_blast_palette.bmp", EncodeBmp8(16, 16, swatch, fire));
}

}  // namespace sample
