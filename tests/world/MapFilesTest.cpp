// The colour scales, the terrain types, the terrain textures and the builders' colour and
// sprite helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "WorldFiles.h"
#include "core/TextDatabase.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "world/MapFiles.h"
#include "world/MapPreload.h"
#include "core/File.h"

namespace {

using MapFiles = worldtest::WorldFiles;

// Writes count scales, each with a title line, a header line and the same entry four times. A test
// can ask for fewer than the full number and append its own last scale.
std::string Scales(int count, const char* entry) {
  std::string out;
  for (int s = 0; s < count; ++s) {
    out += "Scale " + std::to_string(s) + "\r\nRed;Green;Blue;Row\r\n";
    for (int e = 0; e < 4; ++e) out += entry;
  }
  return out;
}

TEST_F(MapFiles, ColourScalesAreReadThroughTheirCurve) {
  std::string text = Scales(25, "0;0;0;0\r\n");
  // Only the last scale has telling values. Its rows 70 and -3 lie outside the ramp, and 64 is the
  // highest row allowed.
  text += "Scale 25\r\nRed;Green;Blue;Row\r\n100;255;400;10\r\n0;0;0;70\r\n0;0;0;-3\r\n0;0;0;64\r\n";
  Put("map/colorscales.csv", text);
  ColorScale scales[kColorScaleCount];
  ASSERT_TRUE(ReadColorScales("palette.act", scales));
  const ColorScaleEntry& e = scales[25].entries[0];
  // The curve is 0.9 * c * (0.5 + 0.00234375 * c), so 100 becomes 66.09. Blue 400 would become
  // 517.5 and is cut to 255.
  EXPECT_DOUBLE_EQ(e.red, 0.9 * 100 * (0.5 + 0.00234375 * 100));
  EXPECT_DOUBLE_EQ(e.green, 0.9 * 255 * (0.5 + 0.00234375 * 255));
  EXPECT_DOUBLE_EQ(e.blue, 255.0);  // beyond 255 after the curve
  EXPECT_EQ(e.row, 10);
  // Rows beyond the ramp are held to it.
  EXPECT_EQ(scales[25].entries[1].row, 64);
  EXPECT_EQ(scales[25].entries[2].row, 0);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(MapFiles, AShortScaleFileIsReportedAndLeavesTheRestBlack) {
  // The file breaks off inside scale 3, whose first entry has two of its four fields.
  std::string text = Scales(3, "10;20;30;5\r\n") + "Scale 3\r\nRed;Green;Blue;Row\r\n10;20\r\n";
  Put("map/colorscales.csv", text);
  ColorScale scales[kColorScaleCount];
  // A value left in the array beforehand shows that the reader clears the scales it could not
  // fill.
  scales[4].entries[0].red = 99;
  EXPECT_FALSE(ReadColorScales("palette.act", scales));
  EXPECT_TRUE(Prompted("map\\colorscales.csv"));
  EXPECT_EQ(scales[2].entries[3].row, 5);
  // Scale 3 is black as well: the 10 and 20 that were there are not kept from the incomplete
  // entry.
  for (int s = 3; s < kColorScaleCount; ++s)
    for (const ColorScaleEntry& entry : scales[s].entries) {
      EXPECT_EQ(entry.red + entry.green + entry.blue, 0.0) << s;
      EXPECT_EQ(entry.row, 0) << s;
    }
}

TEST_F(MapFiles, TerrainTypesGiveFactorsAndTheirKeysNames) {
  std::string rows = "Id;Name;Factor\r\n";
  for (int t = 0; t < 11; ++t) rows += std::to_string(t) + ";T" + std::to_string(t) + ";" + std::to_string(t) + ".5\r\n";
  Put("map/terrain types.csv", rows);
  ASSERT_TRUE(LoadTerrainTypes());
  EXPECT_DOUBLE_EQ(GetTerrainFactor(0), 0.5);
  EXPECT_DOUBLE_EQ(GetTerrainFactor(10), 10.5);
  // Numbers beyond either end of the table give the neutral factor 1 instead of reading outside
  // it.
  EXPECT_DOUBLE_EQ(GetTerrainFactor(11), 1.0);
  EXPECT_DOUBLE_EQ(GetTerrainFactor(-1), 1.0);
  // The name shown comes from the text database through the terrain's key, so the T5 in the table
  // plays no part.
  EXPECT_STREQ(GetTerrainName(5), GetText("TERRAIN_HILLS"));
  EXPECT_STREQ(GetTerrainKey(0), "TERRAIN_PLAINS");
  EXPECT_STREQ(GetTerrainKey(10), "TERRAIN_NONE");
  EXPECT_STREQ(GetTerrainName(11), "");
  EXPECT_TRUE(prompts.empty());
  // A short table: the rows it has, factor 1 for the others.
  Put("map/terrain types.csv", "Id;Name;Factor\r\n0;Plains;2.5\r\n1;Forest;3\r\n");
  EXPECT_FALSE(LoadTerrainTypes());
  EXPECT_TRUE(Prompted("map\\terrain types.csv"));
  EXPECT_DOUBLE_EQ(GetTerrainFactor(1), 3.0);
  // The first load gave this type 2.5; getting 1 shows that a short table does not leave factors
  // from an earlier load behind.
  EXPECT_DOUBLE_EQ(GetTerrainFactor(2), 1.0);
}

// An 8-bit picture of 2 x 2 texture tiles.
std::string TilePicture() {
  // At 32 pixels to a tile side, 64 x 64 is two columns and two rows.
  const int w = 64, h = 64;
  std::string out = "BM";
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  // A file header of 14 bytes, an info header of 40 and 256 palette entries of 4 bytes put the
  // pixels at byte 1078. Numbers are written low byte first, as the format requires.
  u32(14 + 40 + 1024 + w * h), u32(0), u32(14 + 40 + 1024);
  u32(40), u32(w), u32(h), u16(1), u16(8), u32(0), u32(w * h), u32(2835), u32(2835), u32(256), u32(0);
  for (int i = 0; i < 256; ++i) u32(static_cast<uint32_t>(i * 0x010101));
  // Bitmap rows are padded to a multiple of 4 bytes; 64 already is one, so the pixels can be
  // written in one run.
  out.append(static_cast<size_t>(w * h), '\x05');
  return out;
}

TEST_F(MapFiles, TerrainTexturesNeedThePictureAndIgnoreTilesOutsideIt) {
  TerrainTextures textures;
  // Without the picture: no texture and no fault, the index not read.
  Put("map/index.tbl", "x");
  // A one-byte index would be reported as short if it were read, so the empty prompt list below
  // proves that it is not.
  EXPECT_FALSE(textures.Load());
  EXPECT_FALSE(textures.IsLoaded());
  EXPECT_EQ(textures.GetEntry(0, 0), kNoTerrainTexture);
  EXPECT_TRUE(prompts.empty());

  Put("map/tiles.bmp", TilePicture());
  std::string index;
  // The low byte is the column in the picture and the next byte the row: 0x101 is row 1, column 1,
  // while 0x002 and 0x200 are one beyond the last column and the last row.
  const uint32_t values[] = {0x000, 0x101, 0x002, 0x200, 0xFFFFFFFF};
  for (uint32_t v : values) AddU32(index, v);
  // The full index has 936 * 360 = 336960 entries; the rest are zero, the picture's first tile.
  index.resize(4 * 336960, '\0');
  Put("map/index.tbl", index);
  ASSERT_TRUE(textures.Load());
  ASSERT_NE(textures.GetTiles(), nullptr);
  EXPECT_EQ(textures.GetTiles()->frameCount, 2);
  EXPECT_EQ(textures.GetEntry(0, 0), 0x000u);
  EXPECT_EQ(textures.GetEntry(0, 1), 0x101u);
  EXPECT_EQ(textures.GetEntry(0, 2), kNoTerrainTexture);  // column 2 of a picture of 2
  EXPECT_EQ(textures.GetEntry(0, 3), kNoTerrainTexture);  // row 2 of a picture of 2
  EXPECT_EQ(textures.GetEntry(0, 4), kNoTerrainTexture);
  EXPECT_EQ(textures.GetEntry(935, 359), 0u);
  EXPECT_EQ(textures.GetEntry(936, 0), kNoTerrainTexture);
  // Asks about the index alone, since this load may also report the palette, which the test does
  // not supply.
  EXPECT_FALSE(Prompted("index.tbl"));

  // A short index: reported, the entries it lacks have no texture.
  index.resize(4 * 360 + 2);
  Put("map/index.tbl", index);
  ASSERT_TRUE(textures.Load());
  EXPECT_TRUE(Prompted("map\\index.tbl"));
  EXPECT_EQ(textures.GetEntry(0, 1), 0x101u);
  EXPECT_EQ(textures.GetEntry(1, 0), kNoTerrainTexture);
  textures.Free();
  EXPECT_FALSE(textures.IsLoaded());
  DeleteAllPalettes();  // the program's palettes live until exit
}

// Whether the index was read ahead by the start-up or by the load itself: the same entries, the
// same report of a short or missing index and the same failed-open mark.
TEST_F(MapFiles, TerrainTexturesTakeTheReadAheadIndexAsTheirOwn) {
  Put("map/tiles.bmp", TilePicture());
  std::string index;
  for (uint32_t v : {0x101u, 0x002u, 0x100u}) AddU32(index, v);
  const std::string full = index + std::string(4 * 336960 - index.size(), '\0');
  // A complete index, one of three entries (12 bytes), and none at all.
  const std::optional<std::string> files[] = {full, index, std::nullopt};
  {
    // The missing palette is reported once, at the first load.
    Put("map/index.tbl", full);
    TerrainTextures first;
    first.Load();
  }
  for (const std::optional<std::string>& file : files) {
    std::vector<uint32_t> entries[2];
    std::vector<std::string> reported[2];
    uint8_t fileError[2];
    // The flag doubles as the array index: 0 holds the results of the plain load, 1 those with the
    // index read ahead.
    for (const bool ahead : {false, true}) {
      if (file) {
        Put("map/index.tbl", *file);
      } else {
        std::filesystem::remove(root / "map/index.tbl");
        // The file was removed directly on disk, so remembered paths are dropped before the next
        // attempt to open it.
        platform::ClearPathCache();
      }
      // Prompts and the error flag are shared by all runs, so both are reset to keep one run's
      // reports out of the next.
      prompts.clear();
      FileErrorFlag = 0;
      std::optional<MapPreload> preload;
      // The preload has to exist before Load and stay alive during it; it is destroyed after the
      // textures at the end of the round.
      if (ahead) preload.emplace();
      TerrainTextures textures;
      ASSERT_TRUE(textures.Load());
      for (int32_t column = 0; column < 2; ++column)
        for (int32_t row = 0; row < 3; ++row) entries[ahead].push_back(textures.GetEntry(column, row));
      reported[ahead] = prompts;
      fileError[ahead] = FileErrorFlag;
    }
    EXPECT_EQ(entries[1], entries[0]);
    EXPECT_EQ(reported[1], reported[0]);
    EXPECT_EQ(fileError[1], fileError[0]);
    EXPECT_EQ(entries[0][0], file ? 0x101u : kNoTerrainTexture);
    EXPECT_EQ(entries[0][1], kNoTerrainTexture);  // column 2 of a picture of 2
    EXPECT_EQ(entries[0][2], file ? 0x100u : kNoTerrainTexture);
    // The complete index gives no report; a short or a missing one gives exactly one, since the
    // palette was already reported by the first load.
    EXPECT_EQ(reported[0].size(), file == full ? 0u : 1u);
  }
  FileErrorFlag = 0;
  DeleteAllPalettes();  // the program's palettes live until exit
}

TEST(MapBuilderHelpers, ColoursAndTheLabCurve) {
  // The distance is the sum of the squares, without a root: 3 * 3 + 4 * 4 + 0 = 25.
  EXPECT_EQ(ColourDistance(10, 20, 30, 13, 16, 30), 25);
  uint8_t palette[256][4] = {};
  palette[3][0] = 200, palette[7][0] = 200, palette[9][2] = 90;
  EXPECT_EQ(NearestPaletteColour(palette, 190, 0, 0), 3);  // 3 and 7 alike: the first
  // Entry 9 is at 10 * 10 = 100, black at 80 * 80 = 6400.
  EXPECT_EQ(NearestPaletteColour(palette, 0, 0, 80), 9);
  EXPECT_EQ(NearestPaletteColour(palette, 0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(LabTransfer(0.125), 0.5);
  // The boundary value itself belongs to the cube root; smaller values such as 0.008 take the
  // straight line, giving about 0.2002.
  EXPECT_DOUBLE_EQ(LabTransfer(0.008856), std::cbrt(0.008856));
  EXPECT_DOUBLE_EQ(LabTransfer(0.008), 7.787 * 0.008 + 16.0 / 116.0);
}

TEST_F(MapFiles, LandscapeSpritesAreListedByName) {
  std::vector<char> names;
  // With no sprites the count is 0 but the list still holds one record with a message, so the
  // number of sprites cannot be taken from the size of the list.
  EXPECT_EQ(ListLandscapeSprites(&names), 0);
  ASSERT_EQ(names.size(), kSpriteNameBytes);
  EXPECT_STREQ(names.data(), " No sprites found! ");
  Put("gfx/map/landscape/b.bmp", "x");
  Put("gfx/map/landscape/a.bmp", "x");
  Put("gfx/map/landscape/c.txt", "x");
  // The text file is left out, and a comes before b although b was written first.
  EXPECT_EQ(ListLandscapeSprites(&names), 2);
  ASSERT_EQ(names.size(), 2 * kSpriteNameBytes);
  EXPECT_STREQ(names.data(), "gfx\\map\\landscape\\a.bmp");
  // Names are stored in records of fixed size, so the second one starts at kSpriteNameBytes
  // whatever the length of the first.
  EXPECT_STREQ(names.data() + kSpriteNameBytes, "gfx\\map\\landscape\\b.bmp");
}

}  // namespace
