// Map modes, the colour ramps, the tile rendering into the view ring and the province markers:
// drawn headless into the view and back buffers and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "WorldFiles.h"
#include "country/Country.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Palette.h"
#include "military/Unit.h"
#include "support/Bmp8.h"
#include "support/ScopedService.h"
#include "support/Screenshot.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/MapView.h"
#include "world/NukeBlast.h"
#include "world/ProvinceEffectSprite.h"
#include "world/Province.h"
#include "world/ProvinceLocator.h"
#include "world/ProvinceMarkers.h"
#include "world/TileRecord.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

namespace fs = std::filesystem;
const fs::path kData = QOR_TEST_DATA_DIR;

// Stands in for the player that the map asks about its panel, units and country. The country stays
// null until a test sets it, as MapModes does with its local country.
class FakePlayer : public MapPlayer {
 public:
  bool IsMapPanelActive() const override { return true; }
  bool CanCommandUnit(const Unit*) const override { return true; }
  Country* GetCountry() override { return country; }
  Country* country = nullptr;
};

// The hook set in SetUp captures nothing and reads this pointer at each call, so a test can change
// the player at any time. Null is a valid state here, and TearDown restores it because the players
// are locals or fixture members.
FakePlayer* g_player = nullptr;

// A 1024 x 768 back buffer: the view is 800 x 768, 25 x 24 tiles, at zoom 0. Level 0 of the
// tiles is written by the test; the colour scales are the sample's.
class MapDraw : public worldtest::WorldFiles {
 protected:
  // The colour scale file has to be in place before ReloadColours, which builds the ramp the tests
  // compare with. Provinces then get one known look: with level 15, light 20 lands in ramp row 47
  // + 20 - 15 = 52, the row many tests expect.
  void SetUp() override {
    WorldFiles::SetUp();
    std::ifstream in(kData / "map" / "colorscales.csv", std::ios::binary);
    Put("map/colorscales.csv", std::string(std::istreambuf_iterator<char>(in), {}));
    // Held in an optional so that it starts after WorldFiles::SetUp and can be reset before
    // WorldFiles::TearDown.
    side.emplace();
    side->player = [] { return static_cast<MapPlayer*>(g_player); };
    map.CreateViewBuffer();
    map.ReloadColours();
    for (uint32_t id = 0; id < kProvinceRecordCount; ++id) {
      Province* p = GetProvince(id);
      p->visible = 1;
      p->colour = 2;
      p->colour_level = 15;
    }
  }
  // The tile levels, draw flags and palettes are held outside the fixture, so they are cleared
  // here or they would carry over into the next test.
  void TearDown() override {
    side.reset();
    g_player = nullptr;
    ProvinceLocator::FreeLevels();
    ProvinceLocator::SetDrawFlags(0);
    DeleteAllPalettes();
    WorldFiles::TearDown();
  }
  // A tile made of a single leaf: one province id and one light value for all its pixels, with the
  // two lists between them zero.
  static TileLeaves OneLeaf(uint16_t id, uint8_t light) { return {{id}, {0}, {0}, {light}}; }
  // Level 0: every tile the fill's record, except the given tiles.
  void PutLevel0(const TileLeaves& fill, const std::map<uint32_t, TileLeaves>& tiles = {}) {
    std::vector<uint8_t> data, record;
    ASSERT_TRUE(EncodeTile(fill, &data));
    std::string records(data.begin(), data.end()), out;
    // Offsets count from the start of the records. The fill's record comes first, so offset 0
    // makes a tile share it, and only the tiles given separately need a record of their own.
    std::vector<uint32_t> offsets(TileCount(0), 0);
    for (const auto& [tile, leaves] : tiles) {
      ASSERT_TRUE(EncodeTile(leaves, &record));
      offsets[tile] = static_cast<uint32_t>(records.size());
      records.append(record.begin(), record.end());
    }
    // The file is one 32-bit offset for each tile, then the total size of the records, then the
    // records. The first separate tile's offset therefore equals the length of the fill's record.
    for (uint32_t o : offsets) AddU32(out, o);
    AddU32(out, static_cast<uint32_t>(records.size()));
    Put("map/lightmap1.tbl", out + records);
    ProvinceLocator::LoadLevels();
  }
  // ScrollTo takes the centre of the view, so half of 800 x 768 is added to put the view's top
  // left corner at the given map point.
  void LookAt(int32_t originX, int32_t originY = 0) { map.ScrollTo(originX + 400, originY + 384); }
  // Runs the passes in the order 0, 2, 4, 3, with pass 3 last. Tests call it before reading the
  // ring or the back buffer.
  void Frame() {
    for (uint32_t pass : {0u, 2u, 4u, 3u}) map.DrawPass(pass);
  }
  // The ramp is stored row by row. Columns from 32 up are the fogged counterparts, so a province
  // colour such as 3 | 32 can be used as the column directly.
  uint16_t Ramp(int32_t row, uint32_t column) const { return map.GetColorRamp()[row * Map::kRampColumns + column]; }
  // View pixel (vx, vy) as the ring holds it.
  uint16_t ViewPixel(int32_t vx, int32_t vy) const {
    const CImage* v = map.GetViewBuffer();
    const MapPoint ring = map.GetRingOffset();
    // The view wraps around inside its buffer. With a ring offset of 32 and a width of 800, view
    // column 799 is at (32 + 799) % 800 = 31.
    const int32_t x = (ring.x + vx) % v->width, y = (ring.y + vy) % v->height;
    // The pitch is in bytes, so the row is found on the byte pointer before the cast to 16-bit
    // pixels.
    return reinterpret_cast<const uint16_t*>(v->surface + y * v->pitch)[x];
  }
  // Copies the buffer in memory order, without undoing the ring offset. A row here is pitch / 2
  // pixels long, which is the stride to use when indexing the result.
  std::vector<uint16_t> Ring() const {
    const CImage* v = map.GetViewBuffer();
    const auto* p = reinterpret_cast<const uint16_t*>(v->surface);
    return {p, p + v->pitch / 2 * v->height};
  }
  // Copies pixel by pixel, which leaves out any padding in the pitch, so pixel (x, y) is at y *
  // 1024 + x in the result.
  std::vector<uint16_t> Back() const {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < back.height; ++y)
      for (int32_t x = 0; x < back.width; ++x) out.push_back(BackPixel(x, y));
    return out;
  }
  // Takes screen coordinates, not view coordinates: the view starts 1024 - 800 = 224 pixels from
  // the left.
  uint16_t BackPixel(int32_t x, int32_t y) const { return reinterpret_cast<const uint16_t*>(back.surface + y * back.pitch)[x]; }

  // Members are built in this order and destroyed in reverse, so the back buffer is installed in
  // Display before the map is built and is still there when the map goes.
  CImage back{1024, 768, 16, 1};
  ScopedService<CImage> screen{Display::backBuffer, &back};
  Map map;
  ScopedService<Map> theMap{TheMap, &map};
  std::optional<qortest::ScopedLocalPlayerSide> side;
};

