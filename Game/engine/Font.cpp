#include "engine/Font.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/Log.h"
#include "engine/CImageBase.h"
#include "engine/Drawable.h"
#include "engine/ImageFileReader.h"
#include "engine/TextRecord.h"

namespace {

// One step of the markup, shared by drawing, measuring and line counting.
struct Token {
  // kEnd is the default, so each early return of an untouched token ends the text, also where a
  // code is cut short by the terminator.
  enum Kind { kEnd, kChar, kSpace, kNewLine, kColour, kCallerColour } kind = kEnd;
  uint8_t code = 0;
  int32_t red = 0, green = 0, blue = 0;
};

// Moves p past the step it returns; at the end p stays, so another call gives kEnd again. Each
// byte is tested for zero before the one after it is read, so a code cut short never leads past
// the terminator.
Token NextToken(const uint8_t*& p) {
  Token t;
  const uint8_t c = *p;
  if (c == 0) return t;
  if (c == kTextEscape || c == '%') {
    const uint8_t n = p[1];
    if (n == 0) return t;
    if (n == ' ') {
      // The escape character itself; the blank is read as the next step.
      ++p;
      t.kind = Token::kChar;
      t.code = c;
      return t;
    }
    if (c == kTextEscape) {
      struct Named {
        uint8_t letter;
        int32_t r, g, b;
      };
      // These letters work only after kTextEscape. A letter not in the table falls through to the
      // three-digit form below.
      static constexpr Named kNamed[] = {{'Y', 208, 232, 248}, {'W', 255, 255, 255}, {'Z', 0, 0, 0},
                                         {'G', 0, 100, 0},     {'R', 240, 0, 0},     {'N', 255, 100, 100},
                                         {'M', 100, 255, 100}};
      if (n == kTextEscape) {
        p += 2;
        t.kind = Token::kCallerColour;
        return t;
      }
      for (const Named& named : kNamed) {
        if (named.letter == n) {
          p += 2;
          t.kind = Token::kColour;
          t.red = named.r;
          t.green = named.g;
          t.blue = named.b;
          return t;
        }
      }
    }
    // Three levels, blue first, each step 32; whatever the bytes are.
    if (p[2] == 0 || p[3] == 0) return t;
    t.kind = Token::kColour;
    // For example "%766" gives blue 7 * 32 = 224, green 6 * 32 = 192 and red 192.
    t.blue = (p[1] - '0') * 32;
    t.green = (p[2] - '0') * 32;
    t.red = (p[3] - '0') * 32;
    p += 4;
    return t;
  }
  // A backslash and the letter n, written as two characters, break the line. Any other character
  // after a backslash stands for itself, so a percent sign can be shown without starting a colour.
  if (c == '\\') {
    const uint8_t n = p[1];
    if (n == 0) return t;
    p += 2;
    if (n == 'n') {
      t.kind = Token::kNewLine;
    } else {
      t.kind = Token::kChar;
      t.code = n;
    }
    return t;
  }
  if (c == 0x0A || c == 0x0D) {
    // A second line-end byte directly after the first is swallowed with it, so CR LF is one break,
    // and so are two LFs in a row.
    ++p;
    if (*p == 0x0A || *p == 0x0D) ++p;
    t.kind = Token::kNewLine;
    return t;
  }
  ++p;
  if (c == 0x20 || c == 0xA0) {
    t.kind = Token::kSpace;
    return t;
  }
  t.kind = Token::kChar;
  t.code = c;
  return t;
}

}  // namespace

Font::Font() = default;

Font::~Font() {
  // The character pictures belong to the font and are deleted with it.
  ClearCharPictures();
  // GetFont never hands out a font that is gone.
  if (!path.empty() && GetFontDictionary().Find(path.c_str()) == this) GetFontDictionary().Insert(path.c_str(), nullptr);
}

