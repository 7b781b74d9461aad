// The blitters: clipping and the pixel routines of CImageBase::Blit.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/CImageBase.h"
#include "engine/Palette.h"

uint8_t BrightenTable[32][32];
uint8_t ScaleTable[32][32];
uint8_t TranslucencyTable[32][32];

// Both formulas stay within 0 to 31, so the results fit a 5-bit channel without clamping.
// BrightenTable[16][16] is 16 + 16 * 16 / 32 = 24, while ScaleTable[31][31] is 961 / 32 = 30, so
// even the highest scale level darkens a little.
void BuildLevelTables() {
  for (int k = 0; k < 32; ++k)
    for (int c = 0; c < 32; ++c) {
      BrightenTable[k][c] = static_cast<uint8_t>(k + c * (32 - k) / 32);
      ScaleTable[k][c] = static_cast<uint8_t>(k * c / 32);
      // Toward reads this product as [channel difference][translucency]: the part of the
      // difference to cross.
      TranslucencyTable[k][c] = ScaleTable[k][c];
    }
}

namespace {
// The tables are ready before the first picture is drawn.
const bool kTablesBuilt = (BuildLevelTables(), true);

bool Is565() { return Display::pixelFormat != kFormat555; }

// Plain memory kinds the software blitters read and write.
bool IsSystemKind(int32_t kind) { return kind == kMemorySystem || kind == kMemoryInterface; }

// Whether two surfaces share no byte; the fast copies below assume so.
bool Apart(const uint8_t* a, int32_t aPitch, int32_t aRows, const uint8_t* b, int32_t bPitch, int32_t bRows) {
  // Addresses are compared as integers because ordering pointers into separate allocations has no
  // defined result. Ranges that merely touch count as apart, and a negative pitch or row count
  // gives an empty range.
  const auto at = [](const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); };
  const auto size = [](int32_t pitch, int32_t rows) {
    return static_cast<uintptr_t>(std::max(pitch, 0)) * static_cast<uintptr_t>(std::max(rows, 0));
  };
  return at(a) + size(aPitch, aRows) <= at(b) || at(b) + size(bPitch, bRows) <= at(a);
}

// Every pixel but the key colour. Written as a select over the whole row, so that the loop
// vectorises; a key pixel writes back what the destination already held.
void CopyKeyedRow(uint16_t* __restrict dr, const uint16_t* __restrict sr, int32_t w, uint16_t key) {
  // Both pointers are declared restrict, so the rows must not overlap; callers test Apart first
  // and otherwise take a plain loop.
  for (int32_t i = 0; i < w; ++i) {
    const uint16_t p = sr[i];
    dr[i] = p != key ? p : dr[i];
  }
}

// The pitch counts bytes but the result counts pixels, so callers add a column without doubling
// it.
uint16_t* Row16(uint8_t* base, int32_t pitch, int32_t y) {
  return reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(y) * pitch);
}

// 5-bit channels of a pixel; green is the upper five bits of its field.
struct Channels {
  int r, g, b, greenLow;
};

// In 565 the lowest green bit is set aside so that green can use the same 32-entry tables as red
// and blue. The pixel 0x07E0 splits into g 31 and greenLow 1.
Channels Split(uint16_t p) {
  if (Is565()) return {p >> 11, (p >> 6) & 31, p & 31, (p >> 5) & 1};
  return {(p >> 10) & 31, (p >> 5) & 31, p & 31, 0};
}

// Nothing is masked here: each channel must already be 0 to 31, or it would spill into its
// neighbour. The 555 layout has no room for greenLow and drops it.
uint16_t Join(int r, int g, int b, int greenLow) {
  if (Is565()) return static_cast<uint16_t>((r << 11) | (g << 6) | (greenLow << 5) | b);
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// Moves channel d towards s by t parts in 32. With d 20, s 10 and t 16 the result is 20 - 10 * 16
// / 32 = 15. Taking the smaller from the larger keeps the table index from going negative.
int Toward(int d, int s, int t) {
  // A translucency of 32 (fully opaque) takes the target as it is.
  if (t >= 32) return s;
  if (t < 0) t = 0;
  return d >= s ? d - TranslucencyTable[d - s][t] : d + TranslucencyTable[s - d][t];
}

}  // namespace

