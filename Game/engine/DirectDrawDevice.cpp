/*
 * Keeps the picture the window shows in a 16-bit memory buffer and passes it to the window
 * backend, whole or as a changed rectangle. Create takes the window and builds the first buffer;
 * SetVideoMode drops it and builds another for the new screen size. DrawCursor paints the cursor
 * into that same buffer after saving the pixels below it, and the remembered place, size and image
 * let later calls undo or skip the drawing. A frame runs in the order picture, cursor, flip, and
 * the flip allows the next cursor only in exclusive mode.
 */
#include "engine/DirectDrawDevice.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "engine/CImageBase.h"
#include "platform/DisplayBackend.h"

DirectDrawDevice::~DirectDrawDevice() { Release(); }

bool DirectDrawDevice::Create() {
  // While this is set DrawCursor does nothing; a flip in exclusive mode clears it.
  cursorDrawn = true;
  drawSurface.clear();
  window = MainWindow;
  if (!window) {
    SaveDebugLog("Failed to create DirectDraw object! ");
    DxErrorText(__FILE__, __LINE__, kDxNoWindow);
    return false;
  }
  if (!SetCooperation(false)) {
    SaveDebugLog("Failed to set cooperative level! ");
    return false;
  }
  if (!CreateSurfaces()) return false;
  modeDescriptions.clear();
  for (const auto& m : window->Modes()) modeDescriptions.push_back({m.width, m.height, m.bits});
  SaveDebugLog(" DirectDraw object created ");
  return true;
}

bool DirectDrawDevice::SetCooperation(bool wantExclusive) {
  if (!window) return false;
  exclusive = wantExclusive;
  return true;
}

bool DirectDrawDevice::SetVideoMode(int32_t w, int32_t h, int32_t b, bool wantExclusive) {
  if (!SetCooperation(wantExclusive)) return false;
  // The old buffer goes before the mode changes, so after a failure LockSurface gives null and
  // nothing stale is shown.
  drawSurface.clear();
  if (!window->SetMode(w, h, wantExclusive)) return false;
  if (!CreateSurfaces()) return false;
  // The size comes from the surface really made, which may differ from the one asked for.
  width = primaryDescription.width;
  height = primaryDescription.height;
  bits = b;
  return true;
}

bool DirectDrawDevice::CreateSurfaces() {
  if (!window) return false;
  const int32_t w = window->ScreenWidth(), h = window->ScreenHeight();
  if (w <= 0 || h <= 0) {
    ReportCriticalError("Failed to create primary surface! (code:%d)", kDxGenericFailure);
    return false;
  }
  // The pixels may move here, so pointers from an earlier LockSurface are no longer valid, and
  // images wrapping them must be made again.
  drawSurface.assign(static_cast<size_t>(w) * h, 0);
  wholeNext_ = true;
  lastCursor_ = nullptr;
  const platform::PixelMasks masks = window->Masks();
  pixelFormat = {masks.bits, masks.red, masks.green, masks.blue};
  // The pitch is in bytes, two per pixel: a width of 1024 gives 2048.
  primaryDescription = {w, h, w * 2};
  if (width == 0) {
    width = w;
    height = h;
  }
  return true;
}

bool DirectDrawDevice::SetSourceColorKey(CImageBase* image) {
  if (!image) return false;
  if (Display::pixelFormat == kFormatUnsupported) {
    ReportCriticalError("Grafix mode is NOT supported");
    DebugTrace(" \nColor key failure!\n ");
    return false;
  }
  return true;
}

uint16_t* DirectDrawDevice::LockSurface() { return drawSurface.empty() ? nullptr : drawSurface.data(); }

bool DirectDrawDevice::UnlockSurface() { return !drawSurface.empty(); }

namespace {

// Copies a rectangle of 16-bit pixels; with keyed set, pixels of the colour key stay.
void CopyPixels(const uint8_t* src, int32_t srcPitch, int32_t sx, int32_t sy, uint8_t* dst, int32_t dstPitch,
                int32_t dx, int32_t dy, int32_t w, int32_t h, bool keyed) {
  const uint16_t key = static_cast<uint16_t>(Display::colorKey);
  for (int32_t r = 0; r < h; ++r) {
    // Rows are found in bytes and columns in pixels: with pitch 2048, row 3 and column 5 start at
    // byte 6144 + 10.
    const auto* s = reinterpret_cast<const uint16_t*>(src + static_cast<size_t>(sy + r) * srcPitch) + sx;
    auto* d = reinterpret_cast<uint16_t*>(dst + static_cast<size_t>(dy + r) * dstPitch) + dx;
    for (int32_t i = 0; i < w; ++i)
      if (!keyed || s[i] != key) d[i] = s[i];
  }
}

// A rectangle of whole display pixels the image holds.
bool HoldsPixels(CImageBase* image, int32_t w, int32_t h) {
  // The pitch test turns away images whose rows are too short for w 16-bit pixels.
  return image && image->surface && w <= image->width && h <= image->height && w * 2 <= image->pitch;
}

}  // namespace

// The window must be set. The upper limit is the width itself, so a pointer at the far edge leaves
// a cursor zero pixels wide.
Point DirectDrawDevice::CursorPlace() const {
  int32_t x = 0, y = 0;
  window->CursorPos(x, y);
  return {std::clamp(x, 0, std::max(primaryDescription.width, 0)),
          std::clamp(y, 0, std::max(primaryDescription.height, 0))};
}

bool DirectDrawDevice::CursorStays(const CImageBase* cursor) const {
  if (!window || drawSurface.empty() || !cursor || cursor != lastCursor_) return false;
  const Point at = CursorPlace();
  return at.x == cursorPos_.x && at.y == cursorPos_.y;
}

