// The sample data folder's provinces, geography and graph read through the game's loader,
// and its adjacency table made again by the game's builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "WorldFiles.h"
#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/FileReadAhead.h"
#include "engine/Palette.h"
#include "world/AdjacencyBuilder.h"
#include "world/Geography.h"
#include "world/IdMap.h"
#include "world/ProvinceLocator.h"
#include "world/Map.h"
#include "world/MapPreload.h"
#include "world/MapOnScreen.h"
#include "world/Province.h"
#include "world/ProvinceMarkers.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = QOR_TEST_DATA_DIR;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t U32(const std::string& b, size_t off) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[off + i]);
  return v;
}

class SampleWorld : public worldtest::WorldFiles {
 protected:
  void SetUp() override {
    WorldFiles::SetUp();
    UseDataRoot(kData);
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    // The bounding boxes, as the map loads them at start-up.
    const std::string boxes = ReadAll(kData / "map" / "boundbox.tbl");
    ASSERT_EQ(boxes.size(), 16u * kProvinceCount);
    for (uint32_t p = 0; p < kProvinceCount; ++p)
      for (int k = 0; k < 4; ++k) GetProvince(p)->bounding_box[k] = static_cast<int32_t>(U32(boxes, 16 * p + 4 * k));
  }
  void TearDown() override {
    ClearGeographyLists();
    WorldFiles::TearDown();
  }
};

// The list the map draws its provinces from, kept from view to view, is the drawing order
// filtered by IsProvinceOnScreen for every view: moved, zoomed, across the seam and back.
TEST_F(SampleWorld, TheProvincesOnScreenAreThoseOnScreenInDrawingOrder) {
  CImage back(1024, 768, 16, kMemorySystem);
  CImage* const savedBack = Display::backBuffer;
  Display::backBuffer = &back;
  {
    Map map;
    ASSERT_TRUE(map.ReloadProvinces());
    map.CreateViewBuffer();
    struct View {
      int32_t x, y, zoom;
    } views[] = {{15000, 2400, 0}, {15032, 2400, 0}, {15032, 2432, 0}, {15000, 2400, 1}, {29900, 3000, 0},
                 {40, 3000, 2},    {20000, 11000, 3}, {0, 0, 0},         {15000, 2400, 0}, {15000, 2400, 0}};
    size_t seen = 0;
    for (const View& v : views) {
      map.SetZoom(v.zoom);
      map.ScrollTo(v.x, v.y);
      std::vector<uint32_t> expected;
      for (uint32_t i = 1; i < kMapProvinceCount; ++i)
        if (map.IsProvinceOnScreen(static_cast<int32_t>(map.GetDrawingOrder()[i])))
          expected.push_back(map.GetDrawingOrder()[i]);
      EXPECT_EQ(ProvincesOnScreen(map), expected) << v.x << "," << v.y << " zoom " << v.zoom;
      seen += expected.size();
    }
    EXPECT_GT(seen, 100u) << "the views show provinces";
    // A new drawing order is followed at once.
    ASSERT_TRUE(map.ReloadProvinces());
    std::vector<uint32_t> expected;
    for (uint32_t i = 1; i < kMapProvinceCount; ++i)
      if (map.IsProvinceOnScreen(static_cast<int32_t>(map.GetDrawingOrder()[i])))
        expected.push_back(map.GetDrawingOrder()[i]);
    EXPECT_EQ(ProvincesOnScreen(map), expected);
  }
  Display::backBuffer = savedBack;
}