// One shift halves all three channels but drops the low bit of one into the top of the next. The
// mask clears those bits: 565 white 0xFFFF shifts to 0x7FFF and is masked to 0x7BEF.
uint16_t HalfBrightness(uint16_t p) { return static_cast<uint16_t>((p >> 1) & (Is565() ? 0x7BEF : 0x3DEF)); }

// Position and clip are in destination pixels, the source in picture pixels, 2^zoomShift of them
// to one. With zoom 1, x -3, source 0 to 64 and clip 0 to 20, the left edge moves to 6 and x to 0.
// The unclipped span ends at -3 + 32 = 29, so 9 << 1 comes off the right, leaving 6 to 46, which
// is 20 destination pixels. The arguments may be changed even when the result is false.
bool CImageBase::ClipRect(int32_t& x, int32_t& y, Rect& source, const Rect& clip) const {
  const int32_t z = zoomShift;
  const int32_t w = (source.right - source.left) >> z;
  const int32_t h = (source.bottom - source.top) >> z;
  const int32_t x0 = x, y0 = y;
  if (x < clip.left) {
    source.left += (clip.left - x) << z;
    x = clip.left;
  }
  if (y < clip.top) {
    source.top += (clip.top - y) << z;
    y = clip.top;
  }
  if (x0 + w > clip.right) source.right -= (x0 + w - clip.right) << z;
  if (y0 + h > clip.bottom) source.bottom -= (y0 + h - clip.bottom) << z;
  return source.left < source.right && source.top < source.bottom;
}

bool CImageBase::BlitAt(int32_t x, int32_t y, CImageBase* destination) {
  return Blit(x, y, Rect{0, 0, width, height}, nullptr, destination);
}

bool CImageBase::BlitAtClipped(int32_t x, int32_t y, Rect* clip, CImageBase* destination) {
  return Blit(x, y, Rect{0, 0, width, height}, clip, destination);
}

bool CImageBase::Blit(int32_t x, int32_t y, const Rect& sourceRect, Rect* clipRect, CImageBase* dest) {
  if (!dest || zoomShift < 0 || zoomShift > 30) return false;
  Rect src = sourceRect;
  // Run-length frames need the position before rounding and clipping, because DrawRle walks the
  // frame from its origin and uses the source rectangle just as a window onto it.
  const int32_t callerX = x, callerY = y;
  x &= ~1;
  src.left &= ~1;
  src.right &= ~1;
  Rect clip{0, 0, dest->width, dest->height};
  if (clipRect) {
    // The caller's own rectangle is rounded to even columns here, and stays so after the call.
    clipRect->left &= ~1;
    clipRect->right &= ~1;
    clip = *clipRect;
  }
  if (!ClipRect(x, y, src, clip)) return false;
  // Never read outside this picture, whatever rectangle the caller asked for.
  const int32_t z = zoomShift;
  if (src.left < 0) {
    x += (-src.left) >> z;
    src.left = 0;
  }
  if (src.top < 0) {
    y += (-src.top) >> z;
    src.top = 0;
  }
  src.right = std::min(src.right, width);
  src.bottom = std::min(src.bottom, height);
  if (src.left >= src.right || src.top >= src.bottom) return false;

  if (rleFrames) {
    RleFrameTable& t = *rleFrames;
    if (t.frameWidth == 0) return true;
    // Frames lie side by side, so the source's left edge selects one: with frames 64 wide, a left
    // edge of 130 means frame 2, column 2. The rectangle is then made relative to that frame.
    const int32_t frame = src.left / t.frameWidth;
    if (frame >= t.frameCount) return true;
    t.currentFrame = static_cast<uint16_t>(frame);
    src.left -= frame * t.frameWidth;
    src.right -= frame * t.frameWidth;
    DrawRle(callerX, callerY, src, dest);
    return true;
  }

  // The destination acts as a ring shifted by its scroll offsets, and the position is brought back
  // by one width or height at most. CopyPalette carries on across the seam; the other copies stop
  // at the edge.
  x += dest->scrollX;
  y += dest->scrollY;
  if (x >= dest->width) x -= dest->width;
  if (y >= dest->height) y -= dest->height;
  if (x < 0) x += dest->width;
  if (y < 0) y += dest->height;

  const int32_t srcKind = memoryKind;
  const int32_t destKind = dest->memoryKind;
  // Brightening exists just for run-length frames, so without them nothing is drawn. True does not
  // promise that pixels were written: pairs of kinds with no matching copy return it too.
  if (srcKind == kMemoryBrighten) return true;
  if (IsSystemKind(srcKind) && IsSystemKind(destKind)) {
    if (bytesPerPixel == 1 && dest->bytesPerPixel == 1) Copy8(x, y, src, dest);
    else if (bytesPerPixel == 2 && dest->bytesPerPixel == 2) Copy16(x, y, src, dest);
    else if (bytesPerPixel == 1 && dest->bytesPerPixel == 2 && zoomShift <= 4) CopyPalette(x, y, src, dest);
  } else if (IsSystemKind(srcKind) && destKind == kMemoryScreen) {
    CopyScreen(x, y, src, dest);
  } else if (srcKind == kMemoryKeyed &&
             (destKind == kMemoryKeyed || IsSystemKind(destKind) || destKind == kMemoryScreen)) {
    CopyKeyed(x, y, src, dest);
  } else if (srcKind == kMemoryProcessor && surface) {
    // The flag is up before Copy16 calls Lock and comes down after its Unlock, so both run with it
    // set.
    screenLocked = true;
    if (dest->bytesPerPixel == 2) Copy16(x, y, src, dest);
    screenLocked = false;
  }
  return true;
}

