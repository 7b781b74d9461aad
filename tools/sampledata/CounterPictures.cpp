/*
 * Draws small bitmaps in memory and hands their encoded bytes to the data folder. The counter and
 * size strips are built as palette indexes in one shared buffer, while the arrows, flags and
 * single pictures are painted on a 24-bit canvas that starts out filled with kKey, so whatever is
 * not painted keeps that colour. The retreat and exile flags are added last and depend on what the
 * folder already lists as written, so a flag from an earlier step is kept. The text list shares no
 * state with the drawing.
 */
#include "CounterPictures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <strings.h>
#include <numbers>

#include "Bitmap.h"
#include "Palettes.h"

namespace sample {

namespace {

// A colour of the screen palette's cube (the counters take the counter palette, a copy of it).
std::uint8_t Cube(int r, int g, int b) { return static_cast<std::uint8_t>(2 + r * 36 + g * 6 + b); }

// An 8-bit strip of frames side by side.
struct Frames8 {
  Frames8(int n, int w, int h) : n(n), w(w), h(h), px(static_cast<std::size_t>(n * w * h), 0) {}
  void Set(int f, int x, int y, std::uint8_t c) {
    // The frames share one row-major buffer that is n * w pixels wide, so a row step skips all
    // frames. With 31 frames of 28 pixels, point (3, 2) of frame 1 lands at 2 * 868 + 28 + 3 =
    // 1767. The test on x keeps a shape from spilling into the next frame; f itself is not checked
    // and must be below n.
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<std::size_t>(y) * n * w + f * w + x] = c;
  }
  void Rect(int f, int x, int y, int rw, int rh, std::uint8_t c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) Set(f, i, j, c);
  }
  void Line(int f, int x0, int y0, int x1, int y1, std::uint8_t c) {
    // One point is set for each step along the longer axis, both ends included, so the line has no
    // gaps. The box diagonal from (6, 4) to (21, 13) takes 15 steps, and step 5 gives (11, 7). A
    // line of zero length has no steps, and the conditionals below then avoid dividing by zero.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s)
      Set(f, x0 + (steps ? (x1 - x0) * s / steps : 0), y0 + (steps ? (y1 - y0) * s / steps : 0), c);
  }
  Bytes Encode() const { return EncodeBmp8(n * w, h, px, ScreenPalette()); }
  int n, w, h;
  std::vector<std::uint8_t> px;
};

// The counter of each division type: a framed field with the branch's symbol.
Bytes CounterStrip() {
  constexpr int kW = 28, kH = 18;
  Frames8 s(31, kW, kH);
  const std::uint8_t frame = Cube(0, 0, 0), field = Cube(4, 4, 3), ink = Cube(0, 0, 1), sea = Cube(1, 2, 4);
  for (int t = 0; t < 31; ++t) {
    s.Rect(t, 0, 0, kW, kH, frame);
    // Painting the inner area over a fully filled cell leaves a border one pixel wide. Types 21 to
    // 30 get the sea colour, the rest the land field.
    s.Rect(t, 1, 1, kW - 2, kH - 2, t >= 21 ? sea : field);
    const int l = 6, r = kW - 7, top = 4, bottom = kH - 5;
    if (t <= 11) {  // land: the symbol box
      s.Line(t, l, top, r, top, ink), s.Line(t, l, bottom, r, bottom, ink);
      s.Line(t, l, top, l, bottom, ink), s.Line(t, r, top, r, bottom, ink);
      if (t == 1) s.Line(t, l, bottom, r, top, ink);  // cavalry
      else if (t == 4 || t == 5 || t == 3) {            // armour
        // Two bars in rows 6 and 11, from column 9 to 18, form the long sides of a flattened oval
        // inside the box.
        for (int x = l + 3; x <= r - 3; ++x) s.Set(t, x, top + 2, ink), s.Set(t, x, bottom - 2, ink);
        s.Set(t, l + 2, top + 3, ink), s.Set(t, r - 2, top + 3, ink);
      } else {  // infantry: the cross
        s.Line(t, l, top, r, bottom, ink), s.Line(t, l, bottom, r, top, ink);
      }
    } else if (t <= 20) {  // air: wings
      s.Line(t, 5, 9, kW - 6, 9, ink), s.Line(t, kW / 2, 5, kW / 2, 13, ink);
      s.Line(t, kW / 2 - 4, 13, kW / 2 + 4, 13, ink);
    } else {  // ships: a hull
      for (int x = 6; x < kW - 6; ++x) s.Set(t, x, 11, ink), s.Set(t, x, 12, ink);
      // The superstructure fills rows 7 to 10 and so rests directly on the hull, which starts at
      // row 11.
      s.Rect(t, kW / 2 - 3, 7, 6, 4, ink);
    }
  }
  return s.Encode();
}

