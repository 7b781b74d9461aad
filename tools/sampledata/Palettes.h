#pragma once
#include "Bitmap.h"

namespace sample {

// The screen palette: index 0 transparent and 1 shadow (their colours are never drawn),
// then a 6x6x6 colour cube and a grey ramp, so every named colour has an exact match.
const Palette& ScreenPalette();
// Warm sepia tones for portraits.
Palette PortraitPalette();

void WritePalettes(DataFolder& out);

}  // namespace sample