// The blast of a nuclear strike over a visible province, for a person to look at; hidden
// provinces show none, and it asks to go at its last frame.
TEST_F(MapDraw, ANuclearBlastOverAVisibleProvinceUntilItsLastFrame) {
  // The blast's picture and palette come from the sample data; without either one the test is
  // skipped, not failed.
  for (const char* name : {"gfx/map/nuke_blast.bmp", "gfx/palette/nuke_blast_palette.bmp"}) {
    std::ifstream in(kData / name, std::ios::binary);
    if (!in) GTEST_SKIP() << "no sample data";
    Put(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  PutLevel0(OneLeaf(1, 6));
  LookAt(0);
  Province* p = GetProvince(7);
  p->army_point = {400, 300};
  Frame();
  // The picture without a blast: changed() counts against it, and it is later written back to the
  // screen.
  const std::vector<uint16_t> ground = Back();
  NukeBlast blast(7);
  EXPECT_EQ(blast.frameCount, NukeBlast::kFrames);
  EXPECT_EQ(blast.currentFrame, 0);
  EXPECT_EQ(blast.ticksPerFrame, 5);
  blast.SetFrame(30);
  // Over the blast's square on the screen.
  const Point at = blast.GetScreenPoint();
  // changed() indexes the copied pixels without a bounds check, so the whole 48 x 48 square must
  // lie on the screen.
  ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x + 48 <= 1024 && at.y + 48 <= 768);
  // Counts the pixels of the square that differ from the bare ground, at most 48 * 48 = 2304. It
  // reads the back buffer afresh at each call.
  auto changed = [&] {
    int n = 0;
    const std::vector<uint16_t> now = Back();
    for (int32_t y = at.y; y < at.y + 48; ++y)
      for (int32_t x = at.x; x < at.x + 48; ++x)
        n += now[static_cast<size_t>(y) * 1024 + x] != ground[static_cast<size_t>(y) * 1024 + x];
    return n;
  };
  blast.Draw(0);
  EXPECT_GT(changed(), 200) << "the fireball stands over the province";
  EXPECT_TRUE(qortest::WritePng565(fs::path(QOR_TEST_BINARY_DIR) / "map_nuke_blast.png", Back(), 1024, 768));
  // Puts the bare ground back, so that the next count shows what the second Draw does and not what
  // is left of the first.
  for (int32_t y = 0; y < back.height; ++y)
    for (int32_t x = 0; x < back.width; ++x)
      reinterpret_cast<uint16_t*>(back.surface + y * back.pitch)[x] = ground[static_cast<size_t>(y) * 1024 + x];
  p->visible = 0;
  blast.Draw(0);
  EXPECT_EQ(changed(), 0) << "no blast over a province out of sight";
  EXPECT_NE(blast.HandleEvent(nullptr), kCloseMe);
  // The province is still out of sight here, so the request to close depends on the frame and not
  // on whether the blast can be seen.
  blast.SetFrame(NukeBlast::kFrames - 1);
  EXPECT_EQ(blast.HandleEvent(nullptr), kCloseMe);
}

// The guns firing at bombers: flak over the province's centre, raised by half its height, on
// frame 0 of 20 at five ticks a frame; half bright over a province out of sight, nothing over
// one the map does not draw, and it asks to go at its last frame.
TEST_F(MapDraw, FlakBurstsOverTheProvincesCentreWhileTheMapDrawsIt) {
  for (const char* name : {"gfx/map/flak.bmp", "gfx/palette/flak_palette.bmp"}) {
    std::ifstream in(kData / name, std::ios::binary);
    if (!in) GTEST_SKIP() << "no sample data";
    Put(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  PutLevel0(OneLeaf(1, 6));
  LookAt(0);
  Province* p = GetProvince(7);
  p->bounding_box[0] = 380, p->bounding_box[1] = 280, p->bounding_box[2] = 420, p->bounding_box[3] = 320;
  p->on_map = 1;
  p->visible = 1;
  Frame();
  const std::vector<uint16_t> ground = Back();
  FlakSprite flak(7);
  EXPECT_EQ(flak.frameCount, FlakSprite::kFrames);
  EXPECT_EQ(flak.currentFrame, 0);
  EXPECT_EQ(flak.ticksPerFrame, 5);
  EXPECT_EQ(flak.GetPosition().x, 400);
  EXPECT_EQ(flak.GetPosition().y, 300 - flak.GetHeight() / 2) << "raised by half its height";
  flak.SetFrame(2);
  const Point at = flak.GetScreenPoint();
  const int32_t w = flak.GetWidth(), h = flak.GetHeight();
  ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x + w <= 1024 && at.y + h <= 768);
  auto restore = [&] {
    for (int32_t y = 0; y < back.height; ++y)
      for (int32_t x = 0; x < back.width; ++x)
        reinterpret_cast<uint16_t*>(back.surface + y * back.pitch)[x] = ground[static_cast<size_t>(y) * 1024 + x];
  };
  // The burst's pixels that differ from the ground, and the sum of their brightness.
  auto burst = [&](long& brightness) {
    int n = 0;
    brightness = 0;
    const std::vector<uint16_t> now = Back();
    for (int32_t y = at.y; y < at.y + h; ++y)
      for (int32_t x = at.x; x < at.x + w; ++x) {
        const uint16_t v = now[static_cast<size_t>(y) * 1024 + x];
        if (v == ground[static_cast<size_t>(y) * 1024 + x]) continue;
        ++n;
        brightness += (v >> 11) + ((v >> 5) & 0x3F) / 2 + (v & 0x1F);
      }
    return n;
  };
  long bright = 0, dim = 0;
  flak.Draw(0);
  EXPECT_GT(burst(bright), 20) << "the bursts stand over the province";
  EXPECT_TRUE(qortest::WritePng565(fs::path(QOR_TEST_BINARY_DIR) / "map_flak.png", Back(), 1024, 768));
  restore();
  p->visible = 0;
  flak.Draw(0);
  EXPECT_GT(burst(dim), 20) << "out of sight too";
  EXPECT_LT(dim, bright) << "but at half brightness";
  restore();
  p->on_map = 0;
  flak.Draw(0);
  EXPECT_EQ(burst(dim), 0) << "nothing while the map does not draw the province";
  EXPECT_NE(flak.HandleEvent(nullptr), kCloseMe);
  flak.SetFrame(FlakSprite::kFrames - 1);
  EXPECT_EQ(flak.HandleEvent(nullptr), kCloseMe);
}

// Rows 0 to 3 hold the same four pale colours whatever the scale, in the normal and the fogged
// columns. Scales 0, 12 and 25 sample the first, a middle one and the last.
TEST_F(MapDraw, TheRampsFixedRowsAndTheBackground) {
  const uint16_t pale[4] = {RgbTo16(226, 220, 180), RgbTo16(233, 226, 190), RgbTo16(240, 232, 200),
                            RgbTo16(247, 238, 210)};
  for (uint32_t s : {0u, 12u, 25u})
    for (int32_t row = 0; row < 4; ++row) {
      EXPECT_EQ(Ramp(row, s), pale[row]) << s << " " << row;
      EXPECT_EQ(Ramp(row, 32 + s), pale[row]) << s << " " << row;
    }
  EXPECT_EQ(map.GetBackgroundColour(), RgbTo16(255, 245, 220));
  // Row 4 holds the background colour, read here through a fogged column.
  EXPECT_EQ(Ramp(4, 32 + 7), RgbTo16(255, 245, 220));
}

// A uniform tile (its neighbours the same) of light v shows ramp row 47 + v - level.
TEST_F(MapDraw, APixelShowsRampRow47PlusLightMinusLevel) {
  // Light 0 at level 31 gives 47 + 0 - 31 = 16 and light 63 at level 0 gives 110, the lowest and
  // highest rows tried. The last case uses fogged column 3 | 32 = 35 with row 47 + 40 - 15 = 72.
  struct Case {
    uint8_t light;
    int32_t level;
    uint32_t colour;
    int32_t row;
  } cases[] = {{20, 15, 3, 52}, {20, 0, 3, 67}, {0, 31, 12, 16}, {63, 0, 5, 110}, {40, 15, 3 | 32, 72}};
  for (const Case& c : cases) {
    PutLevel0(OneLeaf(7, c.light));
    GetProvince(7)->colour = c.colour;
    GetProvince(7)->colour_level = c.level;
    LookAt(3200, 3200);
    // The view stays at the same place between cases and a frame renders no tile that is already
    // in the ring, so without this the later cases would read the first one's pixels.
    map.Invalidate();
    Frame();
    // The first pixel, the last pixel of the first tile, one inside and the last pixel of the
    // view: a uniform tile must show no seam at any of them.
    for (auto [vx, vy] : {std::pair{0, 0}, {31, 31}, {400, 300}, {799, 767}})
      EXPECT_EQ(ViewPixel(vx, vy), Ramp(c.row, c.colour)) << int(c.light) << " " << c.level << " at " << vx;
    EXPECT_EQ(BackPixel(224 + 400, 300), Ramp(c.row, c.colour));
  }
}

// In the map's last row the blocks fade toward light 6 below: the bottom row is 7, not 30.
TEST_F(MapDraw, TheLastMapRowFadesTowardLight6) {
  PutLevel0(OneLeaf(7, 30));
  map.ScrollTo(3200 + 400, kMapHeight);
  map.Invalidate();
  Frame();
  // Taken from the origin the map really settled on, so the check holds however ScrollTo treats a
  // centre on the map's lower edge.
  const int32_t lastRowY = (kMapHeight - 32) - map.GetOrigin().y;
  EXPECT_EQ(ViewPixel(5, lastRowY), Ramp(47 + 30 - 15, 2));
  // A straight fade from 30 to 6 over 32 pixel rows has reached 30 - 24 * 31 / 32 = 6.75 in the
  // last one, which is expected as light 7.
  EXPECT_EQ(ViewPixel(5, lastRowY + 31), Ramp(47 + 7 - 15, 2));
}

// Changing a province's colour field does not by itself redraw anything. The test uses this: after
// the scroll, colour 12 marks the tiles rendered again and colour 3 those kept from before.
TEST_F(MapDraw, AOneTileScrollRendersOnlyTheNewColumn) {
  PutLevel0(OneLeaf(7, 20));
  GetProvince(7)->colour = 3;
  LookAt(3200, 3200);
  Frame();
  const std::vector<uint16_t> before = Ring();
  // The counter keeps running over the map's life, so the tests compare differences. One new
  // column of the view is 24 tiles.
  const uint64_t rendered = map.GetTilesRendered();
  GetProvince(7)->colour = 12;  // seen only where tiles are rendered again
  LookAt(3232, 3200);
  Frame();
  EXPECT_EQ(map.GetTilesRendered() - rendered, 24u);
  const std::vector<uint16_t> after = Ring();
  const int32_t pitch = map.GetViewBuffer()->pitch / 2;
  // The new last column lies where the old first column was: buffer columns 0..31.
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    const bool inColumn = static_cast<int32_t>(i % pitch) < 32;
    if (inColumn) EXPECT_EQ(after[i], Ramp(52, 12)) << i;
    else if (after[i] != before[i]) ++changed;
  }
  EXPECT_EQ(changed, 0u);
  EXPECT_EQ(ViewPixel(799, 0), Ramp(52, 12));
  // View column 767 is the last pixel before the new column, so it still shows the old colour 3.
  EXPECT_EQ(ViewPixel(767, 0), Ramp(52, 3));
  // Nothing changed: nothing rendered.
  Frame();
  EXPECT_EQ(map.GetTilesRendered() - rendered, 24u);
}

TEST_F(MapDraw, JumpsRenderEveryTileAndSmallerMovesTheirTiles) {
  PutLevel0(OneLeaf(7, 20));
  // A move of 128 pixels, four tiles, redraws all 25 * 24 = 600. The map is 936 * 32 = 29952
  // pixels around, so -29952 + 96 is a move of three columns. Moving by (64, 32) brings in two
  // columns and one row that share two tiles: 48 + 25 - 2 = 71.
  struct Case {
    int32_t dx, dy;
    uint64_t tiles;
  } cases[] = {{128, 0, 600}, {0, -128, 600}, {-29952 + 96, 0, 3 * 24}, {64, 32, 2 * 24 + 25 - 2}, {0, 0, 0}};
  LookAt(3200, 3200);
  Frame();
  for (const Case& c : cases) {
    // Each case starts from where the one before ended, so the origin is read again instead of
    // being assumed.
    const MapPoint o = map.GetOrigin();
    const uint64_t rendered = map.GetTilesRendered();
    LookAt(o.x + c.dx, o.y + c.dy);
    Frame();
    EXPECT_EQ(map.GetTilesRendered() - rendered, c.tiles) << c.dx << "," << c.dy;
  }
}

TEST_F(MapDraw, RowsAboveTheMapShowTheBackground) {
  PutLevel0(OneLeaf(7, 20));
  GetProvince(7)->colour = 3;
  LookAt(3200, -384);
  ASSERT_EQ(map.GetOrigin().y, -384);
  Frame();
  // With the origin at -384 the upper half of the view lies above the map; screen row 384 is the
  // first that shows a tile.
  for (int32_t y : {0, 200, 383}) EXPECT_EQ(BackPixel(500, y), map.GetBackgroundColour()) << y;
  EXPECT_EQ(BackPixel(500, 384), Ramp(52, 3));
}

TEST_F(MapDraw, NothingIsDrawnWhileTheSidebarShowsAnotherPanel) {
  PutLevel0(OneLeaf(7, 20));
  // Differs from FakePlayer only in saying that the map panel is not active, which must be enough
  // to stop MapView from rendering.
  class OtherPanel : public FakePlayer {
    bool IsMapPanelActive() const override { return false; }
  } other;
  MapView view;
  LookAt(3200, 3200);
  g_player = &other;
  const uint64_t rendered = map.GetTilesRendered();
  for (uint32_t pass : {0u, 2u, 3u}) view.Draw(pass);
  EXPECT_EQ(map.GetTilesRendered(), rendered);
  // With no player at all the view does draw, and as nothing was rendered before, all 600 tiles
  // are due.
  g_player = nullptr;
  for (uint32_t pass : {0u, 2u, 3u}) view.Draw(pass);
  EXPECT_EQ(map.GetTilesRendered(), rendered + 600);
}

// Map modes over provinces set up by hand.
class MapModes : public MapDraw {
 protected:
  // Needs the base SetUp first, which prepares the provinces. The range 1 to 39 covers the
  // provinces these tests use and is the same one TearDown clears.
  void SetUp() override {
    MapDraw::SetUp();
    player.country = &local;
    for (uint32_t id = 1; id < 40; ++id) GetProvince(id)->terrain = 0;
  }
  // The province records outlive the fixture while the countries are its members, so the pointers
  // to them are cleared before those members go.
  void TearDown() override {
    for (uint32_t id = 1; id < 40; ++id) {
      GetProvince(id)->controller = nullptr;
      GetProvince(id)->owner = nullptr;
      GetProvince(id)->SetImprovement(kInfrastructure, nullptr);
    }
    MapDraw::TearDown();
  }
  Country local{5};
  Country enemy{6};
  FakePlayer player;
  ScopedService<Country> l{CountryTable[5], &local};
  ScopedService<Country> e{CountryTable[6], &enemy};
};

TEST_F(MapModes, EachModeColoursByItsRule) {
  // In mode 2 rain and storm need climate 4 to give colour 19, but mud gives it at climate 0 too.
  // Mode 9 puts the value in the level: 0.5 of 31 is 15.5, expected as 15. In mode 10 the colour
  // changes between 10 and 11 points. Values and modes without a rule keep the colour but still
  // reset the level to 15.
  struct Case {
    const char* what;
    int32_t mode;
    int32_t terrain, weather, climate;
    float infrastructure;
    int32_t points;
    bool localControls;
    uint32_t colour;
    int32_t level;
  } cases[] = {
      {"raining, climate 4", 2, 0, 2, 4, 0, 0, false, 19, 15},
      {"raining, climate 3", 2, 0, 2, 3, 0, 0, false, 2, 15},
      {"storm, climate 4", 2, 0, 4, 4, 0, 0, false, 19, 15},
      {"muddy", 2, 0, 6, 0, 0, 0, false, 19, 15},
      {"blizzard", 2, 0, 5, 0, 0, 0, false, 14, 15},
      {"bad weather keeps its colour", 2, 0, 9, 0, 0, 0, false, 9, 15},
      {"ocean in weather", 2, 8, 2, 4, 0, 0, false, 23, 15},
      // Unsupplied: no supply network in this test.
      {"infrastructure 0.5", 9, 0, 0, 0, 0.5f, 0, true, 16, 15},
      {"infrastructure 1", 9, 0, 0, 0, 1.0f, 0, true, 16, 31},
      {"no infrastructure", 9, 0, 0, 0, 0.0f, 0, true, 16, 0},
      {"10 points, own", 10, 0, 0, 0, 0, 10, true, 1, 15},
      {"11 points, own", 10, 0, 0, 0, 0, 11, true, 11, 15},
      {"no points", 10, 0, 0, 0, 0, 0, true, 2, 15},
      {"hills", 1, 5, 0, 0, 0, 0, false, 22, 15},
      {"bad terrain keeps its colour", 1, 14, 0, 0, 0, 0, false, 9, 15},
      {"mode 8", 8, 0, 0, 0, 0, 0, false, 9, 15},
      {"mode 18", 18, 0, 0, 0, 0, 0, false, 9, 15},
      {"mode -1", -1, 0, 0, 0, 0, 0, false, 9, 15},
  };
  g_player = &player;
  for (const Case& c : cases) {
    Province* p = GetProvince(12);
    p->terrain = c.terrain;
    p->weather = c.weather;
    p->climate = c.climate;
    p->points = c.points;
    p->controller = c.localControls ? &local : nullptr;
    p->owner = p->controller;
    // Each case makes a new improvement and hands it to the province; the test does not delete it.
    auto* infra = new ProvinceImprovement;
    infra->SetKind(kInfrastructure);
    infra->currentLevel = c.infrastructure;
    p->SetImprovement(kInfrastructure, infra);
    // Starting from colour 9 and level 20, which differ from the results of the ordinary rules,
    // shows whether a mode set the colour or left it alone.
    p->colour = 9;
    p->colour_level = 20;
    map.ApplyMapMode(c.mode, 5);
    // The fake player sees everything but leaves the flags as they are.
    EXPECT_EQ(p->colour, c.colour) << c.what;
    EXPECT_EQ(p->colour_level, c.level) << c.what;
  }
}

TEST_F(MapModes, SelectionAndHiddenProvincesInEveryMode) {
  Province* selected = GetProvince(3);
  Province* hidden = GetProvince(4);
  hidden->hidden = 1;
  // Selected once, before the loop: the selection must hold through the changes of mode and keep
  // the province at level 0.
  ASSERT_TRUE(map.SelectProvince(3));
  for (int32_t mode : {0, 1, 2, 8, 10, 18}) {
    map.ApplyMapMode(mode, 0);
    EXPECT_EQ(selected->colour_level, 0) << mode;
    // A hidden province takes scale 25 in its fogged column, 25 + 32 = 57, whatever the mode,
    // including the illegal 8 and 18.
    EXPECT_EQ(hidden->colour, 25u | 32u) << mode;
    EXPECT_EQ(hidden->colour_level, 0) << mode;
    EXPECT_EQ(hidden->visible, 0) << mode;
  }
  // The flags of mode 2 stay through the illegal mode.
  map.ApplyMapMode(2, 0);
  map.ApplyMapMode(8, 0);
  EXPECT_EQ(map.GetDrawFlags(), 0xA41FFu);
  // The illegal mode is still recorded as the current one, although the draw flags stay those of
  // mode 2.
  EXPECT_EQ(map.GetMapMode(), 8);
}

TEST_F(MapModes, ColourSetters) {
  Province* p = GetProvince(9);
  // Bit 32 of the colour follows visibility, not the caller: 40 = 32 + 8 becomes 8 in a visible
  // province, and 3 becomes 35 in an unseen one. SetVisible changes the same bit in the colour
  // already stored.
  struct Case {
    uint8_t visible;
    uint32_t set;
    uint32_t colour;
  } cases[] = {{1, 40, 8}, {0, 40, 40}, {0, 3, 35}, {1, 35, 3}};
  for (const Case& c : cases) {
    p->visible = c.visible;
    p->SetColour(c.set);
    EXPECT_EQ(p->colour, c.colour) << c.set;
  }
  p->SetVisible(0);
  EXPECT_EQ(p->colour, 35u);
  p->SetVisible(1);
  EXPECT_EQ(p->colour, 3u);
  // Levels are held to 0 to 31: 40 is cut to 31, and 31 - 40 = -9 is raised to 0.
  p->SetColourLevel(40);
  EXPECT_EQ(p->colour_level, 31);
  p->AddColourLevel(-40);
  EXPECT_EQ(p->colour_level, 0);
}

TEST_F(MapModes, MarkersShowByTheProvincesState) {
  g_player = &player;
  Province* p = GetProvince(20);
  p->on_map = 1;
  p->controller = &local;
  local.capital = 20;
  // A capital shows the city mark in place of the victory point mark, which otherwise needs 3
  // points and mode 10. An unseen province draws nothing, and its harbour frame is 2 instead of 3,
  // so the ship in port is not given away. Rain and blizzard have marks in mode 2; mud has none.
  struct Case {
    const char* what;
    bool capital;
    int32_t points, mode;
    bool navalBase, ship, visible;
    int32_t weather;
    uint32_t drawn;
    int32_t harbourFrame;
  } cases[] = {
      {"capital with 5 points", true, 5, 10, false, false, true, 0, kMarkCity | kMarkHarbour, 0},
      {"3 points in mode 10", false, 3, 10, false, false, true, 0, kMarkVictoryPoint | kMarkHarbour, 0},
      {"3 points in mode 0", false, 3, 0, false, false, true, 0, kMarkHarbour, 0},
      {"2 points in mode 10", false, 2, 10, false, false, true, 0, kMarkHarbour, 0},
      {"naval base with a ship", false, 0, 1, true, true, true, 0, kMarkHarbour, 3},
      {"the same unseen", false, 0, 1, true, true, false, 0, 0, 2},
      {"raining", false, 0, 2, false, false, true, 2, kMarkHarbour | kMarkRain, 0},
      {"blizzard", false, 0, 2, false, false, true, 5, kMarkHarbour | kMarkBlizzard, 0},
      {"muddy", false, 0, 2, false, false, true, 6, kMarkHarbour, 0},
  };
  // The port exists in all cases, which is why the harbour mark is expected wherever the province
  // is visible.
  PortMarker* port = p->CreatePort();
  NavalUnit ship(TypedId{7, 1}, &local);
  for (const Case& c : cases) {
    local.capital = c.capital ? 20 : 0;
    p->points = c.points;
    p->weather = c.weather;
    if (c.navalBase) {
      auto* base = new ProvinceImprovement;
      base->SetKind(kNavalBase);
      p->SetImprovement(kNavalBase, base);
    } else {
      p->SetImprovement(kNavalBase, nullptr);
    }
    port->units.RemoveAll();
    if (c.ship) port->units.AddTail(&ship);
    map.ApplyMapMode(c.mode, 5);
    // Set after ApplyMapMode because a change of mode can write this flag itself, as it does for
    // hidden provinces.
    p->visible = c.visible ? 1 : 0;
    p->DrawMarkers(&back, nullptr);
    p->Draw(0);
    EXPECT_EQ(p->GetMarkers()->drawn, c.drawn) << c.what;
    EXPECT_EQ(p->GetMarkers()->harbour.currentFrame, c.harbourFrame) << c.what;
  }
  // The list holds a pointer to a local ship, so it is emptied before the ship goes out of scope.
  port->units.RemoveAll();
}

}  // namespace

