// The run-length province map and the adjacency builder on small maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WorldFiles.h"
#include "world/AdjacencyBuilder.h"
#include "world/IdMap.h"
#include "world/Map.h"
#include "world/MapBuilders.h"
#include "world/ProvinceLocator.h"

namespace {

// Runs {x, id} of every row; rows not given are one run of the fill id.
using Row = std::vector<std::pair<int, int>>;

class IdMapFiles : public worldtest::WorldFiles {
 protected:
  static std::string IdFile(const std::vector<Row>& rows, int fill = 1) {
    std::string starts, runs;
    uint32_t count = 0;
    auto run = [&](int x, int id) {
      runs.push_back(static_cast<char>(x & 0xFF));
      runs.push_back(static_cast<char>(x >> 8));
      runs.push_back(static_cast<char>(id & 0xFF));
      runs.push_back(static_cast<char>(id >> 8));
      ++count;
    };
    for (int y = 0; y < kMapHeight; ++y) {
      AddU32(starts, count);
      if (y < static_cast<int>(rows.size())) {
        for (const auto& [x, id] : rows[y]) run(x, id);
      } else {
        run(0, fill);
      }
      run(kMapWidth, 0);
    }
    std::string out;
    AddU32(out, count);
    return out + starts + runs;
  }
};

TEST_F(IdMapFiles, IdsOfPointsAndRows) {
  Put("map/id.tbl", IdFile({{{0, 5}, {100, 2608}, {101, 6}, {29000, 7}}}));
  IdMap map;
  ASSERT_TRUE(map.Load("map\\id.tbl"));
  struct Case {
    int32_t x, y, id;
  };
  const Case cases[] = {{0, 0, 5},       {99, 0, 5},   {100, 0, 2608}, {101, 0, 6},      {29951, 0, 7},
                        {-1, 0, 7},      {29952 + 10, 0, 5}, {10, 1, 1}, {10, -1, 0},     {10, 11520, 0}};
  for (const Case& c : cases) EXPECT_EQ(map.GetId(c.x, c.y), c.id) << c.x << "," << c.y;
  EXPECT_EQ(map.GetId(29952 + 10, 0), map.GetId(10, 0));
  int16_t row[6] = {};
  map.GetRow(29949, 0, row, 6);  // wraps after the last column
  EXPECT_EQ(std::vector<int16_t>(row, row + 6), (std::vector<int16_t>{7, 7, 7, 5, 5, 5}));
  map.GetRow(98, -4, row, 4);  // y clamped into the map
  EXPECT_EQ(std::vector<int16_t>(row, row + 4), (std::vector<int16_t>{5, 5, 2608, 6}));
  EXPECT_TRUE(prompts.empty());
}

TEST_F(IdMapFiles, ABadIdMapIsReportedAndAnswersNoProvince) {
  std::string shortFile = IdFile({});
  shortFile.resize(shortFile.size() - 2);
  std::string outOfOrder = IdFile({{{0, 5}, {50, 6}, {40, 7}}});
  std::string badId = IdFile({{{0, 5}, {50, 3000}}});
  std::string badStart = IdFile({});
  badStart[4 + 4 * 5] = static_cast<char>(0xFF);  // row 5 starts beyond row 6
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"short", shortFile}, {"runs out of order", outOfOrder}, {"id 3000", badId},
                        {"row starts", badStart}, {"empty", ""}};
  for (const Case& c : cases) {
    prompts.clear();
    Put("map/id.tbl", c.bytes);
    IdMap map;
    EXPECT_FALSE(map.Load("map\\id.tbl")) << c.what;
    EXPECT_EQ(prompts.size(), 1u) << c.what;
    EXPECT_EQ(map.GetId(10, 0), 0) << c.what;
    int16_t row[3] = {9, 9, 9};
    map.GetRow(0, 0, row, 3);
    EXPECT_EQ(row[2], 0) << c.what;
    // The builder writes nothing of a map it cannot read.
    EXPECT_FALSE(BuildAdjacencyTable(std::vector<uint8_t>(2609, 0), "map\\id.tbl", "map\\adjacent.tbl")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(root / "map" / "adjacent.tbl")) << c.what;
  }
  // A count beyond one run per pixel is refused before anything is allocated for it.
  std::string tooMany = IdFile({});
  for (int i = 0; i < 4; ++i) tooMany[i] = static_cast<char>(0xFF);
  prompts.clear();
  Put("map/id.tbl", tooMany);
  IdMap map;
  EXPECT_FALSE(map.Load("map\\id.tbl"));
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("more runs than the map has pixels"), std::string::npos) << prompts[0];
}

