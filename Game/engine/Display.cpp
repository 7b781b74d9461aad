/*
 * Runs the 16-bit display: the game draws into a back buffer in memory, and presenting copies the
 * rows that differ into a screen image wrapping the device's draw surface, adds the cursor and has
 * the device show the changed part. Init makes the device and must come before SetMode, which
 * makes both images and settles the pixel format and colour key. Images replaced by a mode change
 * are kept until Shutdown. The last present is remembered, so a frame known to be unchanged costs
 * little more than moving the cursor. Cursor loading, screenshots and error traces are here too.
 */
#include "engine/Display.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/File.h"
#include "core/Log.h"
#include "engine/CImage.h"
#include "engine/DirectDrawDevice.h"
#include "engine/Palette.h"
#include "engine/PresentUnchanged.h"
#include "engine/TextRecord.h"
#include "engine/WindowHost.h"
#include "platform/DisplayBackend.h"
#include "platform/PathResolver.h"

// Must be set before the device is created, since DirectDrawDevice::Create fails without it.
platform::DisplayBackend* MainWindow = nullptr;
int32_t WindowedFlag = 0;
// A window is active from its creation on until it is switched away from.
int32_t AppActiveFlag = 1;
// The cursor table index that ReloadCursorsAfterRebuild last gave to the cursor it loads itself.
int32_t ActiveCursorIndex = 0;