void CImageBase::Copy8(int32_t x, int32_t y, const Rect& src, CImageBase* dest) {
  // A clip reaching further left or up than one wrap brings back stays off the picture.
  if (x < 0 || y < 0) return;
  // Both surfaces are unlocked at the end even if one Lock gave null, which keeps the calls
  // paired.
  uint8_t* s = Lock();
  uint8_t* d = dest->Lock();
  if (s && d) {
    const int32_t w = std::min(src.right - src.left, dest->width - x);
    const int32_t h = std::min(src.bottom - src.top, dest->height - y);
    for (int32_t r = 0; r < h; ++r) {
      const uint8_t* sr = s + static_cast<size_t>(src.top + r) * pitch + src.left;
      uint8_t* dr = d + static_cast<size_t>(y + r) * dest->pitch + x;
      for (int32_t i = 0; i < w; ++i)
        if (sr[i] != 0) dr[i] = sr[i];
    }
  }
  Unlock();
  dest->Unlock();
}

// Picks the cheapest copy that gives the right pixels: one block, whole rows, a keyed row, or
// pixel by pixel. When zoomed, it takes every 2^z-th pixel of every 2^z-th row, so a 64-pixel
// source fills 32 at zoom 1.
void CImageBase::Copy16(int32_t x, int32_t y, const Rect& src, CImageBase* dest) {
  const int32_t z = zoomShift;
  const int32_t w = std::min((src.right - src.left) >> z, dest->width - x);
  const int32_t h = std::min((src.bottom - src.top) >> z, dest->height - y);
  if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
  uint8_t* s = Lock();
  uint8_t* d = dest->Lock();
  if (s && d) {
    const uint16_t key = static_cast<uint16_t>(Display::colorKey);
    const size_t rowBytes = static_cast<size_t>(w) * 2;
    const bool apart = Apart(s, pitch, height, d, dest->pitch, dest->height);
    // A single block is possible just when the row bytes equal both pitches, as there is then no
    // padding or neighbouring pixel between rows to overwrite.
    if (apart && !hasTransparentPixels && z == 0 && pitch == dest->pitch && rowBytes == static_cast<size_t>(pitch) &&
        src.left == 0 && x == 0) {
      // Whole rows on both sides with the same pitch: the rows are one block.
      std::memmove(Row16(d, dest->pitch, y), Row16(s, pitch, src.top), rowBytes * static_cast<size_t>(h));
    } else {
      for (int32_t r = 0; r < h; ++r) {
        const uint16_t* sr = Row16(s, pitch, src.top + (r << z)) + src.left;
        uint16_t* dr = Row16(d, dest->pitch, y + r) + x;
        if (!hasTransparentPixels && z == 0) std::memcpy(dr, sr, rowBytes);
        else if (z == 0 && apart) CopyKeyedRow(dr, sr, w, key);
        else
          for (int32_t i = 0; i < w; ++i) {
            const uint16_t p = sr[i << z];
            if (p != key) dr[i] = p;
          }
      }
    }
  }
  Unlock();
  dest->Unlock();
}

