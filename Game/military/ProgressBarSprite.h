#pragma once
// A thin bar on the map (a counter's strength, a building site's progress): a private 8-bit
// picture in the status bar palette whose hot spot is its centre.
#include <cstdint>

#include "world/Sprite.h"

class ProgressBarSprite : public Sprite {
 public:
  // Cleared to the palette's black; frame 1, no background colour yet (255).
  ProgressBarSprite(int32_t width, int32_t height, int32_t border);

  // Percent 0..100 (clamped) in a country's or a status colour (0 green .. 4 red).
  void SetValueWithCountryColour(int32_t percent, uint32_t country);
  void SetValueWithStatusColour(int32_t percent, int32_t status);
  // Fills each row inside the border: at least 2 pixels of colour, the rest background.
  // Nothing when the border leaves no row; never outside the frame.
  void SetValue(int32_t percent, uint8_t colour);

  // The status and country colour tables from "statusbar.act"; at start-up, after the
  // palette is loaded.
  static void InitPalette();
  static uint8_t GetStatusColour(int32_t status);
  static uint8_t GetCountryColourIndex(uint32_t country);

  int32_t border;
  uint8_t backgroundColour = 255;

  static constexpr int32_t kStatusColours = 5;
  static constexpr uint32_t kCountryColours = 284;
};