TEST_F(SampleWorld, ReloadProvincesReadsEveryRowWithItsGeographyAndGraph) {
  Map map;
  ASSERT_TRUE(map.ReloadProvinces());
  EXPECT_TRUE(prompts.empty()) << prompts.front();

  int32_t naval = 0;
  for (uint32_t r = 0; r < kProvinceCount; ++r) {
    const Province& p = *GetProvince(r);
    ASSERT_EQ(p.GetId(), r);
    ASSERT_EQ(p.table_id, static_cast<int32_t>(r));
    // Naval indices in row order: a port's first, then a sea area's (which replaces it).
    int32_t expected = -1;
    if (p.port_sea_zone > 0) expected = naval++;
    if (p.area > kLakeArea) expected = naval++;
    ASSERT_EQ(p.naval_index, expected) << r;
    if (r == 0) continue;
    EXPECT_STREQ(p.GetName(), GetText(("PROV" + std::to_string(r)).c_str())) << r;
    // Fort and anti-aircraft points are not given in the sample: the box centre stands for them.
    const MapPoint centre = GetProvinceCenter(static_cast<int32_t>(r));
    EXPECT_EQ(p.fort_point.x, centre.x) << r;
    EXPECT_EQ(p.aa_point.y, centre.y) << r;
    // No list holds an id outside the provinces.
    for (int32_t i = 0; i < p.stored_neighbour_count; ++i)
      ASSERT_TRUE(p.neighbours[i].id >= 1 && p.neighbours[i].id < static_cast<int32_t>(kProvinceCount)) << r;
  }
  EXPECT_EQ(NavalIndexCount, naval);
  EXPECT_GT(naval, 600);
  EXPECT_NE(GetProvince(1)->GetName(), std::string("UNKNOWN STRING WANTED\n"));

  // A Bavarian province files under Germany and Europe.
  const int32_t bavaria = FindAreaIndex("Bavaria");
  ASSERT_FALSE(AreaProvinces[bavaria].IsEmpty());
  Province* first = AreaProvinces[bavaria].GetHead()->value;
  EXPECT_STREQ(GetRegionText(first->region), "Germany");
  EXPECT_STREQ(GetContinentText(first->continent), "Europe");
  EXPECT_TRUE(RegionProvinces[FindRegionIndex("Germany")].Contains(first));
  EXPECT_TRUE(ContinentProvinces[FindContinentIndex("Europe")].Contains(first));
  EXPECT_STREQ(GetRegionText(94), "Lake");
  EXPECT_STREQ(GetClimateText(first->climate), kClimateTable.Name(first->climate));

  // Bordering areas never share a colour.
  EXPECT_FALSE(AreaNeighbours[bavaria].IsEmpty());
  for (int32_t a = 1; a < kAreaCount; ++a)
    for (auto* n = AreaNeighbours[a].GetHead(); n; n = n->next) ASSERT_NE(AreaColours[a], AreaColours[n->value]) << a;

  // Drawing order: every province once, by the y of its army point.
  const uint32_t* order = map.GetDrawingOrder();
  std::set<uint32_t> seen(order, order + kProvinceCount);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kProvinceCount));
  for (uint32_t i = 1; i < kProvinceCount; ++i)
    ASSERT_LE(GetProvince(order[i - 1])->army_point.y, GetProvince(order[i])->army_point.y) << i;

  // The pseudo-provinces of the boundaries.
  EXPECT_EQ(GetProvince(2608)->colour, 24u);
  EXPECT_EQ(GetProvince(2611)->colour, 25u);
  EXPECT_EQ(GetProvince(2609)->visible, 1);
  EXPECT_EQ(GetProvince(2610)->visible, 0);
  EXPECT_EQ(GetProvince(0)->on_map, 0);
}

TEST_F(SampleWorld, TheBuilderMakesTheSampleTableOfItsIdMap) {
  Map map;
  ASSERT_TRUE(map.ReloadProvinces());
  const fs::path dir = qortest::FreshDir("-build");
  fs::create_directories(dir / "map");
  fs::copy_file(kData / "map" / "id.tbl", dir / "map" / "id.tbl");
  UseDataRoot(dir);
  ASSERT_TRUE(BuildAdjacencyTable(ProvinceArray, static_cast<int32_t>(kProvinceCount)));
  const std::string table = ReadAll(dir / "map" / "adjacent.tbl");
  ASSERT_EQ(table.size(), 188756u);
  EXPECT_TRUE(table == ReadAll(kData / "map" / "adjacent.tbl"));
  // Symmetric: q in p's list exactly when p is in q's.
  std::set<std::pair<uint32_t, uint32_t>> pairs;
  for (uint32_t p = 1; p < kProvinceCount; ++p)
    for (uint32_t e = U32(table, 4 * p); e < U32(table, 4 * (p + 1)); ++e) pairs.insert({p, U32(table, 10436 + 12 * e)});
  for (const auto& [p, q] : pairs) ASSERT_TRUE(pairs.count({q, p})) << p << " lists " << q;
  EXPECT_TRUE(prompts.empty());
}

