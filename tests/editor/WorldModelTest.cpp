/*
 * Checks the world model from two sides. The WorldSample tests load the sample folder and compare
 * the answers with values taken from the same files by small readers here that do not use the
 * editor's own parser. The SmallWorld tests write a tiny world with gaps in the ids, repeated
 * keys, a box across the map edge and empty cells, so that each rule for incomplete data can be
 * seen by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>
#include <string>

#include "EditorTestUtil.h"
#include "SampleFolder.h"
#include "World.h"

namespace {

using edtest::Crlf;

// Empty cells in the middle are kept, so column numbers stay right, but nothing is added after a
// closing separator: "a;;b;" gives three cells.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ';')) cells.push_back(cell);
  return cells;
}

// The province rows of the sample table by id, read without the editor.
std::map<int, std::vector<std::string>> ProvinceRows() {
  std::map<int, std::vector<std::string>> rows;
  std::stringstream in(edtest::ReadFile(edtest::kSample / "db/province.csv"));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    // getline removes just the LF, and the CR left over would stick to the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto cells = Split(line);
    // A later row replaces an earlier one with the same id, as in the world itself.
    if (!cells.empty()) rows[std::stoi(cells[0])] = cells;
  }
  return rows;
}

// Reads one 32-bit field, lowest byte first, from boxes of 16 bytes: field 1 of box 2 starts at
// byte 2 * 16 + 4 = 36. The cast to uint8_t keeps a byte of 128 or more from being widened as a
// negative number.
int32_t BoxValue(const std::string& bytes, int id, int field) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(id * 16 + field * 4 + i)]);
  return static_cast<int32_t>(v);
}

TEST(WorldSample, AgreesWithTheFiles) {
  TWorld world(nullptr);
  ASSERT_EQ(world.Load(edtest::kSample.string()), 0);
  const auto rows = ProvinceRows();
  ASSERT_FALSE(rows.empty());
  // The map is sorted, so its last key is the highest id. The world counts up to that id, gaps
  // included.
  EXPECT_EQ(world.GetInt(1), rows.rbegin()->first + 1);

  // Tags of both tables only (the nations of db\country.csv), in sorted order.
  std::vector<std::string> nations;
  {
    std::istringstream csv(edtest::ReadFile(edtest::kSample / "db/country.csv"));
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line) && line.rfind("END;", 0) != 0) nations.push_back(line.substr(0, 3));
  }
  std::sort(nations.begin(), nations.end());
  const int count = static_cast<int>(nations.size());
  ASSERT_GT(count, 60);
  EXPECT_EQ(world.GetInt(0), count);
  for (int i = 0; i < world.GetInt(0); ++i) {
    EXPECT_NE(world.GetTag(i), "REB");
    EXPECT_NE(world.GetTag(i), "MIN");
    // A strict comparison proves that the tags are sorted and also that none appears twice.
    if (i) {
      EXPECT_LT(world.GetTag(i - 1), world.GetTag(i));
    }
  }
  EXPECT_EQ(world.GetTag(0), nations.front());
  EXPECT_EQ(world.GetTag(-1), "");
  EXPECT_EQ(world.GetTag(count), "");
  vcl::TStringList tags;
  world.AssignTags(&tags);
  ASSERT_EQ(tags.Count(), count);
  // The list carries the table row of a nation along with its tag.
  EXPECT_EQ(static_cast<TCsvObject*>(tags.GetObject(tags.IndexOf("GER")))->GetCell(1), "Germany");

  const std::string boxes = edtest::ReadFile(edtest::kSample / "map/boundbox.tbl");
  int ports = 0;
  for (const auto& [id, cells] : rows) {
    EXPECT_EQ(world.IsPort(id), std::stoi(cells[12]) > 0) << id;
    EXPECT_EQ(world.HasBeach(id), std::stoi(cells[11]) > 0) << id;
    EXPECT_EQ(world.ProvinceIC(id), std::stoi(cells[14])) << id;
    ports += world.IsPort(id);
    // The boxes are compared for province 1 and the multiples of 97, while the checks above run
    // for every row.
    if (id % 97 != 0 && id != 1) continue;
    // The file stores left, top, right, bottom, but GetMap numbers them left, right, top, bottom,
    // so 1 and 2 change places.
    for (int what = 0; what < 4; ++what)
      EXPECT_EQ(world.GetMap(id, what), BoxValue(boxes, id, what == 1 ? 2 : what == 2 ? 1 : what)) << id;
  }
  // Without a port in the sample, an IsPort that just returned false would pass the loop above.
  EXPECT_GT(ports, 0);
  EXPECT_EQ(world.ProvinceName(1, 1), "Adelaide 1");
  EXPECT_EQ(world.ProvinceName(0, 1, 1), "PROV0");  // province 0 has no name key
  EXPECT_TRUE(world.IsLand(1));
  EXPECT_FALSE(world.IsLand(0));
}

TEST(WorldSample, UnchangedSaveLeavesEveryTableAsItWas) {
  const auto dir = edtest::CopySample();
  TWorld world(nullptr);
  world.Load(dir.string());
  world.Save();
  for (const char* f : {"config/world_names.csv", "db/country.csv", "db/province.csv", "config/province_names.csv",
                        "config/zuzuziredev.csv"})
    EXPECT_EQ(edtest::ReadFile(dir / f), edtest::ReadFile(edtest::kSample / f)) << f;
}

// A small world: provinces 0-3 and 7, a repeated id and name key, and boxes.
struct SmallWorld : ::testing::Test {
  std::filesystem::path dir = qortest::FreshDir();
  TWorld world{nullptr};

  // Packs a box the way BoxValue reads it, lowest byte first: 2047 becomes FF 07 00 00.
  static std::string Box(int l, int t, int r, int b) {
    std::string out;
    for (int v : {l, t, r, b})
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return out;
  }
  // The argument sets how many boxes the file holds. Three keeps the whole text; two cuts off the
  // box of province 2.
  void Write(int boxes) {
    edtest::WriteFile(dir / "config/world_names.csv", Crlf({"#KEY;ENGLISH;", "GER;Germany;", "REB;Rebels;"}));
    edtest::WriteFile(dir / "db/country.csv", Crlf({"Tag;Colour;", "GER;Red;", "END;;"}));
    edtest::WriteFile(dir / "db/province.csv",
                      Crlf({"Id;Name;a;b;c;d;Terrain;e;f;g;h;Beaches;Port;i;IC", "0;P0;;;;;Hills;;;;;;;;",
                            "1;P1;;;;;hills;;;;;1;0;;7", "2;P2;;;;;ocean;;;;;0;1;;x",
                            "3;P3;;;;;Swamp;;;;;;;;", "7;P7;;;;;Clear;;;;;;;;", "2;P2b;;;;;Clear;;;;;;;;"}));
    edtest::WriteFile(dir / "config/province_names.csv",
                      Crlf({"#KEY;ENGLISH;FRENCH;ITALIAN", "P1;Uno;;", "P1;Other;;", "P3;;;", "P2b;Due;;Due it"}));
    edtest::WriteFile(dir / "config/zuzuziredev.csv", Crlf({"#KEY;ENGLISH;"}));
    // The second box has its left edge at 1900 and its right edge at 20, so it runs across the
    // edge of the map.
    std::string bytes = Box(0, 0, 2047, 100) + Box(1900, 5, 20, 9) + Box(10, 20, 12, 29);
    bytes.resize(static_cast<size_t>(boxes) * 16);
    edtest::WriteFile(dir / "map/boundbox.tbl", bytes);
  }
};

TEST_F(SmallWorld, ProvincesNamesAndBoxes) {
  Write(3);
  world.Load(dir.string());
  EXPECT_EQ(world.RootFolder.back(), '\\');
  // The highest id is 7, so there are 8 places although five of them have rows. Id 5 falls in a
  // gap and gives null, like an id out of range.
  EXPECT_EQ(world.GetInt(1), 8);
  // GER is in both tables; REB has a name but no row in country.csv.
  EXPECT_EQ(world.GetInt(0), 1);
  EXPECT_EQ(world.GetInt(2), 0);
  EXPECT_EQ(world.GetProvince(5), nullptr);
  EXPECT_EQ(world.GetProvince(8), nullptr);
  EXPECT_EQ(world.GetProvince(-1), nullptr);
  EXPECT_EQ(world.GetProvince(2)->GetCell(1), "P2b");  // the later row of an id wins

  struct Name {
    int id, language, fallback;
    const char* expected;
  };
  // Province 2 has no text in language 2 and falls back to "Due" in language 1. P3 has a row
  // without texts, so its key is shown, while an id with no row in the name table gives PROV and
  // its number.
  for (const Name& n : {Name{5, 1, 1, "PROV5"}, Name{1, 1, 1, "Uno"},  // the first row of a key wins
                        Name{2, 3, 1, "Due it"}, Name{2, 2, 1, "Due"}, Name{3, 3, 1, "P3"}, Name{0, 1, 1, "PROV0"}})
    EXPECT_EQ(world.ProvinceName(n.id, n.language, n.fallback), n.expected) << n.id;
  EXPECT_EQ(world.ProvinceName(5, 1), "");
  // Column 0 is the key, so this write is ignored and the province still finds its row.
  world.UpdateProvinceName(1, "Changed", 0);
  EXPECT_EQ(world.FindProvinceTag(1)->GetCell(0), "P1");
  world.UpdateProvinceName(1, "Eins", 2);
  EXPECT_EQ(world.ProvinceName(1, 2), "Eins");

  EXPECT_FALSE(world.IsLand(0));  // row 0 reads Hills
  EXPECT_TRUE(world.IsLand(1));
  EXPECT_TRUE(world.IsLand(2));  // the later row 2 reads Clear
  // The row says "hills"; the answer uses the spelling of the terrain table.
  EXPECT_EQ(world.Terrain(1), "Hills");
  EXPECT_EQ(world.Terrain(3), "");  // Swamp is no terrain
  EXPECT_FALSE(world.IsLand(3));
  EXPECT_TRUE(world.HasBeach(1));
  EXPECT_FALSE(world.IsPort(1));
  EXPECT_EQ(world.ProvinceIC(1), 7);
  // The later row 2 counts here too, and its empty cell reads as 0.
  EXPECT_EQ(world.ProvinceIC(2), 0);

  EXPECT_EQ(world.GetMap(1, 4), 169);  // wraps the map edge: 2047 - 1900 + 20 + 2
  // Both edges belong to the box, hence 2047 - 0 + 1 = 2048. In the same way box 2 is 12 - 10 + 1
  // = 3 wide and 29 - 20 + 1 = 10 high.
  EXPECT_EQ(world.GetMap(0, 4), 2048);
  EXPECT_EQ(world.GetMap(2, 4), 3);
  EXPECT_EQ(world.GetMap(2, 5), 10);
  EXPECT_EQ(world.GetMap(1, 0), 1900);
  EXPECT_EQ(world.GetMap(1, 1), 20);
  EXPECT_EQ(world.GetMap(1, 2), 5);
  EXPECT_EQ(world.GetMap(1, 3), 9);
  EXPECT_EQ(world.GetMap(1, 6), 0);
  EXPECT_EQ(world.GetMap(-1, 0), 0);
  EXPECT_EQ(world.GetMap(99, 0), 0);
}

TEST_F(SmallWorld, AShortBoxFileGivesEmptyBoxes) {
  Write(2);
  world.Load(dir.string());
  // The boxes are filled up to the number of provinces, so an id the file does not reach reads as
  // zeros instead of past the end.
  ASSERT_EQ(world.BoundBoxes->Count(), world.GetProvinces()->GetInt(1));
  EXPECT_EQ(world.GetMap(1, 0), 1900);
  for (int id = 2; id < world.BoundBoxes->Count(); ++id)
    for (int what = 0; what < 4; ++what) EXPECT_EQ(world.GetMap(id, what), 0) << id;
}

TEST_F(SmallWorld, IgnoredTags) {
  // Nothing is loaded here: the ignored tags do not depend on the files. Case does not matter, and
  // U00 and U19 are ignored while U20 is an ordinary tag.
  for (const char* tag : {"MIN", "als", "AXI", "ALI", "U00", "u19"}) EXPECT_TRUE(world.IsIgnoreTag(tag)) << tag;
  for (const char* tag : {"U20", "GER", ""}) EXPECT_FALSE(world.IsIgnoreTag(tag)) << tag;
}

TEST_F(SmallWorld, AMissingBoxFileLeavesTheTablesLoaded) {
  Write(3);
  std::filesystem::remove(dir / "map/boundbox.tbl");
  // The load fails at the boxes, after the tables have been read, so the provinces stay usable and
  // box queries answer 0.
  EXPECT_ANY_THROW(world.Load(dir.string()));
  EXPECT_EQ(world.GetInt(1), 8);
  EXPECT_EQ(world.GetMap(1, 0), 0);
}

}  // namespace
