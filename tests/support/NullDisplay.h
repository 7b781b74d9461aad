#pragma once
// The game's display on the null backend, full screen in 16 bits (5-6-5), for tests that
// draw through the real engine without a window.
#include <memory>

#include "engine/Display.h"
#include "engine/Palette.h"
#include "platform/DisplayBackend.h"

namespace qortest {

// Makes a w x h null backend the main window and starts the display on it; the caller
// sets the mode, so that its own assertion stops its set-up.
inline void StartNullDisplay(std::unique_ptr<platform::NullDisplayBackend>& backend, int w, int h) {
  backend = std::make_unique<platform::NullDisplayBackend>(w, h, platform::kMasks565);
  MainWindow = backend.get();
  WindowedFlag = 0;
  AppActiveFlag = 1;
  Display::pixelFormat = kFormat565;
  Display::colorKey = 0x07E0;
  Display::Init(false);
}

// Shuts the display and lets go of the palettes and the main window.
inline void CloseNullDisplay() {
  Display::Shutdown();
  DeleteAllPalettes();
  Display::currentPalette = nullptr;
  MainWindow = nullptr;
}

}  // namespace qortest
