// Full-screen pictures: front-end backgrounds, the start picture and the credits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "Bitmap.h"
#include "Fonts.h"
#include "Pictures.h"

namespace sample {

namespace {

constexpr int kW = 1024, kH = 768;

// A wire-frame globe: meridians and parallels of an orthographic sphere.
void DrawGlobe(Canvas& c, double cx, double cy, double r, Rgb line, double tilt) {
  c.FillCircle(cx, cy, r, Mix(c.Get(static_cast<int>(cx), static_cast<int>(cy)), {30, 60, 90}, 0.5));
  const double pi = std::numbers::pi;
  auto project = [&](double lat, double lon, double& x, double& y) {
    const double x3 = std::cos(lat) * std::sin(lon), y3 = std::sin(lat), z3 = std::cos(lat) * std::cos(lon);
    const double y4 = y3 * std::cos(tilt) - z3 * std::sin(tilt);
    const double z4 = y3 * std::sin(tilt) + z3 * std::cos(tilt);
    x = cx + r * x3;
    y = cy - r * y4;
    return z4 >= 0;
  };
  for (int m = 0; m < 12; ++m)
    for (int k = 0; k <= 720; ++k) {
      double x, y;
      if (project(-pi / 2 + pi * k / 720, m * pi / 6 + 0.3, x, y)) c.Blend(static_cast<int>(x), static_cast<int>(y), line, 0.7);
    }
  for (int p = -5; p <= 5; ++p)
    for (int k = 0; k <= 1440; ++k) {
      double x, y;
      if (project(p * pi / 12, 2 * pi * k / 1440, x, y)) c.Blend(static_cast<int>(x), static_cast<int>(y), line, 0.7);
    }
  c.Ring(cx, cy, r + 1, 2.5, line);
}

// Dark ground with a faint map grid.
Canvas Ground(Rgb top, Rgb bottom, Rgb grid) {
  Canvas c(kW, kH);
  c.VGradient(0, 0, kW, kH, top, bottom);
  for (int x = 0; x < kW; x += 64)
    for (int y = 0; y < kH; ++y) c.Blend(x, y, grid, 0.25);
  for (int y = 0; y < kH; y += 64)
    for (int x = 0; x < kW; ++x) c.Blend(x, y, grid, 0.25);
  return c;
}

void Darken(Canvas& c, int x, int y, int w, int h, double f) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) c.Set(i, j, Scale(c.Get(i, j), f));
}

void Title(Canvas& c, const std::string& text, int baseline, int size) {
  TextPainter title(DejaVu("DejaVuSansCondensed-Bold.ttf"), size);
  const int w = title.Measure(text);
  title.DrawEmbossed(c, kW / 2 - w / 2, baseline, text, {220, 200, 140});
}

void Subtitle(Canvas& c, const std::string& text, int baseline) {
  TextPainter sub(DejaVu("DejaVuSansCondensed.ttf"), 20);
  sub.DrawCentred(c, kW / 2, baseline, text, {208, 232, 248});
}

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Ordered dithering to the levels of the 16-bit screen. Without it a dark gradient falls
// into bands, and where green steps apart from red and blue the bands look green.
void SaveDithered(DataFolder& out, const std::string& path, Canvas c) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
      auto level = [t](std::uint8_t v, int step) {
        const int q = std::min(static_cast<int>(std::floor(v / static_cast<double>(step) + t)), 255 / step);
        return static_cast<std::uint8_t>(q * step);
      };
      const Rgb p = c.Get(x, y);
      c.Set(x, y, {level(p.r, 8), level(p.g, 4), level(p.b, 8)});
    }
  Save(out, path, c);
}

