/*
 * Builds the shared 256-colour tables and writes them to the palette folder, as raw colour triples
 * or as swatch bitmaps. The screen palette is the base: the portrait palette is a copy of it with
 * the entries from 2 up replaced. Other pictures store indices into these tables, so moving an
 * entry recolours them.
 */
#include "Palettes.h"

#include <string>

namespace sample {

namespace {

Palette MakeScreenPalette() {
  Palette p{};
  p[0] = kKey;
  p[1] = {0, 0, 0};
  int i = 2;
  static constexpr std::uint8_t kLevels[6] = {0, 51, 102, 153, 204, 255};
  // Blue runs fastest, so the entry is 2 + 36r + 6g + b. White, with all three at 5, lands on 217,
  // and the greys begin at 218.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p[i++] = {kLevels[r], kLevels[g], kLevels[b]};
  // 38 greys between the cube's levels
  for (int k = 0; i < 256; ++i, ++k) {
    // Multiplying before dividing spreads the rounding: k = 0 gives 6, k = 18 gives 127 and k = 37
    // gives 255 at the last index.
    const auto v = static_cast<std::uint8_t>(6 + k * 249 / 37);
    p[i] = {v, v, v};
  }
  return p;
}

// Writes 256 red, green and blue triples, 768 bytes with no header.
Bytes EncodeAct(const Palette& p) {
  Bytes out;
  out.reserve(768);
  for (const Rgb& c : p) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

// A 16 x 16 swatch picture whose colour table is the palette.
Bytes EncodePaletteBmp(const Palette& p) {
  std::vector<std::uint8_t> px(16 * 16);
  for (int i = 0; i < 256; ++i) px[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return EncodeBmp8(16, 16, px, p);
}

}  // namespace

const Palette& ScreenPalette() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const Palette palette = MakeScreenPalette();
  return palette;
}

Palette PortraitPalette() {
  Palette p = ScreenPalette();
  // Entries 0 and 1 keep their screen meaning. Dividing by 253 makes index 2 the darkest tone and
  // index 255 the lightest.
  for (int i = 2; i < 256; ++i) {
    const double t = (i - 2) / 253.0;
    p[i] = Mix({20, 14, 8}, {250, 236, 205}, t);
  }
  return p;
}

void WritePalettes(DataFolder& out) {
  const Palette& screen = ScreenPalette();
  for (const char* name : {"palette.act", "dialogue.act", "arrows.act", "statusbar.act"})
    out.Write(std::string("gfx\\palette\\") + name, EncodeAct(screen));
  for (const char* name : {"blob.bmp", "cred_backgroundpic_palette.bmp", "tb.bmp", "tb2.bmp",
                           "shield palette.bmp", "flag palette.bmp", "counter.bmp",
                           // the player's status and selection pictures
                           "select_new.bmp", "resources_small_pallete.bmp", "resource_palette.bmp",
                           "spy_levels_palette.bmp",
                           // the division plate's brigade and fuel icons
                           "auxiliary_palette.bmp", "oil_no_oil_palette.bmp",
                           // the unit panel's attrition icon
                           "hand.bmp",
                           // the technology screen's background
                           "bg_technology.bmp",
                           // the diplomacy panel's background
                           "bg_diplomacy.bmp",
                           // the province panel's victory-point icon
                           "points.bmp"})
    out.Write(std::string("gfx\\palette\\") + name, EncodePaletteBmp(screen));
  for (const char* name : {"leader_minister_palette.bmp", "ministers_palette.bmp"})
    out.Write(std::string("gfx\\palette\\") + name, EncodePaletteBmp(PortraitPalette()));
}

}  // namespace sample
