/*
 * Draws lines, arcs, triangles, flood fills and rectangle shading straight into an image's pixel
 * memory, either 8-bit indexed or 16-bit 555/565. The drawing methods share one path: check
 * bytesPerPixel, clamp or reject coordinates, Lock for a base address, write at base + y * pitch,
 * Unlock. A wrong pixel size or a missing surface turns the call into a no-op. The line routines
 * share WalkLine, which hands out coordinates while a callback does the writing. For filled 8-bit
 * outlines, DrawXorLine8 and DrawArc8 toggle penIndex along the border and XorFillColumns then
 * spreads it downwards, so the outline must be complete before the fill.
 */
#include "engine/CImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "engine/DirectDrawDevice.h"

CImage::CImage() {
  translucency = 32;
  memoryKind = kMemorySystem;
}

// Loads with the fallback on, so when the file cannot be loaded the dummy picture is tried and
// path then names the dummy instead of the file.
CImage::CImage(const char* file, int32_t kind, int32_t flag) {
  LoadFromPath(file, kind, true);
  loadFlag = flag;
}

// The size fields are set before any memory is requested, so they can describe a picture whose
// surface is still null. Drawing then stops at Lock, which returns null. Depths below 8 bits give
// bytesPerPixel 0 and return without a surface.
CImage::CImage(int32_t w, int32_t h, int32_t bits, int32_t kind) {
  width = w;
  height = h;
  bitsPerPixel = bits;
  bytesPerPixel = bits / 8;
  // 16 bits give 65536 colours. From 31 bits up the shift would overflow a signed 32-bit int, so
  // the count is 0 there.
  colorCount = bits > 0 && bits < 31 ? 1 << bits : 0;
  SetPath("sized image");
  memoryKind = kind;
  if (w <= 0 || h <= 0 || bytesPerPixel <= 0) return;
  // Surfaces are rows of 16-bit pixels; an 8-bit picture in system memory needs half as many.
  const int32_t wideEnough = static_cast<int32_t>((static_cast<int64_t>(w) * bytesPerPixel + 1) / 2);
  // A width of 5 at 8 bits gives wideEnough = (5 + 1) / 2 = 3 surface pixels, room for 6 bytes; at
  // 16 bits it gives (10 + 1) / 2 = 5. The product is taken in 64 bits so that a large width
  // cannot overflow it.
  switch (kind) {
    case kMemoryKeyed:
    case kMemoryProcessor:
      // This kind takes the larger of the two widths, so an 8-bit picture gets a full 16-bit pixel
      // per column. A failed allocation falls back to the dummy picture for kMemoryKeyed alone;
      // the dummy goes through the system loader, which changes memoryKind to kMemorySystem.
      if (!MakeSurface(std::max(w, wideEnough), h) && kind == kMemoryKeyed) {
        FileBytes bytes;
        SetPath("gfx\\dummy.bmp");
        width = height = 0;
        if (ReadDataFileBytes(path, bytes)) LoadIntoSystemSurface(bytes);
        DebugTrace(" \nCImageBase FAILED to created sized surface \n");
      }
      break;
    case kMemorySystem:
    case kMemoryInterface:
      MakeSurface(wideEnough, h);
      break;
    default:
      // The screen image: the display attaches its surface.
      break;
  }
}

namespace {

// Any format other than kFormat555 is handled as 565.
bool Is565() { return Display::pixelFormat != kFormat555; }

// Moves each field of p half-way toward q, rounding toward minus infinity.
uint16_t BlendHalf(uint16_t p, uint16_t q) {
  // With a = 10 and b = 5 the difference -5 shifts to -3, giving 7; from 5 toward 10 it is 5 + 2 =
  // 7 as well. The result stays between a and b, so a field cannot spill into its neighbour.
  auto field = [&](int shift, int mask) {
    const int a = (p >> shift) & mask, b = (q >> shift) & mask;
    return ((a + ((b - a) >> 1)) & mask) << shift;
  };
  if (Is565()) return static_cast<uint16_t>(field(11, 31) | field(5, 63) | field(0, 31));
  return static_cast<uint16_t>(field(10, 31) | field(5, 31) | field(0, 31));
}

}  // namespace