// A scroll renders only the strip that comes into view; the picture must be the one a whole
// redraw at the new view makes: each direction, back and forth, across the seam, at each zoom,
// with the province borders drawn.
TEST_F(SampleWorld, AOneTileScrollDrawsWhatAWholeRedrawDraws) {
  CImage back(1024, 768, 16, kMemorySystem);
  CImage* const savedBack = Display::backBuffer;
  Display::backBuffer = &back;
  {
    Map map;
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.ReloadProvinces());
    map.CreateViewBuffer();
    map.ApplyMapMode(1, 0);
    Map::EnableProvinceSprites();
    const auto frame = [&] {
      for (uint32_t pass : {0u, 2u, 3u}) map.DrawPass(pass);
    };
    const auto picture = [&] {
      return std::vector<uint8_t>(back.surface, back.surface + static_cast<size_t>(back.pitch) * back.height);
    };
    struct Run {
      int32_t zoom, x, y;
      uint32_t flags;
      std::vector<std::pair<int32_t, int32_t>> steps;  // in tiles
    } runs[] = {
        {0, 15000, 2400, 0, {{1, 0}, {1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, -1}, {1, 1}, {-1, -1}}},
        {0, 15000, 2400, kDrawBorders, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
        {0, 29900, 3000, 0, {{1, 0}, {1, 0}, {-1, 0}, {-1, 0}}},
        {1, 15000, 2400, 0, {{-1, 0}, {1, 0}, {0, 1}, {0, -1}}},
        {3, 20000, 6000, 0, {{1, 0}, {0, -1}}},
    };
    for (const Run& run : runs) {
      map.SetDrawFlags(run.flags);
      map.SetZoom(run.zoom);
      map.ScrollTo(run.x, run.y);
      map.Invalidate();
      frame();
      for (const auto& [dx, dy] : run.steps) {
        const uint64_t rendered = map.GetTilesRendered();
        map.ScrollBy(dx * (32 << run.zoom), dy * (32 << run.zoom));
        frame();
        const std::string where = "zoom " + std::to_string(run.zoom) + " at " + std::to_string(map.GetOrigin().x) + "," +
                                  std::to_string(map.GetOrigin().y) + " after " + std::to_string(dx) + "," +
                                  std::to_string(dy);
        EXPECT_LE(map.GetTilesRendered() - rendered, 25u + 24u) << where;
        const std::vector<uint8_t> scrolled = picture();
        map.Invalidate();
        frame();
        EXPECT_TRUE(scrolled == picture()) << where;
      }
    }
    map.Shutdown();
  }
  DeleteAllPalettes();
  CreateProvinceArray();  // the fixture frees it
  Display::backBuffer = savedBack;
}

TEST_F(SampleWorld, TheMapLoadsEveryFileAndFindsEachProvinceUnderItsPoints) {
  Map map;
  ASSERT_TRUE(map.Load());
  ASSERT_TRUE(map.ReloadProvinces());
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  for (int32_t level = 0; level < kTileLevelCount; ++level) EXPECT_TRUE(ProvinceLocator::IsLevelLoaded(level));
  // The generator checked the levels whole and kept their check values: the load takes them on those.
  const CheckedTileLevels read = ProvinceLocator::ReadLevels();
  for (int32_t level = 0; level < kTileLevelCount; ++level) EXPECT_TRUE(read[level].knownGood) << level;
  // The colour scales run from dark to light; the terrain textures cover the land.
  for (int32_t s = 0; s < kColorScaleCount; ++s) {
    const ColorScaleEntry* e = map.GetColorScales()[s].entries;
    EXPECT_LT(e[0].red + e[0].green + e[0].blue, e[3].red + e[3].green + e[3].blue) << s;
    EXPECT_EQ(e[3].row, kColorScaleMaxRow) << s;
  }
  const TerrainTextures& textures = map.GetTerrainTextures();
  ASSERT_TRUE(textures.IsLoaded());
  EXPECT_EQ(textures.GetTiles()->frameCount, kTerrainTypeCount);
  ASSERT_TRUE(LoadTerrainTypes());
  EXPECT_STREQ(GetTerrainName(5), "Hills");
  EXPECT_GT(GetTerrainFactor(2), GetTerrainFactor(0));
  EXPECT_EQ(fs::file_size(kData / "map" / "incgrid.tbl"), 8u * 336960u);
  IdMap ids;
  ASSERT_TRUE(ids.Load("map\\id.tbl"));
  uint32_t textured = 0, matching = 0;
  for (uint32_t p = 1; p < kProvinceCount; ++p) {
    const GamePoint city = GetProvince(p)->city_point;
    EXPECT_EQ(ProvinceLocator::Lookup(city.x, city.y, 0), p) << "province " << p;
    // Sea and plains go untextured; other land has its terrain's column (where the tile's
    // centre lies in the same province).
    const uint32_t entry = textures.GetEntry(city.x / 32, city.y / 32);
    if (entry == kNoTerrainTexture) continue;
    ++textured;
    if (static_cast<int32_t>(entry & 0xFF) == GetProvince(p)->terrain) ++matching;
  }
  EXPECT_GT(textured, 100u);
  EXPECT_GT(matching, textured * 3 / 4);
  // Off the boundary lines the locator is the id map; on them, the province on the owner's side.
  uint32_t boundary = 0;
  for (int32_t y = 1; y < kMapHeight; y += 37)
    for (int32_t x = 0; x < kMapWidth; x += 13) {
      const int32_t id = ids.GetId(x, y);
      const uint32_t found = ProvinceLocator::Lookup(x, y, 0);
      if (id != kBoundaryPixelId) {
        ASSERT_EQ(found, static_cast<uint32_t>(id)) << x << "," << y;
      } else {
        ++boundary;
        EXPECT_TRUE(found == static_cast<uint32_t>(ids.GetId(x, y - 1)) || found == static_cast<uint32_t>(ids.GetId(x - 1, y)) ||
                    found == static_cast<uint32_t>(ids.GetId(x - 1, y - 1)))
            << x << "," << y;
      }
    }
  EXPECT_GT(boundary, 0u);
  map.Shutdown();
  DeleteAllPalettes();  // the program's palettes live until exit
  EXPECT_FALSE(ProvinceLocator::IsLevelLoaded(0));
  CreateProvinceArray();  // the fixture frees it
}

