/*
 * Draws a two-colour horizontal bar by writing palette indices straight into an 8-bit picture. The
 * constructor makes the picture and blackens it; the two percent setters turn a country or a
 * status into an index and hand it to SetValue, which repaints the inside and leaves the border
 * alone. The indices come from two tables shared by all bars, which InitPalette has to fill first:
 * until then every lookup gives 0.
 */
#include "military/ProgressBarSprite.h"

#include <algorithm>

#include "country/CountryTag.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"

namespace {

constexpr const char* kBarPalette = "statusbar.act";

uint8_t g_statusColours[ProgressBarSprite::kStatusColours] = {};
uint8_t g_countryColours[ProgressBarSprite::kCountryColours] = {};

uint8_t Nearest(const Palette* palette, uint32_t r, uint32_t g, uint32_t b) {
  return palette ? palette->FindNearest(static_cast<int32_t>(r), static_cast<int32_t>(g), static_cast<int32_t>(b)) : 0;
}

}  // namespace

ProgressBarSprite::ProgressBarSprite(int32_t width, int32_t height, int32_t frameBorder)
    : Sprite(width, height, kMemorySystem), border(frameBorder) {
  // The bar paints palette indices: a private 8-bit picture instead of the 16-bit blank.
  ReleaseImage();
  image = new SharedImage(width, height, kMemorySystem, 8);
  image->referenceCount = 1;
  // The palette start-up loaded; without it (tests) index 0 stands for black.
  Palette* palette = FindLoadedPalette(kBarPalette);
  image->palette = palette;
  SetFrameCount(1);
  solid = true;  // hit anywhere on the bar, whatever colour the frame has
  imageOffsetX = frameWidth / 2;
  imageOffsetY = height / 2;
  // Covers the border as well, which SetValue leaves untouched, so this one fill is what gives the
  // bar its dark frame.
  image->Fill8(Nearest(palette, 0, 0, 0));
}

void ProgressBarSprite::SetValueWithCountryColour(int32_t percent, uint32_t country) {
  SetValue(percent, GetCountryColourIndex(country));
}

void ProgressBarSprite::SetValueWithStatusColour(int32_t percent, int32_t status) {
  SetValue(percent, GetStatusColour(status));
}

void ProgressBarSprite::SetValue(int32_t percent, uint8_t colour) {
  if (!image) return;
  const int32_t w = image->width, h = image->height;
  if (2 * border >= h || 2 * border >= w || border < 0) return;
  percent = std::clamp(percent, 0, 100);
  // With a width of 24 and a border of 1 the inside is 22 pixels: 50 percent colours (24 - 4) * 50
  // / 100 = 10 of them and leaves 12 as background, 0 percent still colours 2, and 100 percent
  // colours 20.
  const int32_t inside = w - 2 * border;
  // The fill is measured on the bar less a 2-pixel frame; a wider border keeps it inside.
  const int32_t filled = std::min(std::max((w - 4) * percent / 100, 2), inside);
  uint8_t* base = image->Lock();
  if (!base) return;
  for (int32_t row = border; row < h - border; ++row) {
    uint8_t* p = base + static_cast<size_t>(row) * image->pitch + border;
    std::fill(p, p + filled, colour);
    std::fill(p + filled, p + inside, backgroundColour);
  }
  image->Unlock();
}

void ProgressBarSprite::InitPalette() {
  const Palette* palette = GetPalette(kBarPalette);
  static constexpr uint8_t kStatus[kStatusColours][3] = {
      {0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 160, 0}, {255, 0, 0}};
  for (int32_t i = 0; i < kStatusColours; ++i)
    g_statusColours[i] = Nearest(palette, kStatus[i][0], kStatus[i][1], kStatus[i][2]);
  for (uint32_t c = 0; c < kCountryColours; ++c) {
    const uint32_t rgb = GetCountryColour(c);
    // Red sits in the lowest byte: 0x0080FF splits into red 255, green 128 and blue 0.
    g_countryColours[c] = Nearest(palette, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
}

uint8_t ProgressBarSprite::GetStatusColour(int32_t status) {
  return g_statusColours[std::clamp(status, 0, kStatusColours - 1)];
}

uint8_t ProgressBarSprite::GetCountryColourIndex(uint32_t country) {
  return country < kCountryColours ? g_countryColours[country] : g_countryColours[0];
}
