// The tile record's encoder and decoder, the province locator over small level fixtures, the
// load checks of the levels, and the generated sample's tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>

#include "WorldFiles.h"
#include "core/File.h"
#include "world/IdMap.h"
#include "world/Map.h"
#include "world/MapBuilders.h"
#include "world/MapPreload.h"
#include "world/ProvinceLocator.h"
#include "world/TileRecord.h"

namespace {

using worldtest::WorldFiles;

// A random tree of the given level, with its leaf count added.
void RandomTree(std::mt19937& rng, int level, TileLeaves& t, size_t& leaves, int splitPercent) {
  const bool split = static_cast<int>(rng() % 100) < splitPercent;
  t.splits.push_back(split ? 1 : 0);
  if (!split) return void(++leaves);
  if (level == 1) return void(leaves += 4);
  for (int i = 0; i < 4; ++i) RandomTree(rng, level - 1, t, leaves, splitPercent);
}

TileLeaves RandomTile(std::mt19937& rng) {
  TileLeaves t;
  static const size_t kSizes[] = {1, 2, 3, 4, 5, 16, 17, 255, 256, 512};
  const size_t n = rng() % 3 ? kSizes[rng() % std::size(kSizes)] : 1 + rng() % 512;
  for (size_t i = 0; i < n; ++i) {
    if (n > 1 && rng() % 4 == 0) {
      t.list.push_back(MakeBoundaryCode(static_cast<int32_t>(rng() % std::min<size_t>(n, kMaxBoundaryOwnerPosition + 1)),
                                        static_cast<int32_t>(rng() % 16), static_cast<int32_t>(rng() % 2)));
    } else {
      t.list.push_back(static_cast<uint16_t>(rng() % 2609));
    }
  }
  size_t leaves = 0;
  RandomTree(rng, 5, t, leaves, static_cast<int>(rng() % 101));
  for (size_t i = 0; i < leaves; ++i) {
    t.indices.push_back(static_cast<uint8_t>(rng() % std::min<size_t>(n, 256)));
    t.lights.push_back(static_cast<uint8_t>(rng() % 64));
  }
  return t;
}

TEST(TileRecord, RandomTilesDecodeBackIdentically) {
  std::mt19937 rng(24);
  std::vector<uint8_t> bytes;
  TileLeaves back;
  for (int i = 0; i < 3000; ++i) {
    const TileLeaves t = RandomTile(rng);
    ASSERT_TRUE(EncodeTile(t, &bytes)) << i;
    const char* fault = nullptr;
    ASSERT_TRUE(DecodeTile(bytes.data(), bytes.size(), 0, &back, &fault)) << i << " " << fault;
    ASSERT_EQ(back, t) << i;
  }
}

// The load checks records without decoding them: it must refuse exactly what the decoder
// refuses, on whole records, cut ones and ones with a byte changed.
TEST(TileRecord, QuickCheckAgreesWithTheDecoder) {
  std::mt19937 rng(91);
  std::vector<uint8_t> bytes;
  TileLeaves back;
  int refused = 0, accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(EncodeTile(RandomTile(rng), &bytes)) << i;
    std::vector<uint8_t> v = bytes;
    switch (i % 3) {
      case 0:
        break;
      case 1:
        v.resize(rng() % v.size());
        break;
      default:
        v[rng() % v.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        break;
    }
    const size_t offset = i % 7 == 0 && !v.empty() ? rng() % (v.size() + 2) : 0;
    const bool decoded = DecodeTile(v.data(), v.size(), offset, &back);
    ASSERT_EQ(CheckTile(v.data(), v.size(), offset), decoded) << i << " size " << v.size() << " offset " << offset;
    (decoded ? accepted : refused)++;
  }
  // Both sides of the check were exercised.
  EXPECT_GT(refused, 500);
  EXPECT_GT(accepted, 1000);
}

TEST(TileRecord, LayoutOfTheSmallCases) {
  struct Case {
    size_t entries;
    size_t leaves;  // 1, or the 1024 pixels of a fully split tree
    size_t size;    // list + tree + indices + lights
  };
  const Case cases[] = {
      {1, 1, 2 + 1 + 0 + 3},
      {2, 1, 4 + 1 + 1 + 3},
      {2, 1024, 4 + 43 + 128 + 768},
      {17, 1024, 34 + 43 + 1024 + 768},
  };
  for (const Case& c : cases) {
    TileLeaves t;
    for (size_t i = 0; i < c.entries; ++i) t.list.push_back(static_cast<uint16_t>(i + 1));
    if (c.leaves == 1) {
      t.splits = {0};
    } else {
      std::mt19937 rng(1);
      size_t leaves = 0;
      RandomTree(rng, 5, t, leaves, 100);
      ASSERT_EQ(leaves, 1024u);
    }
    for (size_t i = 0; i < c.leaves; ++i) t.indices.push_back(static_cast<uint8_t>(i % c.entries)), t.lights.push_back(63);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeTile(t, &bytes));
    EXPECT_EQ(bytes.size(), c.size) << c.entries << " entries, " << c.leaves << " leaves";
    if (c.entries == 2 && c.leaves == 1024) {
      EXPECT_EQ(bytes[4 + 43], 0xAA);  // positions 0,1,0,1... lowest bit first
    }
  }
}