// Packs one cell into bytes that each hold a run: the length less one in the high four bits, the
// level in the low four. Five pixels of level 3 become 0x43. Runs carry on from one row into the
// next within the glyph's width, so they can only be decoded with the same width.
std::unique_ptr<Glyph> EncodeGlyphCell(const uint8_t* cell, int32_t rowStride, int32_t w, int32_t h) {
  auto glyph = std::make_unique<Glyph>();
  // The width: one past the last column any row inks. Background is skipped eight pixels at a
  // time: most of a cell is background.
  int32_t width = 0;
  // Once a row reaches the full cell width no later row can widen the glyph, so the search stops.
  for (int32_t row = 0; row < h && width < w; ++row) {
    const uint8_t* r = cell + static_cast<size_t>(row) * rowStride;
    int32_t col = w;
    for (uint64_t eight = 0; col - 8 >= width; col -= 8) {
      // Reads backwards from the right edge. Eight bytes of 255 are all background; the loop keeps
      // at least eight pixels to the right of the width found so far, so no read starts before the
      // row.
      std::memcpy(&eight, r + col - 8, 8);
      if (eight != ~uint64_t{0}) break;
    }
    while (col > width && r[col - 1] == 255) --col;
    // col stops at the width found so far, so the width can only grow.
    width = col;
  }
  // A blank cell keeps no runs, but still gets an advance of one pixel.
  if (width == 0) {
    glyph->width = 1;
    return glyph;
  }
  glyph->width = width;
  // At most one run per pixel; a cell of the usual sizes fits on the stack.
  uint8_t local[4096];
  std::unique_ptr<uint8_t[]> big;
  uint8_t* runs = local;
  const size_t most = static_cast<size_t>(width) * h;
  if (most > sizeof local) {
    big = std::make_unique<uint8_t[]>(most);
    runs = big.get();
  }
  size_t count = 0;
  int32_t level = -1, length = 0;
  int32_t inkLeft = width, inkTop = h, inkRight = 0, inkBottom = 0;
  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* r = cell + static_cast<size_t>(row) * rowStride;
    for (int32_t col = 0; col < width; ++col) {
      const uint8_t v = r[col];
      // 255 is tested first, because its low four bits would otherwise read as level 15.
      const int32_t l = v == 255 ? 0 : (v & 0x0F);
      if (l != 0) {
        inkLeft = std::min(inkLeft, col);
        inkRight = std::max(inkRight, col + 1);
        inkTop = std::min(inkTop, row);
        inkBottom = row + 1;
      }
      // Sixteen is the longest run that fits, since length less one must stay within four bits.
      if (l == level && length < 16) {
        ++length;
      } else {
        // Level -1 means that no run has begun, so nothing is written before the first pixel.
        if (level >= 0) runs[count++] = static_cast<uint8_t>(((length - 1) << 4) | level);
        level = l;
        length = 1;
      }
    }
  }
  // The last run is still pending when the loops end. There is one, because a width above zero
  // means the cell has pixels.
  runs[count++] = static_cast<uint8_t>(((length - 1) << 4) | level);
  if (inkRight > 0) {
    glyph->inkLeft = inkLeft;
    glyph->inkTop = inkTop;
    glyph->inkRight = inkRight;
    glyph->inkBottom = inkBottom;
  }
  glyph->runCount = static_cast<int32_t>(count);
  glyph->runs = std::make_unique<uint8_t[]>(count);
  std::memcpy(glyph->runs.get(), runs, count);
  return glyph;
}

namespace {

// Reports nothing itself: the outcome goes into result, and Take turns a failure into a message.
DecodedFont DecodeFont(const char* file, int32_t height) {
  DecodedFont font;
  FileBytes probe;
  if (!file || !ReadDataFileBytes(file, probe)) {
    font.result = DecodedFont::kMissing;
    return font;
  }
  ImageFileReader bitmap;
  // Every glyph row must be there: the cells are read without further checks. The bytes
  // already read are the picture: the file is not read twice.
  const bool decoded = bitmap.LoadBytes(probe);
  probe = FileBytes();
  // The cells stand one below another, so the picture needs kGlyphCellCount times height rows.
  // Dividing the picture's height instead of multiplying avoids an overflow.
  if (!decoded || bitmap.bitsPerPixel != 8 || height <= 0 || bitmap.width <= 0 ||
      bitmap.height / kGlyphCellCount < height) {
    font.result = DecodedFont::kUnfit;
    return font;
  }
  font.result = DecodedFont::kDecoded;
  font.cellWidth = bitmap.width;
  font.glyphs.resize(256);
  font.glyphs[0x20] = std::make_unique<Glyph>();
  // The space has no cell of its own and takes a sixth of the cell width: 4 pixels in a cell 24
  // wide.
  font.glyphs[0x20]->width = font.cellWidth / 6;
  const uint8_t* base = bitmap.Lock();
  // The cells start at code 0x21, so 'A', 0x41, is cell 32. Codes below 0x20 get no glyph.
  for (int32_t k = 0; k < kGlyphCellCount; ++k)
    font.glyphs[0x21 + k] =
        EncodeGlyphCell(base + static_cast<size_t>(k) * height * bitmap.pitch, bitmap.pitch, font.cellWidth, height);
  return font;
}

}  // namespace