// Integer error stepping that hands points to plot; the flag says that a steep line has just moved
// to a new column. The ends are treated differently by slope: horizontal lines leave out the right
// end, vertical lines leave out (x2, y2), shallow lines leave out both ends, and steep lines leave
// out only the start. Callers that need exact ends must write them themselves, as DrawXorLine8
// does.
template <typename Plot>
void CImage::WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot) {
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  if (dy == 0) {
    for (int32_t x = std::min(x1, x2); x < std::max(x1, x2); ++x) plot(x, y1, false);
    return;
  }
  if (dx == 0) {
    const int32_t step = y2 > y1 ? 1 : -1;
    for (int32_t y = y1; y != y2; y += step) plot(x1, y, false);
    return;
  }
  const int32_t sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  int32_t x = x1, y = y1;
  // From (0,0) to (4,2), e starts at 2. The steps plot (1,0), then e falls to -2, wraps to 2 and
  // moves y for (2,1), then (3,1). The loop runs dx - 1 times and so stops one short of the end.
  if (dx >= dy) {
    int32_t e = dx - dy;
    for (int32_t i = 0; i < dx - 1; ++i) {
      e -= dy;
      if (e < 0) {
        e += dx;
        y += sy;
      }
      x += sx;
      plot(x, y, false);
    }
  } else {
    int32_t e = dy - dx;
    // The loop ends on the dx-th column change, which falls on row y2. From (0,0) to (2,4) it
    // plots (0,1), (1,2), (1,3), (2,4), with the flag true on (1,2) and (2,4).
    for (int32_t diagonals = 0, steps = 0; diagonals < dx && steps <= dy; ++steps) {
      e -= dx;
      bool columnChanged = false;
      if (e < 0) {
        e += dy;
        x += sx;
        ++diagonals;
        columnChanged = true;
      }
      y += sy;
      plot(x, y, columnChanged);
    }
  }
}

// The pixel type must match bytesPerPixel, otherwise x would be scaled by the wrong size. Each end
// is clamped on its own, so a line reaching outside the picture changes its slope instead of being
// cut at the border.
template <typename Pixel>
void CImage::DrawClampedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Pixel value) {
  if (bytesPerPixel != static_cast<int32_t>(sizeof(Pixel)) || width <= 0 || height <= 0) return;
  x1 = std::clamp(x1, 0, width - 1);
  x2 = std::clamp(x2, 0, width - 1);
  y1 = std::clamp(y1, 0, height - 1);
  y2 = std::clamp(y2, 0, height - 1);
  uint8_t* base = Lock();
  if (!base) return;
  WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y, bool) {
    // The clamped ends already keep the walk inside; this test guards the raw write should
    // WalkLine's stepping change.
    if (x >= 0 && y >= 0 && x < width && y < height)
      reinterpret_cast<Pixel*>(base + static_cast<size_t>(y) * pitch)[x] = value;
  });
  Unlock();
}

void CImage::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawClampedLine<uint16_t>(x1, y1, x2, y2, penColor);
}

void CImage::DrawLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t index) {
  DrawClampedLine<uint8_t>(x1, y1, x2, y2, index);
}

