/*
 * Checks how palettes are found, shared, loaded and turned into 16-bit colour tables. GetPalette
 * keeps one object per file name, so the tests compare pointers as well as entries. Small BMP
 * files are written into the fixture's folder before the lookup that reads them, since a palette
 * is filled when it is first requested. The tables depend on the display's pixel format and must
 * be rebuilt when that changes.
 */
#include "engine/Palette.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/ErrorPrompt.h"

using namespace enginetest;

namespace {

class PaletteTest : public DisplayFixture {
 protected:
  // A BMP in gfx\palette whose colour table has entry 2 = (r, g, b).
  void WritePaletteBmp(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    BmpLayout s;
    s.width = 4;
    s.height = 1;
    s.colours = GreyTable();
    // BMP colour tables store blue first, so the order is turned round here; the tests read
    // entries back as red, green, blue.
    s.colours[2] = {b, g, r, 0};
    s.pixelData = Rows8({{2, 2, 2, 2}});
    WriteFile(dir / "gfx" / "palette" / name, MakeBmp(s));
  }
};

TEST_F(PaletteTest, SharedByNameInAnyCase) {
  Palette* a = GetPalette("palette.act");
  EXPECT_EQ(GetPalette("palette.act"), a);
  EXPECT_EQ(GetPalette("PALETTE.ACT"), a);
  EXPECT_EQ(a->entries[200][0], 200);
}

TEST_F(PaletteTest, NamesPickTheFile) {
  WritePaletteBmp("flags.bmp", 10, 20, 30);
  WritePaletteBmp("terrain.BMP", 40, 50, 60);
  Palette* flags = GetPalette("flags");
  EXPECT_EQ(flags->entries[2][0], 10);
  EXPECT_EQ(flags->entries[2][2], 30);
  Palette* terrain = GetPalette("terrain.BMP");
  EXPECT_EQ(terrain->entries[2][1], 50);
  Palette pal;
  // A .pal name is refused and the entries stay zero.
  EXPECT_FALSE(pal.Load("colours.pal"));
  EXPECT_EQ(pal.entries[5][0], 0);
}

TEST_F(PaletteTest, MissingPaletteIsEnteredOnce) {
  std::string seen;
  platform::SetPromptHandler([&](const std::string&, const std::string& text) {
    seen = text;
    return platform::PromptAnswer::Ignore;
  });
  Palette* missing = GetPalette("nowhere.bmp");
  EXPECT_NE(seen.find("Palette 'gfx\\palette\\nowhere.bmp' not found!"), std::string::npos);
  seen.clear();
  EXPECT_EQ(GetPalette("nowhere.bmp"), missing);
  EXPECT_TRUE(seen.empty());
  // The handler holds a reference to the local string, so it must be unhooked before the test
  // returns.
  platform::SetPromptHandler(nullptr);
}

TEST_F(PaletteTest, ColourTablesInThreeShades) {
  Palette p;
  p.entries[5][0] = p.entries[5][1] = p.entries[5][2] = 255;
  p.entries[6][0] = 100;
  p.BuildColourTables();
  EXPECT_EQ(p.plainColours[5], 0xFFFFFFFFu);
  // White is 31, 63, 31 in 565; halved it is 15, 31, 15, or 0x7BEF, and each 32-bit table entry
  // holds the pixel twice.
  EXPECT_EQ(p.halfColours[5], 0x7BEF7BEFu);
  EXPECT_EQ(p.brightColours[5], 0xFFFFFFFFu);
  // Red 100 is 12 in five bits; the bright shade holds 18, half as much again.
  EXPECT_EQ(p.brightColours[6], 0x90009000u);
  EXPECT_EQ(p.Table(1), p.halfColours);
}

TEST_F(PaletteTest, NearestEntryPrefersTheLowerIndex) {
  Palette p;
  p.entries[7][1] = 255;
  p.entries[9][1] = 255;
  EXPECT_EQ(p.FindNearest(0, 255, 0), 7);
  p.entries[0][1] = 255;
  p.entries[7][1] = 0;
  EXPECT_EQ(p.FindNearest(0, 255, 0), 9) << "entry 0 is never chosen";
}

TEST_F(PaletteTest, FormatChangeRebuildsEveryPalette) {
  OpenDisplay();
  Palette* screen = GetPalette("palette.act");
  EXPECT_EQ(screen->plainColours[255], 0xFFFFFFFFu);
  EXPECT_EQ(screen->namedColourIndices[2], 255);
  // The masks must change before SetMode, which makes the existing palette rebuild its tables.
  backend->masks = platform::kMasks555;
  ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
  EXPECT_EQ(screen->plainColours[255], 0x7FFF7FFFu);
}

TEST_F(PaletteTest, OwnedPaletteLeavesTheDictionaryWhenDeleted) {
  auto* owned = new Palette("palette.act");
  EXPECT_EQ(GetPalette("palette.act"), owned);
  // Deleting must also drop the name, or the next lookup would return a dangling pointer.
  delete owned;
  Palette* fresh = GetPalette("palette.act");
  EXPECT_EQ(fresh->entries[9][0], 9);
}

}  // namespace