void CImageBase::CopyPalette(int32_t x, int32_t y, const Rect& src, CImageBase* dest) {
  // The wrap below divides by the destination's size, so an empty destination has to be turned
  // away first.
  if (!palette || dest->width <= 0 || dest->height <= 0) return;
  const int32_t z = zoomShift;
  const int32_t step = 1 << z;
  // The source width is cut to a multiple of two destination pixels. At zoom 1 the unit is 4, so
  // 30 source columns become 28 and give 14 on the destination.
  const int32_t unit = 1 << (z + 1);
  const int32_t W = ((src.right - src.left) / unit) * unit;
  const int32_t H = src.bottom - src.top;
  if (W < unit || H < unit) return;
  const uint32_t* table = palette->Table(shade);
  uint8_t* s = Lock();
  uint8_t* d = dest->Lock();
  if (s && d) {
    const int32_t cols = W >> z, rows = H >> z;
    // Past the right or bottom edge the picture continues at the other side.
    auto wrap = [](int32_t v, int32_t n) { return ((v % n) + n) % n; };
    // This is the mask HalfBrightness uses, fetched once so that the fast loop does not test the
    // pixel format for each pixel.
    const uint16_t halfMask = Is565() ? 0x7BEF : 0x3DEF;
    // Unzoomed rows that fit without wrapping take a loop without the wrap's test.
    const bool straight = z == 0 && wrap(x, dest->width) + cols <= dest->width &&
                          Apart(s, pitch, height, d, dest->pitch, dest->height);
    for (int32_t r = 0; r < rows; ++r) {
      const uint8_t* sr = s + static_cast<size_t>(src.top + r * step) * pitch + src.left;
      uint16_t* dr = Row16(d, dest->pitch, wrap(y + r, dest->height));
      int32_t col = wrap(x, dest->width);
      if (straight) {
        uint16_t* out = dr + col;
        for (int32_t j = 0; j < cols; ++j) {
          const uint8_t v = sr[j];
          const uint16_t o = out[j];
          // Index 0 keeps the destination, index 1 halves its brightness as a shadow, and higher
          // indices are colours from the shade's table.
          out[j] = v > 1 ? static_cast<uint16_t>(table[v]) : v == 1 ? static_cast<uint16_t>((o >> 1) & halfMask) : o;
        }
        continue;
      }
      for (int32_t j = 0; j < cols; ++j) {
        const uint8_t v = sr[j * step];
        if (v > 1) dr[col] = static_cast<uint16_t>(table[v]);
        else if (v == 1) dr[col] = HalfBrightness(dr[col]);
        if (++col == dest->width) col = 0;
      }
    }
  }
  Unlock();
  dest->Unlock();
}

// A plain byte copy: no colour key, zoom or palette applies, and both sides must have the same
// pixel size.
void CImageBase::CopyScreen(int32_t x, int32_t y, const Rect& src, CImageBase* dest) {
  if (x < 0 || y < 0) return;
  const int32_t bpp = dest->bytesPerPixel;
  const int32_t w = std::min(src.right - src.left, dest->width - x);
  const int32_t h = std::min(src.bottom - src.top, dest->height - y);
  if (w <= 0 || h <= 0 || bpp != bytesPerPixel) return;
  uint8_t* s = Lock();
  uint8_t* d = dest->Lock();
  if (s && d) {
    for (int32_t r = 0; r < h; ++r)
      std::memcpy(d + static_cast<size_t>(y + r) * dest->pitch + static_cast<size_t>(x) * bpp,
                  s + static_cast<size_t>(src.top + r) * pitch + static_cast<size_t>(src.left) * bpp,
                  static_cast<size_t>(w) * bpp);
  }
  Unlock();
  dest->Unlock();
}