namespace {

// Reset calls this first, while the old images are still in place; null means no hook.
DisplayRebuildHook g_beforeReset = nullptr;

// Images of earlier modes: screen objects made before a mode change may still draw
// into them, so they live until shutdown.
std::vector<CImage*>& RetiredImages() {
  static std::vector<CImage*> images;
  return images;
}

// True when the pixel format follows from the green mask; sets format and key.
bool ApplyPixelFormat(uint32_t greenMask) {
  // A green mask of 0x07E0 has six bits and means 565; 0x03E0 has five and means 555. In both, the
  // colour key is full green, the same number as the mask.
  if (greenMask == 0x07E0) {
    Display::pixelFormat = kFormat565;
    Display::colorKey = 0x07E0;
  } else if (greenMask == 0x03E0) {
    Display::pixelFormat = kFormat555;
    Display::colorKey = 0x03E0;
  } else {
    Display::pixelFormat = kFormatUnsupported;
    return false;
  }
  // Rebuilding comes last, once the new format and key are in place, so that no palette keeps
  // colours of the earlier format.
  RebuildAllPalettes();
  return true;
}

// Must follow SetVideoMode, because it wraps the buffer that call makes; after another mode change
// the image has to be made again. In a window the image covers the whole primary surface,
// otherwise the size of the mode.
CImage* MakeScreenImage(int32_t width, int32_t height, int32_t bits, bool windowed) {
  DirectDrawDevice* dev = Display::device;
  const SurfaceDescription& primary = dev->primaryDescription;
  CImage* image = windowed ? new CImage(primary.width, primary.height, bits, kMemoryScreen)
                           : new CImage(width, height, bits, kMemoryScreen);
  // The screen image can never be larger than the surface it wraps.
  image->width = std::min(image->width, primary.width);
  image->height = std::min(image->height, primary.height);
  image->AttachSurface(reinterpret_cast<uint8_t*>(dev->LockSurface()), primary);
  return image;
}

// Writes a new file in the working folder; false when it cannot be written.
bool WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  File file(name.c_str(), "wb");
  if (file.failed) return false;
  return file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The low byte goes first, as BMP files need: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Copies the rows of the back buffer that differ from the screen image to the present
// origin; the rectangle of the screen image that changed (empty when none).
// Whether Blit copies the back buffer to the screen image as plain rows of pixels.
bool IsPlainScreenCopy(const CImage* from, const CImage* to) {
  // Without frames, zoom or scrolling, and with two bytes per pixel on both sides, a source row
  // matches a screen row byte for byte, so rows can be compared and copied as memory.
  return !from->rleFrames && from->zoomShift == 0 && to->scrollX == 0 && to->scrollY == 0 &&
         (from->memoryKind == kMemorySystem || from->memoryKind == kMemoryInterface) &&
         to->memoryKind == kMemoryScreen && from->bytesPerPixel == 2 && to->bytesPerPixel == 2;
}

// Returns the box around the changed pixels, in screen image coordinates. firstRow and endRow
// limit the work to those screen rows, the end excluded, and the default end stands for no limit.
// The present rectangle is rounded and clipped in place, so the caller sees the result.
Rect CopyChangedRows(CImage* from, CImage* to, Rect& presentRect, int32_t firstRow = 0, int32_t endRow = 1 << 30) {
  const Rect whole{0, 0, to->width, to->height};
  // The plain screen copy of Blit; any other way goes through Blit and counts as all changed.
  if (!IsPlainScreenCopy(from, to)) {
    from->Blit(presentRect.left, presentRect.top, Rect{0, 0, from->width, from->height}, &presentRect, to);
    return whole;
  }
  // Blit's clipping, step by step, for a copy of the whole back buffer to the present origin.
  int32_t x = presentRect.left & ~1, y = presentRect.top;
  // Columns are rounded down to even numbers on both sides, so that source and place stay in step:
  // a left edge of 5 becomes 4 and a width of 801 becomes 800.
  Rect source{0, 0, from->width & ~1, from->height};
  presentRect.left &= ~1;
  presentRect.right &= ~1;
  if (!from->ClipRect(x, y, source, presentRect)) return {};
  source.right = std::min(source.right, from->width);
  source.bottom = std::min(source.bottom, from->height);
  if (source.left >= source.right || source.top >= source.bottom) return {};
  // A place past one edge is wrapped round once: x 1030 on an image 1024 wide becomes 6. One still
  // negative after that is given up.
  if (x >= to->width) x -= to->width;
  if (y >= to->height) y -= to->height;
  if (x < 0) x += to->width;
  if (y < 0) y += to->height;
  if (x < 0 || y < 0) return {};
  const int32_t w = std::min(source.right - source.left, to->width - x);
  const int32_t h = std::min(source.bottom - source.top, to->height - y);
  if (w <= 0 || h <= 0) return {};
  const uint8_t* s = from->Lock();
  uint8_t* d = to->Lock();
  Rect box;
  if (s && d) {
    const size_t rowBytes = static_cast<size_t>(w) * 2;
    // Eight bytes are fetched through memcpy because the row address need not be aligned for a
    // 64-bit read.
    const auto load = [](const uint8_t* p) {
      uint64_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    };
    // r counts from the top of the copy, so the row limits are shifted by y: with y 20 and
    // firstRow 100 it starts at 80.
    for (int32_t r = std::max(0, firstRow - y); r < h && y + r < endRow; ++r) {
      uint8_t* out = d + static_cast<size_t>(y + r) * to->pitch + static_cast<size_t>(x) * 2;
      const uint8_t* in = s + static_cast<size_t>(source.top + r) * from->pitch + static_cast<size_t>(source.left) * 2;
      // Past this test at least one byte of the row differs, and that byte is what stops the
      // byte-by-byte searches below; they have no bound of their own.
      if (std::memcmp(out, in, rowBytes) == 0) continue;
      // The row's first and last differing pixel bound the change.
      size_t first = 0, last = rowBytes;
      while (first + 8 <= rowBytes && load(out + first) == load(in + first)) first += 8;
      while (out[first] == in[first]) ++first;
      while (last >= 8 && load(out + last - 8) == load(in + last - 8)) last -= 8;
      while (out[last - 1] == in[last - 1]) --last;
      // The byte range is widened to whole pixels: if bytes 13 to 16 differ, first goes from 13 to
      // 12 and last from 17 to 18, which covers pixels 6, 7 and 8.
      first &= ~size_t{1};
      last = (last + 1) & ~size_t{1};
      std::memcpy(out + first, in + first, last - first);
      const int32_t left = x + static_cast<int32_t>(first / 2), right = x + static_cast<int32_t>(last / 2);
      // Rows come in rising order, so the first changed row fixes the top and each later one just
      // moves the bottom.
      if (box.left >= box.right) {
        box = {left, y + r, right, y + r + 1};
      } else {
        box = {std::min(box.left, left), box.top, std::max(box.right, right), y + r + 1};
      }
    }
  }
  from->Unlock();
  to->Unlock();
  return box;
}

// What the last Display::Present showed: which back buffer, on which screen picture, where.
struct LastPresent {
  // The images are kept for comparing only and are not read through these pointers. The place is
  // the present rectangle as CopyChangedRows left it.
  const CImage* backBuffer = nullptr;
  const CImage* screenImage = nullptr;
  Rect place;
} g_lastPresent;

}  // namespace

void InstallDisplayResetHook(DisplayRebuildHook beforeReset) { g_beforeReset = beforeReset; }

