#include "engine/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/CImage.h"
#include "platform/ErrorPrompt.h"

namespace {

using namespace enginetest;

class FontTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    canvas = std::make_unique<CImage>(64, 40, 16, kMemorySystem);
    canvas->Fill(kPaper);
  }
  uint16_t At(int x, int y) { return Pixel16(*canvas, x, y); }
  // Columns of row y that are not paper, as a string of '#' and '.'.
  std::string Row(int y, int from = 0, int to = 64) {
    std::string s;
    for (int x = from; x < to; ++x) s += At(x, y) == kPaper ? '.' : '#';
    return s;
  }
  static constexpr uint16_t kPaper = 0x1234;
  std::unique_ptr<CImage> canvas;
};

TEST_F(FontTest, LoadsGlyphWidthsAndSpace) {
  EXPECT_EQ(font.cellWidth, 8);
  EXPECT_EQ(font.cellHeight, 10);
  EXPECT_EQ(font.GetGlyph(' ')->width, 1);  // 8 / 6
  EXPECT_EQ(font.GetGlyph(' ')->runCount, 0);
  EXPECT_EQ(font.GetGlyph('A')->width, 6);
  EXPECT_EQ(font.GetGlyph('.')->width, 2);
  EXPECT_EQ(font.GetGlyph('x')->width, 3);  // widened by its blank pixel
  EXPECT_EQ(font.GetGlyph(0x1F), nullptr);
  EXPECT_EQ(GetFont("GFX\\Fonts\\TEST.bmp"), &font);
  EXPECT_EQ(GetFont("gfx\\fonts\\other.bmp"), nullptr);
}

TEST(GlyphEncoding, RunsSplitAtSixteenAndCrossRows) {
  // One row of 17 ink pixels: 16 + 1.
  std::vector<uint8_t> row(17, 3);
  auto g = EncodeGlyphCell(row.data(), 17, 17, 1);
  ASSERT_EQ(g->runCount, 2);
  EXPECT_EQ(g->runs[0], 0xF3);
  EXPECT_EQ(g->runs[1], 0x03);
  // Blank-only cell in its first four columns: four wide, nothing drawn.
  std::vector<uint8_t> cell = {0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 255};
  g = EncodeGlyphCell(cell.data(), 6, 6, 2);
  EXPECT_EQ(g->width, 4);
  ASSERT_EQ(g->runCount, 1);
  EXPECT_EQ(g->runs[0], 0x70);  // eight blank pixels across both rows
  // Background throughout: width 1, no runs. Values above 15 act as their low bits.
  std::vector<uint8_t> empty(4, 255);
  g = EncodeGlyphCell(empty.data(), 2, 2, 2);
  EXPECT_EQ(g->width, 1);
  EXPECT_EQ(g->runCount, 0);
  std::vector<uint8_t> high = {0x21, 0x10};
  g = EncodeGlyphCell(high.data(), 2, 2, 1);
  ASSERT_EQ(g->runCount, 2);
  EXPECT_EQ(g->runs[0], 0x01);
  EXPECT_EQ(g->runs[1], 0x00);
}

// The encoding written plainly: the width is one past the last column any row inks, then runs
// of at most sixteen equal levels over the rows, each row cut to that width.
std::string PlainEncoding(const std::vector<uint8_t>& cell, int stride, int w, int h) {
  int width = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cell[size_t(y) * stride + x] != 255) width = std::max(width, x + 1);
  if (width == 0) return "w1";
  std::string out = "w" + std::to_string(width) + ":";
  int level = -1, length = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t v = cell[size_t(y) * stride + x];
      const int l = v == 255 ? 0 : v & 0x0F;
      if (l == level && length < 16) {
        ++length;
        continue;
      }
      if (level >= 0) out += std::to_string((length - 1) << 4 | level) + ",";
      level = l;
      length = 1;
    }
  return out + std::to_string((length - 1) << 4 | level) + ",";
}

std::string Encoded(const Glyph* g) {
  if (!g) return "none";
  if (g->runCount == 0) return "w" + std::to_string(g->width);
  std::string out = "w" + std::to_string(g->width) + ":";
  for (int i = 0; i < g->runCount; ++i) out += std::to_string(g->runs[i]) + ",";
  return out;
}

