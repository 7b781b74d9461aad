#pragma once
// The red of a shortage in the economy's lists and sliders (a convoy without its ships, a
// lapsed trade, a share below its need). The panes behind these texts are dark: the red is
// light enough to stand out from them by 4.5:1, and lighter still under the mouse.
#include <cstdint>

#include "engine/Display.h"

inline uint16_t WarningRed(bool lit = false) { return lit ? RgbTo16(255, 176, 168) : RgbTo16(255, 136, 128); }