// Channels are cut to 0 to 255 and lose their low bits. Orange (255, 128, 0) gives 0xFC00 in 565
// and 0x7E00 in 555; an unsupported format gives 0. Pure green gives the colour key itself, so a
// keyed copy leaves it out.
uint16_t RgbTo16(int32_t red, int32_t green, int32_t blue) {
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  switch (Display::pixelFormat) {
    case kFormat565:
      return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
    case kFormat555:
      return static_cast<uint16_t>(((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3));
    default:
      return 0;
  }
}

// The screen size is that of the back buffer, not of the window or the surface, and is 0 until a
// mode is set.
int32_t GetScreenWidth() { return Display::backBuffer ? Display::backBuffer->width : 0; }
int32_t GetScreenHeight() { return Display::backBuffer ? Display::backBuffer->height : 0; }
int32_t GetScreenPitch() { return Display::backBuffer ? Display::backBuffer->pitch : 0; }
int32_t GetScreenBitsPerPixel() { return Display::backBuffer ? Display::backBuffer->bitsPerPixel : 0; }
int32_t GetScreenBytesPerPixel() { return Display::backBuffer ? Display::backBuffer->bytesPerPixel : 0; }
int32_t GetScreenByteSize() { return GetScreenPitch() * GetScreenHeight(); }

// With skipDevice the device in use is kept, and the palette and mode list are still renewed.
void Display::Init(bool skipDevice) {
  ClearCursorImages();
  if (!skipDevice) deviceReady = CreateDevice();
  currentPalette = GetPalette("palette.act");
  modes.clear();
  if (device) {
    // The list must have its full size first, since ListModes writes straight through the pointer.
    modes.resize(device->CountModes());
    device->ListModes(modes.data());
  }
  // Modes are ordered by depth, then by area: 640x480 (307200 pixels) comes before 800x600
  // (480000) of the same depth. The product is taken in 64 bits so that it can't overflow, and
  // modes of equal area keep the device's order.
  std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
    if (a.bits != b.bits) return a.bits < b.bits;
    return static_cast<int64_t>(a.width) * a.height < static_cast<int64_t>(b.width) * b.height;
  });
}

bool Display::CreateDevice() {
  delete device;
  // The pointer stays set even when Create fails; deviceReady tells whether the device can be
  // used.
  device = new DirectDrawDevice;
  return device->Create();
}

void Display::RetireImages() {
  if (backBuffer) RetiredImages().push_back(backBuffer);
  if (screenImage) RetiredImages().push_back(screenImage);
  // With both pointers null the present calls return at once until new images are made.
  backBuffer = screenImage = nullptr;
}

bool Display::SetMode(int32_t width, int32_t height, int32_t bits, bool windowed) {
  if (!deviceReady || !device) {
    SaveDebugLog("DD Is not initialized properly.\n");
    return false;
  }
  SaveDebugLog("Setting Mode.\n");
  // The surface must be replaced before the screen image is made, as that image wraps it. Full
  // screen asks for exclusive mode, a window does not.
  device->SetVideoMode(width, height, bits, !windowed);
  RetireImages();
  backBuffer = new CImage(width, height, bits, kMemorySystem);
  screenImage = MakeScreenImage(width, height, bits, windowed);
  presentRect = {0, 0, device->primaryDescription.width, device->primaryDescription.height};
  SaveDebugLog("Mode Set.\n");
  const SurfacePixelFormat& f = device->pixelFormat;
  // An unknown format gives false, although both images have been made by then.
  if (ApplyPixelFormat(f.greenMask)) return true;
  SaveDebugLog("Unknown RGBFormat = %d ,r=%d g=%d b=%d \n", static_cast<int>(f.bitCount),
               static_cast<int>(f.redMask), static_cast<int>(f.greenMask), static_cast<int>(f.blueMask));
  return false;
}

// Unlike SetMode this leaves the back buffer alone, so the picture drawn so far can be presented
// again on the new surface.
bool Display::CreateScreenImage(int32_t width, int32_t height, int32_t bits, bool windowed) {
  if (!deviceReady || !device) return false;
  if (screenImage) RetiredImages().push_back(screenImage);
  screenImage = nullptr;
  device->SetVideoMode(width, height, bits, !windowed);
  screenImage = MakeScreenImage(width, height, bits, windowed);
  presentRect = {0, 0, device->primaryDescription.width, device->primaryDescription.height};
  const SurfacePixelFormat& f = device->pixelFormat;
  DebugTrace("\nRGBFormat = %d ,r=%d g=%d b=%d \n", static_cast<int>(f.bitCount), static_cast<int>(f.redMask),
             static_cast<int>(f.greenMask), static_cast<int>(f.blueMask));
  return ApplyPixelFormat(f.greenMask);
}

