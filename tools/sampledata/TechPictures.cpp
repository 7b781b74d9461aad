#include "TechPictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Palettes.h"

namespace sample {

namespace {

constexpr int kChartWidth = 560, kChartHeight = 368;
constexpr int kPictureWidth = 344, kPictureHeight = 266;
// The project view draws its background at (704, 176) and the picture at (584, 264): the
// background is the band above the picture's right part, both ending at the tree area's
// right edge (x 928).
constexpr int kProjectBackgroundWidth = 224, kProjectBackgroundHeight = 88;

// The position is the tree number that Emblem switches on, so the order must match its cases.
const char* const kBackgrounds[9] = {"infantry", "armor",           "aircraft",      "naval",          "industry",
                                     "secret_weapons", "land_doctrine", "air_doctrines", "naval_doctrines"};

// Greys only: the portrait palette runs from dark (index 2) to light (255).
Rgb Grey(int v) {
  const auto c = static_cast<std::uint8_t>(v < 2 ? 2 : v > 255 ? 255 : v);
  return {c, c, c};
}

Bytes Encode(const Canvas& canvas) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(canvas.Width()) * canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const int v = canvas.Get(x, y).r;
      // The grey level is the index, so Grey(70) is stored as 70. Indices 0 and 1 lie outside the
      // ramp, so darker pixels are raised to 2.
      px[static_cast<std::size_t>(y) * canvas.Width() + x] = static_cast<std::uint8_t>(v < 2 ? 2 : v);
    }
  return EncodeBmp8(canvas.Width(), canvas.Height(), px, PortraitPalette());
}

// The emblem of a tree: a rifle, a tank, an aircraft, a ship, a factory, a rocket, or the
// arrows of a doctrine, drawn around (cx, cy) at scale s.
void Emblem(Canvas& c, int tree, double cx, double cy, double s, Rgb ink) {
  auto rect = [&](double x, double y, double w, double h) {
    // Offsets and sizes scale from the centre. The extra pixel makes up for truncation and keeps
    // thin parts visible: 8 wide at scale 0.6 is 4.8, cut to 4 and drawn as 5.
    c.FillRect(static_cast<int>(cx + x * s), static_cast<int>(cy + y * s), static_cast<int>(w * s) + 1,
               static_cast<int>(h * s) + 1, ink);
  };
  auto tri = [&](double x0, double y0, double x1, double y1, double x2, double y2) {
    c.FillTriangle(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, cx + x2 * s, cy + y2 * s, ink);
  };
  auto circle = [&](double x, double y, double r) { c.FillCircle(cx + x * s, cy + y * s, r * s, ink); };
  switch (tree) {
    case 0:  // rifle
      rect(-60, -3, 100, 5);
      tri(30, -4, 62, -4, 62, 14);
      rect(10, 1, 8, 10);
      break;
    case 1:  // tank
      rect(-50, 0, 100, 22);
      rect(-22, -16, 40, 17);
      rect(18, -11, 48, 5);
      for (int w = -40; w <= 40; w += 20) circle(w, 26, 8);
      break;
    case 2:  // aircraft
      rect(-55, -5, 110, 10);
      tri(-12, -4, 12, -4, -4, -48);
      tri(-12, 4, 12, 4, -4, 48);
      tri(-55, -2, -45, -2, -56, -20);
      circle(55, 0, 5);
      break;
    case 3:  // ship
      // Two triangles share a diagonal and form the hull, 130 wide at the deck and 100 at the
      // keel.
      tri(-65, 0, 65, 0, 50, 16);
      tri(-65, 0, -50, 16, 50, 16);
      rect(-20, -14, 40, 15);
      rect(-6, -30, 10, 17);
      rect(25, -8, 30, 4);
      break;
    case 4:  // factory
      rect(-55, -10, 110, 40);
      tri(-55, -10, -25, -30, -25, -10);
      tri(-25, -10, 5, -30, 5, -10);
      rect(20, -50, 10, 42);
      rect(38, -40, 10, 32);
      break;
    case 5:  // rocket
      rect(-10, -40, 20, 70);
      tri(-10, -40, 10, -40, 0, -62);
      tri(-10, 20, -10, 34, -24, 36);
      tri(10, 20, 10, 34, 24, 36);
      break;
    default: {  // doctrine: two arrows into a circle
      c.Ring(cx, cy, 26 * s, 4 * s, ink);
      // The arrows mirror each other above and below the centre line, and their tips at x = -20
      // end just inside the ring.
      for (int k : {-1, 1}) {
        c.Line(static_cast<int>(cx - 70 * s), static_cast<int>(cy + k * 30 * s), static_cast<int>(cx - 30 * s),
               static_cast<int>(cy + k * 8 * s), ink);
        tri(-30, k * 8 - 6, -30, k * 8 + 6, -20, k * 4.0);
      }
      // Trees 6 to 8 share the arrows. Tree 7 adds a triangle above the ring, tree 8 a bar below
      // it, and tree 6 stays plain.
      if (tree == 7) tri(-8, -40, 8, -40, 0, -60);
      if (tree == 8) rect(-30, 34, 60, 5);
      break;
    }
  }
}

