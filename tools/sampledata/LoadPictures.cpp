// The loading pictures of the screen sizes beside 1024 x 768: dark ground, a globe, and the
// bottom quarter left plain for the loading bar.
#include "LoadPictures.h"

#include <algorithm>
#include <cmath>

#include "Bitmap.h"

namespace sample {

namespace {

void WriteLoadPicture(DataFolder& out, const char* path, int width, int height) {
  Canvas c(width, height);
  c.VGradient(0, 0, width, height, {8, 14, 26}, {0, 0, 0});
  const double r = height * 0.27, cx = width / 2.0, cy = height * 0.36;
  c.FillCircle(cx, cy, r, {20, 34, 52});
  for (int i = -3; i <= 3; ++i) {
    const double y = cy + r * i / 4.0;
    const double half = std::sqrt(std::max(0.0, r * r - (y - cy) * (y - cy)));
    c.Line(static_cast<int>(cx - half), static_cast<int>(y), static_cast<int>(cx + half), static_cast<int>(y),
           {90, 120, 150});
  }
  c.Ring(cx, cy, r, 2.0, {90, 120, 150});
  out.Write(path, EncodeBmp24(c));
}

}  // namespace

void WriteLoadPictures(DataFolder& out) {
  WriteLoadPicture(out, "gfx\\load_800.bmp", 800, 600);
  WriteLoadPicture(out, "gfx\\load_1280.bmp", 1280, 1024);
}

}  // namespace sample
