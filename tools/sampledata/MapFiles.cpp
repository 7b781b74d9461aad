#include "MapFiles.h"

#include <cstdint>
#include <cstdio>

#include "Bitmap.h"

namespace sample {

namespace {

struct TerrainDef {
  const char* key;
  const char* name;
  const char* factor;
};
// Terrains 0..10 in the game's order.
constexpr TerrainDef kTerrains[] = {
    {"TERRAIN_PLAINS", "Plains", "1.0"},  {"TERRAIN_FOREST", "Forest", "1.5"}, {"TERRAIN_MOUNTAIN", "Mountain", "2.5"},
    {"TERRAIN_DESERT", "Desert", "1.25"}, {"TERRAIN_MARSH", "Marsh", "2.0"},   {"TERRAIN_HILLS", "Hills", "1.75"},
    {"TERRAIN_JUNGLE", "Jungle", "2.25"}, {"TERRAIN_URBAN", "Urban", "1.25"},  {"TERRAIN_OCEAN", "Ocean", "1.0"},
    {"TERRAIN_RIVER", "River", "1.0"},    {"TERRAIN_NONE", "None", "1.0"}};

// 23 country colours, the sea, and the two boundary shades.
constexpr Rgb kScaleColours[26] = {
    {150, 60, 50},  {60, 90, 150},  {70, 120, 60},  {170, 140, 60}, {120, 70, 130}, {60, 130, 130}, {160, 100, 50},
    {110, 110, 110}, {140, 50, 90}, {90, 140, 90},  {180, 170, 110}, {80, 80, 160}, {150, 120, 90}, {100, 60, 40},
    {60, 100, 80},  {170, 90, 110}, {120, 150, 60}, {90, 70, 100},  {190, 130, 80}, {70, 110, 170}, {140, 140, 60},
    {110, 50, 50},  {130, 100, 150}, {40, 70, 120}, {30, 30, 30},   {80, 80, 80}};

std::string ColourScales() {
  std::string out;
  char line[96];
  for (int s = 0; s < 26; ++s) {
    const char* kind = s < 23 ? "country" : (s == 23 ? "sea" : "boundary");
    std::snprintf(line, sizeof line, "Scale %d (%s)\r\nRed;Green;Blue;Row\r\n", s, kind);
    out += line;
    // Dark at row 0 through the colour itself to a pale tint at row 64.
    const Rgb c = kScaleColours[s];
    const Rgb steps[4] = {Scale(c, 0.35), c, Mix(c, {255, 255, 255}, 0.35), Mix(c, {255, 255, 255}, 0.7)};
    const int rows[4] = {0, 24, 44, 64};
    for (int e = 0; e < 4; ++e) {
      std::snprintf(line, sizeof line, "%d;%d;%d;%d\r\n", steps[e].r, steps[e].g, steps[e].b, rows[e]);
      out += line;
    }
  }
  return out;
}

std::string TerrainTypes() {
  std::string out = "Id;Name;Factor\r\n";
  for (int t = 0; t < 11; ++t) out += std::to_string(t) + ";" + kTerrains[t].name + ";" + kTerrains[t].factor + "\r\n";
  return out;
}

// The texture palette: 0 leaves the map untouched; marks in dark and light shades.
Palette TilePalette() {
  Palette p{};
  const Rgb marks[] = {{0, 0, 0},      {30, 70, 30},   {60, 110, 50},  {90, 80, 70},   {200, 190, 170},
                       {190, 160, 90}, {150, 120, 70}, {50, 80, 90},   {100, 90, 60},  {20, 90, 40},
                       {80, 80, 80},   {150, 150, 150}};
  for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = i < 12 ? marks[i] : Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
  // Colour 0 is never drawn; the named colours stand exactly at the end, as in every palette.
  p[0] = {255, 0, 255};
  const Rgb named[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int i = 0; i < 5; ++i) p[static_cast<size_t>(251 + i)] = named[i];
  return p;
}

uint32_t Hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  return v ^ (v >> 16);
}

// One 32 x 32 texel of terrain t, variant v, at (x, y) of the tile.
uint8_t Texel(int t, int v, int x, int y) {
  const uint32_t h = Hash(static_cast<uint32_t>((t * 4 + v) * 1024 + y * 32 + x));
  switch (t) {
    case 1: return h % 23 == 0 ? 1 : (h % 41 == 0 ? 2 : 0);                          // forest: tree dots
    case 2: return (x + y + v * 5) % 11 == 0 ? 3 : ((x - y + 64) % 13 == 0 ? 4 : 0);  // mountain: ridges
    case 3: return (y + (x / 6 + v) % 3) % 7 == 0 && h % 3 != 0 ? 5 : 0;             // desert: dunes
    case 4: return y % 6 == v % 6 && (x + v) % 8 < 5 ? 7 : 0;                        // marsh: reeds
    case 5: return (x - 16) * (x - 16) / 16 + y % 9 == 8 ? 6 : 0;                    // hills: arcs
    case 6: return h % 7 == 0 ? 9 : (h % 11 == 0 ? 1 : 0);                           // jungle: dense dots
    case 7: return x % 8 == 0 || y % 8 == 0 ? 10 : (h % 17 == 0 ? 11 : 0);           // urban: blocks
    default: return 0;
  }
}

}  // namespace

void WriteMapFiles(DataFolder& out) {
  out.WriteText("map\\colorscales.csv", ColourScales());
  out.WriteText("map\\terrain types.csv", TerrainTypes());
  // One column of four variants per terrain 0..10.
  const int width = 11 * 32, height = 4 * 32;
  std::vector<std::uint8_t> px(static_cast<size_t>(width) * height, 0);
  for (int t = 0; t < 11; ++t)
    for (int v = 0; v < 4; ++v)
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) px[static_cast<size_t>(v * 32 + y) * width + t * 32 + x] = Texel(t, v, x, y);
  const Palette palette = TilePalette();
  out.Write("map\\tiles.bmp", EncodeBmp8(width, height, px, palette));
  std::vector<std::uint8_t> indices(256);
  for (int i = 0; i < 256; ++i) indices[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
  out.Write("gfx\\palette\\tile.bmp", EncodeBmp8(16, 16, indices, palette));
}

std::vector<std::pair<std::string, std::string>> TerrainTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const TerrainDef& t : kTerrains) texts.emplace_back(t.key, t.name);
  return texts;
}

}  // namespace sample