Bytes Background(int tree) {
  Canvas c(kChartWidth, kChartHeight);
  c.VGradient(0, 0, kChartWidth, kChartHeight, Grey(70), Grey(34));
  // Five columns of boxes, each on a slightly lighter band.
  for (int col = 0; col < 5; ++col) c.FillRect(col * 108 + 2, 30, 112, kChartHeight - 40, Grey(col % 2 ? 58 : 62));
  for (int y = 30; y < kChartHeight - 10; y += 39) c.Line(2, y, kChartWidth - 3, y, Grey(74));
  // Drawn after the bands and lines so that it lies on top, in the lower right corner.
  Emblem(c, tree, kChartWidth - 80, kChartHeight - 60, 0.6, Grey(90));
  c.FrameRect(0, 0, kChartWidth, kChartHeight, Grey(120));
  return Encode(c);
}

// The project view's background of each tree, in the trees' order: its file, its tint and
// the emblem drawn on it.
const struct {
  const char* file;
  Rgb tint;
  int emblem;
} kProjectBackgrounds[9] = {
    {"infantry", {74, 82, 52}, 0},      {"tanks", {86, 74, 58}, 1},        {"naval", {44, 62, 100}, 3},
    {"air", {64, 92, 120}, 2},          {"industry", {104, 64, 48}, 4},    {"land_doctrine", {66, 88, 66}, 6},
    {"secret", {84, 56, 100}, 5},       {"naval_doctrine", {44, 88, 92}, 7}, {"air_doctrine", {72, 78, 104}, 8},
};

}  // namespace

void WriteProjectBackgrounds(DataFolder& out) {
  for (const auto& tree : kProjectBackgrounds) {
    Canvas c(kProjectBackgroundWidth, kProjectBackgroundHeight);
    c.VGradient(0, 0, kProjectBackgroundWidth, kProjectBackgroundHeight, Scale(tree.tint, 1.3), Scale(tree.tint, 0.7));
    Emblem(c, tree.emblem, kProjectBackgroundWidth / 2.0, kProjectBackgroundHeight / 2.0, 0.55,
           Scale(tree.tint, 1.9));
    c.FrameRect(0, 0, kProjectBackgroundWidth, kProjectBackgroundHeight, Scale(tree.tint, 2.2));
    out.Write(std::string("gfx\\interface\\bg_techdetail_") + tree.file + ".bmp", EncodeBmp24(c));
  }
}

void WriteTechTreeBackgrounds(DataFolder& out) {
  for (int tree = 0; tree < 9; ++tree)
    out.Write(std::string("gfx\\interface\\techtree_") + kBackgrounds[tree] + ".bmp", Background(tree));
  Canvas c(kPictureWidth, kPictureHeight);
  c.VGradient(0, 0, kPictureWidth, kPictureHeight, Grey(150), Grey(110));
  c.Ring(kPictureWidth / 2.0, kPictureHeight / 2.0, 60, 10, Grey(60));
  // The ends lie 42 across and 42 down from the centre, about 59 pixels away, so the stroke meets
  // the ring of radius 60.
  c.Line(kPictureWidth / 2 - 42, kPictureHeight / 2 + 42, kPictureWidth / 2 + 42, kPictureHeight / 2 - 42, Grey(60));
  c.FrameRect(0, 0, kPictureWidth, kPictureHeight, Grey(40));
  out.Write("gfx\\interface\\tech\\noimage.bmp", Encode(c));
}

void WriteTechPicture(DataFolder& out, int tree, int id) {
  Canvas c(kPictureWidth, kPictureHeight);
  // The last three digits in tens: 1050 gives 5, hence a sky from 180 to 135, ground of 100 and an
  // emblem at x = 170 and scale 1.45. For large values Grey clamps the shades, but the emblem's
  // place and size have no limit.
  const int n = id % 1000 / 10;
  c.VGradient(0, 0, kPictureWidth, kPictureHeight, Grey(200 - n * 4), Grey(120 + n * 3));
  // A horizon and the emblem, a little larger and further right the later the application.
  c.FillRect(0, 190, kPictureWidth, kPictureHeight - 190, Grey(90 + n * 2));
  Emblem(c, tree, 150 + n * 4, 130, 1.2 + n * 0.05, Grey(30));
  c.FrameRect(0, 0, kPictureWidth, kPictureHeight, Grey(20));
  out.Write("gfx\\interface\\tech\\" + std::to_string(id) + ".bmp", Encode(c));
}

}  // namespace sample