// Draws a core line in penColor and blends the four neighbours of each core pixel half-way toward
// it. Ends are clamped one pixel inside the border so that the neighbour writes stay in the
// picture.
void CImage::DrawThickLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Every core pixel needs all four neighbours inside the picture.
  if (bytesPerPixel != 2 || width < 3 || height < 3) return;
  x1 = std::clamp(x1, 1, width - 2);
  x2 = std::clamp(x2, 1, width - 2);
  y1 = std::clamp(y1, 1, height - 2);
  y2 = std::clamp(y2, 1, height - 2);
  uint8_t* base = Lock();
  if (!base) return;
  auto at = [&](int32_t x, int32_t y) -> uint16_t& {
    return reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch)[x];
  };
  WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y, bool) {
    if (x < 1 || y < 1 || x > width - 2 || y > height - 2) return;
    // Order matters along the line: the next step's core write replaces the blend this step left
    // on that pixel, while its own blend lightly touches the previous core pixel, which already
    // holds penColor and so does not change.
    at(x, y) = penColor;
    at(x - 1, y) = BlendHalf(at(x - 1, y), penColor);
    at(x + 1, y) = BlendHalf(at(x + 1, y), penColor);
    at(x, y - 1) = BlendHalf(at(x, y - 1), penColor);
    at(x, y + 1) = BlendHalf(at(x, y + 1), penColor);
  });
  Unlock();
}

// Draws one border of an outline that XorFillColumns will fill. The fill flips colour at a toggled
// pixel, so a border must toggle a column once where it crosses it, however many rows it occupies
// there. The modes settle the end points, where two borders can meet: bit 0 toggles, bit 1 clears,
// neither writes penIndex outright.
void CImage::DrawXorLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t startMode, int32_t endMode) {
  if (bytesPerPixel != 1) return;
  // Walks left to right whatever the argument order; the modes are swapped too so that each stays
  // with its own point.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    std::swap(startMode, endMode);
  }
  uint8_t* base = Lock();
  if (!base) return;
  auto at = [&](int32_t x, int32_t y) -> uint8_t* {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return base + static_cast<size_t>(y) * pitch + x;
  };
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y, bool columnChanged) {
    // The end points are written by their modes alone.
    if ((x == x2 && y == y2) || (x == x1 && y == y1)) return;
    if (uint8_t* p = at(x, y)) {
      // A shallow line has one pixel per column and toggles it. A steep line has several, so only
      // the first pixel after a column change toggles and the rest are set to 0. A vertical line
      // reports no column change and just clears its inner pixels.
      if (!steep || columnChanged) *p ^= penIndex;
      else *p = 0;
    }
  });
  auto endPoint = [&](int32_t x, int32_t y, int32_t mode) {
    uint8_t* p = at(x, y);
    if (!p) return;
    if (mode & 1) *p ^= penIndex;
    else if (mode & 2) *p = 0;
    else *p = penIndex;
  };
  endPoint(x1, y1, startMode);
  // A line of zero length has one end point; writing it twice would cancel a toggle.
  if (x1 != x2 || y1 != y2) endPoint(x2, y2, endMode);
  Unlock();
}

// Turns an outline into a filled area by XORing each pixel with the one above it, top to bottom,
// so that a row builds on the finished row before it. With pen 3 toggled at rows 2 and 5 of a
// column, rows 2 to 4 become 3 and row 5 becomes 3 ^ 3 = 0.
void CImage::XorFillColumns(Point p1, Point p2) {
  if (bytesPerPixel != 1) return;
  uint8_t* base = Lock();
  if (!base) return;
  // Columns go in groups of four, so the fill can pass p2.x: from 0 to 10 gives 3 groups, columns
  // 0 to 11. The extra columns stay unchanged only if they hold zeros, and the limit is pitch
  // rather than width.
  const int32_t groups = (p2.x - p1.x) / 4 + 1;
  // Row 0 has no row above it to read, so the fill starts at row 1 at the earliest.
  const int32_t firstRow = std::max(p1.y + 1, 1);
  const int32_t lastRow = std::min(p2.y - 1, height - 1);
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    uint8_t* row = base + static_cast<size_t>(y) * pitch;
    for (int32_t g = 0; g < groups; ++g)
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t x = p1.x + g * 4 + k;
        if (x >= 0 && x < pitch) row[x] ^= row[x - pitch];
      }
  }
  Unlock();
}

