/*
 * Renders DejaVu through FreeType in two ways. RasteriseFont picks a size, loads each character as
 * one-bit ink and stacks equal cells into a strip, which WriteFonts saves as a bitmap for each
 * entry of its table. TextPainter keeps a face open and blends smooth glyphs onto a canvas. Both
 * turn text bytes into characters with CodePageChar, and both read FreeType's single glyph slot,
 * which the next load overwrites.
 */
#include "Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace sample {

namespace {

struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
  }
  ~Library() { FT_Done_FreeType(lib); }
};

// Has to go before its Library: FT_Done_FreeType also frees the faces still open, and FT_Done_Face
// would then touch freed memory.
struct Face {
  FT_Face face = nullptr;
  Face(FT_Library lib, const std::string& path) {
    if (FT_New_Face(lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot open font " + path);
  }
  ~Face() { FT_Done_Face(face); }
};

constexpr char16_t kHighHalf[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Ink of the hinted monochrome rendering of a character: pixels relative to the
// pen position (x right, y up from the baseline).
struct MonoGlyph {
  int left = 0, top = 0, width = 0, rows = 0, advance = 0;
  std::vector<std::uint8_t> ink;  // width * rows, 1 = ink
};

// Copies the ink out of the slot, so the result outlives the next load. A failed load gives an
// empty glyph with no rows and no advance, which RasteriseFont passes over.
MonoGlyph LoadMono(FT_Face face, char32_t ch) {
  MonoGlyph g;
  if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return g;
  const FT_GlyphSlot slot = face->glyph;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(slot->bitmap.width);
  g.rows = static_cast<int>(slot->bitmap.rows);
  // Advances come in 64ths of a pixel; adding 32 rounds to the nearest: 544, or 8.5 pixels,
  // becomes 9.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.ink.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
    // One-bit rows hold the leftmost pixel in the highest bit: x = 10 is byte 1, mask 0x20.
    for (int x = 0; x < g.width; ++x)
      if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) : row[x] >= 128)
        g.ink[static_cast<std::size_t>(y) * g.width + x] = 1;
  }
  return g;
}

}  // namespace

char32_t CodePageChar(std::uint8_t code) {
  // Only these 32 codes differ from Unicode; the others are their own character number.
  if (code >= 0x80 && code < 0xA0) return kHighHalf[code - 0x80];
  return code;
}

std::string DejaVu(const char* file) { return std::string(QOR_DEJAVU_DIR) + "/" + file; }

FontBitmap RasteriseFont(const std::string& ttfPath, int cellHeight, int maxSize, int widthPercent) {
  Library lib;
  Face face(lib.lib, ttfPath);

  // The largest size whose plain ASCII ink fits the cell; accents above capitals may
  // be cut, the body of the text never is.
  int size = maxSize > 0 ? std::min(maxSize, cellHeight + 4) : cellHeight + 4, baseline = cellHeight * 3 / 4;
  // Tries sizes downwards and stops at the first that fits. If none does, the face stays at the
  // last size tried and the baseline at three quarters of the cell.
  for (; size > 4; --size) {
    // Size 10 at 95 percent is 9 wide. The floor of 1 matters because FreeType takes a width of 0
    // to mean the same as the height.
    FT_Set_Pixel_Sizes(face.face, static_cast<FT_UInt>(std::max(1, size * widthPercent / 100)),
                       static_cast<FT_UInt>(size));
    int top = 0, bottom = 0;
    for (char32_t ch = 0x21; ch < 0x7F; ++ch) {
      const MonoGlyph g = LoadMono(face.face, ch);
      if (g.rows == 0) continue;
      top = std::max(top, g.top);
      bottom = std::min(bottom, g.top - g.rows);
    }
    if (top - bottom <= cellHeight) {
      // Splits the spare rows above and below: in a cell of 14, ink from 8 above to 2 below the
      // baseline leaves 4, so the baseline is row 10.
      baseline = top + (cellHeight - (top - bottom)) / 2;
      break;
    }
  }

  std::vector<MonoGlyph> glyphs(kCellCount);
  // All cells share one width, the widest need found. Starting at 1 keeps the range of the later
  // clamp valid.
  int width = 1;
  for (int k = 0; k < kCellCount; ++k) {
    const char32_t ch = CodePageChar(static_cast<std::uint8_t>(kFirstCell + k));
    if (ch == 0) continue;
    glyphs[k] = LoadMono(face.face, ch);
    width = std::max({width, glyphs[k].advance, std::max(0, glyphs[k].left) + glyphs[k].width});
  }
  // The game makes the space a sixth of the cell width.
  FT_Load_Char(face.face, U' ', FT_LOAD_TARGET_MONO);
  const int space = static_cast<int>((face.face->glyph->advance.x + 32) >> 6);
  // A space of 3 pixels thus asks for cells at least 18 wide.
  width = std::max(width, 6 * space);

  FontBitmap font;
  font.cellWidth = width;
  font.cellHeight = cellHeight;
  font.pixels.assign(static_cast<std::size_t>(width) * kCellCount * cellHeight, 255);
  for (int k = 0; k < kCellCount; ++k) {
    const MonoGlyph& g = glyphs[k];
    // Undefined codes and failed loads stay wholly background.
    if (g.advance == 0 && g.rows == 0) continue;
    std::uint8_t* cell = font.pixels.data() + static_cast<std::size_t>(k) * cellHeight * width;
    const int advance = std::clamp(g.advance, 1, width);
    for (int y = 0; y < cellHeight; ++y)
      for (int x = 0; x < advance; ++x) cell[static_cast<std::size_t>(y) * width + x] = 0;
    // Ink that would start left of the pen is moved to the cell's edge, as the width was measured
    // above.
    const int ox = std::max(0, g.left);
    for (int y = 0; y < g.rows; ++y) {
      const int cy = baseline - g.top + y;
      // Cells lie directly under one another, so a row outside this one would be drawn into its
      // neighbour.
      if (cy < 0 || cy >= cellHeight) continue;
      for (int x = 0; x < g.width; ++x) {
        const int cx = ox + x;
        if (cx >= width || !g.ink[static_cast<std::size_t>(y) * g.width + x]) continue;
        cell[static_cast<std::size_t>(cy) * width + cx] = 15;
      }
    }
  }
  return font;
}

