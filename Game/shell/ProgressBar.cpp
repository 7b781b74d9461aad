/*
 * Paints a bar in three stages: frame, fill and number. The length comes from fill, a percentage
 * the caller has to set; value is the number printed, and maximum is only tested for zero, so
 * neither changes the length. Frame and fill go to target, which starts as the back buffer, while
 * the number always goes to the back buffer.
 */
#include "shell/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/CImage.h"
#include "engine/Font.h"

ProgressBar::ProgressBar(uint32_t barMaximum, uint32_t barWidth, uint32_t r, uint32_t g, uint32_t b)
    : target(backBuffer), maximum(barMaximum), width(barWidth), red(r), green(g), blue(b) {
  SetName("d");
  darkFrameColour = RgbTo16(65, 65, 65);
  lightFrameColour = RgbTo16(172, 172, 172);
}

int ProgressBar::HandleEvent(CKQEvent* /*event*/) { return 0; }

void ProgressBar::DrawFrame() {
  const int32_t w = static_cast<int32_t>(width), h = height;
  target->DarkenRect(Rect{x, y, x + w, y + h});
  struct Line {
    int32_t x1, y1, x2, y2;
    bool light;
  };
  // The light line is the outer one at the top and left and the inner one at the right and bottom.
  // Those sides start at + 1 because the fill also covers column x + w and row y + h.
  const Line lines[] = {
      {x - 2, y - 2, x + w + 1, y - 2, true},
      {x - 1, y - 1, x + w, y - 1, false},
      {x + w + 1, y - 2, x + w + 1, y + h + 1, true},
      {x + w + 2, y - 2, x + w + 2, y + h + 2, false},
      {x + w + 1, y + h + 1, x, y + h + 1, true},
      {x + w + 2, y + h + 2, x - 1, y + h + 2, false},
      {x - 2, y + h + 2, x - 2, y - 2, true},
      {x - 1, y + h + 2, x - 1, y - 1, false},
  };
  for (const Line& l : lines) {
    target->penColor = l.light ? lightFrameColour : darkFrameColour;
    target->DrawLine(l.x1, l.y1, l.x2, l.y2);
  }
}

void ProgressBar::DrawFill() {
  // Beyond 1..100 the column walk would not end or would run past the bar.
  const int32_t percent = std::clamp(fill, 0, 100);
  // The loop below writes 16-bit pixels, so any other depth is left alone.
  if (percent == 0 || target->bytesPerPixel != 2) return;
  uint8_t* base = target->Lock();
  if (!base) return;
  // A 16.16 step through the full width for each drawn column. At 50 percent it is 2.0, so a width
  // of 200 is walked in 101 columns; at 100 percent it is 1.0, giving 201.
  const auto step = static_cast<uint32_t>(100.0 / percent * 65536.0);
  const uint32_t solidColour = RgbTo16(static_cast<int32_t>(red), static_cast<int32_t>(green), static_cast<int32_t>(blue));
  uint64_t p = 0;
  for (int32_t c = 0; (p >> 16) <= width; ++c, p += step) {
    uint16_t colour = solidColour;
    if (!solid && width > 0) {
      // Shading follows p, not the column, so the strip ends near the full colour at any
      // percentage. For a component of 255 and width 200, p at 100 gives 127.
      auto shade = [&](uint32_t component) { return static_cast<int32_t>(((component * p) >> 16) / width); };
      colour = RgbTo16(shade(red), shade(green), shade(blue));
    }
    // The full bar is one column wider than its width; columns off the image are skipped.
    const int32_t column = x + c;
    if (column < 0 || column >= target->width) continue;
    for (int32_t row = y; row <= y + height; ++row) {
      if (row < 0 || row >= target->height) continue;
      reinterpret_cast<uint16_t*>(base + static_cast<size_t>(row) * target->pitch)[column] = colour;
    }
  }
  target->Unlock();
}

int ProgressBar::Draw(uint32_t /*arg*/) {
  if (!target) return 0;
  if (framed) DrawFrame();
  if (value > 0 && maximum != 0 && fill != 0) DrawFill();
  if (labelled && backBuffer) {
    if (Font* font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp")) {
      char number[16];
      std::snprintf(number, sizeof number, "%d", value);
      font->DrawTextCenteredShadowed(number, x + static_cast<int32_t>(width) / 2, y + 1, backBuffer,
                                     RgbTo16(255, 255, 255));
    }
  }
  return 0;
}