bool Font::Load(const char* file, int32_t height) { return Take(file, height, DecodeFont(file, height)); }

// A font whose file was missing is not registered, so GetFont does not find it through this call.
// One whose picture was unfit is registered but takes no glyphs; with none from before, it
// measures as zero and draws nothing.
bool Font::Take(const char* file, int32_t height, DecodedFont&& font) {
  if (font.result == DecodedFont::kMissing || font.result == DecodedFont::kNotRead) {
    ReportCriticalError("didnt find FONT : %s\n", file ? file : "");
    return false;
  }
  GetFontDictionary().Insert(file, this);
  path = file;
  if (font.result != DecodedFont::kDecoded) {
    // An empty or cut font would leave every text of the game blank: the player is told which.
    ReportCriticalError("bitmap error %s.", file);
    return false;
  }
  cellHeight = height;
  cellWidth = font.cellWidth;
  glyphs = std::move(font.glyphs);
  return true;
}

int32_t Font::CharWidth(uint8_t code) const {
  if (glyphs.empty()) return 0;
  const Glyph* g = glyphs[code].get();
  return g ? g->width : cellWidth;
}

int32_t Font::SpaceWidth() const { return glyphs.empty() || !glyphs[0x20] ? 0 : glyphs[0x20]->width; }

// Colour codes add nothing. Line breaks do not reset the sum, so a text of several lines measures
// as if it stood on one.
int Font::GetTextWidth(const char* text) const {
  if (!text || glyphs.empty()) return 0;
  int width = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  for (Token t = NextToken(p); t.kind != Token::kEnd; t = NextToken(p)) {
    if (t.kind == Token::kChar) width += CharWidth(t.code);
    else if (t.kind == Token::kSpace) width += SpaceWidth();
  }
  return width;
}

// Does not test the ink pixels against the destination: DrawGlyphs calls it only when the whole
// cell lies inside. In a 16-bit picture the ink takes the colour; in an 8-bit one the level itself
// is written and the colour is not used.
void Font::DrawRuns(const Glyph& glyph, int32_t x, int32_t y, uint8_t* base, int32_t pitch, int32_t bpp,
                    int32_t destWidth, int32_t destHeight, uint16_t colour) {
  int32_t col = 0, row = 0;
  // The advance of a code may have been changed by a character picture; the rows of the
  // cell are never left.
  for (int32_t i = 0; i < glyph.runCount && row < cellHeight; ++i) {
    const uint8_t run = glyph.runs[i];
    const int32_t level = run & 0x0F;
    for (int32_t n = (run >> 4) + 1; n > 0 && row < cellHeight; --n) {
      if (level != 0) {
        const int32_t px = x + col, py = y + row;
        if (bpp == 2) {
          auto* line = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(py) * pitch);
          line[px] = colour;
          // The shadow pixel goes one right and one down before the ink of the next row is drawn,
          // so later ink of the glyph covers it. It can leave the cell, hence its own edge test.
          if (shadowStyle && px + 1 < destWidth && py + 1 < destHeight)
            reinterpret_cast<uint16_t*>(base + static_cast<size_t>(py + 1) * pitch)[px + 1] = 0;
        } else {
          base[static_cast<size_t>(py) * pitch + px] = static_cast<uint8_t>(level);
          if (shadowStyle && px + 1 < destWidth && py + 1 < destHeight)
            base[static_cast<size_t>(py + 1) * pitch + px + 1] = 0;
        }
      }
      // Wraps at the glyph's width, which undoes the row-crossing runs of EncodeGlyphCell.
      if (++col >= glyph.width) {
        col = 0;
        ++row;
      }
    }
  }
}

