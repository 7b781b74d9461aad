// The technology charts of the sample: boxes in chart pixels that do not overlap, labels
// above their columns, the nine backgrounds and a picture for every application.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "Tech.h"

namespace {

namespace fs = std::filesystem;
using namespace sampletest;

// Two tests share this data folder. One loads the trees through TTech and checks every positioned
// item as a rectangle in chart pixels; the other parses the bitmaps and compares their size, depth
// and colour table, with PortraitTable supplying the expected colours. Both skip when
// infantry_tech.txt is absent, so a folder without the sample trees does not count as a failure.
const fs::path kData = QOR_TEST_DATA_DIR;

struct Box {
  int x, y, w, h;
  std::string what;
};

// Strict comparisons let boxes touch: with width 112, boxes at x 0 and x 112 do not overlap, since
// 112 < 0 + 112 is false.
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A palette that cannot be parsed gives an empty table, which the caller's check for 256 entries
// turns into a failure before any picture is compared.
std::vector<Rgb> PortraitTable() {
  std::string error;
  const auto palette = ParseBmp(ReadAll(kData / "gfx/palette/leader_minister_palette.bmp"), error);
  return palette ? palette->table : std::vector<Rgb>{};
}

// A failed ASSERT here returns from this helper only, so the caller's loop still goes on to the
// next picture.
void ExpectPicture(const fs::path& file, int width, int height, const std::vector<Rgb>& table) {
  std::string error;
  const auto bmp = ParseBmp(ReadAll(file), error);
  ASSERT_TRUE(bmp) << file << ": " << error;
  EXPECT_EQ(bmp->bits, 8) << file;
  EXPECT_EQ(bmp->width, width) << file;
  EXPECT_EQ(bmp->height, height) << file;
  EXPECT_EQ(bmp->table, table) << file << ": the portrait palette";
}

TEST(TechChartsSample, BoxesStandApartInsideTheChartAndLabelsAboveThem) {
  if (!fs::exists(kData / "db/tech/infantry_tech.txt")) GTEST_SKIP() << "no sample trees";
  TTech tech(nullptr);
  tech.Load(kData.string() + "/");
  for (int t = 0; t < TTech::kTreeCount; ++t) {
    const TTxtObject* technology = tech.GetTree(t)->FindObjectKey("technology");
    ASSERT_NE(technology, nullptr) << t;
    std::vector<Box> boxes;
    std::vector<std::pair<int, int>> labels;
    for (int i = 0; i < technology->Items->Count(); ++i) {
      const TTxtObject* item = technology->GetItemObject(i);
      const std::string key = technology->GetItemKey(i);
      const TTxtObject* p = item ? item->FindObjectKey("position", 0) : nullptr;
      if (!p) continue;
      const int x = p->GetIntValue("x"), y = p->GetIntValue("y");
      if (key == "label") {
        labels.push_back({x, y});
      } else {
        const bool event = key == "event";
        EXPECT_GE(x, 0);
        // The rightmost start is x 435, since 435 + 112 = 547, inside the 560 pixel wide
        // background.
        EXPECT_LE(x + 112, 547) << t << " " << item->GetValue("id", 0);
        EXPECT_GE(y, 0);
        // Event boxes are 24 high and the others 16, so both limits give the same bottom edge: 343
        // + 24 = 351 + 16 = 367.
        EXPECT_LE(y, event ? 343 : 351) << t << " " << item->GetValue("id", 0);
        boxes.push_back({x, y, 112, event ? 24 : 16, item->GetValue("id", 0)});
      }
    }
    ASSERT_GE(boxes.size(), 2u) << t;
    // Starting b at a + 1 compares each pair once and no box with itself.
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size(); ++b)
        EXPECT_FALSE(Overlap(boxes[a], boxes[b])) << t << ": " << boxes[a].what << " and " << boxes[b].what;
    ASSERT_FALSE(labels.empty()) << t;
    for (auto [x, y] : labels) {
      bool column = false;
      for (const Box& b : boxes) {
        column = column || b.x == x;
        // The label is held against every box of the tree, not just its own column: a label at y
        // 10 needs all boxes at y 25 or lower down the chart.
        EXPECT_LT(y + 14, b.y) << t << ": a label stands above the boxes";
      }
      EXPECT_TRUE(column) << t << ": the label heads a column of boxes";
    }
  }
}

// The project view's background of each tree: the band above the picture, each tree in a
// colour of its own.
TEST(TechChartsSample, EachTreeHasAProjectBackgroundOfItsOwn) {
  std::set<std::vector<int>> seen;
  for (const char* tree : {"infantry", "tanks", "naval", "air", "industry", "land_doctrine", "secret", "naval_doctrine",
                           "air_doctrine"}) {
    SCOPED_TRACE(tree);
    const fs::path file = kData / "gfx/interface" / (std::string("bg_techdetail_") + tree + ".bmp");
    std::string error;
    const auto bmp = ParseBmp(ReadAll(file), error);
    ASSERT_TRUE(bmp) << error;
    EXPECT_EQ(bmp->width, 224);
    EXPECT_EQ(bmp->height, 88);
    // The colour at the middle of its left half: the tree's tint, not another tree's.
    const Rgb c = bmp->At(20, 44);
    EXPECT_TRUE(seen.insert({c.r, c.g, c.b}).second) << "the tint of another tree";
  }
}

TEST(TechChartsSample, BackgroundsAndApplicationPicturesOnThePortraitPalette) {
  if (!fs::exists(kData / "db/tech/infantry_tech.txt")) GTEST_SKIP() << "no sample trees";
  const std::vector<Rgb> table = PortraitTable();
  ASSERT_EQ(table.size(), 256u);
  for (const char* name : {"infantry", "armor", "aircraft", "naval", "industry", "secret_weapons", "land_doctrine",
                           "air_doctrines", "naval_doctrines"})
    ExpectPicture(kData / "gfx/interface" / (std::string("techtree_") + name + ".bmp"), 560, 368, table);
  ExpectPicture(kData / "gfx/interface/tech/noimage.bmp", 344, 266, table);
  TTech tech(nullptr);
  tech.Load(kData.string() + "/");
  // The minimum keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GT(tech.GetInt(0), 50);
  for (int i = 0; i < tech.GetInt(0); ++i)
    ExpectPicture(kData / "gfx/interface/tech" / (tech.GetTechApp(i)->GetValue("id", 0) + ".bmp"), 344, 266, table);
}

}  // namespace