// Scan conversion between the long edge, from top vertex to bottom vertex, and the two short edges
// that meet at the middle vertex. Coordinates may lie outside the picture: the slopes use the
// unclipped vertices, and only the rows and spans are clipped, so the shape is kept.
void CImage::FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint16_t value,
                          bool wide) {
  if (bytesPerPixel != (wide ? 2 : 1)) return;
  std::pair<int32_t, int32_t> v[3] = {{y1, x1}, {y2, x2}, {y3, x3}};
  std::sort(v, v + 3);
  const int64_t ya = v[0].first, yb = v[1].first, yc = v[2].first;
  const int64_t xa = v[0].second, xb = v[1].second, xc = v[2].second;
  // Slopes are 16.16 fixed point. A horizontal edge gets slope 0 instead of a division by zero.
  auto slope = [](int64_t dx, int64_t dy) { return dy == 0 ? 0 : dx * 65536 / dy; };
  const int64_t longSlope = slope(xc - xa, yc - ya);
  const int64_t upperSlope = slope(xb - xa, yb - ya);
  const int64_t lowerSlope = slope(xc - xb, yc - yb);
  uint8_t* base = Lock();
  if (!base) return;
  const int64_t yFirst = std::max<int64_t>(ya, 0), yLast = std::min<int64_t>(yc, height - 1);
  for (int64_t y = yFirst; y <= yLast; ++y) {
    const int64_t e1 = (xa << 16) + longSlope * (y - ya);
    // For (0,0), (8,4), (0,8) the long edge stays at x = 0. Row 2 uses the upper slope of 2 and
    // fills 0 to 4; row 6 uses the lower slope of -2 from x = 8 and also fills 0 to 4.
    const int64_t e2 = y < yb ? (xa << 16) + upperSlope * (y - ya) : (xb << 16) + lowerSlope * (y - yb);
    int64_t left = std::min(e1, e2) >> 16, right = std::max(e1, e2) >> 16;
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, width - 1);
    uint8_t* row = base + static_cast<size_t>(y) * pitch;
    for (int64_t x = left; x <= right; ++x) {
      if (wide) reinterpret_cast<uint16_t*>(row)[x] = value;
      else row[x] = static_cast<uint8_t>(value);
    }
  }
  Unlock();
}

void CImage::FillTriangle8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t index) {
  FillTriangle(x1, y1, x2, y2, x3, y3, index, false);
}

void CImage::FillTriangle16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                            uint16_t colour) {
  FillTriangle(x1, y1, x2, y2, x3, y3, colour, true);
}