int Font::DrawGlyphs(const char* text, int32_t x, int32_t y, const Rect* clip, CImageBase* destination,
                     uint16_t colour) {
  if (!text) return 0;
  if (!destination || glyphs.empty()) return x;
  const int32_t bpp = destination->bytesPerPixel;
  // Never write outside the destination, whatever clip rectangle the caller gave.
  Rect box{0, 0, destination->width, destination->height};
  if (clip) {
    box.left = std::max(box.left, clip->left);
    box.top = std::max(box.top, clip->top);
    box.right = std::min(box.right, clip->right);
    box.bottom = std::min(box.bottom, clip->bottom);
  }
  uint8_t* base = destination->Lock();
  if (!base || (bpp != 1 && bpp != 2)) {
    if (base) destination->Unlock();
    return x;
  }
  const int32_t pitch = destination->pitch;
  const int32_t startX = x;
  uint16_t current = colour;
  // What the recorder hears: the ink of each line on the back buffer, and a line whose glyphs
  // the box's sides left out.
  TextDrawRecorder* recorder = GetTextDrawRecorder();
  const bool onScreen = destination == Display::backBuffer;
  Rect ink{};
  uint16_t inkColour = colour;
  std::string shown;
  bool cut = false;
  const auto endLine = [&] {
    if (!recorder || !onScreen || ink.right <= ink.left) return;
    recorder->Drawn({text, ink, CurrentTextLayer(), inkColour, shadowStyle});
    ink = {};
  };
  const auto addInk = [&](const Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (ink.right <= ink.left) {
      ink = r;
      return;
    }
    ink = {std::min(ink.left, r.left), std::min(ink.top, r.top), std::max(ink.right, r.right),
           std::max(ink.bottom, r.bottom)};
  };
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  for (Token t = NextToken(p); t.kind != Token::kEnd; t = NextToken(p)) {
    switch (t.kind) {
      case Token::kColour:
        current = RgbTo16(t.red, t.green, t.blue);
        break;
      case Token::kCallerColour:
        current = colour;
        break;
      case Token::kNewLine:
        endLine();
        x = startX;
        y += cellHeight;
        break;
      case Token::kSpace:
        x += SpaceWidth();
        if (recorder) shown += ' ';
        break;
      case Token::kChar: {
        if (Drawable* picture = charPictures[t.code]) {
          picture->SetTarget(destination);
          picture->SetPosition(x, y);
          picture->Draw(0);
          if (recorder) addInk({x, y, x + CharWidth(t.code), y + cellHeight});
          x += CharWidth(t.code);
          break;
        }
        const Glyph* g = glyphs[t.code].get();
        if (!g) break;
        const bool rows = y >= box.top && y + cellHeight <= box.bottom;
        if (rows && x >= box.left && x + g->width <= box.right) {
          DrawRuns(*g, x, y, base, pitch, bpp, destination->width, destination->height, current);
          if (recorder) {
            if (ink.right <= ink.left) inkColour = current;
            addInk({x + g->inkLeft, y + g->inkTop, x + g->inkRight, y + g->inkBottom});
            shown += static_cast<char>(t.code);
          }
        } else if (rows && g->inkRight > g->inkLeft) {
          // Rows outside the box are a list scrolled past them; a side that leaves out ink is a cut.
          cut = true;
        }
        x += g->width;
        break;
      }
      case Token::kEnd:
        break;
    }
  }
  destination->Unlock();
  endLine();
  if (recorder && cut) recorder->Cut({text, shown, GetTextWidth(text), box.right - box.left});
  return x;
}

int Font::DrawStyled(const char* text, int32_t x, int32_t y, CImageBase* destination, uint16_t colour,
                     const Rect* clip, bool shadowed) {
  // DrawRuns reads this flag from the font, where it outlasts the call, so it is set anew for each
  // draw.
  shadowStyle = shadowed;
  return DrawGlyphs(text, x, y, clip, destination, colour);
}

