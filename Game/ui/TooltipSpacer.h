#pragma once
// A gap of fixed size between the two texts of the tooltip box; it draws nothing.
#include <cstdint>

#include "engine/Widget.h"

class TooltipSpacer : public Widget {
 public:
  TooltipSpacer(int32_t spacerHeight, int32_t spacerWidth, uint16_t spacerColour)
      : height(spacerHeight), width(spacerWidth) {
    colour = spacerColour;
  }
  int32_t GetHeight() override { return height; }
  int32_t GetWidth() override { return width; }
  int Draw(uint32_t /*arg*/) override { return 0; }

  int32_t height = 0, width = 0;
};
