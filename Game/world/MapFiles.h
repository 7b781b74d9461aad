#pragma once
// The map's tables read beside the province tables: the colour scales the map modes turn
// into colour ramps, the terrain types with their factors and names, and the terrain
// texture tiles with the index that picks one per zoom-0 map tile.
#include <cstddef>
#include <cstdint>
#include <vector>

class Drawable;

inline constexpr int32_t kColorScaleCount = 26;
inline constexpr int32_t kColorScaleEntries = 4;
inline constexpr int32_t kColorScaleMaxRow = 64;
inline constexpr int32_t kTerrainTypeCount = 11;

struct ColorScaleEntry {
  double red = 0, green = 0, blue = 0;
  int32_t row = 0;
};
struct ColorScale {
  ColorScaleEntry entries[kColorScaleEntries];
};

// Reads map\colorscales.csv into 26 scales (the palette name is not used). Every channel c
// is kept as 0.9 c (0.5 + 0.00234375 c), at most 255; rows are held to 0..64. Scales the
// file does not reach stay black at row 0 and the short file is reported; false then.
bool ReadColorScales(const char* paletteName, ColorScale* scales);

// Reads map\terrain types.csv: the factor of terrains 0..10. A row the file lacks keeps
// factor 1 and the short file is reported; false then.
bool LoadTerrainTypes();
// The language text of the terrain's key (TERRAIN_PLAINS .. TERRAIN_NONE); "" outside 0..10.
const char* GetTerrainName(int32_t terrain);
const char* GetTerrainKey(int32_t terrain);
// 1 outside 0..10.
double GetTerrainFactor(int32_t terrain);

// Zoom-0 map tiles of 32 x 32 pixels, counted column by column.
inline constexpr int32_t kTerrainTileRows = 360;
inline constexpr int32_t kTerrainTileColumns = 936;
inline constexpr uint32_t kTerrainIndexCount = kTerrainTileRows * kTerrainTileColumns;
// An index entry that names no tile of map\tiles.bmp: the map tile has no texture.
inline constexpr uint32_t kNoTerrainTexture = 0xFFFFFFFFu;

// map\index.tbl as read, not yet checked against the picture: its first `got` entries, the rest
// kNoTerrainTexture. Reading it touches nothing shared, so the start-up reads it ahead.
struct TerrainIndexFile {
  std::vector<uint32_t> entries;
  uint32_t got = 0;
  // The file did not open (or is too large to address): as a failed open of any data file.
  bool openFailed = false;
};

class TerrainTextures {
 public:
  TerrainTextures() = default;
  ~TerrainTextures();
  TerrainTextures(const TerrainTextures&) = delete;
  TerrainTextures& operator=(const TerrainTextures&) = delete;

  static constexpr const char* kPicture = "map\\tiles.bmp";
  // When map\tiles.bmp opens: its picture in frames of 32 pixels with the palette
  // "tile.bmp", and map\index.tbl, whose entries outside the picture become
  // kNoTerrainTexture (as do the entries of a short index, which is reported). Without
  // the picture nothing is read and nothing reported; false then.
  bool Load();
  void Free();
  // Reads map\index.tbl, on any thread; Load takes such a read from the start-up's read-ahead.
  static TerrainIndexFile ReadIndex();
  bool IsLoaded() const { return tiles != nullptr; }
  Drawable* GetTiles() const { return tiles; }
  // The texture entry of the zoom-0 map tile at (column, row): the texture tile's column in
  // the low 8 bits and its row above them, or kNoTerrainTexture.
  uint32_t GetEntry(int32_t column, int32_t row) const;

 private:
  Drawable* tiles = nullptr;
  // As in the file; an entry naming a tile outside the picture's columns and rows has none.
  std::vector<uint32_t> index;
  uint32_t pictureColumns = 0, pictureRows = 0;
};

// Offline helpers of the map builders.
// The squared distance of two colours.
int32_t ColourDistance(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2);
// The nearest of 256 palette colours {red, green, blue, unused}; the first of equal distances.
int32_t NearestPaletteColour(const uint8_t (*palette)[4], int32_t red, int32_t green, int32_t blue);
// The CIE L*a*b* transfer: t^(1/3) from 0.008856 on, else 7.787 t + 16/116.
double LabTransfer(double t);
// The pictures gfx\map\landscape\*.bmp as names "gfx\map\landscape\<file>" of 256 bytes
// each; one entry " No sprites found! " when there is none. Returns the pictures found.
int32_t ListLandscapeSprites(std::vector<char>* names);
inline constexpr size_t kSpriteNameBytes = 256;
