#pragma once
// Bitmap fonts: glyphs cut from one 8-bit bitmap, kept as run-length masks and drawn in
// one colour, with in-line markup for colours, line breaks and literal characters. The
// same markup rules serve drawing, measuring and line counting.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceDictionary.h"
#include "engine/Display.h"
#include "engine/Rect.h"

class CImageBase;
class Drawable;

// The markup escape byte.
inline constexpr uint8_t kTextEscape = 0xA7;
// Characters 0x21 up to 0xFF have a cell in the font bitmap.
inline constexpr int32_t kGlyphCellCount = 223;

struct Glyph {
  // Run bytes: low four bits the level (0 blank), high four bits the run length - 1.
  std::unique_ptr<uint8_t[]> runs;
  int32_t runCount = 0;
  // The advance in pixels, and the pixels of each encoded row.
  int32_t width = 0;
  // The cell's inked pixels, right and bottom exclusive; empty for a glyph without ink.
  int32_t inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

// A font bitmap read and its glyphs encoded, without a word to the player yet.
struct DecodedFont {
  enum Result { kNotRead, kDecoded, kMissing, kUnfit } result = kNotRead;
  int32_t cellWidth = 0;
  std::vector<std::unique_ptr<Glyph>> glyphs;
};

class Font : public Display {
 public:
  Font();
  virtual ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Load(const char* path, int32_t cellHeight);
  // Load with the bitmap already read and encoded (as DecodeStartupFonts does): the same prompts
  // and the same font.
  bool Take(const char* path, int32_t cellHeight, DecodedFont&& decoded);

  int GetTextWidth(const char* text) const;
  int DrawGlyphs(const char* text, int32_t x, int32_t y, const Rect* clip, CImageBase* destination, uint16_t colour);
  int DrawText(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
               const Rect* clip = nullptr);
  int DrawTextCentered(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
                       const Rect* clip = nullptr);
  int DrawTextRight(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
                    const Rect* clip = nullptr);
  int DrawTextShadowed(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
                       const Rect* clip = nullptr);
  int DrawTextCenteredShadowed(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
                               const Rect* clip = nullptr);
  int DrawTextRightShadowed(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
                            const Rect* clip = nullptr);
  int CountWrappedLines(const char* text, int32_t maxWidth) const;
  // The text as a box maxWidth wide shows it, into shown (size bytes, at least 4): the whole text
  // when it fits; else the leading characters that fit beside the ellipsis "...", then the
  // ellipsis. Markup is kept and never split. True when the text was cut; the recorder hears of it.
  bool FitToWidth(const char* text, int32_t maxWidth, char* shown, size_t size) const;
  void SetCharPicture(const char* path, uint8_t code);
  void ClearCharPictures();

  // The advance of one character as measuring counts it: its glyph's width, or the cell
  // width when it has none; 0 for a font without glyphs.
  int32_t CharWidth(uint8_t code) const;
  int32_t SpaceWidth() const;
  const Glyph* GetGlyph(uint8_t code) const { return glyphs.empty() ? nullptr : glyphs[code].get(); }
  bool HasGlyphs() const { return !glyphs.empty(); }

  int32_t cellWidth = 0;
  // Empty until a bitmap was read: a font whose bitmap failed has no glyph table.
  std::vector<std::unique_ptr<Glyph>> glyphs;
  std::string path;
  int32_t cellHeight = 0;
  Drawable* charPictures[256] = {};
  bool shadowStyle = false;

 private:
  int DrawStyled(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour, const Rect* clip,
                 bool shadowed);
  void DrawRuns(const Glyph& glyph, int32_t x, int32_t y, uint8_t* base, int32_t pitch, int32_t bytesPerPixel,
                int32_t destWidth, int32_t destHeight, uint16_t colour);
};

// Encodes one glyph cell: rows of cellWidth bytes, rowStride apart.
std::unique_ptr<Glyph> EncodeGlyphCell(const uint8_t* cell, int32_t rowStride, int32_t cellWidth, int32_t cellHeight);

// The program-wide dictionary of loaded fonts by bitmap path, letter case ignored.
ResourceDictionary<Font>& GetFontDictionary();
// The font loaded from that path, or none.
Font* GetFont(const char* path);

// The fonts of the interface, loaded once at start-up.
inline constexpr int32_t kStartupFontCount = 7;
struct StartupFont {
  const char* path;
  int32_t cellHeight;
};
extern const StartupFont kStartupFonts[kStartupFontCount];
extern Font StartupFontObjects[kStartupFontCount];
// Loads every start-up font; the results are not checked, as a missing font was already
// reported. Takes the fonts offered, if any, instead of reading their bitmaps again.
void LoadStartupFonts();
// The start-up fonts' bitmaps read and encoded, in their order, on any thread: nothing is
// reported until they are loaded.
std::vector<DecodedFont> DecodeStartupFonts();
// What the next LoadStartupFonts takes (main thread); an empty list withdraws an offer.
void OfferStartupFonts(std::vector<DecodedFont> fonts);