void CImageBase::CopyKeyed(int32_t x, int32_t y, const Rect& src, CImageBase* dest) {
  // The picture is taken as display pixels; its surface holds width of them per row.
  if (x < 0 || y < 0 || dest->bytesPerPixel != 2) return;
  const int32_t w = std::min(src.right - src.left, dest->width - x);
  const int32_t h = std::min(src.bottom - src.top, dest->height - y);
  // Rows are read as 16-bit pixels whatever the picture's own depth, so the right edge must fit
  // the pitch. An 8-bit picture with pitch 100 and right edge 100 would need 200 bytes and is not
  // drawn.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(src.right) * 2 > pitch) return;
  uint8_t* s = Lock();
  uint8_t* d = dest->Lock();
  if (s && d) {
    const uint16_t key = static_cast<uint16_t>(Display::colorKey);
    const bool apart = Apart(s, pitch, height, d, dest->pitch, dest->height);
    for (int32_t r = 0; r < h; ++r) {
      const uint16_t* sr = Row16(s, pitch, src.top + r) + src.left;
      uint16_t* dr = Row16(d, dest->pitch, y + r) + x;
      if (apart) {
        CopyKeyedRow(dr, sr, w, key);
      } else {
        for (int32_t i = 0; i < w; ++i)
          if (sr[i] != key) dr[i] = sr[i];
      }
    }
  }
  Unlock();
  dest->Unlock();
}

// Decodes the frame from its first code, because the stream has no row marks or offsets to jump
// to. Pixels outside the window are still stepped over, so that the column and row stay in step
// with the codes.
void CImageBase::DrawRle(int32_t x, int32_t y, const Rect& src, CImageBase* dest) {
  if (dest->bytesPerPixel != 2) return;
  const RleFrameTable& t = *rleFrames;
  const RleFrame& frame = t.frames[t.currentFrame];
  const int32_t z = zoomShift;
  // With zoom 2 the mask is 3, so columns 0, 4, 8 and so on are drawn, from one row in four.
  const int32_t m = z > 5 ? 0 : (1 << z) - 1;
  const int32_t fw = t.frameWidth;
  const int32_t rowFirst = src.top >> z, rowEnd = src.bottom >> z;
  const uint32_t* table = palette ? palette->Table(shade) : nullptr;
  const int32_t kind = memoryKind;
  const int32_t tr = translucency;
  uint8_t* d = dest->Lock();
  if (!d) return;

  int32_t c = 0, rowCounter = 0, row = 0;
  // Where the current pixel lands, or none when it is not drawn.
  auto target = [&]() -> uint16_t* {
    if ((c & m) != 0 || rowCounter != 0) return nullptr;
    // Columns are compared in unzoomed frame pixels, but rows in zoomed ones, which is why
    // rowFirst and rowEnd were shifted beforehand.
    if (c < src.left || c >= src.right || row < rowFirst || row >= rowEnd) return nullptr;
    const int32_t dx = x + (c >> z), dy = y + row;
    if (dx < 0 || dy < 0 || dx >= dest->width || dy >= dest->height) return nullptr;
    return Row16(d, dest->pitch, dy) + dx;
  };
  auto advance = [&]() {
    // Runs may cross the end of a row: in a 64-wide frame a run of 10 from column 60 puts 4 pixels
    // there and 6 on the next row.
    if (++c >= fw) {
      c = 0;
      rowCounter = (rowCounter + 1) & m;
      if (rowCounter == 0) ++row;
    }
  };
  auto shadow = [&](uint16_t& p) {
    Channels ch = Split(p);
    switch (kind) {
      case kMemoryBrighten:
        // Level 0 returns each channel as it was, so a shadow pixel here loses no more than its
        // low green bit.
        p = Join(BrightenTable[0][ch.r], BrightenTable[0][ch.g], BrightenTable[0][ch.b], 0);
        break;
      case kMemoryDarken:
        p = 0;
        break;
      case kMemoryTranslucent: {
        Channels s = Split(HalfBrightness(p));
        p = Join(Toward(ch.r, s.r, tr), Toward(ch.g, s.g, tr), Toward(ch.b, s.b, tr), ch.greenLow);
        break;
      }
      default:
        p = HalfBrightness(p);
    }
  };
  auto colour = [&](uint16_t& p, uint8_t v) {
    Channels ch = Split(p);
    switch (kind) {
      case kMemoryBrighten: {
        // For the brightening and darkening kinds the byte is a level, not a palette index.
        // Dropping three bits maps 0 to 255 onto 0 to 31: 128 gives level 16, which brightens a
        // channel of 16 to 24.
        const int k = v >> 3;
        p = Join(BrightenTable[k][ch.r], BrightenTable[k][ch.g], BrightenTable[k][ch.b], 0);
        break;
      }
      case kMemoryDarken: {
        // 255 means untouched; through the table it would become level 31 and turn a channel of 31
        // into 30.
        if (v == 255) break;
        const int k = v >> 3;
        p = Join(ScaleTable[k][ch.r], ScaleTable[k][ch.g], ScaleTable[k][ch.b], 0);
        break;
      }
      case kMemoryTranslucent: {
        if (!table) break;
        Channels s = Split(static_cast<uint16_t>(table[v]));
        p = Join(Toward(ch.r, s.r, tr), Toward(ch.g, s.g, tr), Toward(ch.b, s.b, tr), ch.greenLow);
        break;
      }
      default:
        if (table) p = static_cast<uint16_t>(table[v]);
    }
  };

  const std::vector<uint8_t>& codes = frame.codes;
  size_t i = 0;
  while (i < codes.size()) {
    const uint8_t code = codes[i++];
    // The top two bits choose the operation and the low six the count, 0 to 63. 0x05 skips 5
    // pixels, 0x43 shades 3, 0x84 0x2A draws 4 pixels of value 42, and 0xC2 is followed by 2
    // separate values.
    const int32_t n = code & 0x3F;
    if (code < 0x40) {
      for (int32_t k = 0; k < n; ++k) advance();
    } else if (code < 0x80) {
      for (int32_t k = 0; k < n; ++k) {
        if (uint16_t* p = target()) shadow(*p);
        advance();
      }
    } else if (code < 0xC0) {
      // A stream that ends before the run's value stops the decoding here; the loop for separate
      // values below has the same bound.
      if (i >= codes.size()) break;
      const uint8_t v = codes[i++];
      for (int32_t k = 0; k < n; ++k) {
        if (uint16_t* p = target()) colour(*p, v);
        advance();
      }
    } else {
      for (int32_t k = 0; k < n && i < codes.size(); ++k) {
        const uint8_t v = codes[i++];
        if (uint16_t* p = target()) colour(*p, v);
        advance();
      }
    }
  }
  dest->Unlock();
}