// Records the leftmost and rightmost edge point of each row with an interpolated value, then fills
// between them through ramp. With a nonzero offset the moved triangle is drawn as a shadow
// instead: it halves the colours already there and ignores ramp and the values. With neither
// offset nor ramp, no pixel changes.
void CImage::FillShadedTriangle(Point p1, Point p2, Point p3, int32_t value1, int32_t value2, int32_t value3,
                           const uint16_t* ramp, int32_t offsetX, int32_t offsetY) {
  constexpr int32_t kEdgeRows = 1280;
  if (bytesPerPixel != 2 || height > kEdgeRows || width <= 0 || height <= 0) return;
  Point pts[3] = {{p1.x + offsetX, p1.y + offsetY}, {p2.x + offsetX, p2.y + offsetY}, {p3.x + offsetX, p3.y + offsetY}};
  // This has to be tested before the clamp below, which would otherwise press a triangle lying
  // wholly outside onto the border and draw it there.
  const bool outside = (pts[0].x < 0 && pts[1].x < 0 && pts[2].x < 0) ||
                       (pts[0].y < 0 && pts[1].y < 0 && pts[2].y < 0) ||
                       (pts[0].x >= width && pts[1].x >= width && pts[2].x >= width) ||
                       (pts[0].y >= height && pts[1].y >= height && pts[2].y >= height);
  if (outside) return;
  for (auto& p : pts) {
    p.x = std::clamp(p.x, 0, width - 1);
    p.y = std::clamp(p.y, 0, height - 1);
  }
  const int32_t values[3] = {value1, value2, value3};
  struct Edge {
    int32_t x;
    int64_t value;  // 16.16
  };
  // The starting extremes cross over, so a row that no edge reaches keeps left greater than right
  // and is skipped. The tables are indexed by picture row, which is why taller pictures were
  // rejected above.
  std::vector<Edge> left(kEdgeRows, Edge{INT32_MAX, 0}), right(kEdgeRows, Edge{INT32_MIN, 0});
  auto walk = [&](int a, int b) {
    Point pa = pts[a], pb = pts[b];
    int64_t va = int64_t{values[a]} << 16, vb = int64_t{values[b]} << 16;
    if (pa.y > pb.y) {
      std::swap(pa, pb);
      std::swap(va, vb);
    }
    const int32_t dy = pb.y - pa.y;
    for (int32_t y = pa.y; y <= pb.y; ++y) {
      const int32_t t = y - pa.y;
      const int32_t x = dy == 0 ? pa.x : pa.x + static_cast<int32_t>(int64_t{pb.x - pa.x} * t / dy);
      const int64_t v = dy == 0 ? va : va + (vb - va) * t / dy;
      if (x < left[y].x) left[y] = {x, v};
      if (x > right[y].x) right[y] = {x, v};
      // A horizontal edge has a single row, and the formula above yields just pa, so pb is entered
      // separately.
      if (dy == 0) {
        if (pb.x < left[y].x) left[y] = {pb.x, vb};
        if (pb.x > right[y].x) right[y] = {pb.x, vb};
      }
    }
  };
  walk(0, 1);
  walk(1, 2);
  walk(2, 0);
  uint8_t* base = Lock();
  if (!base) return;
  const bool shadow = offsetX != 0 || offsetY != 0;
  for (int32_t y = 0; y < height; ++y) {
    if (left[y].x > right[y].x) continue;
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch);
    const int32_t span = right[y].x - left[y].x;
    // The right column is left out, so a row with span 0 draws nothing and never divides by it.
    for (int32_t x = left[y].x; x < right[y].x; ++x) {
      if (shadow) {
        row[x] = HalfBrightness(row[x]);
      } else if (ramp) {
        // With value 0 at x = 10 and 8 at x = 14, column 12 gets 8 * 2 / 4 = 4, hence ramp[4]. The
        // clamp limits the index to 0 to 255, so ramp must have 256 entries.
        const int64_t v = left[y].value + (right[y].value - left[y].value) * (x - left[y].x) / span;
        row[x] = ramp[std::clamp<int64_t>(v >> 16, 0, 255)];
      }
    }
  }
  Unlock();
}