// In full screen the back buffer goes to the corner of the surface. In a window the origin follows
// the window's place and skips its frame and caption.
void Display::ComputePresentOrigin(int32_t& left, int32_t& top) {
  left = top = 0;
  if (WindowedFlag && device && device->window) {
    const platform::DisplayRect r = device->window->WindowRect();
    left = r.left + 4;
    top = r.top + device->window->CaptionHeight() + device->window->DialogFrameHeight();
  }
}

void Display::Present() {
  if (!AppActiveFlag || !device || !backBuffer || !screenImage) return;
  int32_t left, top;
  ComputePresentOrigin(left, top);
  presentRect = {left, top, left + backBuffer->width, top + backBuffer->height};
  // Only what differs from the shown picture is copied and shown anew.
  const Rect changed = CopyChangedRows(backBuffer, screenImage, presentRect);
  // The cursor is drawn after the copy, which has put back buffer pixels over the previous cursor,
  // so the save-under picture takes the bare frame. Slot 0 is that picture, so valid cursors start
  // at 1.
  if (currentCursor >= 1 && currentCursor < cursorCount)
    device->DrawCursor(cursorImages[currentCursor], cursorImages[0], true);
  device->FlipChanged(changed);
  // Remembered after the copy, so that PresentUnchangedBackBuffer can tell whether the screen
  // image still holds this frame in this place.
  g_lastPresent = {backBuffer, screenImage, presentRect};
  if (TextDrawRecorder* recorder = GetTextDrawRecorder()) recorder->FramePresented();
}

// The caller must know that the back buffer has not changed since the last Present: only the rows
// the cursor covered are compared here, so a change elsewhere would stay unseen. New images or a
// moved window lead to a full Present.
void PresentUnchangedBackBuffer() {
  using D = Display;
  if (!AppActiveFlag || !D::device || !D::backBuffer || !D::screenImage) return;
  int32_t left = 0, top = 0;
  if (WindowedFlag && D::device->window) {
    const platform::DisplayRect r = D::device->window->WindowRect();
    left = r.left + 4;
    top = r.top + D::device->window->CaptionHeight() + D::device->window->DialogFrameHeight();
  }
  // Rounded to even columns as CopyChangedRows does it; otherwise an odd window position would
  // never match the remembered place.
  const Rect place{left & ~1, top, (left + D::backBuffer->width) & ~1, top + D::backBuffer->height};
  const Rect& last = g_lastPresent.place;
  if (g_lastPresent.backBuffer != D::backBuffer || g_lastPresent.screenImage != D::screenImage ||
      place.left != last.left || place.top != last.top || place.right != last.right || place.bottom != last.bottom)
    return D::Present();
  // The screen picture differs from the back buffer only where the cursor was drawn on it.
  Rect changed;
  if (D::currentCursor >= 1 && D::currentCursor < D::cursorCount) {
    // Drawn again where it was, over what it covered before, the cursor changes nothing: the
    // screen already shows this frame (the window is still told, so that it can show it again).
    if (D::device->CursorStays(D::cursorImages[D::currentCursor])) return D::device->FlipChanged({});
    // Copying just these rows wipes the old cursor: one drawn 32 high at y 100 means rows 100 to
    // 131. An empty rectangle means there is nothing to wipe.
    const Rect cursor = D::device->LastCursorRect();
    if (cursor.top < cursor.bottom) {
      D::presentRect = {left, top, left + D::backBuffer->width, top + D::backBuffer->height};
      changed = CopyChangedRows(D::backBuffer, D::screenImage, D::presentRect, cursor.top, cursor.bottom);
    }
    D::device->DrawCursor(D::cursorImages[D::currentCursor], D::cursorImages[0], true);
  }
  D::device->FlipChanged(changed);
}