void CImageBase::CopyWrapped(int32_t x, int32_t y, int32_t sx, int32_t sy, CImageBase* dest) {
  if (!dest || width <= 0 || height <= 0 || x < 0 || y < 0 || x >= dest->width) return;
  // Brings any offset, negative ones included, into the picture: -10 in a width of 640 becomes
  // 630.
  sx = ((sx % width) + width) % width;
  sy = ((sy % height) + height) % height;
  uint8_t* s = Lock();
  uint8_t* d = dest->Lock();
  if (s && d) {
    const int32_t bpp = bytesPerPixel;
    const size_t room = static_cast<size_t>(dest->width - x) * dest->bytesPerPixel;
    const int32_t rows = std::min(height, dest->height - y);
    for (int32_t r = 0; r < rows; ++r) {
      const uint8_t* sr = s + static_cast<size_t>((sy + r) % height) * pitch;
      uint8_t* dr = d + static_cast<size_t>(y + r) * dest->pitch + static_cast<size_t>(x) * dest->bytesPerPixel;
      const size_t first = std::min(static_cast<size_t>(width - sx) * bpp, room);
      std::memcpy(dr, sr + static_cast<size_t>(sx) * bpp, first);
      // Each row is joined from two pieces. At offset 630 of 640, columns 630 to 639 come first,
      // then 0 to 629. As first never exceeds room, the unsigned subtraction cannot wrap round.
      const size_t second = std::min(static_cast<size_t>(sx) * bpp, room - first);
      std::memcpy(dr + first, sr, second);
    }
  }
  Unlock();
  dest->Unlock();
}