// The size marks: one to four bars.
Bytes SizeStrip() {
  Frames8 s(4, 14, 5);
  // Frame f holds f + 1 bars, each two pixels wide with a one-pixel gap. The last bar of frame 3
  // starts at column 10 and still fits the width of 14.
  for (int f = 0; f < 4; ++f)
    for (int b = 0; b <= f; ++b) s.Rect(f, 1 + b * 3, 0, 2, 5, Cube(0, 0, 0));
  return s.Encode();
}

// Eight arrows, the first pointing north-east as the facing table's frame order expects.
Bytes Arrows(Rgb colour) {
  constexpr int kS = 16;
  Canvas c(8 * kS, kS, kKey);
  for (int f = 0; f < 8; ++f) {
    // The angle falls by 45 degrees a frame, so the arrows turn clockwise: north-east, east,
    // south-east and so on. The sine is negated below because rows grow downward. Frame 1 has dx =
    // 1 and dy = 0, which puts the tip 7 pixels right of the centre and the two rear corners 2
    // pixels left of it, 4 above and 4 below.
    const double a = std::numbers::pi / 4 - f * std::numbers::pi / 4;  // frame 0 to the north-east
    const double cx = f * kS + kS / 2.0, cy = kS / 2.0, dx = std::cos(a), dy = -std::sin(a);
    c.FillTriangle(cx + dx * 7, cy + dy * 7, cx - dy * 4 - dx * 2, cy + dx * 4 - dy * 2, cx + dy * 4 - dx * 2,
                   cy - dx * 4 - dy * 2, colour);
  }
  return EncodeBmp24(c);
}

Bytes Picture(int w, int h, const std::function<void(Canvas&)>& paint) {
  Canvas c(w, h, kKey);
  paint(c);
  return EncodeBmp24(c);
}

// A 25-frame waving flag of one or two colours.
Bytes Flag(Rgb field, Rgb mark) {
  constexpr int kW = 32, kH = 20, kN = 25;
  Canvas c(kW * kN, kH, kKey);
  for (int f = 0; f < kN; ++f) {
    // The phase makes one full turn over the 25 frames, so the last frame leads smoothly back into
    // the first.
    const double phase = 2 * std::numbers::pi * f / kN;
    for (int x = 0; x < kW; ++x) {
      // The swing grows with x: it is zero at the left edge, where the cloth is held, and reaches
      // at most 1.94 pixels at column 31.
      const double wave = std::sin(phase + x * 0.35) * (x / static_cast<double>(kW)) * 2.0;
      for (int y = 0; y < kH - 4; ++y) {
        // The rounded wave lies between -2 and 2 and y between 0 and 15, so yy stays within rows 0
        // to 19, exactly the canvas height. A larger swing needs a taller canvas or less cloth.
        const int yy = y + 2 + static_cast<int>(std::lround(wave));
        // Two diagonal bands form a cross; at y = 8 both cover columns 14 to 18. Passing the same
        // colour twice gives a plain flag.
        const bool marked = std::abs(x - y * 2) < 3 || std::abs(x - (kH - 4 - y) * 2) < 3;
        c.Set(f * kW + x, yy, marked ? mark : field);
      }
    }
  }
  return EncodeBmp24(c);
}

}  // namespace

