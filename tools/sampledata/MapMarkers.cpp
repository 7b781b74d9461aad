#include "MapMarkers.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Palettes.h"

namespace sample {

namespace {

// A colour of the screen palette's cube, each level 0..5.
std::uint8_t Cube(int r, int g, int b) { return static_cast<std::uint8_t>(2 + r * 36 + g * 6 + b); }

constexpr std::uint8_t kClear = 0;  // transparent
// The cube starts at index 2, so black is 2 and stays distinct from kClear; white, the highest, is
// 2 + 180 + 30 + 5 = 217.
const std::uint8_t kBlack = Cube(0, 0, 0), kWhite = Cube(5, 5, 5), kRed = Cube(5, 0, 0), kGold = Cube(5, 4, 0),
                   kBlue = Cube(0, 1, 4), kGrey = Cube(3, 3, 3), kDark = Cube(1, 1, 1), kSand = Cube(5, 4, 2),
                   kGreen = Cube(0, 3, 0), kCyan = Cube(0, 4, 5), kBrown = Cube(3, 2, 0);

// An 8-bit strip of frames of size w x h; draw(frame, set) paints one frame.
struct Strip {
  Strip(int frames, int w, int h) : frames(frames), w(w), h(h), px(static_cast<std::size_t>(frames * w * h), kClear) {}
  void Set(int frame, int x, int y, std::uint8_t c) {
    // Clips against the frame, not the strip: otherwise an x equal to w would land in the next
    // frame's first column.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // A row runs through all the frames, so the stride is frames * w. In the four-frame harbour
    // strip, frame 2 at x 3, y 1 is 64 + 32 + 3 = 99.
    px[static_cast<std::size_t>(y) * frames * w + frame * w + x] = c;
  }
  void Rect(int frame, int x, int y, int rw, int rh, std::uint8_t c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) Set(frame, i, j, c);
  }
  // Measures from pixel centres, so a disc centred in an even-sized frame comes out symmetric.
  // Drawing with kClear cuts a hole.
  void Disc(int frame, double cx, double cy, double r, std::uint8_t c) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if ((i + 0.5 - cx) * (i + 0.5 - cx) + (j + 0.5 - cy) * (j + 0.5 - cy) <= r * r) Set(frame, i, j, c);
  }
  // A five-pointed star with an outline.
  void Star(int frame, std::uint8_t fill) {
    const double cx = w / 2.0, cy = h / 2.0, outer = w / 2.0 - 0.5, inner = outer * 0.45;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
        // The angle is 0 straight up and grows clockwise. It can be negative, so a full turn is
        // added before fmod below.
        const double a = std::atan2(dx, -dy), r = std::sqrt(dx * dx + dy * dy);
        const double sector = std::fmod(a + 2 * M_PI, 2 * M_PI / 5) / (2 * M_PI / 5);
        // The edge is farthest out at a sector's ends and nearest in its middle. For the 16-pixel
        // city star it is 7.5 at a tip and 3.375 at 36 degrees, halfway to the next tip.
        const double limit = inner + (outer - inner) * std::fabs(1 - 2 * sector);
        if (r <= limit) Set(frame, i, j, r >= limit - 1.2 ? kBlack : fill);
      }
  }
  Bytes Encode() const { return EncodeBmp8(frames * w, h, px, ScreenPalette()); }
  int frames, w, h;
  std::vector<std::uint8_t> px;
};