void WriteCredits(DataFolder& out) {
  Canvas page(440, kH);
  page.VGradient(0, 0, 440, kH, {16, 22, 34}, {4, 6, 10});
  DrawGlobe(page, 220, 300, 170, {120, 150, 180}, 0.35);
  TextPainter big(DejaVu("DejaVuSansCondensed-Bold.ttf"), 64);
  big.DrawEmbossed(page, 220 - big.Measure("QOR 2") / 2, 580, "QOR 2", {220, 200, 140});
  page.FillRect(438, 0, 2, kH, {132, 114, 74});
  SaveDithered(out, "gfx\\interface\\frontend\\credits.bmp", page);

  for (bool top : {true, false}) {
    Canvas band(584, 48);
    band.FillRect(0, top ? 46 : 0, 584, 2, {132, 114, 74});
    Save(out, top ? "gfx\\interface\\frontend\\credits_top.bmp" : "gfx\\interface\\frontend\\credits_bottom.bmp", band);
  }

  // a film-reel emblem for the corner
  Canvas logo(56, 56, {0, 0, 0});
  logo.FillCircle(28, 28, 25, {160, 140, 96});
  logo.FillCircle(28, 28, 21, {20, 20, 24});
  for (int k = 0; k < 6; ++k) {
    const double a = k * std::numbers::pi / 3;
    logo.FillCircle(28 + 12 * std::cos(a), 28 + 12 * std::sin(a), 5, {160, 140, 96});
  }
  logo.FillCircle(28, 28, 3, {160, 140, 96});
  Save(out, "gfx\\interface\\frontend\\bink_logo.bmp", logo);

  // '#' and a digit choose the font of one line, '-' lines are notes, '!' is an empty
  // line of its font's height. The scroll stacks each row by the height of the row below
  // it, so a large line is followed by an empty line of its own font.
  out.WriteText("db\\credits.txt",
                "- Credits of the sample data\r\n"
                "#8QOR 2\r\n"
                "#8!\r\n"
                "#3A grand strategy game of the Second World War\r\n"
                "!\r\n!\r\n!\r\n"
                "#6Design and programming\r\n"
                "#6!\r\n"
                "The Qor2 team\r\n"
                "!\r\n!\r\n"
                "#6Sample data\r\n"
                "#6!\r\n"
                "Pictures and sounds made by our own tools\r\n"
                "Fonts rasterised from DejaVu\r\n"
                "Coastlines from the Digital Chart of the World\r\n"
                "!\r\n!\r\n"
                "#6Thanks\r\n"
                "#6!\r\n"
                "Everyone who plays and tests\r\n"
                "!\r\n!\r\n!\r\n!\r\n"
                "-END\r\n"
                "Text after the end mark is never shown\r\n");
}

}  // namespace

void WriteFrontEnd(DataFolder& out) {
  {
    Canvas c = Ground({10, 18, 32}, {2, 4, 8}, {60, 90, 120});
    DrawGlobe(c, 512, 500, 250, {90, 120, 150}, 0.4);
    Title(c, "QOR 2", 150, 110);
    Subtitle(c, "GRAND STRATEGY  1936 - 1948", 196);
    // the panel behind the main menu's buttons
    Darken(c, 352, 334, 320, 224, 0.55);
    c.FrameRect(351, 333, 322, 226, {132, 114, 74});
    SaveDithered(out, "gfx\\interface\\frontend\\bg_start.bmp", c);
  }
  {
    Canvas c = Ground({14, 20, 28}, {4, 6, 10}, {70, 90, 110});
    Darken(c, 32, 64, 960, 640, 0.6);
    SaveDithered(out, "gfx\\interface\\frontend\\bg_frontend.bmp", c);
  }
  {
    Canvas c = Ground({24, 22, 14}, {6, 5, 3}, {120, 104, 60});
    DrawGlobe(c, 860, 620, 220, {130, 114, 70}, 0.3);
    Title(c, "TUTORIAL", 110, 72);
    Darken(c, 64, 160, 560, 520, 0.6);
    SaveDithered(out, "gfx\\interface\\frontend\\bg_tutorial.bmp", c);
  }
  {
    Canvas c = Ground({12, 24, 30}, {3, 6, 8}, {70, 120, 130});
    DrawGlobe(c, 512, 384, 340, {60, 110, 120}, 0.2);
    Darken(c, 32, 64, 960, 640, 0.65);
    SaveDithered(out, "gfx\\interface\\frontend\\bg_brennick.bmp", c);
  }
  {
    // The start picture; the loading bar and its text go over the bottom quarter.
    Canvas c = Ground({8, 14, 26}, {0, 0, 0}, {50, 80, 110});
    DrawGlobe(c, 512, 280, 210, {90, 120, 150}, 0.45);
    Title(c, "QOR 2", 585, 88);
    SaveDithered(out, "gfx\\load_1024.bmp", c);
  }
  WriteFrontEndButtons(out);
  WriteCredits(out);
}

}  // namespace sample