// The pixels of a loaded picture, with its size.
std::string PictureBytes(const Drawable& d) {
  const CImageBase* image = d.image;
  if (!image || !image->surface) return "none";
  std::string bytes = std::to_string(image->width) + "x" + std::to_string(image->height) + ":";
  for (int32_t y = 0; y < image->height; ++y) {
    const auto* row = image->surface + static_cast<size_t>(y) * static_cast<size_t>(image->pitch);
    bytes.append(reinterpret_cast<const char*>(row), static_cast<size_t>(image->width * image->bytesPerPixel));
  }
  return bytes;
}

// The start-up's read-ahead changes nothing of the loaded map: the same lookups at every zoom, the
// same terrain entries and neighbours, every record made, the same pictures, no fault; and every
// picture read ahead for the load is taken by it.
TEST_F(SampleWorld, AMapLoadedWithTheReadAheadIsTheMapLoadedWithout) {
  struct Loaded {
    std::vector<uint32_t> ids, entries, neighbours;
    std::vector<std::string> pictures;
  };
  Loaded loaded[2];
  for (const bool ahead : {false, true}) {
    std::optional<MapPreload> preload;
    if (ahead) preload.emplace();
    if (ahead) StartFileReadAhead(MapPreload::PicturesReadAhead());
    Map map;
    ASSERT_TRUE(map.Load());
    EXPECT_TRUE(prompts.empty()) << prompts.front();
    Loaded& l = loaded[ahead];
    if (ahead) {
      for (const std::string& name : MapPreload::PicturesReadAhead()) {
        FileBytes left;
        EXPECT_FALSE(TakeReadAheadFile(name.c_str(), left)) << name << " was read ahead for nothing";
      }
      EndFileReadAhead();
    }
    const ProvinceMarkers* markers = GetProvince(1)->GetMarkers();
    for (const Sprite* sprite : {&markers->storm, &markers->snow, &markers->city, &markers->rocket, &markers->circle,
                                 &markers->beach, &markers->supply})
      l.pictures.push_back(PictureBytes(*sprite));
    ASSERT_TRUE(map.GetTerrainTextures().GetTiles());
    l.pictures.push_back(PictureBytes(*map.GetTerrainTextures().GetTiles()));
    for (int32_t zoom = 0; zoom < kTileLevelCount; ++zoom)
      for (int32_t y = 1; y < kMapHeight; y += 97)
        for (int32_t x = 0; x < kMapWidth; x += 89) l.ids.push_back(ProvinceLocator::Lookup(x, y, zoom));
    for (int32_t column = 0; column < kTerrainTileColumns; column += 7)
      for (int32_t row = 0; row < kTerrainTileRows; row += 3) l.entries.push_back(map.GetTerrainTextures().GetEntry(column, row));
    ASSERT_EQ(ProvinceArraySize, kProvinceRecordCount);
    for (uint32_t p = 0; p < kProvinceRecordCount; ++p) {
      const Province* province = GetProvince(p);
      ASSERT_EQ(province->GetId(), p);
      l.neighbours.push_back(static_cast<uint32_t>(province->neighbour_count));
      l.neighbours.push_back(static_cast<uint32_t>(province->bounding_box[2]));
    }
    map.Shutdown();
    DeleteAllPalettes();  // the program's palettes live until exit
  }
  EXPECT_EQ(loaded[1].ids, loaded[0].ids);
  EXPECT_EQ(loaded[1].entries, loaded[0].entries);
  EXPECT_EQ(loaded[1].neighbours, loaded[0].neighbours);
  EXPECT_TRUE(loaded[1].pictures == loaded[0].pictures);
  EXPECT_EQ(std::count(loaded[0].pictures.begin(), loaded[0].pictures.end(), "none"), 0);
  EXPECT_LT(std::count(loaded[0].ids.begin(), loaded[0].ids.end(), 0u), static_cast<long>(loaded[0].ids.size() / 2));
  CreateProvinceArray();  // the fixture frees it
}

}  // namespace
