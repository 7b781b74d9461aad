#include "engine/PaletteButton.h"

#include "engine/Palette.h"

PaletteButton::PaletteButton(const char* path, int32_t frames, const char* palette)
    : Button(path, 0, static_cast<char>(-1)) {
  SetFrameCount(frames);
  SetFrame(0);
  if (palette) SetImagePalette(GetPalette(palette));
}

void PaletteButton::SetShade(int32_t variant) {
  // The states share the first frame; only the palette's shade tells them apart.
  SetFrame(0);
  shade = variant;
}
