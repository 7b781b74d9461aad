/*
 * Draws the order markers as 8-bit animation strips and supplies the refusal texts as key and text
 * pairs. Both strips come from RingStrip, which varies only in frame count and ink. The strips and
 * the swatch are encoded with the same ScreenPalette, so an index means the same colour in all
 * three pictures.
 */
#include "MoveOrderData.h"

#include <cstdint>
#include <cstdlib>

#include "Bitmap.h"
#include "Palettes.h"

namespace sample {

namespace {

constexpr int kFrame = 24;
// The cube starts at index 2, so an entry is 2 + 36r + 6g + b with levels 0 to 5: 2 + 180 + 30
// gives 212 and 2 + 180 gives 182. A change to the palette's layout must be followed here.
constexpr std::uint8_t kYellow = 212, kRed = 182;  // the screen palette's cube entries

// A ring that widens frame by frame, the frames side by side; index 0 is transparent.
Bytes RingStrip(int frames, std::uint8_t ink) {
  const int width = kFrame * frames;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width * kFrame), 0);
  for (int f = 0; f < frames; ++f) {
    // Integer division holds each radius for a frame or more. It ends at 10 for 21 frames as for
    // 10, so the outer edge of 12 just reaches the border of the 24-pixel frame.
    const int radius = 3 + (f * 8) / frames;
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        const int dx = x - kFrame / 2, dy = y - kFrame / 2;
        const int d2 = dx * dx + dy * dy;
        if (d2 >= radius * radius && d2 <= (radius + 2) * (radius + 2))
          px[static_cast<std::size_t>(y * width + f * kFrame + x)] = ink;
      }
  }
  return EncodeBmp8(width, kFrame, px, ScreenPalette());
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MoveOrderTexts() {
  return {
      {"OUTOFRANGE", "The target lies out of range."},
      {"BADWEATHER_MSG", "The weather at the target grounds our aircraft."},
      {"SINGLEUNIT", "Air units can only be rebased to an air base in range."},
      {"NOSTRATREDEP", "We cannot redeploy garrisons strategically."},
      {"PARANOTSUPPLY", "The paratroopers are out of supply."},
      {"RIKTIGTERRA", "There is no province there."},
      {"MAYNOTATTACK", "The unit may not attack again before %s."},
      {"UNITISLOCKED", "The unit holds a division that may not move."},
      {"SINGLEUNITN", "Give fleets their missions from the unit panel."},
  };
}

void WriteMoveOrderPictures(DataFolder& out) {
  out.Write("gfx\\interface\\moveorderanim.bmp", RingStrip(21, kYellow));
  out.Write("gfx\\interface\\illegalmoveorder.bmp", RingStrip(10, kRed));
  // The markers' palette: the screen palette as a swatch picture.
  std::vector<std::uint8_t> swatch(256);
  for (int i = 0; i < 256; ++i) swatch[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  out.Write("gfx\\palette\\armypalette 3.bmp", EncodeBmp8(16, 16, swatch, ScreenPalette()));
}

}  // namespace sample
