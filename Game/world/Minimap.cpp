/*
 * Shows the small map picture, turns clicks on it into map scrolling and frames the part of the
 * map in view. Rebuild copies the untouched picture into a working image when it is marked dirty,
 * and Draw copies that image to the back buffer. DrawViewRect paints the frame straight onto the
 * back buffer and saves the pixels beneath, which Restore puts back before the next frame is
 * painted. Screen positions include the minimap's corner offset.
 */
#include "world/Minimap.h"

#include <algorithm>
#include <cstring>

#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "world/Map.h"

namespace {

// Map pixels to minimap pixels for the view rectangle: close to, not equal to, 1/29952 and
// 1/11520, so the rectangle sits where it always has.
constexpr float kScaleX = 3.3399017e-5f;
constexpr float kScaleY = 8.683571e-5f;

CImageBase* SourceImage(Drawable* d) { return d ? d->image : nullptr; }

}  // namespace

Minimap::Minimap() {
  SetName("d");
  picture = new Drawable(kMinimapPicture);
  pristine = new Drawable(kMinimapPicture);
  // Held at zero or more because the sizes are cast to unsigned below, where a negative one would
  // ask for a huge buffer.
  width = std::max(picture->GetWidth(), 0);
  height = std::max(picture->GetHeight(), 0);
  scaleX = static_cast<float>(width) * kScaleX;
  scaleY = static_cast<float>(height) * kScaleY;
  working = new CImage(width, height, 16, kMemorySystem);
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Room for the picture's pixels at two bytes each; the frame drawing stops saving, and painting,
  // when it is full.
  saved.assign(pixels * 2, 0);
  savedOffsets.assign(pixels * 2, 0);
}

Minimap::~Minimap() {
  delete working;
  delete picture;
  delete pristine;
}

int Minimap::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const int32_t rx = EventX(event) - kMinimapX;
  const int32_t ry = EventY(event) - kMinimapY;
  switch (event->GetType()) {
    case CKQEVT_MOUSELBUP:
      if (!enabled || rx < 0 || rx >= width || ry < 0 || ry >= height) return kNotHandled;
      if (TheMap) {
        TheMap->Invalidate();
        // Multiplies before dividing to keep precision: on a map 29952 wide and a picture 200
        // wide, rx 50 gives 7488. The bounds check above rules out a zero divisor.
        TheMap->ScrollTo(rx * kMapWidth / width, ry * kMapHeight / height);
      }
      return kConsumed;
    case CKQEVT_MOUSELBDOWN:
    case CKQEVT_MOUSELBHELD:
    case CKQEVT_MOUSELBDOUBLECLICK:
      return IsInside(rx + kMinimapX, ry + kMinimapY) ? kConsumed : kNotHandled;
    default:
      return kNotHandled;
  }
}

bool Minimap::IsInside(int32_t x, int32_t y) const {
  const int32_t rx = x - kMinimapX, ry = y - kMinimapY;
  return rx >= 0 && rx <= width && ry >= 0 && ry <= height;
}

bool Minimap::ClickToScroll(Point point) {
  const int32_t rx = point.x - kMinimapX, ry = point.y - kMinimapY;
  if (rx < 0 || rx >= width || ry < 0 || ry >= height) return false;
  // A hit returns true even when there is no map to scroll.
  if (TheMap) {
    TheMap->Invalidate();
    TheMap->ScrollTo(rx * kMapWidth / width, ry * kMapHeight / height);
  }
  return true;
}

MapPoint Minimap::MapToMinimap(int32_t x, int32_t y) const {
  return {width * x / kMapWidth + kMinimapX, height * y / kMapHeight + kMinimapY};
}

MapPoint Minimap::MinimapToMap(int32_t sx, int32_t sy) const {
  // A picture of no width or height has no map points; its corner stands for all.
  if (width <= 0 || height <= 0) return {0, 0};
  // Positions outside the picture are not clamped and give points outside the map.
  return {kMapWidth * (sx - kMinimapX) / width, kMapHeight * (sy - kMinimapY) / height};
}

void Minimap::Rebuild() {
  CImageBase* source = SourceImage(pristine);
  uint8_t* to = working->Lock();
  const uint8_t* from = source ? source->Lock() : nullptr;
  // Only a 16-bit picture of the minimap's size can be copied as it stands.
  if (to && from && source->bytesPerPixel == 2 && source->width >= width && source->height >= height) {
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    for (int32_t row = 0; row < height; ++row)
      std::memcpy(to + static_cast<ptrdiff_t>(row) * working->pitch, from + static_cast<ptrdiff_t>(row) * source->pitch,
                  rowBytes);
  }
  if (from) source->Unlock();
  if (to) working->Unlock();
  // Cleared even when nothing could be copied, so a missing or unsuitable picture is not tried
  // again on each draw.
  dirty = 0;
}

int Minimap::Draw(uint32_t) {
  if (!enabled) return 0;
  if (dirty) Rebuild();
  CImage* back = backBuffer;
  // The rows are copied as raw bytes from a 16-bit image, so a back buffer of another depth is
  // left alone.
  if (!back || back->bytesPerPixel != 2) return 0;
  // Clipped to the back buffer: a picture larger than the screen shows its top-left part.
  const int32_t columns = std::min(width, back->width - kMinimapX);
  const int32_t rows = std::min(height, back->height - kMinimapY);
  if (columns <= 0 || rows <= 0) return 0;
  uint8_t* to = back->Lock();
  const uint8_t* from = working->Lock();
  if (to && from) {
    for (int32_t row = 0; row < rows; ++row)
      std::memcpy(to + static_cast<ptrdiff_t>(kMinimapY + row) * back->pitch + kMinimapX * 2,
                  from + static_cast<ptrdiff_t>(row) * working->pitch, static_cast<size_t>(columns) * 2);
  }
  if (from) working->Unlock();
  if (to) back->Unlock();
  return 0;
}