// Builds the arc that spans angle theta, in radians, over the chord p1 to p2. A chord from (0,0)
// to (100,0) with theta pi/2 gives radius 71, centre (50,50) and angles of about 225 to 315
// degrees. When no usable circle exists the radius stays 0, which DrawArc8 skips.
Arc Arc::FromChord(Point p1, Point p2, double theta) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kTurn = 2 * kPi;
  Arc arc;
  arc.startPoint = p1;
  arc.endPoint = p2;
  arc.centre = p1;
  arc.bounds = {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double phi = std::atan2(dy, dx);
  const double chord = dy == 0 ? std::fabs(dx) : dx == 0 ? std::fabs(dy) : dy / std::sin(phi);
  // A straight chord (no angle) has no circle.
  if (std::fabs(std::sin(theta)) < 1e-9) return arc;
  // Sine rule in the triangle of centre and chord ends: 100 * sin(45°) / sin(90°) = 70.7, rounded
  // to 71.
  const double r = chord * std::sin((kPi - theta) / 2) / std::sin(theta);
  if (!std::isfinite(r) || std::fabs(r) > 1e7) return arc;
  arc.radius = static_cast<int32_t>(std::lround(r));
  auto normalise = [&](double a) {
    a = std::fmod(a, kTurn);
    return a < 0 ? a + kTurn : a;
  };
  arc.startAngle = normalise(phi + (kPi - theta) / 2 + kPi);
  arc.endAngle = normalise(arc.startAngle + theta);
  arc.diagonalOffset = static_cast<int32_t>(std::lround(arc.radius * std::sin(kPi / 4)));
  const Point so{static_cast<int32_t>(std::lround(arc.radius * std::cos(arc.startAngle))),
                 static_cast<int32_t>(std::lround(arc.radius * std::sin(arc.startAngle)))};
  // The offsets were rounded to whole pixels, so the angles are taken again from them; start,
  // centre and end then agree on the pixel grid.
  arc.startAngle = normalise(std::atan2(so.y, so.x));
  arc.centre = {p1.x - so.x, p1.y - so.y};
  const Point eo{static_cast<int32_t>(std::lround(arc.radius * std::cos(arc.endAngle))),
                 static_cast<int32_t>(std::lround(arc.radius * std::sin(arc.endAngle)))};
  arc.endAngle = normalise(std::atan2(eo.y, eo.x));
  arc.startPoint = p1;
  arc.endPoint = {arc.centre.x + eo.x, arc.centre.y + eo.y};
  Rect& b = arc.bounds;
  b = {std::min(arc.startPoint.x, arc.endPoint.x), std::min(arc.startPoint.y, arc.endPoint.y),
       std::max(arc.startPoint.x, arc.endPoint.x), std::max(arc.startPoint.y, arc.endPoint.y)};
  auto between = [&](double a) {
    return arc.endAngle > arc.startAngle ? a > arc.startAngle && a < arc.endAngle
                                         : a > arc.startAngle || a < arc.endAngle;
  };
  // The box of the end points misses any bulge, so each axis direction lying inside the arc pushes
  // one side out to the full radius. In the example 270 degrees lies inside, and top becomes 50 -
  // 71 = -21.
  if (between(0) || between(kTurn)) b.right = arc.centre.x + arc.radius;
  if (between(kPi / 2)) b.bottom = arc.centre.y + arc.radius;
  if (between(kPi)) b.left = arc.centre.x - arc.radius;
  if (between(3 * kPi / 2)) b.top = arc.centre.y - arc.radius;
  // Done after the bounds, whose test expects wrapped angles. It leaves endAngle greater than
  // startAngle, as DrawArc8's range test needs.
  if (arc.endAngle <= arc.startAngle) arc.endAngle += kTurn;
  return arc;
}

// DrawArc8 takes its position from the centre, so moving that moves the drawn curve.
void Arc::Offset(int32_t dx, int32_t dy) {
  centre.x += dx;
  centre.y += dy;
}

void CImage::DrawArc8(const Arc& arc) {
  if (bytesPerPixel != 1 || arc.radius <= 0) return;
  constexpr double kTurn = 6.28318530717958647692;
  uint8_t* base = Lock();
  if (!base) return;
  const double r = arc.radius;
  auto onArc = [&](double a) {
    if (a < 0) a += kTurn;
    // An arc may run past a full turn, such as 315 to 405 degrees; a pixel at 10 degrees matches
    // only when tested as 370.
    return (a >= arc.startAngle && a <= arc.endAngle) || (a + kTurn >= arc.startAngle && a + kTurn <= arc.endAngle);
  };
  auto toggle = [&](int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < width && y < height) base[static_cast<size_t>(y) * pitch + x] ^= penIndex;
  };
  // One pixel per column on each half of the circle, so the column fill sees every
  // crossing of the outline exactly once.
  for (int32_t dx = -arc.radius; dx <= arc.radius; ++dx) {
    const int32_t dy = static_cast<int32_t>(std::lround(std::sqrt(std::max(0.0, r * r - double(dx) * dx))));
    // At dx = ±radius dy is 0 and both toggles hit the same pixel. They cancel, so that column
    // keeps even parity for XorFillColumns.
    if (onArc(std::atan2(double(dy), double(dx)))) toggle(arc.centre.x + dx, arc.centre.y + dy);
    if (onArc(std::atan2(double(-dy), double(dx)))) toggle(arc.centre.x + dx, arc.centre.y - dy);
  }
  Unlock();
}

