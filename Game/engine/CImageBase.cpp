/*
 * Owns or borrows an image's pixel memory and handles loading, locking, clearing, scrolling and
 * transparency tests. Loading releases the old surface, resets the state, gets the file's bytes,
 * then makes a surface and reads the pixels into it. Access to pixels goes through Lock and
 * Unlock, which share lockCount and lockedPixels_. MakeRleFrames can replace the pixels of an
 * 8-bit image by run-length codes; after that the surface is gone, and IsPixelTransparent answers
 * from the codes.
 */
#include "engine/CImageBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "engine/DirectDrawDevice.h"
#include "engine/FileReadAhead.h"
#include "engine/Palette.h"

namespace {
constexpr const char* kDummyPath = "gfx\\dummy.bmp";

// Rows of a surface are whole 8-byte groups.
int32_t SurfacePitch(int32_t widthPixels) { return (widthPixels * 2 + 7) & ~7; }
}  // namespace

CImageBase::CImageBase() { SetDefaults(); }

CImageBase::~CImageBase() = default;

// Clears the surface pointer without freeing memory, so a live image needs ReleaseSurface first,
// as LoadFromPath does.
void CImageBase::SetDefaults() {
  surface = nullptr;
  translucency = 31;
  rleFrames.reset();
  screenLocked = false;
  zoomShift = 0;
  shade = 0;
  scrollX = scrollY = 0;
  hasTransparentPixels = false;
  lockCount = 0;
  lockedPixels_ = nullptr;
  palette = Display::currentPalette;
}

// Null becomes an empty string, and text longer than the path buffer is cut.
void CImageBase::SetPath(const char* text) {
  std::snprintf(path, sizeof path, "%s", text ? text : "");
}

// Leaves the image locked, so the caller must Unlock when done. Coordinates are not checked
// against the size here.
uint8_t* CImageBase::GetPixelAddress(int32_t x, int32_t y) {
  uint8_t* base = Lock();
  if (!base) return nullptr;
  return base + static_cast<ptrdiff_t>(x) * bytesPerPixel + static_cast<ptrdiff_t>(y) * pitch;
}

// Locks do not nest: a second Lock returns the same address without counting up, and the first
// Unlock ends the lock for both callers.
uint8_t* CImageBase::Lock() {
  if (lockCount != 0) return lockedPixels_;
  if (!surface) {
    DebugTrace(" Surface lock failed!");
    return nullptr;
  }
  lockCount = 1;
  lockedPixels_ = surface;
  return lockedPixels_;
}

void CImageBase::Unlock() {
  if (lockCount == 0) return;
  lockedPixels_ = nullptr;
  lockCount = 0;
}

uint8_t* CImageBase::LockScreen() {
  screenLocked = true;
  return surface;
}

void CImageBase::UnlockScreen() { screenLocked = false; }

// Releases the previous surface first, because ReleaseSurface would otherwise clear the new
// pointer. Width and height are left as they were.
void CImageBase::AttachSurface(uint8_t* surfacePixels, const SurfaceDescription& description) {
  ReleaseSurface();
  surface = surfacePixels;
  pixels = surfacePixels;
  pitch = description.pitch;
  pixelBytes = surfacePixels ? static_cast<size_t>(description.pitch) * description.height : 0;
}

void CImageBase::ReleaseSurface() {
  Unlock();
  // Attached memory belongs to its maker; our own lives in the reader's buffer.
  surface = nullptr;
  FreePixels();
}

// Makes room for 16-bit pixels. The side limits come before the size is computed, and surface and
// pitch change only after the allocation succeeds.
bool CImageBase::MakeSurface(int32_t surfaceWidthPixels, int32_t surfaceHeight) {
  if (surfaceWidthPixels <= 0 || surfaceHeight <= 0 || surfaceWidthPixels > kMaxBitmapSide ||
      surfaceHeight > kMaxBitmapSide)
    return false;
  const int32_t p = SurfacePitch(surfaceWidthPixels);
  if (!AllocatePixels(static_cast<size_t>(p) * surfaceHeight)) return false;
  surface = pixels;
  pitch = p;
  return true;
}

bool CImageBase::LoadIntoKeyedSurface(const FileBytes& file) {
  BitmapInfoHeader info;
  if (!ImageFileReader::ReadHeaders(file, info)) return false;
  if (!MakeSurface(info.width, info.height)) return false;
  if (!ReadPixels(file, surface, pitch, pixelBytes)) {
    ReleaseSurface();
    return false;
  }
  memoryKind = kMemoryKeyed;
  return true;
}

