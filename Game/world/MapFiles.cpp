/*
 * Reads the map's side tables: the colour scales, the terrain types with their factors, and the
 * terrain picture with its tile index; a few colour helpers and the list of landscape sprites
 * stand beside them. The terrain factors are shared file state that LoadTerrainTypes fills and
 * GetTerrainFactor reads, 1 until then. TerrainTextures::Load takes an index read ahead or has
 * ReadIndex read it, then keeps the picture's size in tiles, against which GetEntry checks each
 * entry it hands out. Missing or short data falls back to defaults, so lookups stay usable after a
 * failed load.
 */
#include "world/MapFiles.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/ExcelFile.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/MessagePump.h"
#include "core/TextDatabase.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "platform/FileSystem.h"
#include "world/MapPreload.h"

namespace {

// The position is the terrain number, and row t of the terrain file sets the factor of the same t,
// so the order must match the file.
constexpr const char* kTerrainKeys[kTerrainTypeCount] = {
    "TERRAIN_PLAINS", "TERRAIN_FOREST", "TERRAIN_MOUNTAIN", "TERRAIN_DESERT", "TERRAIN_MARSH", "TERRAIN_HILLS",
    "TERRAIN_JUNGLE", "TERRAIN_URBAN",  "TERRAIN_OCEAN",    "TERRAIN_RIVER",  "TERRAIN_NONE"};

double terrainFactors[kTerrainTypeCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Bends a channel so that dark values drop more than bright ones: 100 becomes about 66, 200 about
// 174. Only the upper end is capped.
double StoredChannel(double c) {
  const double v = 0.9 * c * (0.5 + 0.00234375 * c);
  return v >= 255.0 ? 255.0 : v;
}

}  // namespace

// The caller's array must hold kColorScaleCount scales. On a short file those already read stay,
// the rest keep their defaults, and the result is false.
bool ReadColorScales(const char* /*paletteName*/, ColorScale* scales) {
  for (int32_t s = 0; s < kColorScaleCount; ++s) scales[s] = ColorScale{};
  ExcelFile file("map\\colorscales.csv");
  if (!file.IsOpen()) return false;
  for (int32_t s = 0; s < kColorScaleCount; ++s) {
    bool complete = file.SkipLines(2);
    // Filled apart and copied only when complete, so a half-read scale never reaches the caller.
    ColorScale scale;
    for (ColorScaleEntry& e : scale.entries) {
      int row = 0;
      // Once a read fails, complete stops the remaining ones; the loop runs on over values that
      // are then discarded.
      complete = complete && file.ReadDouble(e.red) && file.ReadDouble(e.green) && file.ReadDouble(e.blue) &&
                 file.ReadInt(row);
      e.red = StoredChannel(e.red);
      e.green = StoredChannel(e.green);
      e.blue = StoredChannel(e.blue);
      // The row indexes a ramp of 65 rows.
      e.row = row < 0 ? 0 : (row > kColorScaleMaxRow ? kColorScaleMaxRow : row);
    }
    if (!complete) {
      ReportCriticalError("%s: bad colour scales (%s %d)\n", "map\\colorscales.csv", "ends in scale", s);
      return false;
    }
    scales[s] = scale;
  }
  return true;
}

// Starts from 1 for each terrain, so after a failure the rows not reached are neutral instead of
// left over from an earlier load.
bool LoadTerrainTypes() {
  for (double& f : terrainFactors) f = 1;
  ExcelFile file("map\\terrain types.csv");
  if (!file.IsOpen()) return false;
  file.SkipLines(1);
  for (int32_t t = 0; t < kTerrainTypeCount; ++t) {
    char name[256];
    double factor = 1;
    // The name is read only to get past it; the row's position decides the terrain.
    if (!file.SkipFields(1) || !file.ReadString(name) || !file.ReadDouble(factor)) {
      ReportCriticalError("%s: bad terrain types (%s %d)\n", "map\\terrain types.csv", "ends before terrain", t);
      return false;
    }
    terrainFactors[t] = factor;
    // Whatever else the row holds is not read.
    if (!file.AtLineStart()) file.SkipLines(1);
  }
  return true;
}

const char* GetTerrainKey(int32_t terrain) {
  return terrain >= 0 && terrain < kTerrainTypeCount ? kTerrainKeys[terrain] : "";
}

// Looked up on every call: a pointer kept from the text database dies when it reloads.
const char* GetTerrainName(int32_t terrain) {
  return terrain >= 0 && terrain < kTerrainTypeCount ? GetText(kTerrainKeys[terrain]) : "";
}

double GetTerrainFactor(int32_t terrain) {
  return terrain >= 0 && terrain < kTerrainTypeCount ? terrainFactors[terrain] : 1.0;
}

TerrainTextures::~TerrainTextures() { Free(); }

// Leaves the object as if never loaded: with the index empty, GetEntry answers kNoTerrainTexture.
// Calling it twice does no harm.
void TerrainTextures::Free() {
  delete tiles;
  tiles = nullptr;
  index.clear();
  pictureColumns = pictureRows = 0;
}

// Fails only when the picture is missing. A short index is reported but still gives true, the
// missing squares staying untextured.
bool TerrainTextures::Load() {
  Free();
  // Taken (or dropped) at once: a read-ahead serves this load only.
  std::optional<TerrainIndexFile> ahead = MapPreload::TakeTerrainIndex();
  if (!FileExists(kPicture)) return false;
  tiles = new Drawable(kPicture);
  const int32_t width = tiles->image ? tiles->image->width : 0;
  const int32_t height = tiles->image ? tiles->image->height : 0;
  const int32_t frames = width / 32;
  tiles->SetFrameCount(frames > 0 ? frames : 1);
  tiles->SetImagePalette(GetPalette("tile.bmp"));
  // Without a usable picture this is 0 and GetEntry turns down each entry, even though the
  // drawable has one frame.
  const uint32_t columns = static_cast<uint32_t>(frames > 0 ? frames : 0);
  const uint32_t rows = static_cast<uint32_t>(height > 0 ? height / 32 : 0);
  // The window gets its turn once the file is done with, as after every data file read.
  struct PumpOnReturn {
    ~PumpOnReturn() { PumpPendingMessage(); }
  } pump;
  TerrainIndexFile file = ahead ? std::move(*ahead) : ReadIndex();
  // ReadIndex only records the failure in its result; the global flag is set here, for a
  // read-ahead as well.
  if (file.openFailed) FileErrorFlag = 1;
  if (file.got < kTerrainIndexCount)
    ReportCriticalError("%s: bad terrain index (%s)\n", "map\\index.tbl", "missing or short");
  index = std::move(file.entries);
  pictureColumns = columns;
  pictureRows = rows;
  return true;
}

TerrainIndexFile TerrainTextures::ReadIndex() {
  TerrainIndexFile read;
  // Mapped rather than read: the table is large and read once.
  const platform::MappedDataFile file("map\\index.tbl");
  // An oversized file counts as not opened, so none of it is read.
  read.openFailed = !file.IsOpen() || file.Size() >= 0xFFFFFFFFu;
  if (!read.openFailed)
    read.got = file.Size() / 4 < kTerrainIndexCount ? static_cast<uint32_t>(file.Size() / 4) : kTerrainIndexCount;
  // Filled in full before reading, so a short file leaves the tail without texture and the index
  // always has its whole length.
  read.entries.assign(kTerrainIndexCount, kNoTerrainTexture);
  for (uint32_t i = 0; i < read.got; ++i) {
    const uint8_t* p = file.Data() + 4 * static_cast<size_t>(i);
    // Put together from little-endian bytes: 03 02 00 00 gives 0x0203. The cast keeps the top byte
    // from being shifted into a sign bit.
    read.entries[i] = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  return read;
}

uint32_t TerrainTextures::GetEntry(int32_t column, int32_t row) const {
  if (index.empty() || column < 0 || column >= kTerrainTileColumns || row < 0 || row >= kTerrainTileRows)
    return kNoTerrainTexture;
  // A tile outside the picture would be read past its pixels.
  const uint32_t v = index[static_cast<size_t>(column) * kTerrainTileRows + row];
  return (v & 0xFF) < pictureColumns && (v >> 8) < pictureRows ? v : kNoTerrainTexture;
}

// The squared distance; without the root it orders colours the same and stays whole.
int32_t ColourDistance(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The first of equally near colours wins. The -1 marks that nothing has been compared yet, and the
// fourth byte of an entry is ignored.
int32_t NearestPaletteColour(const uint8_t (*palette)[4], int32_t red, int32_t green, int32_t blue) {
  int32_t best = 0, bestDistance = -1;
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t d = ColourDistance(palette[i][0], palette[i][1], palette[i][2], red, green, blue);
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// The transfer function of CIE Lab. The straight piece near zero meets the cube root at 0.008856,
// where both give about 0.207.
double LabTransfer(double t) { return t >= 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

// Packs the paths into entries of kSpriteNameBytes, entry i starting at i * kSpriteNameBytes. With
// no files the buffer holds one placeholder but the result is 0, so the count cannot be taken from
// the buffer's size.
int32_t ListLandscapeSprites(std::vector<char>* names) {
  names->clear();
  const std::vector<std::string> files = platform::FindMatchingFiles("gfx\\map\\landscape\\*.bmp");
  auto add = [names](const char* text) {
    // An offset, not a pointer, because the resize may move the buffer.
    const size_t at = names->size();
    names->resize(at + kSpriteNameBytes, '\0');
    std::snprintf(names->data() + at, kSpriteNameBytes, "%s", text);
  };
  if (files.empty()) add(" No sprites found! ");
  for (const std::string& file : files) {
    char path[kSpriteNameBytes];
    // A name too long for its entry is cut, never run into the next one.
    std::snprintf(path, sizeof path, "gfx\\map\\landscape\\%s", file.c_str());
    add(path);
  }
  const int32_t count = static_cast<int32_t>(files.size());
  return count;
}