// Replaces the colour-key area connected to (x, y) through its four sides. Filling with the key
// itself is refused because a filled pixel would still count as unfilled and the loop would not
// end.
void CImage::FloodFill16(int32_t x, int32_t y, uint16_t colour) {
  if (bytesPerPixel != 2 || width <= 0 || height <= 0) return;
  const uint16_t key = static_cast<uint16_t>(Display::colorKey);
  if (colour == key) return;
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  uint8_t* base = Lock();
  if (!base) return;
  auto at = [&](int32_t px, int32_t py) -> uint16_t& {
    return reinterpret_cast<uint16_t*>(base + static_cast<size_t>(py) * pitch)[px];
  };
  // An explicit stack: large regions must not exhaust the call stack.
  std::vector<Point> pending;
  if (at(x, y) == key) pending.push_back({x, y});
  while (!pending.empty()) {
    const Point p = pending.back();
    pending.pop_back();
    // A pixel can be pushed by several neighbours before it is popped, so it is checked again
    // here.
    if (at(p.x, p.y) != key) continue;
    at(p.x, p.y) = colour;
    if (p.x > 0 && at(p.x - 1, p.y) == key) pending.push_back({p.x - 1, p.y});
    if (p.x + 1 < width && at(p.x + 1, p.y) == key) pending.push_back({p.x + 1, p.y});
    if (p.y > 0 && at(p.x, p.y - 1) == key) pending.push_back({p.x, p.y - 1});
    if (p.y + 1 < height && at(p.x, p.y + 1) == key) pending.push_back({p.x, p.y + 1});
  }
  Unlock();
}

// Same idea for 8-bit pictures, replacing index 1, but by whole horizontal runs, which keeps the
// stack small. Index 1 as the fill is refused, since the loop would not end.
void CImage::FloodFill8(int32_t x, int32_t y, uint8_t index) {
  if (bytesPerPixel != 1 || width <= 0 || height <= 0 || index == 1) return;
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  uint8_t* base = Lock();
  if (!base) return;
  auto row = [&](int32_t py) { return base + static_cast<size_t>(py) * pitch; };
  std::vector<Point> pending;
  if (row(y)[x] == 1) pending.push_back({x, y});
  while (!pending.empty()) {
    const Point p = pending.back();
    pending.pop_back();
    uint8_t* r = row(p.y);
    if (r[p.x] != 1) continue;
    // Fill the run left and right, then look for runs above and below.
    int32_t left = p.x, right = p.x;
    while (left > 0 && r[left - 1] == 1) --left;
    while (right + 1 < width && r[right + 1] == 1) ++right;
    std::memset(r + left, index, static_cast<size_t>(right - left + 1));
    for (int32_t ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const uint8_t* n = row(ny);
      // Pushes one seed per run: above a run over columns 0 to 3, a row holding 1 1 5 1 gives
      // seeds at 0 and 3.
      for (int32_t i = left; i <= right; ++i)
        if (n[i] == 1 && (i == left || n[i - 1] != 1)) pending.push_back({i, ny});
    }
  }
  Unlock();
}