// Shows one part of the back buffer at once, without drawing the cursor. The rectangle is in back
// buffer coordinates.
void Display::PresentRect(const Rect& rect) {
  if (!AppActiveFlag || !device || !backBuffer || !screenImage) return;
  if (TextDrawRecorder* recorder = GetTextDrawRecorder()) recorder->FramePresented();
  int32_t left, top;
  ComputePresentOrigin(left, top);
  // Whole rows of a picture shown at the screen's corner: only the rows that differ from what is
  // shown are copied and shown anew (a second present of the same rows shows nothing new).
  if (left == 0 && top == 0 && rect.left == 0 && rect.right == backBuffer->width && (backBuffer->width & 1) == 0 &&
      rect.top >= 0 && rect.top < rect.bottom && IsPlainScreenCopy(backBuffer, screenImage)) {
    // A local rectangle is used because CopyChangedRows alters it, and presentRect has to stay as
    // the last Present set it.
    Rect place{0, 0, backBuffer->width, backBuffer->height};
    device->FlipChanged(CopyChangedRows(backBuffer, screenImage, place, rect.top, rect.bottom));
    return;
  }
  // The clip is the same rectangle moved to the present origin: with an origin of (100, 50), {10,
  // 10, 20, 20} becomes {110, 60, 120, 70}.
  Rect clip{rect.left + left, rect.top + top, rect.right + left, rect.bottom + top};
  backBuffer->Blit(left + rect.left, top + rect.top, rect, &clip, screenImage);
  // Only the rectangle changed on the screen picture: the rest of what is shown stays.
  const Rect changed{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, screenImage->width),
                     std::min(clip.bottom, screenImage->height)};
  // A part that is empty or starts outside the screen image can't be given as a changed rectangle,
  // so the whole surface is shown.
  if (changed.left < changed.right && changed.top < changed.bottom && clip.left >= 0 && clip.top >= 0)
    device->FlipChanged(changed);
  else
    device->Flip();
}

// Holds until the next Present, which works out its own rectangle.
void Display::SetPresentRect(const Rect& rect) { presentRect = rect; }

void Display::SetPalette(const char* name) { currentPalette = GetPalette(name); }

void Display::ClearCursorImages() {
  // The device knows its last cursor by address alone, and a new image could be given the address
  // of a deleted one.
  if (device) device->ForgetCursor();
  for (int32_t i = 0; i < cursorCount && i < kCursorSlots; ++i) {
    delete cursorImages[i];
    cursorImages[i] = nullptr;
  }
  cursorCount = 0;
}

// Returns the index of the new cursor, or 0 when the table is full. The first call fills two
// slots, so it returns 1 and leaves cursorCount at 2.
int32_t AddCursorImage(const char* path) {
  // The table has room for 16 cursors besides the save-under picture.
  if (Display::cursorCount >= kCursorSlots) return 0;
  // A new picture may take the place of the one drawn last.
  if (Display::device) Display::device->ForgetCursor();
  CImage*& slot = Display::cursorImages[Display::cursorCount];
  // After a rebuild the count restarts at 0 with the old pictures still in the slots; they are
  // deleted here as each slot is filled again.
  delete slot;
  slot = nullptr;
  if (Display::cursorCount == 0) {
    // The save-under picture is made from the first cursor's file and so has its size; DrawCursor
    // cuts larger cursors to it.
    Display::cursorImages[0] = new CImage(path, kMemoryKeyed);
    Display::cursorCount = 1;
  }
  CImage*& cursorSlot = Display::cursorImages[Display::cursorCount];
  delete cursorSlot;
  cursorSlot = new CImage(path, kMemoryKeyed);
  if (Display::device) Display::device->SetSourceColorKey(cursorSlot);
  return Display::cursorCount++;
}

// An index of 0, or one past the last cursor, hides the cursor, since the drawing code tests the
// range.
void SetCursorImage(int32_t index) { Display::currentCursor = index; }

// Moves the cursor between frames: the device puts back the covered pixels, draws the cursor at
// the pointer and shows the result without a new Present.
void Display::UpdateCursor() {
  if (device && currentCursor >= 1 && currentCursor < cursorCount)
    device->DrawCursor(cursorImages[currentCursor], cursorImages[0], false);
}

void Display::WaitForVerticalBlank() {
  if (device) device->WaitForVerticalBlank();
}