TEST(GlyphEncoding, MatchesThePlainEncodingOnRandomCells) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 3000; ++trial) {
    // Cells up to the largest fonts', and now and then far larger.
    const bool large = trial % 50 == 0;
    const int w = 1 + int(rng() % (large ? 120 : 44)), h = 1 + int(rng() % (large ? 90 : 26));
    const int stride = w + int(rng() % 9);
    std::vector<uint8_t> cell(size_t(stride) * h, 255);
    const int ink = int(rng() % 101);
    // Each row inks only up to a column of its own, so that the width scan meets every case.
    for (int y = 0; y < h; ++y) {
      const int end = int(rng() % (w + 1));
      for (int x = 0; x < end; ++x)
        if (int(rng() % 100) < ink) cell[size_t(y) * stride + x] = uint8_t(rng() % 3 == 0 ? rng() % 4 : rng());
    }
    // Bytes past the cell's width are never read as ink.
    for (int y = 0; y < h; ++y)
      for (int x = w; x < stride; ++x) cell[size_t(y) * stride + x] = 1;
    const auto g = EncodeGlyphCell(cell.data(), stride, w, h);
    ASSERT_EQ(Encoded(g.get()), PlainEncoding(cell, stride, w, h)) << w << "x" << h << " stride " << stride;
  }
}

// Everything a start-up font holds, as text.
std::string FontState(const Font& f) {
  std::string out = f.path + " " + std::to_string(f.cellWidth) + "x" + std::to_string(f.cellHeight) + " ";
  out += f.HasGlyphs() ? "glyphs" : "no glyphs";
  for (int code = 0; code < 256 && f.HasGlyphs(); ++code) out += " " + Encoded(f.GetGlyph(uint8_t(code)));
  return out;
}

TEST_F(FontTest, StartupFontsDecodedAheadLoadAsReadAtTheirStep) {
  // The start-up fonts are the program's own: later cases of this program load them from the
  // sample folder once they find none, not this case's made-up glyphs.
  struct UnloadStartupFonts {
    ~UnloadStartupFonts() {
      for (Font& f : StartupFontObjects) {
        if (!f.path.empty() && GetFont(f.path.c_str()) == &f) GetFontDictionary().Insert(f.path.c_str(), nullptr);
        f.glyphs.clear();
        f.path.clear();
        f.cellWidth = f.cellHeight = 0;
      }
    }
  } unload;
  // The start-up fonts of this folder: glyphs of their own, one missing, one a cell short.
  auto writeFonts = [this](int variant) {
    for (int i = 0; i < kStartupFontCount; ++i) {
      std::string name = kStartupFonts[i].path;
      name = name.substr(name.rfind('\\') + 1);
      const auto file = dir / "gfx" / "fonts" / name;
      if (i == 2) {
        std::filesystem::remove(file);
        continue;
      }
      const int h = kStartupFonts[i].cellHeight;
      FontBitmap f(6 + i + variant, h, i == 4 ? 222 : 223);
      if (i != 4)
        for (int c = 0x21; c <= 0xFF; ++c) f.Block(uint8_t(c), 1 + (c + i + variant) % (5 + i), uint8_t(c % 15 + 1));
      WriteFile(file, f.Bmp());
    }
  };
  std::vector<std::string> prompts;
  platform::SetPromptHandler([&prompts](const std::string&, const std::string& text) {
    prompts.push_back(text);
    return platform::PromptAnswer::Ignore;
  });
  auto loadAll = [&prompts] {
    for (Font& f : StartupFontObjects) {
      f.glyphs.clear();
      f.path.clear();
      f.cellWidth = f.cellHeight = 0;
    }
    prompts.clear();
    LoadStartupFonts();
    std::vector<std::string> state;
    for (const Font& f : StartupFontObjects) state.push_back(FontState(f));
    return state;
  };

  writeFonts(0);
  const std::vector<std::string> read = loadAll();
  const std::vector<std::string> readPrompts = prompts;
  ASSERT_EQ(readPrompts.size(), 2u);
  EXPECT_NE(readPrompts[0].find("didnt find FONT : gfx\\fonts\\eurostilecond24bold.bmp"), std::string::npos);
  EXPECT_NE(readPrompts[1].find("bitmap error gfx\\fonts\\eurostilecond20bold.bmp"), std::string::npos);

  // Decoded on another thread: nothing is reported there, and loading them is loading the files
  // they were decoded from (changed since, to show which were loaded), with the same prompts.
  prompts.clear();
  std::vector<DecodedFont> decoded;
  std::thread([&decoded] { decoded = DecodeStartupFonts(); }).join();
  EXPECT_TRUE(prompts.empty());
  writeFonts(1);
  OfferStartupFonts(std::move(decoded));
  EXPECT_EQ(loadAll(), read);
  EXPECT_EQ(prompts, readPrompts);

  // An offer is taken once, and a withdrawn one not at all: later loads read the files as they are.
  const std::vector<std::string> changed = loadAll();
  EXPECT_NE(changed, read);
  OfferStartupFonts(DecodeStartupFonts());
  writeFonts(0);
  OfferStartupFonts({});
  EXPECT_EQ(loadAll(), read);
  platform::SetPromptHandler(nullptr);
}