namespace {

using qortest::Bmp8;

// Colour scale 0 is the protected red (stored as 201, 0, 0) all along; the terrain picture is
// one texture tile of index 5 (blue), and the index points every map tile at it except tile
// (101, 100), which points outside the picture.
TEST_F(MapDraw, TheTextureSparesProtectedColoursAndNeverLeavesThePicture) {
  std::string scales;
  for (int s = 0; s < 26; ++s) {
    scales += "Scale " + std::to_string(s) + "\r\nRed;Green;Blue;Row\r\n";
    // Each scale has the same colour at all four rows, so its colour does not depend on the light.
    // Scale 0 alone is red.
    for (int row : {0, 24, 44, 64}) scales += (s == 0 ? "220;0;0;" : "60;90;150;") + std::to_string(row) + "\r\n";
  }
  Put("map/colorscales.csv", scales);
  map.ReloadColours();
  // The reading curve turns 220 into 0.9 * 220 * (0.5 + 0.00234375 * 220) = 201.09. In 16-bit
  // colour 200 and 201 give the same red, so comparing with 200 works.
  ASSERT_EQ(Ramp(52, 0), RgbTo16(200, 0, 0));
  Put("map/tiles.bmp", Bmp8(32, 32, 5, 0, 0, 255));
  Put("gfx/palette/tile.bmp", Bmp8(16, 16, 5, 0, 0, 255));
  std::string index;
  // The index runs down the columns, so tile (101, 100) is entry 101 * 360 + 100, while the light
  // records below run along the rows, 100 * 936 + 101. Value 3 means column 3 of a picture that
  // has just one.
  for (uint32_t i = 0; i < kTerrainIndexCount; ++i) AddU32(index, i == 101u * 360 + 100 ? 3 : 0);
  Put("map/index.tbl", index);
  // The map hands out its textures as const; the cast lets the test load them into the map's own
  // object, which the rendering reads.
  auto& textures = const_cast<TerrainTextures&>(map.GetTerrainTextures());
  ASSERT_TRUE(textures.Load());
  // Tile (100, 100) protected red; (101, 100) outside the picture; (102, 100) fogged.
  PutLevel0(OneLeaf(8, 20), {{100 * 936 + 100, OneLeaf(7, 20)}, {100 * 936 + 101, OneLeaf(9, 20)},
                             {100 * 936 + 102, OneLeaf(10, 20)}});
  GetProvince(7)->colour = 0;
  GetProvince(8)->colour = 1;
  GetProvince(9)->colour = 1;
  GetProvince(10)->colour = 1 | 32;
  LookAt(3200, 3200);
  map.Invalidate();
  Frame();
  const Palette* palette = GetPalette("tile.bmp");
  ASSERT_TRUE(palette);
  EXPECT_EQ(ViewPixel(5, 5), RgbTo16(200, 0, 0));
  // A tile whose texture lies outside the picture falls back to its plain ramp colour.
  EXPECT_EQ(ViewPixel(32 + 5, 5), Ramp(52, 1));
  // Fogged provinces take their texture colours from table 1 of the palette, visible ones from
  // table 0, as the next tile over shows.
  EXPECT_EQ(ViewPixel(64 + 5, 5), static_cast<uint16_t>(palette->Table(1)[5]));
  EXPECT_EQ(ViewPixel(96 + 5, 5), static_cast<uint16_t>(palette->Table(0)[5]));
  textures.Free();
}

}  // namespace

namespace {

// A refreshed marker in normal colours takes the highlighted look once; the flag is used up.
TEST(PortMarkerDraw, ActionFourAndTheHighlightOfARefresh) {
  // The third case starts with shade 1, not the normal colours: the shade is left alone, yet the
  // refresh flag is cleared all the same.
  struct Case {
    uint8_t refresh;
    int32_t shadeBefore, shadeAfter;
  } cases[] = {{1, 0, 2}, {0, 0, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    PortMarker marker;
    EXPECT_EQ(marker.GetLevel(), kPortEmpty);
    marker.refresh = c.refresh;
    marker.GetSprite()->shade = c.shadeBefore;
    EXPECT_EQ(marker.Draw(0), 0);
    EXPECT_EQ(marker.GetKey().action, kPortAction);
    EXPECT_EQ(marker.GetSprite()->shade, c.shadeAfter) << int(c.refresh) << " " << c.shadeBefore;
    EXPECT_EQ(marker.refresh, 0);
  }
}

}  // namespace