namespace {

// Clamps a rectangle to the picture, left and right rounded down to even.
bool ClampShadingRect(const Rect& in, int32_t w, int32_t h, Rect& out) {
  if (w <= 0 || h <= 0) return false;
  out.top = std::clamp(in.top, 0, h - 1);
  out.bottom = std::clamp(in.bottom, 1, h);
  out.left = std::clamp(in.left, 0, w - 1) & ~1;
  out.right = std::clamp(in.right, 1, w) & ~1;
  return out.left < out.right && out.top < out.bottom;
}

}  // namespace

void CImage::DarkenRect(const Rect& rect) {
  Rect r;
  if (bytesPerPixel != 2 || !ClampShadingRect(rect, width, height, r)) return;
  uint8_t* base = Lock();
  if (!base) return;
  // HalfBrightness with its format looked up once: the loop then shades many pixels at a time.
  const uint16_t keep = HalfBrightness(0xFFFF);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch);
    for (int32_t x = r.left; x < r.right; ++x) row[x] = static_cast<uint16_t>((row[x] >> 1) & keep);
  }
  Unlock();
}

void CImage::ScaleRectColors(const Rect& rect, double redFactor, double greenFactor, double blueFactor) {
  if (bytesPerPixel != 2 || width < 2 || height < 2) return;
  const int32_t top = std::clamp(rect.top, 0, height - 2), bottom = std::clamp(rect.bottom, 1, height - 1);
  const int32_t left = std::clamp(rect.left, 0, width - 2), right = std::clamp(rect.right, 1, width - 1);
  uint8_t* base = Lock();
  if (!base) return;
  const bool f565 = Is565();
  const int greenMax = f565 ? 63 : 31;
  // Cuts toward zero and saturates: 20 * 1.8 = 36 becomes 31, and a negative product becomes 0, so
  // a field cannot overflow into its neighbour.
  auto scale = [](int c, double f, int max) {
    const double v = std::trunc(c * f);
    return v <= 0 ? 0 : v >= max ? max : static_cast<int>(v);
  };
  for (int32_t y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch);
    for (int32_t x = left; x < right; ++x) {
      const uint16_t p = row[x];
      if (f565) {
        row[x] = static_cast<uint16_t>((scale(p >> 11, redFactor, 31) << 11) |
                                       (scale((p >> 5) & 63, greenFactor, greenMax) << 5) |
                                       scale(p & 31, blueFactor, 31));
      } else {
        row[x] = static_cast<uint16_t>((scale((p >> 10) & 31, redFactor, 31) << 10) |
                                       (scale((p >> 5) & 31, greenFactor, greenMax) << 5) |
                                       scale(p & 31, blueFactor, 31));
      }
    }
  }
  Unlock();
}

// Maps each colour field through the BrightenTable row chosen by level, which is clamped to 0 to
// 31 to stay a valid row.
void CImage::RecolorRect(const Rect& rect, int32_t level) {
  Rect r;
  if (bytesPerPixel != 2 || !ClampShadingRect(rect, width, height, r)) return;
  const int k = std::clamp(level, 0, 31);
  uint8_t* base = Lock();
  if (!base) return;
  const bool f565 = Is565();
  for (int32_t y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch);
    for (int32_t x = r.left; x < r.right; ++x) {
      const uint16_t p = row[x];
      if (f565) {
        // The table is indexed by 5-bit values, so 6-bit green loses its lowest bit: 45 is looked
        // up as 22, and the result goes back one bit higher with the low bit 0.
        row[x] = static_cast<uint16_t>((BrightenTable[k][p >> 11] << 11) | (BrightenTable[k][(p >> 6) & 31] << 6) |
                                       BrightenTable[k][p & 31]);
      } else {
        row[x] = static_cast<uint16_t>((BrightenTable[k][(p >> 10) & 31] << 10) |
                                       (BrightenTable[k][(p >> 5) & 31] << 5) | BrightenTable[k][p & 31]);
      }
    }
  }
  Unlock();
}