// 24-bit files are kept at 2 bytes per pixel. The size is zeroed first, so a failed load does not
// leave the old picture's dimensions behind.
bool CImageBase::LoadIntoSystemSurface(const FileBytes& file) {
  width = height = pitch = 0;
  BitmapInfoHeader info;
  if (!ImageFileReader::ReadHeaders(file, info)) return false;
  const int32_t bits = info.bitsPerPixel;
  bytesPerPixel = bits == 24 ? 2 : std::max(bits / 8, 1);
  // An 8-bit picture sits in a surface of half as many 16-bit pixels, so that a row
  // holds its bytes (rounded up, so odd widths fit too).
  const int32_t surfaceWidth = bits == 8 ? (info.width + 1) / 2 : info.width;
  if (!MakeSurface(surfaceWidth, info.height)) return false;
  const int32_t surfacePitch = pitch;
  if (!ReadPixels(file, surface, surfacePitch, pixelBytes)) {
    ReleaseSurface();
    width = height = pitch = 0;
    return false;
  }
  memoryKind = kMemorySystem;
  if (bytesPerPixel == 2) {
    const auto* p = reinterpret_cast<const uint16_t*>(surface);
    const size_t n = static_cast<size_t>(pitch) * height / 2;
    hasTransparentPixels = std::find(p, p + n, static_cast<uint16_t>(Display::colorKey)) != p + n;
  }
  return true;
}

// With fallback off, a failure leaves surface null and path naming the requested file. With it on,
// the dummy picture is tried and path names the dummy. The screen kind returns early, since its
// surface is attached separately.
void CImageBase::LoadFromPath(const char* file, int32_t kind, bool fallback) {
  ReleaseSurface();
  rleFrames.reset();
  SetDefaults();
  SetPath(file);
  if (kind == kMemoryScreen) {
    memoryKind = kMemoryScreen;
    return;
  }
  FileBytes bytes;
  bool loaded = false;
  // A file read ahead at start-up comes whole, else it is read here.
  if (TakeReadAheadFile(file, bytes) || ReadDataFileBytes(file, bytes)) {
    // The keyed loader may fail where the system loader succeeds, so memoryKind can end as
    // kMemorySystem although keyed memory was requested.
    if (kind == kMemoryKeyed) loaded = LoadIntoKeyedSurface(bytes) || LoadIntoSystemSurface(bytes);
    else loaded = LoadIntoSystemSurface(bytes);
  }
  if (loaded) {
    // The system loader has just set kMemorySystem, so the interface kind must be written after
    // it.
    if (kind == kMemoryInterface) memoryKind = kMemoryInterface;
    return;
  }
  if (!fallback) return;
  DebugTrace(" \nCImageBase FAILED to created surface %s \n", file ? file : "");
  SetPath(kDummyPath);
  if (ReadDataFileBytes(kDummyPath, bytes)) {
    if (kind == kMemoryKeyed) loaded = LoadIntoKeyedSurface(bytes) || LoadIntoSystemSurface(bytes);
    else loaded = LoadIntoSystemSurface(bytes);
  }
  if (loaded && kind == kMemoryInterface) memoryKind = kMemoryInterface;
}

void CImageBase::Reload(const char* file, int32_t kind) { LoadFromPath(file, kind, true); }

bool CImageBase::Load(const char* file, int32_t kind) {
  LoadFromPath(file, kind, false);
  // The screen kind counts as loaded although it has no surface yet.
  return surface != nullptr || kind == kMemoryScreen;
}

void CImageBase::SetScroll(int32_t x, int32_t y) {
  scrollX = x;
  scrollY = y;
  Scroll(0, 0);
}

// Wraps each axis at most once: with width 100, 95 + 10 = 105 becomes 5. A step larger than the
// picture would leave the position outside it.
void CImageBase::Scroll(int32_t dx, int32_t dy) {
  scrollX += dx;
  scrollY += dy;
  if (scrollX < 0) scrollX += width;
  else if (scrollX >= width) scrollX -= width;
  if (scrollY < 0) scrollY += height;
  else if (scrollY >= height) scrollY -= height;
}

namespace {

// The palette index a converted image shows at (x, y); 0 outside its frames.
uint8_t RleIndexAt(const RleFrameTable& table, int32_t x, int32_t y) {
  if (table.frameWidth == 0) return 0;
  const int32_t f = x / table.frameWidth;
  // Columns left over by the frame division lie in no frame: 10 columns cut into 3 frames of 3
  // leave column 9, which reads as 0.
  if (f >= table.frameCount || static_cast<size_t>(f) >= table.frames.size() || y >= table.height) return 0;
  const std::vector<uint8_t>& codes = table.frames[static_cast<size_t>(f)].codes;
  const int64_t target = int64_t{y} * table.frameWidth + (x - f * table.frameWidth);
  int64_t pos = 0;
  for (size_t i = 0; i < codes.size();) {
    const uint8_t c = codes[i++];
    const int32_t n = c & 0x3F;
    const uint8_t kind = c & 0xC0;
    if (target < pos + n) {
      if (kind == 0x00) return 0;
      if (kind == 0x40) return 1;
      // For a row 5 6 7 7 7 coded C2 05 06 83 07, target 3 passes the literal of 2, falls in the
      // run of 3 and reads 7.
      const size_t at = kind == 0x80 ? i : i + static_cast<size_t>(target - pos);
      return at < codes.size() ? codes[at] : 0;
    }
    if (kind == 0x80) i += 1;
    if (kind == 0xC0) i += static_cast<size_t>(n);
    pos += n;
  }
  return 0;
}

}  // namespace