bool Display::SaveScreenshot() {
  if (!backBuffer) return false;
  std::string name;
  // Takes the first free number: with ScreenSave0.bmp and ScreenSave1.bmp in place, the new file
  // is ScreenSave2.bmp.
  for (int n = 0;; ++n) {
    name = "ScreenSave" + std::to_string(n) + ".bmp";
    if (!FileExists(name.c_str())) break;
  }
  const int32_t w = backBuffer->width, h = backBuffer->height;
  std::vector<uint8_t> out;
  // The 54 bytes are the 14 of the BMP file header and the 40 of its info header; the pixels
  // follow at three bytes each.
  out.reserve(54 + static_cast<size_t>(w) * h * 3);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + static_cast<uint32_t>(w) * h * 3);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 2834);
  Put32(out, 2834);
  Put32(out, 0);
  Put32(out, 0);
  bool ok = pixelFormat != kFormatUnsupported;
  uint8_t* base = backBuffer->Lock();
  if (!base) ok = false;
  // A BMP with a positive height stores its bottom row first, so the rows are written from the
  // last one up.
  for (int32_t y = h - 1; ok && y >= 0; --y) {
    const auto* row = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(y) * backBuffer->pitch);
    for (int32_t x = 0; x < w; ++x) {
      const uint16_t p = row[x];
      if (pixelFormat == kFormat565) {
        // BMP pixels are stored blue, green, red. The bits 16-bit colour lacks stay zero, so white
        // 0xFFFF is written as 248, 252, 248.
        out.push_back(static_cast<uint8_t>((p & 0x1F) << 3));
        out.push_back(static_cast<uint8_t>((p >> 3) & 0xFC));
        out.push_back(static_cast<uint8_t>((p >> 8) & 0xF8));
      } else {
        out.push_back(static_cast<uint8_t>((p & 0x1F) << 3));
        out.push_back(static_cast<uint8_t>((p >> 2) & 0xF8));
        out.push_back(static_cast<uint8_t>((p >> 7) & 0xF8));
      }
    }
  }
  backBuffer->Unlock();
  const bool written = WriteWholeFile(name, out);
  // A new file has appeared, so lookups remembered from before it existed are dropped.
  platform::ClearPathCache();
  return ok && written;
}

void Display::ReloadCursorsAfterRebuild() {
  // The old cursor pictures belong to the old surfaces; the slots are refilled.
  cursorCount = 0;
  if (WindowHost* host = GetWindowHost()) host->ReloadCursors();
  const int32_t index = AddCursorImage("gfx\\interface\\cursor_active.bmp");
  currentCursor = index;
  ActiveCursorIndex = index;
}

// The back buffer and its picture are kept and just the screen image is made anew. The fallback
// size applies when no mode has been set.
void Display::RestoreAfterActivation() {
  const int32_t w = backBuffer ? backBuffer->width : 1024, h = backBuffer ? backBuffer->height : 768;
  CreateScreenImage(w, h, 16, WindowedFlag != 0);
  ReloadCursorsAfterRebuild();
}

void Display::Reset() {
  // The hook runs before SetMode replaces the back buffer, so it can still use the old one.
  if (g_beforeReset) g_beforeReset();
  const int32_t w = backBuffer ? backBuffer->width : 1024, h = backBuffer ? backBuffer->height : 768;
  SetMode(w, h, 16, WindowedFlag != 0);
  ReloadCursorsAfterRebuild();
}

void Display::Shutdown() {
  modes.clear();
  // The whole table is walked, not just cursorCount entries, because a rebuild can leave old
  // pictures above the count.
  for (auto*& image : cursorImages) {
    delete image;
    image = nullptr;
  }
  cursorCount = 0;
  currentCursor = 0;
  // The images in use join the retired list first, so one loop deletes them all. They go before
  // the device, whose memory the screen images wrap.
  RetireImages();
  for (CImage* image : RetiredImages()) delete image;
  RetiredImages().clear();
  if (device) device->Release();
  delete device;
  device = nullptr;
  deviceReady = false;
}

// Writes to the debug trace only; the caller still has to handle the failure itself.
void DxErrorText(const char* sourceFile, int line, int32_t code) {
  DebugTrace("\nError Reported in %s (%d)", sourceFile, line);
  switch (code) {
    case kDxOk: DebugTrace(" The request completed successfully."); break;
    case kDxGenericFailure: DebugTrace(" Generic failure."); break;
    case kDxNotImplemented: DebugTrace(" Action not supported."); break;
    case kDxOutOfMemory: DebugTrace(" Not enough memory to perform the operation."); break;
    case kDxInvalidArgument: DebugTrace(" An invalid parameter was passed."); break;
    case kDxSurfaceLost: DebugTrace(" Access to this surface is being refused because the surface is gone."); break;
    case kDxInvalidObject: DebugTrace(" The object passed was invalid."); break;
    case kDxNoWindow: DebugTrace(" There is no window to draw into."); break;
    default: DebugTrace("DirectX: Unknown Error (%d)", static_cast<int>(code)); break;
  }
}

// Discards its message whatever the level.
void DebugTraceLevel(int /*level*/, const char* /*format*/, ...) {}
