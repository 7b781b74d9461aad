/*
 * Paints the interface and front-end pictures in memory and writes them as BMP files into the data
 * folder. The two public writers at the end hold the paths, sizes and colours, and the helpers
 * above them draw the shapes. FourFrames lays a control's four states side by side, calling a
 * drawing function with the left edge and number of each, and Save encodes the sheet in 24 bits.
 * Window frames and the stretchable button pieces are painted whole first and then cut, so that
 * neighbouring pieces match at the joints. Shadows take a separate path as 8-bit indexed pictures.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <functional>
#include <string>

#include "Bitmap.h"
#include "PeopleTables.h"
#include "TooltipFrame.h"

namespace sample {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// A picture of four frames side by side (normal, highlighted, pressed, disabled).
Canvas FourFrames(int frameWidth, int height, const std::function<void(Canvas&, int x, int frame)>& draw,
                  Rgb background = kKey) {
  // The drawing function gets the whole sheet, not a clipped frame, so it must keep between x and
  // x + frameWidth - 1 or it paints into a neighbour. Frame 2 of a 16 pixel button starts at x =
  // 32.
  Canvas c(frameWidth * 4, height, background);
  for (int f = 0; f < 4; ++f) draw(c, f * frameWidth, f);
  return c;
}

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// --- scroll and arrow buttons ----------------------------------------------------

struct ButtonStyle {
  Rgb face;
  Rgb mark;
  Rgb outline;
};

// Derives the four state colours from one face, so a style needs no colours per state. The pressed
// frame scales by 0.8, turning a red of 230 into 184, and a frame number outside 1 to 3 gets the
// plain face.
Rgb FaceOf(const ButtonStyle& s, int frame) {
  switch (frame) {
    case 1: return Mix(s.face, kWhite, 0.25);
    case 2: return Scale(s.face, 0.8);
    case 3: return Mix(s.face, {128, 128, 128}, 0.7);
    default: return s.face;
  }
}

enum class Arrow { Up, Down, Left, Right };

// The outline fills the frame and the bevel goes one pixel inside it, which leaves a one-pixel
// border. There is no y parameter because the frames sit in a single row.
void DrawArrowButton(Canvas& c, int x, int frame, int w, int h, const ButtonStyle& s, Arrow dir) {
  c.FillRect(x, 0, w, h, s.outline);
  c.Bevel(x + 1, 1, w - 2, h - 2, FaceOf(s, frame), frame == 2);
  // The pressed arrow moves one pixel right and down, in step with the sunken bevel.
  const double shift = frame == 2 ? 1 : 0;
  const double cx = x + w / 2.0 + shift, cy = h / 2.0 + shift;
  // Sizing by the shorter side keeps the arrow inside oblong buttons: 16 x 16 gives 4.48 and 24 x
  // 18 gives 5.04. In the 16 pixel button an unshifted Up arrow runs from about y = 4.4 at the tip
  // to 10.7 at the base.
  const double a = std::min(w, h) * 0.28;
  const Rgb mark = frame == 3 ? Mix(s.mark, FaceOf(s, 3), 0.6) : s.mark;
  switch (dir) {
    case Arrow::Up: c.FillTriangle(cx - a, cy + a * 0.6, cx + a, cy + a * 0.6, cx, cy - a * 0.8, mark); break;
    case Arrow::Down: c.FillTriangle(cx - a, cy - a * 0.6, cx + a, cy - a * 0.6, cx, cy + a * 0.8, mark); break;
    case Arrow::Left: c.FillTriangle(cx + a * 0.6, cy - a, cx + a * 0.6, cy + a, cx - a * 0.8, cy, mark); break;
    case Arrow::Right: c.FillTriangle(cx - a * 0.6, cy - a, cx - a * 0.6, cy + a, cx + a * 0.8, cy, mark); break;
  }
}

void DrawThumb(Canvas& c, int x, int frame, int w, int h, const ButtonStyle& s) {
  c.FillRect(x, 0, w, h, s.outline);
  c.Bevel(x + 1, 1, w - 2, h - 2, FaceOf(s, frame), frame == 2);
  // A disabled thumb draws its grip in the face colour, so the lines do not stand out.
  const Rgb grip = frame == 3 ? FaceOf(s, 3) : Mix(FaceOf(s, frame), s.mark, 0.6);
  // Three lines, three rows apart around the middle: rows 9, 12 and 15 of a 24 pixel thumb, each 4
  // pixels in from both sides.
  for (int k = -1; k <= 1; ++k) c.FillRect(x + 4, h / 2 + k * 3, w - 8, 1, grip);
}

// The arrows and the thumb share a width of 16 so that they line up in one bar. The lambdas hold s
// by reference, which works because FourFrames calls them before it returns.
void WriteScrollSet(DataFolder& out, const std::string& up, const std::string& down, const std::string& thumb,
                    const ButtonStyle& s) {
  Save(out, up, FourFrames(16, 16, [&](Canvas& c, int x, int f) { DrawArrowButton(c, x, f, 16, 16, s, Arrow::Up); }));
  Save(out, down,
       FourFrames(16, 16, [&](Canvas& c, int x, int f) { DrawArrowButton(c, x, f, 16, 16, s, Arrow::Down); }));
  Save(out, thumb, FourFrames(16, 24, [&](Canvas& c, int x, int f) { DrawThumb(c, x, f, 16, 24, s); }));
}

// --- window frames ----------------------------------------------------------------

// A 3 x 3 tile window cut into its nine pieces. Only black, the see-through grey and
// one border colour are used, so that tinting recolours the border alone.
void WriteFrameSet(DataFolder& out, int tile, const std::string (&names)[9], Rgb border, Rgb border2) {
  const int n = tile * 3;
  Canvas w(n, n, kSeeThrough);
  // The band must stay narrower than a tile, or the border would reach into the centre piece.
  // Tiles of 16 get 4 and tiles of 8 get 2.
  const int band = tile >= 16 ? 4 : 2;
  w.FrameRect(0, 0, n, n, kBlack);
  // Each ring lies k pixels in. A band of 4 gives black, border, border2, border2 and a closing
  // black ring; a band of 2 has only ring 1 between the black ones, so border2 goes unused there.
  for (int k = 1; k < band; ++k) w.FrameRect(k, k, n - 2 * k, n - 2 * k, k == 1 ? border : border2);
  w.FrameRect(band, band, n - 2 * band, n - 2 * band, kBlack);
  if (tile >= 16) {
    // small corner studs
    for (int cy : {band + 3, n - band - 5})
      for (int cx : {band + 3, n - band - 5}) {
        // With a tile of 16 the studs start at 7 and 39 in the 48 pixel window, which mirrors them
        // and keeps them inside the corner pieces. The edge pieces stay uniform along their
        // length.
        w.FillRect(cx, cy, 2, 2, border);
      }
  }
  // names: bottom, bottom-left, bottom-right, centre, left, right, top, top-left, top-right
  static constexpr int kCol[9] = {1, 0, 2, 1, 0, 2, 1, 0, 2};
  // Read together with kCol: entry i gives the tile that names[i] is cut from. Entry 7 is column
  // 0, row 0, the top-left piece, so callers must pass their paths in exactly this order.
  static constexpr int kRow[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
  for (int i = 0; i < 9; ++i) {
    Canvas piece(tile, tile);
    for (int y = 0; y < tile; ++y)
      for (int x = 0; x < tile; ++x) piece.Set(x, y, w.Get(kCol[i] * tile + x, kRow[i] * tile + y));
    Save(out, names[i], piece);
  }
}

// --- cursors and placeholders -----------------------------------------------------

Canvas Cursor(Rgb fill) {
  // The arrow's tip lies at pixel (0, 0). Spaces in the shape, and everything outside it, keep the
  // key colour.
  Canvas c(32, 32, kKey);
  // classic arrow: outline black, filled
  static const char* kShape[] = {
      "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X", "X........X",
      "X.........X", "X......XXXXX", "X...X..X", "X..XX..X", "X.X  X..X", "XX   X..X", "X     X..X",
      "      X..X", "       XX"};
  // Rows differ in length, so each one is read up to its terminating zero. The shape must stay
  // within 32 x 32.
  for (int y = 0; y < static_cast<int>(std::size(kShape)); ++y)
    for (int x = 0; kShape[y][x]; ++x) {
      if (kShape[y][x] == 'X') c.Set(x, y, kBlack);
      if (kShape[y][x] == '.') c.Set(x, y, fill);
    }
  return c;
}

Canvas Dummy() {
  Canvas c(32, 32, {128, 128, 128});
  c.FrameRect(0, 0, 32, 32, {64, 64, 64});
  // Two diagonals, each two pixels wide, stop short of the frame. Row 3 lights columns 3 and 4 on
  // one and 27 and 28 on the other.
  for (int i = 3; i < 29; ++i) {
    c.Set(i, i, {200, 60, 60});
    c.Set(i + 1, i, {200, 60, 60});
    c.Set(31 - i, i, {200, 60, 60});
    c.Set(30 - i, i, {200, 60, 60});
  }
  return c;
}

// --- generic buttons ----------------------------------------------------------------

Rgb GenericFace(int frame) {
  switch (frame) {
    case 1: return {240, 232, 206};
    case 2: return {190, 178, 140};
    case 3: return {172, 172, 166};
    default: return {214, 204, 172};
  }
}

// One frame of a stretchable text button: a rounded bevelled plate.
void DrawPlate(Canvas& c, int x, int y, int w, int h, Rgb face, bool sunk, Rgb outline) {
  // The two rectangles leave out the four corner pixels, which keep the background colour and make
  // the plate look rounded.
  c.FillRect(x + 1, y, w - 2, h, outline);
  c.FillRect(x, y + 1, w, h - 2, outline);
  c.Bevel(x + 1, y + 1, w - 2, h - 2, face, sunk);
}

void WriteGenericButtons(DataFolder& out) {
  const Rgb outline{60, 52, 36};
  // The width is part of the file name, so adding a width to the list also adds a picture.
  for (int width : GenericButtonWidths()) {
    Canvas c = FourFrames(width, 24, [&](Canvas& cv, int x, int f) {
      DrawPlate(cv, x, 0, width, 24, GenericFace(f), f == 2, f == 3 ? Rgb{120, 120, 116} : outline);
    });
    Save(out, "gfx\\interface\\genericbutton" + std::to_string(width) + ".bmp", c);
  }
  // The piece sets that size the buttons: left, centre and right parts of each state.
  struct Set {
    const char* name;
    int centre, side, height;
  };
  for (const Set& set : {Set{"tb", 16, 8, 24}, Set{"tbsmall", 12, 6, 18}}) {
    static const char* kStates[4] = {"plain", "over", "down", "dis"};
    for (int f = 0; f < 4; ++f) {
      // Each state is painted as one plate just wide enough for its three parts: 8 + 16 + 8 = 32
      // pixels for \"tb\", 6 + 12 + 6 = 24 for \"tbsmall\". The rounded corners fall in the side
      // parts, never in the centre.
      Canvas whole(set.side * 2 + set.centre, set.height, kKey);
      DrawPlate(whole, 0, 0, whole.Width(), set.height, GenericFace(f), f == 2, outline);
      auto cut = [&](int x0, int w, const char* part) {
        Canvas piece(w, set.height);
        for (int y = 0; y < set.height; ++y)
          for (int x = 0; x < w; ++x) piece.Set(x, y, whole.Get(x0 + x, y));
        Save(out, std::string("gfx\\interface\\") + set.name + "_" + kStates[f] + "_" + part + ".bmp", piece);
      };
      cut(0, set.side, "l");
      cut(set.side, set.centre, "c");
      cut(set.side + set.centre, set.side, "r");
    }
  }
}

// --- front-end look -------------------------------------------------------------------

// Faces for buttons whose captions the game engraves: black, grey, grey, white text.
Rgb EngravedFace(int frame) {
  switch (frame) {
    case 1: return {236, 222, 170};
    case 2: return {214, 196, 138};
    case 3: return {64, 66, 70};
    default: return {196, 200, 204};
  }
}

// The edges go on after the gradient, which would otherwise cover them. In the pressed frame the
// gradient's two ends are the same colour, and light and dark edges swap sides so that the button
// looks sunk.
Canvas EngravedButton(int w, int h) {
  return FourFrames(w, h, [&](Canvas& c, int x, int f) {
    const Rgb face = EngravedFace(f);
    c.FillRect(x, 0, w, h, {20, 22, 26});
    c.VGradient(x + 1, 1, w - 2, h - 2, Mix(face, kWhite, f == 2 ? 0.0 : 0.25), Scale(face, f == 2 ? 1.0 : 0.85));
    const Rgb light = Mix(face, kWhite, 0.5), dark = Scale(face, 0.5);
    const bool sunk = f == 2;
    c.FillRect(x + 1, 1, w - 2, 1, sunk ? dark : light);
    c.FillRect(x + 1, 1, 1, h - 2, sunk ? dark : light);
    c.FillRect(x + 1, h - 2, w - 2, 1, sunk ? light : dark);
    c.FillRect(x + w - 2, 1, 1, h - 2, sunk ? light : dark);
  });
}

// A darkening sprite cast down and to the left of an element of w x h; drawn 8
// pixels left of the element. Index 0 is transparent; colour bytes darken by v / 256.
void WriteShadow(DataFolder& out, const std::string& path, int w, int h) {
  // The element's own left edge falls on column 8. The shadow fills columns 0 to w - 1 and rows 8
  // to h + 7, so it shows 8 pixels to the left and 8 below; a 144 x 28 button needs a 152 x 36
  // sprite.
  const int sw = w + 8, sh = h + 8;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(sw) * sh, 0);
  for (int y = 8; y < sh; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance to the nearest side of the shadow, not of the sprite. The outermost ring gets
      // 200, the next 160 and the inside 128, which is 0.78, 0.63 and 0.5 when read as v / 256.
      const int edge = std::min({x, y - 8, w - 1 - x, sh - 1 - y});
      px[static_cast<std::size_t>(y) * sw + x] = edge == 0 ? 200 : edge == 1 ? 160 : 128;
    }
  Palette table{};
  for (int i = 0; i < 256; ++i) table[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(i)};
  // Must follow the loop, which has just set entry 0 to black. The uncovered strips at the top and
  // right hold index 0.
  table[0] = kKey;
  out.Write(path, EncodeBmp8(sw, sh, px, table));
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<int>& GenericButtonWidths() {
  static const std::vector<int> widths = {28, 40, 64, 86, 120, 156, 192, 228, 320, 400, 504, 600};
  return widths;
}

void WriteInterfacePictures(DataFolder& out) {
  Save(out, "gfx\\dummy.bmp", Dummy());
  Save(out, "gfx\\empty.bmp", Canvas(4, 4, kKey));
  Save(out, "gfx\\interface\\cursor_active.bmp", Cursor(kWhite));
  Save(out, "gfx\\interface\\cursor_inactive.bmp", Cursor({160, 160, 160}));

  const std::string win[9] = {"gfx\\interface\\win_b.bmp",  "gfx\\interface\\win_bl.bmp", "gfx\\interface\\win_br.bmp",
                              "gfx\\interface\\win_c.bmp",  "gfx\\interface\\win_cl.bmp", "gfx\\interface\\win_cr.bmp",
                              "gfx\\interface\\win_t.bmp",  "gfx\\interface\\win_tl.bmp", "gfx\\interface\\win_tr.bmp"};
  WriteFrameSet(out, 16, win, {196, 176, 122}, {132, 114, 74});
  const std::string win8[9] = {
      "gfx\\interface\\win8_b.bmp",  "gfx\\interface\\win8_bl.bmp", "gfx\\interface\\win8_br.bmp",
      "gfx\\interface\\win8_c.bmp",  "gfx\\interface\\win8_cl.bmp", "gfx\\interface\\win8_cr.bmp",
      "gfx\\interface\\win8_t.bmp",  "gfx\\interface\\win8_tl.bmp", "gfx\\interface\\win8_tr.bmp"};
  WriteFrameSet(out, 8, win8, {196, 176, 122}, {132, 114, 74});
  WriteTooltipFrame(out);

  const ButtonStyle menu{{96, 88, 72}, {255, 255, 222}, {30, 26, 20}};
  const ButtonStyle frontend{{70, 80, 95}, {208, 232, 248}, {16, 18, 22}};
  const ButtonStyle dark{{40, 44, 52}, {247, 251, 255}, {8, 8, 10}};
  const ButtonStyle parchment{{230, 210, 157}, {60, 45, 20}, {100, 86, 56}};
  WriteScrollSet(out, "gfx\\interface\\menu\\scrollbar_top.bmp", "gfx\\interface\\menu\\scrollbar_bottom.bmp",
                 "gfx\\interface\\menu\\scrollbar_bar.bmp", menu);
  WriteScrollSet(out, "gfx\\interface\\frontend\\scrollbar_top.bmp", "gfx\\interface\\frontend\\scrollbar_bottom.bmp",
                 "gfx\\interface\\frontend\\scrollbar_bar.bmp", frontend);
  WriteScrollSet(out, "gfx\\interface\\eyr\\scrollbar_dark_pilupp.bmp", "gfx\\interface\\eyr\\scrollbar_dark_pilner.bmp",
                 "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp", dark);
  WriteScrollSet(out, "gfx\\interface\\btn_pil_up.bmp", "gfx\\interface\\btn_pil_down.bmp",
                 "gfx\\interface\\btn_slider.bmp", parchment);

  // slider limit caps: a small red bracket on a transparent ground
  for (bool upper : {false, true}) {
    Canvas cap(6, 16, kKey);
    // The lower cap has its upright at the left and opens to the right; the upper cap is turned
    // the other way, with its upright at columns 3 and 4.
    cap.FillRect(upper ? 3 : 1, 0, 2, 16, {200, 30, 30});
    cap.FillRect(upper ? 0 : 1, 0, 5, 2, {200, 30, 30});
    cap.FillRect(upper ? 0 : 1, 14, 5, 2, {200, 30, 30});
    Save(out, upper ? "gfx\\interface\\maxcap.bmp" : "gfx\\interface\\mincap.bmp", cap);
  }

  // sidebar panel art
  Canvas sidebar(272, 672);
  // The gradient covers the whole canvas, so the frames and the key-coloured window have to come
  // after it.
  sidebar.VGradient(0, 0, 272, 672, {236, 222, 184}, {206, 188, 142});
  sidebar.FrameRect(0, 0, 272, 672, {100, 86, 56});
  sidebar.FrameRect(3, 3, 266, 666, {181, 166, 127});
  // The minimap below the panel shows through its window.
  sidebar.FillRect(8, 568, 208, 80, kKey);
  Save(out, "gfx\\interface\\sidebar_bg.bmp", sidebar);
  Canvas middle(264, 380);
  middle.VGradient(0, 0, 264, 380, {241, 232, 205}, {226, 210, 168});
  middle.FrameRect(0, 0, 264, 380, {181, 166, 127});
  Save(out, "gfx\\interface\\middle.bmp", middle);
  Canvas header(256, 18);
  header.Bevel(0, 0, 256, 18, {120, 104, 70}, false);
  Save(out, "gfx\\interface\\bg_listheader.bmp", header);
  Canvas bar(256, 4);
  bar.VGradient(0, 0, 256, 4, {196, 176, 122}, {100, 86, 56});
  Save(out, "gfx\\interface\\balk.bmp", bar);
  Save(out, "gfx\\interface\\forward.bmp",
       FourFrames(24, 18, [&](Canvas& c, int x, int f) { DrawArrowButton(c, x, f, 24, 18, parchment, Arrow::Right); }));
  Save(out, "gfx\\interface\\back.bmp",
       FourFrames(24, 18, [&](Canvas& c, int x, int f) { DrawArrowButton(c, x, f, 24, 18, parchment, Arrow::Left); }));

  // One row of 16 pixel cells in which symbol i starts at x = 16 * i. The order of the cells is
  // the symbol's number, so a new one belongs at the end.
  Canvas symbols(7 * 16, 16, kKey);
  const Rgb ink{60, 45, 20};
  symbols.FillCircle(8, 8, 6, ink);                                  // 0 circle
  symbols.FillRect(16 + 2, 2, 12, 12, ink);                          // 1 square
  symbols.FillTriangle(32 + 8, 1.5, 32 + 14.5, 14, 32 + 1.5, 14, ink);  // 2 triangle
  for (int k = 0; k < 5; ++k) {                                      // 3 star
    // With y growing downwards, -pi / 2 points up. Each triangle joins the centre to point k and
    // to the point two further on, 144 degrees away; the five overlap into a star. For k = 0 the
    // corners are (56, 1.5) and about (60.1, 14.2).
    const double a0 = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 5;
    const double a1 = a0 + 2 * std::numbers::pi / 5 * 2;
    symbols.FillTriangle(48 + 8, 8.5, 48 + 8 + 7 * std::cos(a0), 8.5 + 7 * std::sin(a0),
                         48 + 8 + 7 * std::cos(a1), 8.5 + 7 * std::sin(a1), ink);
  }
  // Each row gets two strokes two pixels wide that mirror each other: row 2 covers columns 2 and
  // 3, and 12 and 13 of the cell.
  for (int i = 2; i < 14; ++i) {                                     // 4 cross
    symbols.FillRect(64 + i, i, 2, 1, ink);
    symbols.FillRect(64 + 14 - i, i, 2, 1, ink);
  }
  symbols.FillTriangle(80 + 8, 1, 80 + 15, 8, 80 + 8, 15, ink);      // 5 diamond
  symbols.FillTriangle(80 + 8, 1, 80 + 1, 8, 80 + 8, 15, ink);
  symbols.FillRect(96 + 2, 6, 12, 4, ink);                           // 6 bar
  Save(out, "gfx\\interface\\symbols.bmp", symbols);

  Canvas dots(5 * 10, 10, kKey);
  const Rgb kRating[5] = {{200, 40, 30}, {220, 130, 30}, {220, 200, 40}, {140, 200, 50}, {40, 170, 50}};
  for (int f = 0; f < 5; ++f) {
    // The dark disc of radius 4 goes first, so the coloured one of radius 3 leaves it showing as a
    // rim.
    dots.FillCircle(f * 10 + 5, 5, 4, {40, 30, 20});
    dots.FillCircle(f * 10 + 5, 5, 3, kRating[f]);
  }
  Save(out, "gfx\\interface\\prickar.bmp", dots);
  // PortraitBmp returns an encoded file, so it is written directly instead of through Save.
  out.Write("gfx\\interface\\pics\\unknown.bmp", PortraitBmp(36, 50, -1));

  // drop-down buttons, normal and dark look
  const ButtonStyle dropNormal{{208, 200, 160}, {60, 50, 40}, {116, 101, 94}};
  const ButtonStyle dropDark{{16, 16, 16}, {192, 168, 0}, {192, 168, 0}};
  Save(out, "gfx\\interface\\btn_dropdown.bmp",
       FourFrames(18, 18, [&](Canvas& c, int x, int f) { DrawArrowButton(c, x, f, 18, 18, dropNormal, Arrow::Down); }));
  Save(out, "gfx\\interface\\btn_dropdown_dark.bmp",
       FourFrames(18, 18, [&](Canvas& c, int x, int f) { DrawArrowButton(c, x, f, 18, 18, dropDark, Arrow::Down); }));

  Save(out, "gfx\\interface\\btn_saveload.bmp", EngravedButton(110, 30));

  // the lobby's password panel: a title strip over a sunk field behind the text entry,
  // which sits 50 pixels in and 32 down and runs to the right edge
  Canvas search(600, 64, {24, 28, 34});
  search.VGradient(1, 1, 598, 62, {40, 46, 56}, {18, 21, 26});
  search.FrameRect(0, 0, 600, 64, {132, 114, 74});
  search.FrameRect(1, 1, 598, 62, {8, 8, 10});
  search.FillRect(8, 27, 584, 1, {132, 114, 74});
  // The field starts 4 pixels left of the text entry and 2 above it, which keeps the text clear of
  // the sunken edge.
  search.Bevel(46, 30, 548, 18, {12, 14, 18}, true, 1);
  Save(out, "gfx\\interface\\searchpanel.bmp", search);
  WriteGenericButtons(out);
}

void WriteFrontEndButtons(DataFolder& out) {
  Save(out, "gfx\\interface\\frontend\\btn_frontend_big.bmp", EngravedButton(256, 32));
  Save(out, "gfx\\interface\\frontend\\btn_frontend.bmp", EngravedButton(144, 28));
  for (auto [name, h] : {std::pair{"box_doublesize", 56}, std::pair{"box_triplesize", 84}}) {
    Canvas box(320, h, {24, 28, 34});
    box.VGradient(1, 1, 318, h - 2, {34, 40, 48}, {18, 21, 26});
    box.FrameRect(0, 0, 320, h, {132, 114, 74});
    box.FrameRect(1, 1, 318, h - 2, {8, 8, 10});
    // Only the double box has an entry field. Its strip fills rows 2 to 29, the rule row 30 and
    // the field rows 34 to 53, just above the inner frame line on row 54.
    if (h == 56) {
      // The caption strip, read in black or in white, over a light field for the entry.
      box.VGradient(2, 2, 316, 28, {128, 118, 96}, {96, 88, 72});
      box.FillRect(2, 30, 316, 1, {132, 114, 74});
      box.Bevel(24, 34, 272, 20, {214, 208, 192}, true, 1);
    }
    Save(out, std::string("gfx\\interface\\frontend\\") + name + ".bmp", box);
  }
  // The sizes must equal those of the buttons and boxes written above; a picture resized alone
  // would no longer match its shadow.
  WriteShadow(out, "gfx\\interface\\frontend\\btn_frontend_shadow.bmp", 144, 28);
  WriteShadow(out, "gfx\\interface\\frontend\\btn_frontend_big_shadow.bmp", 256, 32);
  WriteShadow(out, "gfx\\interface\\frontend\\box_doublesize_shadow.bmp", 320, 56);
  WriteShadow(out, "gfx\\interface\\frontend\\box_triplesize_shadow.bmp", 320, 84);
}

}  // namespace sample