TEST_F(FontTest, LoadFailuresLeaveAFontThatDrawsNothing) {
  std::string prompted;
  platform::SetPromptHandler([&](const std::string&, const std::string& text) {
    prompted += text;
    return platform::PromptAnswer::Ignore;
  });
  Font missing;
  EXPECT_FALSE(missing.Load("gfx\\fonts\\nothere.bmp", 10));
  EXPECT_NE(prompted.find("didnt find FONT : gfx\\fonts\\nothere.bmp"), std::string::npos);
  EXPECT_EQ(GetFont("gfx\\fonts\\nothere.bmp"), nullptr);

  // One cell short of the 223 the characters need.
  WriteFile(dir / "gfx" / "fonts" / "short.bmp", FontBitmap(8, 10, 222).Bmp());
  Font shortFont;
  EXPECT_FALSE(shortFont.Load("gfx\\fonts\\short.bmp", 10));
  EXPECT_EQ(GetFont("gfx\\fonts\\short.bmp"), &shortFont);  // registered, without glyphs
  EXPECT_FALSE(shortFont.HasGlyphs());
  EXPECT_EQ(shortFont.GetTextWidth("abc"), 0);
  EXPECT_EQ(shortFont.DrawText("abc", 5, 0, canvas.get(), 0), 5);
  EXPECT_EQ(shortFont.CountWrappedLines("abc", 100), 1);

  // A true-colour picture is not a font bitmap.
  BmpLayout s;
  s.width = 8;
  s.height = 2230;
  s.bits = 24;
  s.pixelData = Rows24(8, 2230, 255, 255, 255);
  WriteFile(dir / "gfx" / "fonts" / "rgb.bmp", MakeBmp(s));
  Font rgb;
  EXPECT_FALSE(rgb.Load("gfx\\fonts\\rgb.bmp", 10));
  // A cell height larger than the bitmap allows.
  Font tall;
  EXPECT_FALSE(tall.Load("gfx\\fonts\\test.bmp", 11));
  // An empty file is there but no font.
  WriteFile(dir / "gfx" / "fonts" / "empty.bmp", std::vector<uint8_t>());
  Font empty;
  EXPECT_FALSE(empty.Load("gfx\\fonts\\empty.bmp", 10));
  platform::SetPromptHandler(nullptr);
  // Each bad bitmap is named in the prompt.
  for (const char* name : {"short.bmp", "rgb.bmp", "test.bmp", "empty.bmp"})
    EXPECT_NE(prompted.find(std::string("bitmap error gfx\\fonts\\") + name), std::string::npos) << name << prompted;
}

struct WidthCase {
  const char* text;
  int width;
};

TEST_F(FontTest, MeasuresMarkupAsDrawn) {
  const WidthCase cases[] = {
      {"", 0},
      {"AB", 12},
      {"50% done", 6 + 6 + 5 + 1 + 24},   // a percent sign before a blank is literal
      {"%900AB", 12},                      // a colour code measures nothing
      {"\xA7R" "A\xA7\xA7" "B", 12},       // colour letters and the return to the caller's colour
      {"\xA7 A", 7 + 1 + 6},               // the escape byte before a blank is literal
      {"A\\nB", 12},                       // line breaks do not restart the sum
      {"A\r\nB", 12},
      {"\\\\", 4},                         // a backslash makes the next byte literal
      {"\\%", 5},
      {"\\\x01", 8},                       // ...even a code without a glyph (cell width)
      {"\x01", 8},
      {"A\xA0" "B", 13},                   // the non-breaking blank advances like a blank
      {"A%9", 6},                          // an escape cut short ends the text
      {"A\\", 6},
      {"A\xA7", 6},
  };
  for (const auto& c : cases) EXPECT_EQ(font.GetTextWidth(c.text), c.width) << c.text;
  EXPECT_EQ(font.GetTextWidth(nullptr), 0);
}