TEST(TileRecord, RefusesRecordsThatDoNotFit) {
  TileLeaves t{{5}, {0}, {0}, {0}};
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeTile(t, &bytes));
  TileLeaves bad = t;
  bad.indices = {1};
  EXPECT_FALSE(EncodeTile(bad, &bytes));
  bad = t;
  bad.lights = {64};
  EXPECT_FALSE(EncodeTile(bad, &bytes));
  bad = t;
  bad.splits = {1};
  EXPECT_FALSE(EncodeTile(bad, &bytes));
  bad = t;
  bad.list = {MakeBoundaryCode(1, 0, 0)};
  EXPECT_FALSE(EncodeTile(bad, &bytes));
}

// Writes level files where every tile is the record of fill, except the given tiles.
class Locator : public WorldFiles {
 protected:
  void TearDown() override {
    ProvinceLocator::FreeLevels();
    ProvinceLocator::SetDrawFlags(0);
    WorldFiles::TearDown();
  }
  static TileLeaves OneLeaf(uint16_t id) { return {{id}, {0}, {0}, {0}}; }
  void PutLevel(int32_t level, const TileLeaves& fill, const std::map<uint32_t, TileLeaves>& tiles = {}) {
    std::vector<uint8_t> data, record;
    EXPECT_TRUE(EncodeTile(fill, &data));
    std::string out;
    std::string records(data.begin(), data.end());
    std::vector<uint32_t> offsets(TileCount(level), 0);
    for (const auto& [tile, leaves] : tiles) {
      EXPECT_TRUE(EncodeTile(leaves, &record));
      offsets[tile] = static_cast<uint32_t>(records.size());
      records.append(record.begin(), record.end());
    }
    for (uint32_t o : offsets) AddU32(out, o);
    AddU32(out, static_cast<uint32_t>(records.size()));
    Put("map/lightmap" + std::to_string(level + 1) + ".tbl", out + records);
  }
  void PutAllLevels(uint16_t id) {
    for (int32_t k = 0; k < kTileLevelCount; ++k) PutLevel(k, OneLeaf(id));
  }
  // What a load of the levels shows: its answer, its prompts, the failed-open mark, the levels
  // in use and one lookup in level 2.
  struct LoadSeen {
    bool all = false;
    std::vector<std::string> prompts;
    uint8_t fileError = 0;
    std::vector<bool> loaded;
    uint32_t at = 0;
  };
  LoadSeen LoadAndSee() {
    prompts.clear();
    FileErrorFlag = 0;
    LoadSeen s;
    s.all = ProvinceLocator::LoadLevels();
    s.prompts = prompts;
    s.fileError = FileErrorFlag;
    for (int32_t k = 0; k < kTileLevelCount; ++k) s.loaded.push_back(ProvinceLocator::IsLevelLoaded(k));
    s.at = ProvinceLocator::Lookup(7 * 64 + 5, 5, 1);
    return s;
  }
  static void ExpectSameLoad(const LoadSeen& a, const LoadSeen& b, const char* what) {
    EXPECT_EQ(a.all, b.all) << what;
    EXPECT_EQ(a.prompts, b.prompts) << what;
    EXPECT_EQ(a.fileError, b.fileError) << what;
    EXPECT_EQ(a.loaded, b.loaded) << what;
    EXPECT_EQ(a.at, b.at) << what;
  }
};