int Font::DrawText(const char* text, int32_t x, int32_t y, CImageBase* d, uint16_t colour, const Rect* clip) {
  return DrawStyled(text, x, y, d, colour, clip, false);
}

// x is the middle of the text: a width of 51 starts it 25 pixels to the left.
int Font::DrawTextCentered(const char* text, int32_t x, int32_t y, CImageBase* d, uint16_t colour,
                           const Rect* clip) {
  return DrawStyled(text, x - GetTextWidth(text) / 2, y, d, colour, clip, false);
}

// x is the right edge, so the text starts its full width to the left.
int Font::DrawTextRight(const char* text, int32_t x, int32_t y, CImageBase* d, uint16_t colour, const Rect* clip) {
  return DrawStyled(text, x - GetTextWidth(text), y, d, colour, clip, false);
}

int Font::DrawTextShadowed(const char* text, int32_t x, int32_t y, CImageBase* d, uint16_t colour,
                           const Rect* clip) {
  return DrawStyled(text, x, y, d, colour, clip, true);
}

int Font::DrawTextCenteredShadowed(const char* text, int32_t x, int32_t y, CImageBase* d, uint16_t colour,
                                   const Rect* clip) {
  return DrawStyled(text, x - GetTextWidth(text) / 2, y, d, colour, clip, true);
}

int Font::DrawTextRightShadowed(const char* text, int32_t x, int32_t y, CImageBase* d, uint16_t colour,
                                const Rect* clip) {
  return DrawStyled(text, x - GetTextWidth(text), y, d, colour, clip, true);
}

// Wraps at blanks, carrying the unfinished word to the next line. With characters 10 wide, blanks
// 5 and a limit of 50, "abc defg" reaches 55 at the 'e'; a line is counted, the next begins with
// "de" at 20, and the result is 2.
int Font::CountWrappedLines(const char* text, int32_t maxWidth) const {
  if (!text) return 0;
  // The current word is kept as its width; characters past the word limit still widen
  // the line but no longer join the word.
  constexpr int32_t kWordLimit = 255;
  int lines = 0;
  int32_t lineWidth = 0, wordWidth = 0, wordLength = 0, blanks = 0;
  bool placed = false;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  for (Token t = NextToken(p); t.kind != Token::kEnd; t = NextToken(p)) {
    if (t.kind == Token::kNewLine) {
      ++lines;
      lineWidth = wordWidth = wordLength = blanks = 0;
      placed = false;
    } else if (t.kind == Token::kSpace) {
      lineWidth += SpaceWidth();
      wordWidth = wordLength = 0;
      ++blanks;
      // placed marks a line that holds something, if only a blank. It adds the last line at the
      // end, so "a" followed by a break counts as 1 and empty text as 0.
      placed = true;
    } else if (t.kind == Token::kChar) {
      const int32_t w = CharWidth(t.code);
      placed = true;
      lineWidth += w;
      if (wordLength < kWordLimit) {
        wordWidth += w;
        ++wordLength;
      }
      if (lineWidth > maxWidth) {
        ++lines;
        // With no blank on the line the word itself is split, and the current character starts the
        // next line.
        if (blanks == 0) {
          lineWidth = w;
          wordWidth = w;
          wordLength = 1;
        } else {
          lineWidth = wordWidth;
        }
        blanks = 0;
      }
    }
  }
  if (placed) ++lines;
  return lines;
}

