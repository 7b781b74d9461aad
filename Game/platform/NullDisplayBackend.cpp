/*
 * Acts as a display without opening a window: each accepted picture is copied to memory, with its
 * size, changed area and a running count. Present stores a whole frame, and PresentChanged patches
 * that frame in place, handing over to Present when the size differs.
 */
#include "platform/DisplayBackend.h"

#include <algorithm>
#include <cstring>

namespace platform {

NullDisplayBackend::NullDisplayBackend(int width, int height, PixelMasks m)
    : screenWidth(width), screenHeight(height), masks(m) {
  // The picture fills the window's inside; the frame sits 4 pixels left of it.
  windowRect = {-4, 0, width - 4, height};
  modes = {{640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {1024, 768, 32}};
}

bool NullDisplayBackend::SetMode(int width, int height, bool full) {
  if (width <= 0 || height <= 0) return false;
  fullScreen = full;
  // In a window the screen (the desktop the window sits on) keeps its size.
  if (!full) return true;
  screenWidth = width;
  screenHeight = height;
  windowRect = {-4, 0, width - 4, height};
  return true;
}

bool NullDisplayBackend::Present(const uint16_t* pixels, int pitchBytes, int width, int height) {
  // Pixels take 2 bytes, so a 640-wide picture needs a pitch of at least 1280.
  if (!pixels || width <= 0 || height <= 0 || pitchBytes < width * 2) return false;
  // Rows are stored without gaps, whatever the source pitch.
  lastFrame.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&lastFrame[static_cast<size_t>(y) * width],
                reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitchBytes, width * 2u);
  lastWidth = width;
  lastHeight = height;
  lastChanged = {0, 0, width, height};
  ++presentCount;
  return true;
}

bool NullDisplayBackend::PresentChanged(const uint16_t* pixels, int pitchBytes, int width, int height,
                                        const DisplayRect& changed) {
  if (width != lastWidth || height != lastHeight) return Present(pixels, pitchBytes, width, height);
  if (!pixels || pitchBytes < width * 2) return false;
  // Clipped to the picture so the copy stays inside both buffers: -10 to 700 becomes 0 to 640 at
  // width 640.
  const int left = std::max(changed.left, 0), right = std::min(changed.right, width);
  const int top = std::max(changed.top, 0), bottom = std::min(changed.bottom, height);
  for (int y = top; y < bottom && left < right; ++y)
    std::memcpy(&lastFrame[static_cast<size_t>(y) * width + left],
                reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitchBytes + left * 2u,
                (right - left) * 2u);
  // Recorded as given, before clipping, and counted even when nothing was copied.
  lastChanged = changed;
  ++presentCount;
  return true;
}

}  // namespace platform
