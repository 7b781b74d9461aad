#include "MinimapPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "world/Geography.h"
#include "world/IdMap.h"
#include "world/Map.h"
#include "world/Province.h"

namespace sample {
namespace {

// The overview fits the sidebar below the panels: 208 x 80 keeps the map's 2.6 : 1.
constexpr int kWidth = 208;
constexpr int kHeight = 80;
// Each minimap pixel looks at this many map points in each direction.
constexpr int kSamples = 6;

constexpr Rgb kNoProvince{12, 18, 34};
constexpr Rgb kCoast{28, 34, 26};

Rgb LandColour(int terrain) {
  static const std::array<Rgb, 8> colours{{
      {128, 164, 84},   // clear
      {70, 124, 58},    // forest
      {150, 128, 104},  // mountain
      {214, 192, 124},  // desert
      {104, 134, 96},   // marsh
      {156, 156, 92},   // hills
      {48, 112, 50},    // jungle
      {176, 150, 140},  // urban
  }};
  return terrain >= 0 && terrain < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(terrain)]
                                                                     : colours[0];
}

// Open sea darkens toward the poles; lakes and rivers are lighter.
Rgb SeaColour(int terrain, int row) {
  const double fromEquator = std::abs(row + 0.5 - kHeight / 2.0) / (kHeight / 2.0);
  const Rgb sea = Mix({44, 96, 158}, {26, 58, 104}, fromEquator);
  return terrain == kTerrainRiver ? Mix(sea, {120, 170, 214}, 0.5) : sea;
}

struct Cell {
  bool land = false;
  bool none = true;
  Rgb colour = kNoProvince;
};

Canvas DrawOverview(const IdMap& ids) {
  std::vector<Cell> cells(static_cast<size_t>(kWidth) * kHeight);
  const int cellW = kMapWidth / kWidth, cellH = kMapHeight / kHeight;
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kWidth; ++col) {
      std::array<int, 11> votes{};
      int sea = 0, land = 0, seaTerrain = kTerrainOcean;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const int x = col * cellW + (2 * i + 1) * cellW / (2 * kSamples);
          const int y = row * cellH + (2 * j + 1) * cellH / (2 * kSamples);
          const Province* p = GetProvince(static_cast<uint32_t>(std::max(ids.GetId(x, y), 0)));
          if (!p || p->terrain < 0 || p->terrain >= TERRAIN_NONE) continue;
          if (p->IsSea()) {
            ++sea;
            if (p->terrain == kTerrainRiver) seaTerrain = kTerrainRiver;
          } else {
            ++land;
            ++votes[static_cast<size_t>(p->terrain)];
          }
        }
      Cell& cell = cells[static_cast<size_t>(row) * kWidth + col];
      if (land + sea == 0) continue;
      cell.none = false;
      cell.land = land > sea;
      if (cell.land) {
        const int terrain = static_cast<int>(std::max_element(votes.begin(), votes.begin() + 8) - votes.begin());
        cell.colour = LandColour(terrain);
      } else {
        cell.colour = SeaColour(seaTerrain, row);
      }
    }
  Canvas canvas(kWidth, kHeight, kNoProvince);
  auto at = [&](int col, int row) -> const Cell& {
    col = (col + kWidth) % kWidth;
    row = std::clamp(row, 0, kHeight - 1);
    return cells[static_cast<size_t>(row) * kWidth + col];
  };
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kWidth; ++col) {
      const Cell& cell = at(col, row);
      Rgb c = cell.colour;
      // A dark coastline keeps the continents readable at one pixel per 144 map pixels.
      if (cell.land && (!at(col - 1, row).land || !at(col + 1, row).land || !at(col, row - 1).land ||
                        !at(col, row + 1).land))
        c = Mix(c, kCoast, 0.55);
      // Never the transparent colour of 16-bit pictures.
      if (c == kKey) c.g = 254;
      canvas.Set(col, row, c);
    }
  return canvas;
}

// Twice the minimap's width, so an hour's shift of width / 24 to the left always covers
// it; tall enough for the seasons' vertical offsets (-10..20) above the minimap's 80 rows.
Canvas DrawDayMarker() {
  constexpr int w = 2 * kWidth, h = 130, equator = 65;
  Canvas canvas(w, h, kKey);
  for (int y = 0; y < h; ++y) {
    // Days grow longer down the picture; the season's offset picks the rows shown.
    const double halfDay = kWidth / 4.0 + kWidth / 8.0 * std::tanh((y - equator) / 30.0);
    for (int x = 0; x < w; ++x) {
      const double fromNoon = std::abs(std::fmod(x, static_cast<double>(kWidth)) - kWidth / 2.0);
      if (fromNoon <= halfDay) continue;
      // Every other pixel: the night shades the map beneath without hiding it.
      if ((x + y) % 2 == 0) canvas.Set(x, y, fromNoon - halfDay < 2 ? Rgb{200, 150, 60} : Rgb{14, 16, 44});
    }
  }
  return canvas;
}

}  // namespace

void WriteMinimapPictures(DataFolder& out) {
  const std::string previousRoot = platform::GetDataRoot();
  platform::SetDataRoot(out.Root());
  platform::ClearPathCache();
  std::string fault;
  platform::SetPromptHandler([&fault](const std::string&, const std::string& text) {
    if (fault.empty()) fault = text;
    return platform::PromptAnswer::Ignore;
  });
  IdMap ids;
  const bool loaded = ids.Load("map\\id.tbl");
  CreateProvinceArray();
  Canvas overview(1, 1);
  {
    Map map;
    map.ReloadProvinces();
    overview = DrawOverview(ids);
  }
  ClearGeographyLists();
  DestroyProvinceArray();
  platform::SetPromptHandler(nullptr);
  platform::SetDataRoot(previousRoot);
  platform::ClearPathCache();
  if (!loaded || !fault.empty()) throw std::runtime_error("minimap: " + (fault.empty() ? "no map\\id.tbl" : fault));
  const Bytes picture = EncodeBmp24(overview);
  const Bytes day = EncodeBmp24(DrawDayMarker());
  out.Write("gfx\\interface\\minimap.bmp", picture);
  out.Write("gfx\\interface\\minimap_day.bmp", day);
}

}  // namespace sample