TEST_F(FontTest, PercentBeforeBlankDrawsALiteralPercent) {
  const uint16_t ink = RgbTo16(255, 255, 255);
  const int end = font.DrawText("50% done", 0, 0, canvas.get(), ink);
  EXPECT_EQ(end, 42);
  EXPECT_EQ(Row(0, 0, 20), "#################.##");
  EXPECT_EQ(At(12, 0), ink);  // the percent glyph
}

TEST_F(FontTest, ColourCodesChangeAndRestoreTheColour) {
  const uint16_t caller = RgbTo16(10, 20, 30);
  font.DrawText("%900A\xA7RB\xA7\xA7" "C%123D\xA7ZE", 0, 0, canvas.get(), caller);
  EXPECT_EQ(At(0, 0), RgbTo16(0, 0, 255));      // %900: blue 9*32 -> 255, green 0, red 0
  EXPECT_EQ(At(6, 0), RgbTo16(240, 0, 0));      // §R
  EXPECT_EQ(At(12, 0), caller);                 // §§ returns to the caller's colour, not black
  EXPECT_EQ(At(18, 0), RgbTo16(96, 64, 32));    // %123: red 3, green 2, blue 1
  EXPECT_EQ(At(24, 0), RgbTo16(0, 0, 0));       // §Z
  EXPECT_EQ(Row(0, 0, 31), std::string(30, '#') + ".");
}

TEST_F(FontTest, LineBreaksAndLiterals) {
  const uint16_t ink = RgbTo16(255, 255, 255);
  // Backslash-n: back to the starting x, one cell lower. CR LF is one break.
  EXPECT_EQ(font.DrawText("AB\\nC\r\nD", 4, 0, canvas.get(), ink), 10);
  EXPECT_EQ(Row(0, 0, 20), "....############....");
  EXPECT_EQ(Row(10, 0, 12), "....######..");
  EXPECT_EQ(Row(20, 0, 12), "....######..");
  EXPECT_EQ(Row(30, 0, 12), "............");
  canvas->Fill(kPaper);
  // Two backslashes draw one; a backslash before a percent sign draws it.
  EXPECT_EQ(font.DrawText("\\\\\\%A", 0, 0, canvas.get(), ink), 4 + 5 + 6);
  EXPECT_EQ(Row(0, 0, 16), "###############.");
  // A code without a glyph draws nothing and does not advance.
  EXPECT_EQ(font.DrawText("\x01\x02", 3, 0, canvas.get(), ink), 3);
  EXPECT_EQ(font.DrawText(nullptr, 3, 0, canvas.get(), ink), 0);
  EXPECT_EQ(font.DrawText("", 3, 0, canvas.get(), ink), 3);
}

TEST_F(FontTest, GlyphsOutsideTheClipAreSkippedWhole) {
  const uint16_t ink = RgbTo16(255, 255, 255);
  const Rect clip{0, 0, 17, 40};
  // The third glyph would end at 18, one past the clip: not drawn, and the text goes on.
  EXPECT_EQ(font.DrawText("AAA.", 0, 0, canvas.get(), ink, &clip), 20);
  EXPECT_EQ(Row(0, 0, 22), "############..........");
  canvas->Fill(kPaper);
  const Rect clipWide{0, 0, 18, 40};
  font.DrawText("AAA", 0, 0, canvas.get(), ink, &clipWide);
  EXPECT_EQ(Row(0, 0, 20), "##################..");
  // Vertically: a glyph whose cell passes the bottom is not drawn.
  canvas->Fill(kPaper);
  const Rect low{0, 0, 64, 9};
  font.DrawText("A", 0, 0, canvas.get(), ink, &low);
  EXPECT_EQ(Row(0, 0, 8), "........");
  // A clip larger than the destination still never writes outside it.
  canvas->Fill(kPaper);
  const Rect huge{-100, -100, 1000, 1000};
  EXPECT_EQ(font.DrawText("AAAAAAAAAAAA", 0, 35, canvas.get(), ink, &huge), 72);
  EXPECT_EQ(Row(35), std::string(64, '.'));
}

