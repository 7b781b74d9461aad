/*
 * Draws into an in-memory grid of RGB pixels and turns it into uncompressed BMP bytes. Shapes
 * reach the pixels through Set, Blend or FillRect, which clip, so callers may draw partly or
 * wholly off the canvas. Soft edges work out a coverage from 0 to 1 and leave the mixing to Blend.
 * Both encoders write the headers, then the colour table if there is one, then the rows, each
 * padded to four bytes.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

// Rounds and clamps before narrowing, so 255.6 becomes 255 rather than wrapping to 0.
std::uint8_t Clamp8(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void FileHeaders(ByteWriter& out, int width, int height, int bits, std::uint32_t paletteEntries,
                 std::uint32_t rowBytes) {
  // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per palette
  // entry: at 54 with no palette, at 1078 with 256 entries.
  const std::uint32_t pixelOffset = 14 + 40 + paletteEntries * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(height);
  out.U8('B');
  out.U8('M');
  out.U32(pixelOffset + imageSize);
  out.U32(0);
  out.U32(pixelOffset);
  out.U32(40);
  out.I32(width);
  out.I32(height);  // positive: rows bottom-up, as the game's reader expects
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(bits));
  out.U32(0);  // no compression
  out.U32(imageSize);
  out.I32(2835);  // 72 dpi
  out.I32(2835);
  out.U32(paletteEntries);
  out.U32(0);
}

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
  return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t)};
}

Rgb Scale(Rgb c, double f) { return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f)}; }

Canvas::Canvas(int width, int height, Rgb fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[static_cast<std::size_t>(y) * w_ + x] = c;
}

void Canvas::Blend(int x, int y, Rgb c, double alpha) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
  auto& p = px_[static_cast<std::size_t>(y) * w_ + x];
  p = Mix(p, c, std::min(alpha, 1.0));
}

// Clips the loop bounds instead of testing each pixel; a zero or negative width or height draws
// nothing.
void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) px_[static_cast<std::size_t>(j) * w_ + i] = c;
}

void Canvas::FrameRect(int x, int y, int w, int h, Rgb c) {
  FillRect(x, y, w, 1, c);
  FillRect(x, y + h - 1, w, 1, c);
  FillRect(x, y, 1, h, c);
  FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  // Dividing by h - 1 puts the exact bottom colour on the last row; a single row takes the top
  // colour and avoids a division by zero.
  for (int j = 0; j < h; ++j) FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0));
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
  // Bresenham's walk: dy is kept negative so that one err serves both axes, and a pass may step x
  // and y together. From (0,0) to (2,1) err starts at 1 and the points are (0,0), (1,1) and (2,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::FillCircle(double cx, double cy, double r, Rgb c) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      // Distance is taken from the pixel's centre, and coverage falls off over one pixel: with r =
      // 5 it is 1 at distance 4.5, 0.5 at 5 and 0 at 5.5.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      Blend(x, y, c, std::clamp(r - d + 0.5, 0.0, 1.0));
    }
}

void Canvas::Ring(double cx, double cy, double r, double thickness, Rgb c) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      // r is the outer radius: with r = 10 and thickness 4 the band centres on 8 and is half
      // covered at 6 and 10.
      const double d = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - (r - thickness / 2));
      Blend(x, y, c, std::clamp(thickness / 2 - d + 0.5, 0.0, 1.0));
    }
}

void Canvas::FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c) {
  const int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
  const int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
  const int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
  const int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
  auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  const double area = edge(x0, y0, x1, y1, x2, y2);
  if (area == 0) return;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      // 4x4 supersampling for a clean edge
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
          // Dividing by the signed area makes all three weights positive inside for either order
          // of the corners; the zero-area return above keeps this division valid.
          const double w0 = edge(x1, y1, x2, y2, px, py) / area;
          const double w1 = edge(x2, y2, x0, y0, px, py) / area;
          const double w2 = edge(x0, y0, x1, y1, px, py) / area;
          if (w0 >= 0 && w1 >= 0 && w2 >= 0) ++inside;
        }
      Blend(x, y, c, inside / 16.0);
    }
}

void Canvas::Bevel(int x, int y, int w, int h, Rgb face, bool sunk, int depth) {
  FillRect(x, y, w, h, face);
  const Rgb light = Mix(face, {255, 255, 255}, 0.45);
  const Rgb dark = Scale(face, 0.55);
  const Rgb tl = sunk ? dark : light, br = sunk ? light : dark;
  // Each pass draws one ring further in; the bottom-right edges come last and so own the two
  // corners they share with the top-left ones.
  for (int d = 0; d < depth; ++d) {
    FillRect(x + d, y + d, w - 2 * d, 1, tl);
    FillRect(x + d, y + d, 1, h - 2 * d, tl);
    FillRect(x + d, y + h - 1 - d, w - 2 * d, 1, br);
    FillRect(x + w - 1 - d, y + d, 1, h - 2 * d, br);
  }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) Set(x + i, y + j, src.Get(i, j));
}

Canvas FrameStrip(int frameWidth, int height, int count, const std::function<void(Canvas&, int x, int frame)>& draw) {
  Canvas c(frameWidth * count, height, kKey);
  // The callback gets the whole strip, clipped only at its outer edges, so it must itself keep
  // within frameWidth columns from x.
  for (int f = 0; f < count; ++f) draw(c, f * frameWidth, f);
  return c;
}

Bytes EncodeBmp24(const Canvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  // Rounds the row up to a multiple of four: 5 pixels take 15 bytes and are stored as 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  ByteWriter out;
  FileHeaders(out, w, h, 24, 0, rowBytes);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = canvas.Get(x, y);
      out.U8(c.b);
      out.U8(c.g);
      out.U8(c.r);
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < rowBytes; ++pad) out.U8(0);
  }
  return std::move(out.bytes);
}

// The pixels are indexed without a check, so the vector must hold at least width * height entries.
Bytes EncodeBmp8(int width, int height, const std::vector<std::uint8_t>& pixels, const Palette& palette) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) + 3) & ~3u;
  ByteWriter out;
  FileHeaders(out, width, height, 8, 256, rowBytes);
  for (const Rgb& c : palette) {
    out.U8(c.b);
    out.U8(c.g);
    out.U8(c.r);
    out.U8(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) out.U8(pixels[static_cast<std::size_t>(y) * width + x]);
    for (std::uint32_t pad = static_cast<std::uint32_t>(width); pad < rowBytes; ++pad) out.U8(0);
  }
  return std::move(out.bytes);
}

}  // namespace sample