// In 8-bit pictures indices 0 and 1 both count as transparent; in 16-bit ones only the colour key
// does. Points outside the picture are not transparent.
bool CImageBase::IsPixelTransparent(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // A converted image has given up its pixels: its frames still tell what shows where, and the
  // hit tests of sprites need that.
  if (rleFrames) return RleIndexAt(*rleFrames, x, y) <= 1;
  const uint8_t* p = GetPixelAddress(x, y);
  bool result = false;
  if (p) {
    if (bytesPerPixel == 1) {
      result = *p == 0 || *p == 1;
    } else {
      uint16_t v;
      std::memcpy(&v, p, 2);
      result = v == Display::colorKey;
    }
  }
  Unlock();
  return result;
}

void CImageBase::ClearToColorKey() {
  if (bytesPerPixel == 2) Fill(static_cast<uint16_t>(Display::colorKey));
  else Fill8(0);
}

void CImageBase::Fill(uint16_t colour) {
  uint8_t* base = Lock();
  if (!base) return;
  // Limited by the pitch as well, so a surface with 8-bit rows is not written past its row end.
  const int32_t perRow = std::min(width, pitch / 2);
  for (int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch);
    std::fill(row, row + perRow, colour);
  }
  Unlock();
}

void CImageBase::Fill8(uint8_t index) {
  uint8_t* base = Lock();
  if (!base) return;
  const int32_t perRow = std::min(width * std::max(bytesPerPixel, 1), pitch);
  for (int32_t y = 0; y < height; ++y) std::memset(base + static_cast<size_t>(y) * pitch, index, perRow);
  Unlock();
}

// Right and bottom are inclusive: columns 2 to 5 clear 4 pixels, 8 bytes at 16 bits. It writes
// zero bytes, not the colour key.
void CImageBase::ClearRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  if (left > right || top > bottom) return;
  uint8_t* base = Lock();
  if (!base) return;
  for (int32_t y = top; y <= bottom; ++y)
    std::memset(base + static_cast<size_t>(y) * pitch + static_cast<size_t>(left) * bytesPerPixel, 0,
                static_cast<size_t>(right - left + 1) * bytesPerPixel);
  Unlock();
}

namespace {

// Encodes one frame's rows: literals of differing colours, runs of one index.
void EncodeFrame(const uint8_t* base, int32_t pitch, int32_t firstColumn, int32_t frameWidth, int32_t height,
                 RleFrame& frame) {
  frame.codes.clear();
  frame.codeCount = 0;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = base + static_cast<size_t>(y) * pitch + firstColumn;
    int32_t pos = 0;
    while (pos < frameWidth) {
      int32_t literal = 0;
      for (int32_t i = pos; i < frameWidth && literal < 62; ++i) {
        const uint8_t v = row[i];
        if (v == 0 || v == 1) break;
        // The last column has no right neighbour to compare with. It joins a literal already
        // begun, otherwise it becomes a run of 1. Literals stop at 62, which fits the six length
        // bits.
        if (i == frameWidth - 1) {
          if (literal > 0) ++literal;
          break;
        }
        if (v == row[i + 1]) break;
        ++literal;
      }
      if (literal > 0) {
        frame.codes.push_back(static_cast<uint8_t>(0xC0 + literal));
        frame.codes.insert(frame.codes.end(), row + pos, row + pos + literal);
        pos += literal;
      } else {
        const uint8_t v = row[pos];
        int32_t run = 1;
        while (run < 63 && pos + run < frameWidth && row[pos + run] == v) ++run;
        if (v == 0) {
          frame.codes.push_back(static_cast<uint8_t>(run));
        } else if (v == 1) {
          frame.codes.push_back(static_cast<uint8_t>(0x40 + run));
        } else {
          frame.codes.push_back(static_cast<uint8_t>(0x80 + run));
          frame.codes.push_back(v);
        }
        pos += run;
      }
      ++frame.codeCount;
    }
  }
}

}  // namespace

// Cuts the picture into frames side by side and encodes each on its own. Refuses a second
// conversion, and sizes that would not fit the table's 16-bit fields.
bool CImageBase::MakeRleFrames(int32_t frameCount) {
  // A frame count of 0 or one wider than the picture leaves no frame to cut.
  if (bitsPerPixel != 8 || rleFrames || frameCount <= 0 || frameCount > width || width / frameCount > 0xFFFF ||
      height > 0xFFFF)
    return false;
  uint8_t* base = Lock();
  if (!base) return false;
  auto table = std::make_unique<RleFrameTable>();
  table->frameCount = static_cast<uint16_t>(frameCount);
  table->frameWidth = static_cast<uint16_t>(width / frameCount);
  table->height = static_cast<uint16_t>(height);
  table->frames.resize(frameCount);
  for (int32_t f = 0; f < frameCount; ++f)
    EncodeFrame(base, pitch, f * table->frameWidth, table->frameWidth, height, table->frames[f]);
  Unlock();
  // Encoding reads the surface directly, so it is released only after the last frame is done. From
  // here on Lock returns null for this image.
  ReleaseSurface();
  rleFrames = std::move(table);
  return true;
}

void CImageBase::RestoreSurface() { DebugTrace(" Image Restored\n"); }