TEST_F(IdMapFiles, TheBuilderCountsTouchesAcrossBoundariesAndRivers) {
  // Rows 0..99: province 1, a boundary column, province 2, a column of no province, the
  // river 3, a boundary column, province 4 (land 16 pixels beyond the river's boundary);
  // row 100 a boundary line, province 5 below it.
  std::vector<Row> rows(100, Row{{0, 1}, {100, 2608}, {101, 2}, {200, 0}, {201, 3}, {210, 2608}, {211, 4}});
  rows.push_back(Row{{0, 2608}});
  Put("map/id.tbl", IdFile(rows, 5));
  std::vector<uint8_t> terrain(2609, 0);
  terrain[3] = 9;
  ASSERT_TRUE(BuildAdjacencyTable(terrain, "map\\id.tbl", "map\\adjacent.tbl"));
  const std::string t = [&] {
    std::ifstream in(root / "map" / "adjacent.tbl", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  auto u32 = [&](size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(t[off + i]);
    return v;
  };
  ASSERT_GE(t.size(), 10436u);
  auto entries = [&](uint32_t p) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t e = u32(4 * p); e < u32(4 * (p + 1)); ++e) out.push_back({u32(10436 + 12 * e), u32(10436 + 12 * e + 4)});
    return out;
  };
  using E = std::vector<std::pair<uint32_t, uint32_t>>;
  // 1 and 2 border each other and province 5 below them; 2 and 4 meet across the river
  // only (kind 1), and the river stands last in their lists.
  EXPECT_EQ(entries(1), (E{{2, 0}, {5, 0}}));
  EXPECT_EQ(entries(2), (E{{1, 0}, {4, 1}, {5, 0}, {3, 0}}));
  EXPECT_EQ(entries(4), (E{{2, 1}, {5, 0}, {3, 0}}));
  EXPECT_EQ(u32(0), 0u);
  EXPECT_EQ(t.size(), 10436u + 12u * u32(4 * 2608));
}

// Row 100: land 5, a boundary pixel, land 6, the river 7, then sea 1; land 8 alone at
// (1010, 97); row 50 wraps land 6 round the seam. Everything else is sea 1.
class NearestIds : public IdMapFiles {
 protected:
  void SetUp() override {
    IdMapFiles::SetUp();
    std::vector<Row> rows(101, Row{{0, 1}});
    rows[50] = Row{{0, 1}, {10, 5}, {29940, 6}};
    rows[97] = Row{{0, 1}, {1010, 8}, {1011, 1}};
    rows[100] = Row{{0, 1}, {1000, 5}, {1003, 2608}, {1004, 6}, {1008, 7}, {1012, 1}};
    Put("map/id.tbl", IdFile(rows, 1));
    ASSERT_TRUE(ids.Load("map\\id.tbl"));
    terrain[1] = 8;
    terrain[7] = 9;
  }
  IdMap ids;
  std::vector<uint8_t> terrain = std::vector<uint8_t>(2609, 0);
};

TEST_F(NearestIds, NearestLandSkipsSeaBoundariesAndTheExcludedId) {
  struct Case {
    int32_t x, y, exclude, id;
  };
  const Case cases[] = {
      {1010, 100, 5, 8},  // 8 and 6 both 3 away: 8 comes first in row order
      {1010, 100, 8, 6},  {1010, 100, 6, 8}, {1003, 100, 6, 5},
      {1000, 2, 0, 0},    // only sea in the window
      {1030, 100, 4, 4},  // 8 lies outside the window: the excluded id comes back
      {5, 50, 0, 5},      {29951, 50, 0, 6}, {-1, 50, 6, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(ids.FindNearestLand(c.x, c.y, c.exclude, terrain), c.id) << c.x << "," << c.y;
}

TEST_F(NearestIds, NearestProvincesByDistanceLeavingOutRivers) {
  int32_t found[10] = {}, distance[10] = {};
  ASSERT_EQ(ids.FindNearestProvinces(1010, 100, 40, terrain, 3, found, distance), 3);
  EXPECT_EQ(std::vector<int32_t>(found, found + 3), (std::vector<int32_t>{1, 6, 8}));
  EXPECT_EQ(std::vector<int32_t>(distance, distance + 3), (std::vector<int32_t>{1, 3, 3}));
  ASSERT_EQ(ids.FindNearestProvinces(1010, 100, 40, terrain, 10, found, distance), 4);
  EXPECT_EQ(found[3], 5);
  EXPECT_EQ(distance[3], 8);
  // Across the seam.
  ASSERT_EQ(ids.FindNearestProvinces(5, 50, 20, terrain, 10, found, distance), 3);
  EXPECT_EQ(std::vector<int32_t>(found, found + 3), (std::vector<int32_t>{1, 5, 6}));
  EXPECT_EQ(std::vector<int32_t>(distance, distance + 3), (std::vector<int32_t>{0, 5, 6}));
  EXPECT_EQ(ids.FindNearestProvinces(5, 50, 0, terrain, 10, found, distance), 0);
}

TEST_F(NearestIds, TheInfluenceGridNamesTheNearestProvincesBySlot) {
  ASSERT_TRUE(ProvinceLocator::BuildGrid(ids, "map\\idgrid.tbl"));
  ASSERT_TRUE(ProvinceLocator::LoadGrid());
  ASSERT_TRUE(BuildIncGrid(ids, terrain, "map\\incgrid.tbl"));
  std::ifstream in(root / "map" / "incgrid.tbl", std::ios::binary);
  const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(t.size(), 8u * 336960u);
  auto record = [&](size_t column, size_t row) {
    const std::string r = t.substr(8 * (column * 360 + row), 8);
    return std::vector<int>(reinterpret_cast<const unsigned char*>(r.data()), reinterpret_cast<const unsigned char*>(r.data()) + 8);
  };
  // Tile (31, 3), centre (1008, 112): 1 under it, then 6, 5 and 8. The cell holds 1, 5, 6, 7
  // and 8 in slots 1..5.
  EXPECT_EQ(record(31, 3), (std::vector<int>{1, 3, 2, 5, 0, 12, 13, 15}));
  EXPECT_EQ(record(500, 100), (std::vector<int>{1, 0, 0, 0, 0, 255, 255, 255}));
  EXPECT_TRUE(prompts.empty());
}

}  // namespace
