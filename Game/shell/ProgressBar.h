#pragma once
// The front end's horizontal bar: a strip filled from the left by a percentage, with an
// optional double bevel and a number. It draws straight into a 16-bit image.
#include <cstdint>

#include "engine/UIElement.h"

class CImage;

class ProgressBar : public UIElement {
 public:
  ProgressBar(uint32_t maximum, uint32_t width, uint32_t red, uint32_t green, uint32_t blue);

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  CImage* target = nullptr;
  uint32_t maximum = 0;
  uint32_t width = 0;
  int32_t fill = 0;
  int32_t value = 0;
  uint32_t red = 0, green = 0, blue = 0;
  int32_t x = 0, y = 0;
  // The bar covers height + 1 rows.
  int32_t height = 15;
  uint8_t framed = 1;
  uint8_t labelled = 1;
  // 0: the filled part shades from black at its left end to the colour at its right end.
  uint8_t solid = 0;
  uint16_t darkFrameColour = 0;
  uint16_t lightFrameColour = 0;

 private:
  void DrawFrame();
  void DrawFill();
};