void WriteCounterPictures(DataFolder& out) {
  out.Write("gfx\\map\\qor_counter_strip.bmp", CounterStrip());
  out.Write("gfx\\map\\qor_counter_size.bmp", SizeStrip());
  out.Write("gfx\\map\\direction_counter.bmp", Arrows({250, 240, 200}));
  out.Write("gfx\\map\\direction_counter_battle.bmp", Arrows({230, 40, 30}));
  out.Write("gfx\\map\\defense.bmp", Picture(10, 12, [](Canvas& c) {
              c.FillRect(1, 0, 8, 7, {120, 110, 90});
              c.FillTriangle(1, 7, 9, 7, 5, 12, {120, 110, 90});
              c.FrameRect(1, 0, 8, 7, {20, 20, 20});
            }));
  out.Write("gfx\\interface\\hq.bmp", Picture(10, 7, [](Canvas& c) {
              c.FillRect(0, 0, 10, 7, {20, 20, 20});
              c.FillRect(1, 1, 2, 5, {250, 220, 80}), c.FillRect(7, 1, 2, 5, {250, 220, 80});
              c.FillRect(3, 3, 4, 1, {250, 220, 80});
            }));
  out.Write("gfx\\interface\\profsmall.bmp", Picture(30, 10, [](Canvas& c) {
              for (int f = 0; f < 3; ++f) {
                c.FillCircle(f * 10 + 5, 3.5, 2.5, {230, 200, 160});
                c.FillRect(f * 10 + 1, 6, 8, 4, f == 2 ? Rgb{200, 60, 40} : Rgb{90, 90, 90});
              }
            }));
  out.Write("gfx\\interface\\battle_progress A.bmp", Picture(200, 12, [](Canvas& c) {
              c.VGradient(0, 0, 200, 12, {230, 60, 40}, {120, 20, 10});
            }));
  out.Write("gfx\\interface\\battle_progress B.bmp", Picture(200, 12, [](Canvas& c) {
              c.VGradient(0, 0, 200, 12, {60, 100, 230}, {20, 40, 120});
            }));
  out.Write("gfx\\interface\\battle_progress marker.bmp", Picture(6, 12, [](Canvas& c) {
              c.FillRect(0, 0, 6, 12, {250, 250, 240});
              c.FrameRect(0, 0, 6, 12, {20, 20, 20});
            }));
  // Compares without regard to case, because the folder refuses a second file whose path differs
  // from an earlier one only in case.
  auto missing = [&](const std::string& path) {
    for (const std::string& written : out.Written())
      if (strcasecmp(written.c_str(), path.c_str()) == 0) return false;
    return true;
  };
  if (missing("gfx\\map\\flags\\flag_retreat.bmp"))
    out.Write("gfx\\map\\flags\\flag_retreat.bmp", Flag({250, 250, 250}, {250, 250, 250}));
  if (missing("gfx\\map\\flags\\flag_exiled.bmp"))
    out.Write("gfx\\map\\flags\\flag_exiled.bmp", Flag({90, 90, 90}, {20, 20, 20}));
}

std::vector<std::pair<std::string, std::string>> CounterTexts() {
  return {
      {"T_DIVISION", "division"},
      {"T_DIVISIONS", "divisions"},
      {"T_AIR_DIVISION", "air division"},
      {"T_AIR_DIVISIONS", "air divisions"},
      {"T_ARMY_CORPS", "army corps"},
      {"T_AIR_WING", "air wing"},
      {"T_AIR_WINGS", "air wings"},
      {"T_CAPITAL_SHIP", "capital ship"},
      {"T_CAPITAL_SHIPS", "capital ships"},
      {"T_SQUADRON", "squadron"},
      {"T_SQUADRONS", "squadrons"},
      {"T_BOMBER", "bombers"},
      {"NAME_FIGHTER", "fighters"},
      {"CORE_SCREENS", "%d capital ships, %d screens"},
      {"DIGIN_MSG", "(dug in: %d)"},
      {"CONSTRUCTIONREMAIN", "%d months to completion"},
      {"CONSTRUCTIONREMAIN2", "Less than a month to completion"},
  };
}

}  // namespace sample
