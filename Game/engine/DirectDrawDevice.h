#pragma once
// The one display device: it owns the draw surface (the picture the window shows),
// knows its pixel format and the available modes, and draws the software cursor.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Display.h"
#include "engine/Rect.h"
#include "platform/LargeBuffers.h"

namespace platform {
class DisplayBackend;
}
class CImageBase;

// Base of the device objects (display and sound).
class DirectXObject {
 public:
  virtual ~DirectXObject() = default;
};

struct SurfaceDescription {
  int32_t width = 0, height = 0, pitch = 0;
};

struct SurfacePixelFormat {
  uint32_t bitCount = 0, redMask = 0, greenMask = 0, blueMask = 0;
};

class DirectDrawDevice : public DirectXObject {
 public:
  ~DirectDrawDevice() override;

  bool Create();
  bool SetCooperation(bool exclusive);
  bool SetVideoMode(int32_t width, int32_t height, int32_t bits, bool exclusive);
  bool CreateSurfaces();
  bool SetSourceColorKey(CImageBase* image);
  uint16_t* LockSurface();
  bool UnlockSurface();
  void DrawCursor(CImageBase* cursor, CImageBase* saveUnder, bool onBackSurface);
  void Flip();
  // Shows the draw surface when only the changed rectangle (and the cursor drawn on it since)
  // differs from the picture shown last.
  void FlipChanged(const Rect& changed);
  // Where the cursor was last drawn on the draw surface (empty when nowhere).
  Rect LastCursorRect() const {
    return {cursorPos_.x, cursorPos_.y, cursorPos_.x + savedRect_.right, cursorPos_.y + savedRect_.bottom};
  }
  // Whether this cursor, drawn now, would land where it was last drawn on the draw surface.
  bool CursorStays(const CImageBase* cursor) const;
  // The cursor pictures are made anew: none is taken for the one drawn last.
  void ForgetCursor() { lastCursor_ = nullptr; }
  void WaitForVerticalBlank();
  int32_t CountModes() const;
  int32_t ListModes(DisplayMode* out) const;
  int32_t ListModesOfDepth(DisplayMode* out, int32_t bits) const;
  void Release();

  int32_t height = 0;
  int32_t width = 0;
  int32_t bits = 0;
  bool exclusive = false;
  platform::DisplayBackend* window = nullptr;
  // The draw surface: what the screen image wraps and the window shows.
  std::vector<uint16_t, platform::LargeBufferAllocator<uint16_t>> drawSurface;
  SurfaceDescription primaryDescription;
  SurfacePixelFormat pixelFormat;
  std::vector<DisplayMode> modeDescriptions;
  bool cursorDrawn = true;

 private:
  void ShowDrawSurface();
  Point cursorPos_;
  Rect savedRect_;
  // A new draw surface has not been shown whole yet.
  bool wholeNext_ = true;
  // Where the cursor was drawn on the back surface since the last flip.
  Rect cursorDrawnRect_;
  // The cursor drawn last at cursorPos_, none when nothing was drawn.
  const CImageBase* lastCursor_ = nullptr;
  // The cursor's place as the pointer gives it, held on the surface.
  Point CursorPlace() const;
};
