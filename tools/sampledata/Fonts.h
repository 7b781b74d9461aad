#pragma once
// Bitmap fonts rasterised from DejaVu with FreeType, and a painter that draws
// smooth text into our own pictures.
#include <memory>
#include <string>
#include <string_view>

#include "Bitmap.h"

namespace sample {

// The Unicode character of a byte of the game's 8-bit texts (Windows-1252); 0 for
// the codes that page leaves undefined.
char32_t CodePageChar(std::uint8_t code);

// The first character cell of a font bitmap is 0x21; cells run to 0xFF.
inline constexpr int kFirstCell = 0x21;
inline constexpr int kCellCount = 223;

struct FontBitmap {
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<std::uint8_t> pixels;  // cellWidth x (kCellCount * cellHeight), top-down
};

// Rasterises one face into the game's font bitmap layout: 255 background, 0 blank
// inside the glyph's advance, 15 ink. The size is the largest whose ink fits the cell, at
// most maxSize pixels when given; widthPercent narrows the glyphs against their height.
FontBitmap RasteriseFont(const std::string& ttfPath, int cellHeight, int maxSize = 0, int widthPercent = 100);

class TextPainter {
 public:
  TextPainter(const std::string& ttfPath, int pixelSize);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  int Measure(std::string_view text) const;
  // Draws with the baseline at y.
  void Draw(Canvas& canvas, int x, int baseline, std::string_view text, Rgb colour) const;
  void DrawCentred(Canvas& canvas, int cx, int baseline, std::string_view text, Rgb colour) const {
    Draw(canvas, cx - Measure(text) / 2, baseline, text, colour);
  }
  // Text with a soft dark drop shadow.
  void DrawEmbossed(Canvas& canvas, int x, int baseline, std::string_view text, Rgb colour) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::string DejaVu(const char* file);

void WriteFonts(DataFolder& out);

}  // namespace sample