TEST_F(Locator, TheLastPartlyUsedColumnAndTheWrap) {
  PutAllLevels(3);
  PutLevel(0, OneLeaf(3), {{935, OneLeaf(7)}});
  PutLevel(3, OneLeaf(3), {{116, OneLeaf(9)}});
  ASSERT_TRUE(ProvinceLocator::LoadLevels());
  EXPECT_TRUE(prompts.empty());
  struct Case {
    int32_t x, y, zoom;
    uint32_t id;
  };
  const Case cases[] = {{29951, 5, 0, 7}, {29951, 5, 3, 9}, {-1, 5, 0, 7}, {29952 + 40, 5, 0, 3},
                        {100, 5, 1, 3},   {29951, 40, 0, 3}, {100, 11519, 2, 3}, {100, 11520, 0, 0}, {100, 5, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(ProvinceLocator::Lookup(c.x, c.y, c.zoom), c.id) << c.x << "," << c.y << " zoom " << c.zoom;
}

TEST_F(Locator, RowsAtOrAboveTheTopAnswerNothingAndKeepTheCache) {
  PutAllLevels(3);
  // Tile 3 of level 0 (x 96..127): the left column province 4, the rest 5.
  TileLeaves split{{4, 5}, {1, 0, 0, 0, 0}, {1, 0, 1, 0}, {1, 2, 3, 4}};
  PutLevel(0, OneLeaf(3), {{3, split}});
  ASSERT_TRUE(ProvinceLocator::LoadLevels());
  EXPECT_EQ(ProvinceLocator::Lookup(100, 0, 0), 0u);
  EXPECT_EQ(ProvinceLocator::Lookup(100, -5, 0), 0u);
  EXPECT_EQ(ProvinceLocator::Lookup(100, 5, 0), 4u);
  EXPECT_EQ(ProvinceLocator::Lookup(120, 5, 0), 5u);
  EXPECT_EQ(ProvinceLocator::Lookup(100, 20, 0), 4u);
  EXPECT_EQ(ProvinceLocator::Lookup(120, 20, 0), 5u);
  EXPECT_EQ(ProvinceLocator::Lookup(90, 20, 0), 3u);
}

TEST_F(Locator, BoundaryCodesResolveByDrawFlagAndController) {
  PutAllLevels(3);
  // List: province 10 then its boundary towards neighbour 0 (province 11) in shades 0 and 1.
  const TileLeaves border{{10, MakeBoundaryCode(0, 0, 0), MakeBoundaryCode(0, 0, 1)}, {1, 0, 0, 0, 0}, {0, 1, 2, 0},
                          {0, 0, 0, 0}};
  PutLevel(0, OneLeaf(3), {{0, border}});
  ASSERT_TRUE(ProvinceLocator::LoadLevels());
  NeighbourEntry n{11, 0, 0};
  ProvinceArray[10].SetNeighbours(&n, 1, 1);
  ProvinceArray[10].visible = 1;
  struct Case {
    uint32_t flags;
    int32_t controller11;
    uint8_t visible;
    uint32_t shade0, shade1;
  };
  const Case cases[] = {{0, 2, 1, 10, 10}, {kDrawBorders, 1, 1, 10, 10}, {kDrawBorders, 2, 1, 2609, 2608},
                        {kDrawBorders, 2, 0, 2611, 2610}};
  // Only compared, never read: two distinct controllers.
  Country* const controllers[3] = {nullptr, reinterpret_cast<Country*>(&n), reinterpret_cast<Country*>(&n.kind)};
  ProvinceArray[10].controller = controllers[1];
  for (const Case& c : cases) {
    ProvinceArray[11].controller = controllers[c.controller11];
    ProvinceArray[10].visible = c.visible;
    ProvinceLocator::SetDrawFlags(c.flags);
    ProvinceLocator::Invalidate();
    // Leaves in order: (16,16) 10, (0,16) shade 0, (16,0) shade 1, (0,0) 10.
    EXPECT_EQ(ProvinceLocator::Lookup(5, 20, 0), c.shade0) << c.flags << " " << c.controller11;
    EXPECT_EQ(ProvinceLocator::Lookup(20, 5, 0), c.shade1);
    EXPECT_EQ(ProvinceLocator::Lookup(20, 20, 0), 10u);
  }
}

TEST_F(Locator, CutAndCorruptedLevelsAreReportedAndAnswerNothing) {
  PutAllLevels(3);
  std::vector<uint8_t> good;
  ASSERT_TRUE(EncodeTile(OneLeaf(3), &good));
  struct Case {
    const char* what;
    std::string bytes;
    const char* fault;
  };
  std::string offsets;
  for (uint32_t i = 0; i < TileCount(1); ++i) AddU32(offsets, 0);
  auto withData = [&](std::string data, uint32_t offsetOfFirst = 0) {
    std::string o = offsets;
    for (int i = 0; i < 4; ++i) o[i] = static_cast<char>(offsetOfFirst >> (8 * i));
    std::string len;
    AddU32(len, static_cast<uint32_t>(data.size()));
    return o + len + data;
  };
  const std::string record(good.begin(), good.end());
  const Case cases[] = {
      {"cut in the offsets", offsets.substr(0, 100), "missing or short"},
      {"cut in the data", withData(record).substr(0, offsets.size() + 4 + 3), "shorter than its data length"},
      {"offset outside", withData(record, 99), "tile offset outside the data"},
      {"list without end", withData(std::string("\x03\x00\x04\x00", 4)), "province list runs past the data"},
      {"index outside the list", withData(std::string("\x03\x00\x04\x00\x05\x80\x00\x03\x00\x00\x00", 11)), "leaf index outside the list"},
      {"owner outside the list", withData(std::string("\x03\x00\x00\xCA\x00\x00\x00\x00\x00", 9)), "boundary owner outside the list"},
      {"lights cut", withData(std::string("\x03\x80\x00\x00", 4)), "leaf lights run past the data"},
      {"tree cut", withData(std::string("\x03\x80\xFF", 3)), "quadtree runs past the data"},
  };
  for (const Case& c : cases) {
    prompts.clear();
    Put("map/lightmap2.tbl", c.bytes);
    EXPECT_FALSE(ProvinceLocator::LoadLevels()) << c.what;
    ASSERT_EQ(prompts.size(), 1u) << c.what;
    EXPECT_TRUE(Prompted("map\\lightmap2.tbl")) << c.what;
    EXPECT_TRUE(Prompted(c.fault)) << c.what << ": " << prompts[0];
    EXPECT_FALSE(ProvinceLocator::IsLevelLoaded(1));
    EXPECT_EQ(ProvinceLocator::Lookup(100, 100, 1), 0u) << c.what;
    EXPECT_EQ(ProvinceLocator::Lookup(100, 100, 0), 3u) << c.what;
  }
}

// Of two faulty tiles far apart in one level, the one first in tile order is reported, which
// ever of them comes first.
TEST_F(Locator, TheFirstFaultyTileInOrderIsReported) {
  PutAllLevels(3);
  std::vector<uint8_t> good;
  ASSERT_TRUE(EncodeTile(OneLeaf(3), &good));
  const std::string badIndex("\x03\x00\x04\x00\x05\x80\x00\x03\x00\x00\x00", 11);
  const std::string data = std::string(good.begin(), good.end()) + badIndex;
  const uint32_t count = TileCount(1);
  const uint32_t early = count / 4 + 17, late = count - 5;
  for (const bool outsideFirst : {true, false}) {
    std::string level;
    for (uint32_t i = 0; i < count; ++i) {
      const bool outside = i == (outsideFirst ? early : late);
      const bool index = i == (outsideFirst ? late : early);
      AddU32(level, outside ? 99999u : index ? static_cast<uint32_t>(good.size()) : 0u);
    }
    AddU32(level, static_cast<uint32_t>(data.size()));
    prompts.clear();
    Put("map/lightmap2.tbl", level + data);
    EXPECT_FALSE(ProvinceLocator::LoadLevels());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(Prompted(outsideFirst ? "tile offset outside the data" : "leaf index outside the list")) << prompts[0];
  }
}

// The start-up's read-ahead of the levels: whatever the files, the load reports the same faults
// in the same order, marks the same failed open and keeps the same levels as one that reads them
// itself; and a read-ahead serves one load only.
TEST_F(Locator, AReadAheadLoadsAndRefusesWhatAPlainLoadDoes) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(EncodeTile(OneLeaf(3), &good));
  const std::string badIndex("\x03\x00\x04\x00\x05\x80\x00\x03\x00\x00\x00", 11);
  std::string badLevel;
  for (uint32_t i = 0; i < TileCount(2); ++i) AddU32(badLevel, i == TileCount(2) - 3 ? 0u : static_cast<uint32_t>(badIndex.size()));
  AddU32(badLevel, static_cast<uint32_t>(badIndex.size() + good.size()));
  badLevel += badIndex + std::string(good.begin(), good.end());
  struct Case {
    const char* what;
    std::function<void()> files;
  };
  const Case cases[] = {
      {"all good", [] {}},
      {"level 2 missing", [&] { std::filesystem::remove(root / "map/lightmap2.tbl"); }},
      {"level 1 cut, level 3 with a bad tile",
       [&] {
         Put("map/lightmap1.tbl", "abc");
         Put("map/lightmap3.tbl", badLevel);
       }},
      {"every level missing", [&] { std::filesystem::remove_all(root / "map"); }},
  };
  for (const Case& c : cases) {
    LoadSeen seen[2];
    for (const bool ahead : {false, true}) {
      PutAllLevels(3);
      PutLevel(1, OneLeaf(3), {{7, OneLeaf(8)}});
      c.files();
      platform::ClearPathCache();
      std::optional<MapPreload> preload;
      if (ahead) preload.emplace();
      seen[ahead] = LoadAndSee();
    }
    ExpectSameLoad(seen[1], seen[0], c.what);
  }
  EXPECT_EQ(ProvinceLocator::Lookup(7 * 64 + 5, 5, 1), 0u);

  // Taken once: a second load reads the files as they are then.
  PutAllLevels(3);
  const MapPreload preload;
  ASSERT_TRUE(ProvinceLocator::LoadLevels());
  Put("map/lightmap4.tbl", "short");
  prompts.clear();
  EXPECT_FALSE(ProvinceLocator::LoadLevels());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_TRUE(Prompted("map\\lightmap4.tbl"));
  FileErrorFlag = 0;
}

// Levels that passed every check keep check values: the same bytes load without their records
// checked again, while a level changed in any byte, or a missing, cut or stale check file, is
// checked whole and loaded or refused exactly as without the values.
TEST_F(Locator, CheckValuesVouchOnlyForTheBytesThatWereChecked) {
  const std::filesystem::path checksFile = root / "map/lightmap.chk";
  auto levelBytes = [&](int32_t k) {
    std::ifstream in(root / ("map/lightmap" + std::to_string(k + 1) + ".tbl"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A boundary code whose owner (position 10) is outside its one-entry list, in place of the list
  // entry of level 3's first record: the file keeps its length.
  auto badOwner = [&] {
    std::string level = levelBytes(2);
    level[4 * TileCount(2) + 4 + 1] = static_cast<char>(0xCE);
    Put("map/lightmap3.tbl", level);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<bool> vouched;  // by level: taken on its check value
  };
  const Case cases[] = {
      {"unchanged", [] {}, {true, true, true, true}},
      {"level 3 same length, one byte changed", badOwner, {true, true, false, true}},
      {"level 2 missing", [&] { std::filesystem::remove(root / "map/lightmap2.tbl"); }, {true, false, true, true}},
      {"level 4 with another tile", [&] { PutLevel(3, OneLeaf(3), {{2, OneLeaf(5)}}); }, {true, true, true, false}},
      {"every level another", [&] { PutAllLevels(5); }, {false, false, false, false}},
      {"check file missing", [&] { std::filesystem::remove(checksFile); }, {false, false, false, false}},
      {"check file cut", [&] {
         if (std::filesystem::exists(checksFile)) std::filesystem::resize_file(checksFile, 63);
       }, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    LoadSeen seen[2];
    for (const bool withChecks : {false, true}) {
      PutAllLevels(3);
      PutLevel(1, OneLeaf(3), {{7, OneLeaf(8)}});
      std::filesystem::remove(checksFile);
      platform::ClearPathCache();
      if (withChecks) {
        ASSERT_TRUE(ProvinceLocator::WriteLevelChecks()) << c.what;
      }
      c.change();
      platform::ClearPathCache();
      if (withChecks) {
        const CheckedTileLevels read = ProvinceLocator::ReadLevels();
        for (int32_t k = 0; k < kTileLevelCount; ++k) EXPECT_EQ(read[k].knownGood, c.vouched[k]) << c.what << " " << k;
      }
      seen[withChecks] = LoadAndSee();
    }
    ExpectSameLoad(seen[1], seen[0], c.what);
  }
  // The changed byte is a fault the values must not hide.
  badOwner();
  prompts.clear();
  EXPECT_FALSE(ProvinceLocator::LoadLevels());
  EXPECT_TRUE(Prompted("boundary owner outside the list"));
  FileErrorFlag = 0;

  // Values are written only for levels that pass every check.
  std::filesystem::remove(checksFile);
  platform::ClearPathCache();
  EXPECT_FALSE(ProvinceLocator::WriteLevelChecks());
  EXPECT_FALSE(std::filesystem::exists(checksFile));
}

// The check value sees every byte and the length.
TEST(TileLevelChecks, EveryByteAndTheLengthChangeTheValue) {
  std::vector<uint8_t> bytes(4099);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const uint64_t value = TileLevelCheckValue(bytes.data(), bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    for (const uint8_t flip : {1, 0x80}) {
      bytes[i] ^= flip;
      ASSERT_NE(TileLevelCheckValue(bytes.data(), bytes.size()), value) << i;
      bytes[i] ^= flip;
    }
  for (size_t n : {0, 1, 31, 32, 33, 4098}) EXPECT_NE(TileLevelCheckValue(bytes.data(), n), value) << n;
}

TEST_F(Locator, TheCellGrid) {
  std::string grid;
  for (uint32_t cell = 0; cell < kGridColumns * kGridRows; ++cell)
    for (uint32_t slot = 0; slot < kGridSlots; ++slot) AddU32(grid, slot == 0 || slot > 2 ? 0 : cell * 10 + slot);
  Put("map/idgrid.tbl", grid);
  ASSERT_TRUE(ProvinceLocator::LoadGrid());
  // (5000, 3000) is in column 2, row 1: cell 13.
  EXPECT_EQ(ProvinceLocator::GetFromCell(5000, 3000, 1), 131u);
  EXPECT_EQ(ProvinceLocator::GetFromCell(5000 + 29952, 3000, 2), 132u);
  EXPECT_EQ(ProvinceLocator::FindInCell(5000, 3000, 132), 2u);
  EXPECT_EQ(ProvinceLocator::FindInCell(5000, 3000, 7), 0u);
  EXPECT_EQ(ProvinceLocator::FindInCell(5000, 3000, 2608), 0u);
  EXPECT_EQ(ProvinceLocator::GetFromCell(5000, 11520, 1), 0u);
  Put("map/idgrid.tbl", grid.substr(0, 1000));
  EXPECT_FALSE(ProvinceLocator::LoadGrid());
  EXPECT_TRUE(Prompted("map\\idgrid.tbl"));
  EXPECT_EQ(ProvinceLocator::GetFromCell(5000, 3000, 1), 0u);
}

// The cell grid read ahead by the start-up or by LoadGrid itself: the same cells, the same report
// of a short or missing grid and the same failed-open mark.
TEST_F(Locator, TheCellGridReadAheadIsTheGridReadByTheLoad) {
  std::string grid;
  for (uint32_t cell = 0; cell < kGridColumns * kGridRows; ++cell)
    for (uint32_t slot = 0; slot < kGridSlots; ++slot) AddU32(grid, slot == 1 ? cell * 10 + 1 : 0);
  const std::optional<std::string> files[] = {grid, grid.substr(0, 1000), std::nullopt};
  for (const std::optional<std::string>& file : files) {
    std::vector<std::string> reported[2];
    uint32_t found[2];
    bool loaded[2];
    uint8_t fileError[2];
    for (const bool ahead : {false, true}) {
      std::filesystem::remove(root / "map/idgrid.tbl");
      if (file) Put("map/idgrid.tbl", *file);
      platform::ClearPathCache();
      prompts.clear();
      FileErrorFlag = 0;
      std::optional<MapPreload> preload;
      if (ahead) preload.emplace();
      loaded[ahead] = ProvinceLocator::LoadGrid();
      found[ahead] = ProvinceLocator::GetFromCell(5000, 3000, 1);
      reported[ahead] = prompts;
      fileError[ahead] = FileErrorFlag;
    }
    EXPECT_EQ(loaded[1], loaded[0]);
    EXPECT_EQ(found[1], found[0]);
    EXPECT_EQ(reported[1], reported[0]);
    EXPECT_EQ(fileError[1], fileError[0]);
    EXPECT_EQ(found[0], file == grid ? 131u : 0u);
  }
  FileErrorFlag = 0;
}

}  // namespace