void Minimap::Restore() {
  CImage* back = backBuffer;
  uint8_t* pixels = back ? back->Lock() : nullptr;
  if (pixels) {
    const size_t bpp = static_cast<size_t>(back->bytesPerPixel);
    const size_t limit = static_cast<size_t>(back->pitch) * static_cast<size_t>(std::max(back->height, 0));
    size_t at = savedBytes;
    // Undone from last to first because a pixel can be saved twice. A closed bottom corner is
    // plotted by both loops, and its second copy holds the frame's white; going backwards, the
    // original is written last.
    for (size_t i = savedCount; i-- > 0;) {
      at -= bpp;
      const size_t offset = savedOffsets[i];
      // A back buffer rebuilt smaller since keeps only what still lies inside it.
      if (offset + bpp <= limit) std::memcpy(pixels + offset, &saved[at], bpp);
    }
    back->Unlock();
  }
  savedBytes = 0;
  savedCount = 0;
}

// The caller must make sure there is a back buffer. Overlapping pieces are fine, since Restore
// undoes the plots in reverse.
void Minimap::DrawPiece(const Piece& piece) {
  CImage* back = backBuffer;
  uint8_t* pixels = back->GetPixelAddress(0, 0);
  if (!pixels) return;
  const size_t bpp = static_cast<size_t>(back->bytesPerPixel);
  auto plot = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= back->width || y >= back->height) return;
    // A pixel that can no longer be saved is not painted either, as Restore could not remove it.
    if (savedBytes + bpp > saved.size() || savedCount >= savedOffsets.size()) return;
    const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(back->pitch) + static_cast<size_t>(x) * bpp;
    std::memcpy(&saved[savedBytes], pixels + offset, bpp);
    savedOffsets[savedCount++] = static_cast<uint32_t>(offset);
    savedBytes += bpp;
    std::memset(pixels + offset, 0xFF, bpp);
  };
  for (int32_t x = piece.left; x <= piece.right; ++x) {
    plot(x, piece.top);
    plot(x, piece.bottom);
  }
  // Starts below the top row, which is already drawn. A side at the wrap is left out, so the two
  // pieces read as one rectangle.
  for (int32_t y = piece.top + 1; y <= piece.bottom; ++y) {
    if (piece.leftSide) plot(piece.left, y);
    if (piece.rightSide) plot(piece.right, y);
  }
  back->Unlock();
}

void Minimap::DrawViewRect(int32_t centreX, int32_t centreY, int32_t zoom, const MapRect& view) {
  if (!enabled) return;
  const int32_t px = static_cast<int32_t>(static_cast<float>(centreX) * scaleX) + kMinimapX;
  const int32_t py = static_cast<int32_t>(static_cast<float>(centreY) * scaleY) + kMinimapY;
  // Half the view's size in minimap pixels, doubled per zoom level: 10 at zoom 0 becomes 40 at
  // zoom 2.
  const int32_t hw = static_cast<int32_t>(static_cast<float>(view.right - view.left) * scaleX * 0.5f) << zoom;
  const int32_t hh = static_cast<int32_t>(static_cast<float>(view.bottom - view.top) * scaleY * 0.5f) << zoom;
  // Must happen before new pieces are drawn, or the old frame's white pixels would be saved as
  // background. It also precedes the early return, so the old frame goes even if no new one
  // follows.
  if (mainPiece.left > 0) Restore();
  if (!backBuffer || width < 2 || height < 2) return;

  const int32_t rightEdge = kMinimapX + width - 2;
  const int32_t bottomEdge = kMinimapY + height - 2;
  Piece main{px - hw, py - hh, px + hw, py + hh};
  // Negative for columns past the left edge, positive for columns past the right. Top and bottom
  // are merely clamped, as the view wraps sideways alone.
  int32_t overflow = 0;
  if (main.left < kMinimapX) {
    overflow = main.left - kMinimapX;
    main.left = kMinimapX;
  }
  if (main.top < kMinimapY) main.top = kMinimapY;
  if (main.right > rightEdge) {
    overflow = main.right - rightEdge;
    main.right = rightEdge;
  }
  if (main.bottom > bottomEdge) main.bottom = bottomEdge;
  // A centre on the picture's last row or column keeps the rectangle inside it.
  main.left = std::min(main.left, main.right);
  main.top = std::min(main.top, main.bottom);

  Piece wrapped;
  if (overflow < 0) {
    // The part left of the picture shows at its right edge; the side at the wrap stays open.
    wrapped = {std::max(kMinimapX + width - 1 + overflow, kMinimapX), main.top, kMinimapX + width - 1, main.bottom};
    main.leftSide = false;
    wrapped.rightSide = false;
  } else if (overflow > 0) {
    // With an overflow of 5 this piece runs from the picture's column 0 to column 5, held to its
    // last column.
    wrapped = {kMinimapX, main.top, std::min(kMinimapX + overflow, kMinimapX + width - 1), main.bottom};
    main.rightSide = false;
    wrapped.leftSide = false;
  }
  mainPiece = main;
  wrappedPiece = wrapped;
  DrawPiece(mainPiece);
  if (wrappedPiece.left >= 0) DrawPiece(wrappedPiece);
}
