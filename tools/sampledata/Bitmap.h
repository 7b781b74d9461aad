#pragma once
// Pictures in memory and their BMP file forms: 24-bit true colour for everything the
// game turns into 16-bit images, 8-bit with a colour table for palettes, fonts and
// the run-length shadow sprites.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "DataFolder.h"

namespace sample {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Pure green: the game's transparent colour in 16-bit pictures.
inline constexpr Rgb kKey{0, 255, 0};
// The frame's dark grey: a dialog pixel of this colour shows the screen beneath darkened.
inline constexpr Rgb kSeeThrough{35, 35, 35};

Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb Scale(Rgb c, double f);       // clamped to 255

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill = {});
  int Width() const { return w_; }
  int Height() const { return h_; }
  Rgb Get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void Set(int x, int y, Rgb c);  // ignores points outside
  void Blend(int x, int y, Rgb c, double alpha);
  void Fill(Rgb c) { FillRect(0, 0, w_, h_, c); }
  void FillRect(int x, int y, int w, int h, Rgb c);
  void FrameRect(int x, int y, int w, int h, Rgb c);
  void VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  void Line(int x0, int y0, int x1, int y1, Rgb c);
  void FillCircle(double cx, double cy, double r, Rgb c);  // anti-aliased edge
  void Ring(double cx, double cy, double r, double thickness, Rgb c);
  void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c);
  // A raised (or sunk) bevelled box: light top-left edges, dark bottom-right ones.
  void Bevel(int x, int y, int w, int h, Rgb face, bool sunk, int depth = 2);
  void Paste(const Canvas& src, int x, int y);

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

using Palette = std::array<Rgb, 256>;

Bytes EncodeBmp24(const Canvas& canvas);
// Frames side by side on the key colour, each drawn by the function at its left edge.
Canvas FrameStrip(int frameWidth, int height, int count, const std::function<void(Canvas&, int x, int frame)>& draw);
// Uncompressed 8-bit: pixels top-down, width * height indices.
Bytes EncodeBmp8(int width, int height, const std::vector<std::uint8_t>& pixels, const Palette& palette);

}  // namespace sample