// 24-bit weather strips: 19 frames of falling marks over a transparent ground.
Bytes Weather(Rgb mark, int slant, bool heavy) {
  constexpr int kFrames = 19, kSize = 24;
  Canvas c(kFrames * kSize, kSize, kKey);
  for (int f = 0; f < kFrames; ++f)
    for (int k = 0; k < (heavy ? 14 : 8); ++k) {
      // 7 and 24 share no factor, so the marks of one frame start in different columns.
      const int x = (k * 7 + f * slant) % kSize, y = (k * 11 + f * 3) % kSize;
      // The end is held inside the frame, or a mark could run into the next one. In the storm,
      // mark 3 of frame 0 starts at 21, 9 and ends at 23, 12 instead of 24, 12.
      c.Line(f * kSize + x, y, f * kSize + std::min(kSize - 1, std::max(0, x + slant)), std::min(kSize - 1, y + 3), mark);
    }
  return EncodeBmp24(c);
}

}  // namespace

void WriteMapMarkers(DataFolder& out) {
  const std::string map = "gfx\\map\\";
  out.Write(map + "rain.bmp", Weather({90, 140, 255}, 1, false));
  out.Write(map + "storm.bmp", Weather({60, 60, 200}, 3, true));
  out.Write(map + "snow.bmp", Weather({250, 250, 250}, 0, false));
  out.Write(map + "blizzard.bmp", Weather({230, 240, 255}, 2, true));

  Strip city(1, 16, 16);
  city.Star(0, kRed);
  out.Write(map + "city.bmp", city.Encode());
  Strip victory(1, 12, 12);
  victory.Star(0, kGold);
  out.Write(map + "victory_point.bmp", victory.Encode());

  // Port, port with ships, naval base, naval base with ships.
  Strip harbour(4, 16, 16);
  for (int f = 0; f < 4; ++f) {
    harbour.Rect(f, 2, 2, 12, 12, f >= 2 ? kBlue : kWhite);
    harbour.Rect(f, 7, 3, 2, 9, kBlack);
    harbour.Rect(f, 4, 5, 8, 2, kBlack);
    harbour.Rect(f, 4, 11, 8, 2, kBlack);
    if (f % 2) harbour.Rect(f, 10, 9, 5, 5, kRed);
  }
  out.Write(map + "harbour.bmp", harbour.Encode());
  Strip airfield(2, 16, 16);
  for (int f = 0; f < 2; ++f) {
    airfield.Rect(f, 1, 6, 14, 4, kGrey);
    airfield.Rect(f, 7, 2, 2, 12, f ? kRed : kDark);
  }
  out.Write(map + "airfield.bmp", airfield.Encode());
  Strip coastal(1, 12, 12), fort(1, 12, 12), antiair(1, 10, 10), industry(1, 12, 12), nuke(1, 12, 12), radar(1, 12, 12),
      rocket(1, 8, 14);
  coastal.Rect(0, 1, 3, 10, 8, kBlue);
  coastal.Rect(0, 1, 1, 2, 3, kBlue), coastal.Rect(0, 5, 1, 2, 3, kBlue), coastal.Rect(0, 9, 1, 2, 3, kBlue);
  fort.Rect(0, 1, 3, 10, 8, kBrown);
  fort.Rect(0, 1, 1, 2, 3, kBrown), fort.Rect(0, 5, 1, 2, 3, kBrown), fort.Rect(0, 9, 1, 2, 3, kBrown);
  antiair.Disc(0, 5, 5, 4.5, kDark);
  antiair.Rect(0, 4, 0, 2, 6, kWhite);
  industry.Rect(0, 1, 5, 10, 7, kGrey), industry.Rect(0, 2, 1, 2, 5, kDark), industry.Rect(0, 7, 2, 2, 4, kDark);
  nuke.Disc(0, 6, 6, 5.5, kGold), nuke.Disc(0, 6, 6, 2, kBlack);
  radar.Disc(0, 6, 4, 4, kCyan), radar.Rect(0, 5, 6, 2, 6, kDark);
  rocket.Rect(0, 3, 1, 2, 11, kWhite), rocket.Rect(0, 1, 10, 6, 3, kRed);
  out.Write(map + "coastal_fortification.bmp", coastal.Encode());
  out.Write(map + "fortification.bmp", fort.Encode());
  out.Write(map + "antiair.bmp", antiair.Encode());
  out.Write(map + "industry.bmp", industry.Encode());
  out.Write(map + "nuke.bmp", nuke.Encode());
  out.Write(map + "radar.bmp", radar.Encode());
  out.Write(map + "rocket.bmp", rocket.Encode());

  // Beaches: 16 shapes in three ground colours (open, wooded, mountain).
  Strip beach(48, 16, 8);
  for (int f = 0; f < 48; ++f) {
    const std::uint8_t ground = f < 16 ? kSand : (f < 32 ? kGreen : kGrey);
    for (int x = 0; x < 16; ++x) beach.Rect(f, x, 4 + ((x + f) % 4 == 0 ? 1 : 0) - (f % 3), 1, 3, ground);
  }
  out.Write(map + "beach.bmp", beach.Encode());

  // The shared resource icon: oil, metal, rare materials, -, -, energy, industry.
  Strip resources(7, 10, 10);
  const std::uint8_t kResourceColours[7] = {kBlack, kGrey, kCyan, kClear, kClear, kGold, kBrown};
  for (int f = 0; f < 7; ++f)
    if (kResourceColours[f] != kClear) {
      resources.Disc(f, 5, 5, 4.5, kWhite);
      resources.Disc(f, 5, 5, 3.2, kResourceColours[f]);
    }
  out.Write(map + "resources.bmp", resources.Encode());

  Strip circle(1, 14, 14), supply(1, 12, 12);
  circle.Disc(0, 7, 7, 6.8, kBlack), circle.Disc(0, 7, 7, 5.2, kClear);
  supply.Rect(0, 1, 3, 10, 7, kBrown), supply.Rect(0, 1, 3, 10, 1, kBlack), supply.Rect(0, 5, 3, 2, 7, kGold);
  out.Write("gfx\\interface\\map_circle.bmp", circle.Encode());
  out.Write("gfx\\interface\\map_supply.bmp", supply.Encode());

  // Flak: 20 frames of shell bursts over a province, each a flash that swells into a puff of
  // smoke and thins away, three of them a few frames apart.
  {
    constexpr int kFlakFrames = 20, kFlakSize = 32;
    Strip flak(kFlakFrames, kFlakSize, kFlakSize);
    const struct {
      double x, y;
      int start;
    } bursts[] = {{11, 12, 0}, {22, 9, 4}, {17, 21, 9}};
    for (int f = 0; f < kFlakFrames; ++f)
      for (const auto& b : bursts) {
        const int age = f - b.start;
        if (age < 0 || age > 10) continue;
        const double r = 1.5 + age * 0.55;
        const std::uint8_t smoke = age < 6 ? kGrey : kDark;
        // The thinning: a fixed pattern leaves more holes as the puff ages.
        for (int j = 0; j < kFlakSize; ++j)
          for (int i = 0; i < kFlakSize; ++i) {
            const double dx = i + 0.5 - b.x, dy = j + 0.5 - b.y;
            if (dx * dx + dy * dy > r * r || (age > 6 && (i * 7 + j * 11) % 10 < age - 6)) continue;
            const bool core = age < 3 && dx * dx + dy * dy <= (r * 0.6) * (r * 0.6);
            flak.Set(f, i, j, core ? (age == 0 ? kWhite : kGold) : age < 2 ? kRed : smoke);
          }
      }
    out.Write(map + "flak.bmp", flak.Encode());
  }

  // The marker palettes: the screen palette's swatch.
  std::vector<std::uint8_t> swatch(16 * 16);
  for (int i = 0; i < 256; ++i) swatch[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (const char* name :
       {"buildings_palette.bmp", "map_circle_palette.bmp", "beach_palette.bmp", "production_palette.bmp",
        "flak_palette.bmp"})
    out.Write(std::string("gfx\\palette\\") + name, EncodeBmp8(16, 16, swatch, ScreenPalette()));
}

}  // namespace sample