// Returns true only when the text was shortened. A false result can also leave shown empty: for
// null text, or when a text that does not fit meets a buffer under 4 bytes, too small for the dots
// and the terminator.
bool Font::FitToWidth(const char* text, int32_t maxWidth, char* shown, size_t size) const {
  if (!shown || size == 0) return false;
  shown[0] = '\0';
  if (!text) return false;
  const size_t length = std::strlen(text);
  if (GetTextWidth(text) <= maxWidth && length < size) {
    std::memcpy(shown, text, length + 1);
    return false;
  }
  if (size < 4) return false;
  // Only characters that fit in the width less the three dots are kept, so the dots never pass
  // the box's edge; colour codes cost nothing and are copied whole.
  int32_t budget = maxWidth - 3 * CharWidth('.');
  size_t n = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  for (;;) {
    // Remembers where the step began, so a colour code or escape is copied with all its bytes and
    // never cut in the middle.
    const uint8_t* from = p;
    const Token t = NextToken(p);
    if (t.kind == Token::kEnd) break;
    int32_t w = 0;
    if (t.kind == Token::kChar) w = CharWidth(t.code);
    else if (t.kind == Token::kSpace) w = SpaceWidth();
    else if (t.kind == Token::kNewLine) break;
    const size_t bytes = static_cast<size_t>(p - from);
    // The last four bytes stay free for the dots and the terminator. If the box is narrower than
    // the dots, the budget is negative and the loop stops at the first step, leaving the dots
    // alone.
    if (w > budget || n + bytes > size - 4) break;
    std::memcpy(shown + n, from, bytes);
    n += bytes;
    budget -= w;
  }
  std::memcpy(shown + n, "...", 4);
  if (TextDrawRecorder* recorder = GetTextDrawRecorder())
    recorder->Cut({text, shown, GetTextWidth(text), maxWidth});
  return true;
}

void Font::SetCharPicture(const char* picturePath, uint8_t code) {
  // Needs a loaded font, and a code that already has a glyph, because the glyph holds the advance.
  if (code < 0x20 || glyphs.empty() || !glyphs[code]) return;
  delete charPictures[code];
  auto* picture = new Drawable(picturePath);
  picture->ReloadImage();
  picture->SetFrameCount(1);
  charPictures[code] = picture;
  // Measuring and drawing both take the advance from the glyph, so the picture's width has to be
  // stored there.
  glyphs[code]->width = picture->GetWidth();
}

void Font::ClearCharPictures() {
  for (Drawable*& picture : charPictures) {
    delete picture;
    picture = nullptr;
  }
}

ResourceDictionary<Font>& GetFontDictionary() {
  // Fonts are global objects; the dictionary only points at them.
  static auto* dictionary = new ResourceDictionary<Font>;
  return *dictionary;
}

Font* GetFont(const char* file) { return GetFontDictionary().Find(file); }

const StartupFont kStartupFonts[kStartupFontCount] = {
    {"gfx\\fonts\\eurostilecond14.bmp", 14},     {"gfx\\fonts\\eurostilecond14bold.bmp", 14},
    {"gfx\\fonts\\eurostilecond24bold.bmp", 24}, {"gfx\\fonts\\eurostilecond10.bmp", 10},
    {"gfx\\fonts\\eurostilecond20bold.bmp", 20}, {"gfx\\fonts\\eurostilecond18bold.bmp", 18},
    {"gfx\\fonts\\arial8.bmp", 8}};

// Entry i belongs to kStartupFonts[i]. As global objects they keep their addresses, so pointers
// from GetFont stay good while the program runs.
Font StartupFontObjects[kStartupFontCount];

namespace {

// Main thread only: what the next LoadStartupFonts takes.
std::vector<DecodedFont> offeredStartupFonts;

}  // namespace

// Keeps the order of kStartupFonts and adds an entry even for a failed font, because
// LoadStartupFonts matches them by index.
std::vector<DecodedFont> DecodeStartupFonts() {
  std::vector<DecodedFont> fonts;
  for (const StartupFont& f : kStartupFonts) fonts.push_back(DecodeFont(f.path, f.cellHeight));
  return fonts;
}

// Replaces an earlier offer that was not yet taken.
void OfferStartupFonts(std::vector<DecodedFont> fonts) { offeredStartupFonts = std::move(fonts); }

void LoadStartupFonts() {
  // Taking the offer empties it, so a second call reads the files again instead of using results
  // whose glyphs were moved out.
  std::vector<DecodedFont> offered = std::exchange(offeredStartupFonts, {});
  for (int32_t i = 0; i < kStartupFontCount; ++i) {
    const StartupFont& f = kStartupFonts[i];
    // A font not decoded ahead is read here; a fault is reported here either way.
    if (static_cast<size_t>(i) < offered.size() && offered[i].result != DecodedFont::kNotRead)
      StartupFontObjects[i].Take(f.path, f.cellHeight, std::move(offered[i]));
    else
      StartupFontObjects[i].Load(f.path, f.cellHeight);
  }
}