struct TextPainter::Impl {
  // Declared before the face, so it is opened first and closed last.
  Library lib;
  Face face;
  Impl(const std::string& path, int size) : face(lib.lib, path) {
    FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(size));
  }
};

TextPainter::TextPainter(const std::string& ttfPath, int pixelSize)
    : impl_(std::make_unique<Impl>(ttfPath, pixelSize)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
TextPainter::~TextPainter() = default;

// Adds up the same rounded advances by which Draw moves its pen, and skips the same failed loads,
// so centred text comes out centred.
int TextPainter::Measure(std::string_view text) const {
  int w = 0;
  for (unsigned char c : text) {
    if (FT_Load_Char(impl_->face.face, CodePageChar(c), FT_LOAD_DEFAULT)) continue;
    w += static_cast<int>((impl_->face.face->glyph->advance.x + 32) >> 6);
  }
  return w;
}

void TextPainter::Draw(Canvas& canvas, int x, int baseline, std::string_view text, Rgb colour) const {
  FT_Face face = impl_->face.face;
  for (unsigned char c : text) {
    if (FT_Load_Char(face, CodePageChar(c), FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned y = 0; y < bm.rows; ++y)
      for (unsigned i = 0; i < bm.width; ++i) {
        // Coverage from 0 to 255, passed on as an opacity from 0 to 1.
        const int a = bm.buffer[static_cast<std::ptrdiff_t>(y) * bm.pitch + i];
        canvas.Blend(x + face->glyph->bitmap_left + static_cast<int>(i),
                     baseline - face->glyph->bitmap_top + static_cast<int>(y), colour, a / 255.0);
      }
    x += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
}

void TextPainter::DrawEmbossed(Canvas& canvas, int x, int baseline, std::string_view text, Rgb colour) const {
  // The shadow goes first so that the text covers it.
  Draw(canvas, x + 2, baseline + 2, text, {0, 0, 0});
  Draw(canvas, x, baseline, text, colour);
}

void WriteFonts(DataFolder& out) {
  // Sized so that our own texts fit the boxes the screens give them at 1024x768.
  struct FontFace {
    const char* path;
    const char* face;
    int cell;
    // 0 leaves the size to the cell height alone.
    int maxSize = 0;
    int widthPercent = 100;
  };
  static constexpr FontFace kFonts[] = {
      // The screens stack lines of the 14-pixel fonts 10 to 11 pixels apart: their ink keeps to
      // ten rows, narrowed a little more for the captions that share a row.
      {"gfx\\fonts\\eurostilecond14.bmp", "DejaVuSansCondensed.ttf", 14, 10, 95},
      {"gfx\\fonts\\eurostilecond14bold.bmp", "DejaVuSansCondensed-Bold.ttf", 14, 10, 95},
      {"gfx\\fonts\\eurostilecond24bold.bmp", "DejaVuSansCondensed-Bold.ttf", 24, 17, 90},
      {"gfx\\fonts\\eurostilecond10.bmp", "DejaVuSansCondensed.ttf", 10, 8, 95},
      {"gfx\\fonts\\eurostilecond20bold.bmp", "DejaVuSansCondensed-Bold.ttf", 20, 15, 90},
      {"gfx\\fonts\\eurostilecond18bold.bmp", "DejaVuSansCondensed-Bold.ttf", 18, 13, 90},
      {"gfx\\fonts\\arial8.bmp", "DejaVuSans.ttf", 8},
  };
  // Colour table for viewing the bitmap: white background, pale blank, dark ink.
  Palette table{};
  // The general grey comes first; the entries the font uses then replace it.
  for (int i = 0; i < 256; ++i) table[i] = {200, 200, 200};
  table[255] = {255, 255, 255};
  table[0] = {235, 235, 225};
  for (int i = 1; i < 16; ++i) {
    // Falls from 140 at 1 to 0 at 15, so ink shows black.
    const auto v = static_cast<std::uint8_t>(150 - i * 10);
    table[i] = {v, v, v};
  }
  for (const FontFace& entry : kFonts) {
    const FontBitmap font = RasteriseFont(DejaVu(entry.face), entry.cell, entry.maxSize, entry.widthPercent);
    // The picture is one cell wide and 223 cells high: 3122 rows for a 14-pixel font.
    out.Write(entry.path, EncodeBmp8(font.cellWidth, kCellCount * font.cellHeight, font.pixels, table));
  }
}

}  // namespace sample