void DirectDrawDevice::DrawCursor(CImageBase* cursor, CImageBase* saveUnder, bool onBackSurface) {
  if (cursorDrawn || !window || drawSurface.empty() || !cursor || !saveUnder) return;
  const Point place = CursorPlace();
  const int32_t x = place.x, y = place.y;
  const int32_t screenW = primaryDescription.width, screenH = primaryDescription.height;
  // Cut to the screen, and to what the save-under picture can hold.
  const int32_t w = std::min({cursor->width, screenW - x, saveUnder->width});
  // On a screen 600 high, a cursor 32 high at y 590 is cut to 10 rows.
  const int32_t h = std::min({cursor->height, screenH - y, saveUnder->height});
  auto* screen = reinterpret_cast<uint8_t*>(drawSurface.data());
  const int32_t screenPitch = primaryDescription.pitch;
  // This restore must come before the new save below, or the old cursor's pixels would be saved as
  // background. The bounds are tested because the surface may have changed size since.
  if (!onBackSurface) {
    // Between frames: put back what the cursor covered on the visible picture.
    if (HoldsPixels(saveUnder, savedRect_.right, savedRect_.bottom) &&
        cursorPos_.x + savedRect_.right <= screenW && cursorPos_.y + savedRect_.bottom <= screenH)
      CopyPixels(saveUnder->surface, saveUnder->pitch, 0, 0, screen, screenPitch, cursorPos_.x, cursorPos_.y,
                 savedRect_.right, savedRect_.bottom, false);
  }
  if (w > 0 && h > 0 && HoldsPixels(saveUnder, w, h) && HoldsPixels(cursor, w, h)) {
    // Saving comes before drawing, so that the save-under picture never takes this cursor's own
    // pixels.
    CopyPixels(screen, screenPitch, x, y, saveUnder->surface, saveUnder->pitch, 0, 0, w, h, false);
    CopyPixels(cursor->surface, cursor->pitch, 0, 0, screen, screenPitch, x, y, w, h, true);
  }
  // On the back surface the coming flip shows the cursor; between frames it is shown at once and
  // the flag stays clear, so it can be moved again.
  if (onBackSurface) {
    cursorDrawn = true;
    if (w > 0 && h > 0) cursorDrawnRect_ = {x, y, x + w, y + h};
  } else {
    ShowDrawSurface();
  }
  cursorPos_ = {x, y};
  // Left and top are zero, so right and bottom serve as the saved size.
  savedRect_ = {0, 0, std::max(w, 0), std::max(h, 0)};
  lastCursor_ = w > 0 && h > 0 && HoldsPixels(saveUnder, w, h) && HoldsPixels(cursor, w, h) ? cursor : nullptr;
}

void DirectDrawDevice::ShowDrawSurface() {
  if (window && !drawSurface.empty())
    window->Present(drawSurface.data(), primaryDescription.pitch, primaryDescription.width,
                    primaryDescription.height);
  wholeNext_ = false;
  cursorDrawnRect_ = {};
}

void DirectDrawDevice::Flip() {
  ShowDrawSurface();
  if (exclusive) cursorDrawn = false;
}

void DirectDrawDevice::FlipChanged(const Rect& changed) {
  if (wholeNext_ || !window || drawSurface.empty()) return Flip();
  Rect part = changed;
  const Rect& cursor = cursorDrawnRect_;
  if (cursor.left < cursor.right && cursor.top < cursor.bottom) {
    if (part.left >= part.right || part.top >= part.bottom) {
      // An empty change is replaced, not joined, since its zero corner would stretch the rectangle
      // to the top left of the screen.
      part = cursor;
    } else {
      // A change of {0, 0, 100, 50} and a cursor at {200, 40, 232, 72} join to {0, 0, 232, 72}.
      part = {std::min(part.left, cursor.left), std::min(part.top, cursor.top), std::max(part.right, cursor.right),
              std::max(part.bottom, cursor.bottom)};
    }
  }
  window->PresentChanged(drawSurface.data(), primaryDescription.pitch, primaryDescription.width,
                         primaryDescription.height, platform::DisplayRect{part.left, part.top, part.right, part.bottom});
  cursorDrawnRect_ = {};
  if (exclusive) cursorDrawn = false;
}

void DirectDrawDevice::WaitForVerticalBlank() {
  if (window) window->WaitForVerticalBlank();
}

int32_t DirectDrawDevice::CountModes() const { return static_cast<int32_t>(modeDescriptions.size()); }

// With a null array it just counts; otherwise the array must have room for CountModes entries.
int32_t DirectDrawDevice::ListModes(DisplayMode* out) const {
  if (out) std::copy(modeDescriptions.begin(), modeDescriptions.end(), out);
  return CountModes();
}

int32_t DirectDrawDevice::ListModesOfDepth(DisplayMode* out, int32_t b) const {
  int32_t n = 0;
  for (const auto& m : modeDescriptions)
    if (m.bits == b) {
      if (out) out[n] = m;
      ++n;
    }
  return n;
}

void DirectDrawDevice::Release() {
  // The window pointer marks a live device, so a second call, such as the destructor's, does
  // nothing. The window itself is not deleted here.
  if (!window) return;
  DebugTrace(" FrontSurface released( ERROR: %d) \n", 0);
  drawSurface.clear();
  drawSurface.shrink_to_fit();
  DebugTrace(" Directdraw2 released\n ");
  DebugTrace(" Directdraw released\n ");
  modeDescriptions.clear();
  window = nullptr;
}