TEST_F(FontTest, ShadowFallsRightAndBelowUnderLaterInk) {
  const uint16_t ink = RgbTo16(255, 255, 255);
  font.DrawTextShadowed("x", 2, 2, canvas.get(), ink);
  EXPECT_EQ(At(2, 2), ink);
  EXPECT_EQ(At(3, 3), 0);
  EXPECT_EQ(At(3, 2), kPaper);
  // A shadow past the image's edge is not written.
  font.DrawTextShadowed("x", 63, 39, canvas.get(), ink, nullptr);
  // Solid glyphs: the shadow of every pixel is covered by the next row's ink, except
  // along the right and bottom edges.
  canvas->Fill(kPaper);
  font.DrawTextShadowed("A", 0, 0, canvas.get(), ink);
  EXPECT_EQ(At(5, 9), ink);
  EXPECT_EQ(At(6, 1), 0);
  EXPECT_EQ(At(1, 10), 0);
  EXPECT_EQ(At(0, 10), kPaper);
}

TEST_F(FontTest, CentredAndRightAlignedTexts) {
  const uint16_t ink = RgbTo16(255, 255, 255);
  font.DrawTextCentered("AB", 20, 0, canvas.get(), ink);
  EXPECT_EQ(Row(0, 12, 30), "..############....");
  canvas->Fill(kPaper);
  font.DrawTextRight("AB", 20, 0, canvas.get(), ink);
  EXPECT_EQ(Row(0, 6, 22), "..############..");
}

TEST_F(FontTest, DrawsLevelsIntoEightBitImages) {
  CImage eight(16, 12, 8, kMemorySystem);
  eight.Fill8(200);
  font.DrawText("x", 0, 0, &eight, 0xFFFF);
  EXPECT_EQ(Pixel8(eight, 0, 0), 1);
  EXPECT_EQ(Pixel8(eight, 1, 0), 200);
}

struct WrapCase {
  const char* text;
  int maxWidth;
  int lines;
};

TEST_F(FontTest, CountsWrappedLines) {
  const WrapCase cases[] = {
      {"", 100, 0},
      {"AAA", 100, 1},
      {"AAA ", 100, 1},
      {"AAA\nBBB", 100, 2},
      {"AAA\\nBBB", 100, 2},
      {"AAA\r\nBBB", 100, 2},
      {"AAA\n", 100, 1},
      {"AAAAAA", 24, 2},          // broken before the fifth character
      {"AAAAAAAAAAAA", 24, 3},
      {"AA AA", 24, 2},           // 12 + 1 + 12 > 24: the word moves down
      {"AA AA AA", 26, 2},
      {"AA A", 24, 1},
      {"%900AA\xA7RAA", 24, 1},    // colour codes add nothing
  };
  for (const auto& c : cases) EXPECT_EQ(font.CountWrappedLines(c.text, c.maxWidth), c.lines) << c.text;
  EXPECT_EQ(font.CountWrappedLines(nullptr, 10), 0);
  // A word far longer than the word limit counts without overrunning anything.
  const std::string longWord(8191, 'A');
  EXPECT_EQ(font.CountWrappedLines(longWord.c_str(), 60), 820);  // ten characters a line
}

TEST_F(FontTest, CharacterPicturesReplaceGlyphs) {
  const uint16_t ink = RgbTo16(255, 255, 255);
  font.SetCharPicture("gfx\\arrow.bmp", '#');  // 40 wide: four frames, drawn as one picture
  EXPECT_EQ(font.GetGlyph('#')->width, 40);
  EXPECT_EQ(font.GetTextWidth("A#A"), 52);
  EXPECT_EQ(font.DrawText("#A", 0, 0, canvas.get(), ink), 46);
  EXPECT_EQ(At(2, 0), RgbTo16(40, 0, 0));  // the picture's first frame
  EXPECT_EQ(At(40, 0), ink);
  font.ClearCharPictures();
  // The glyph keeps the picture's advance but never draws outside its cell.
  canvas->Fill(kPaper);
  EXPECT_EQ(font.DrawText("#", 0, 0, canvas.get(), ink), 40);
  EXPECT_EQ(Row(10), std::string(64, '.'));
}

}  // namespace
