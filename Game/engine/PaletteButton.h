#pragma once
// A button of one frame whose states are told by the palette's shades instead of frames:
// normal plain, disabled half, pressed and highlighted bright.
#include <cstdint>

#include "engine/Button.h"

class PaletteButton : public Button {
 public:
  // The picture's frame count and its palette (none: the picture's own); frame 0 is the one shown.
  PaletteButton(const char* path, int32_t frames, const char* palette);

  void ShowNormal() override { SetShade(0); }
  void ShowDisabled() override { SetShade(1); }
  void ShowPressed() override { SetShade(2); }
  void ShowHighlighted() override { SetShade(2); }

 private:
  void SetShade(int32_t variant);
};
