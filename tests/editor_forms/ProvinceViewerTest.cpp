#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/ProvinceViewer.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(ProvinceViewer, FilterEditOneCellSaveChangesThatCellOnly) {
  const fs::path dir = qortest::FreshDir("provinceviewer");
  fs::copy(QOR_TEST_DATA_DIR, dir, fs::copy_options::recursive);
  const fs::path table = dir / "db" / "province.csv";
  const std::vector<std::string> before = Lines(table);

  TWorld world(nullptr);
  world.Load(dir.string() + "/");
  ASSERT_GT(world.GetInt(1), 0);
  forms::TProvinceViewer v;
  v.SetRootFolder(dir.string());
  v.SetWorld(&world);
  v.FormShow();
  const int all = v.lvProvinces.Count();
  ASSERT_GT(all, 0);

  // A continent narrows the list to its provinces.
  forms::TAreaNode* continent = nullptr;
  for (auto& c : v.root.Children)
    if (!c->Children.empty()) continent = c.get();
  ASSERT_NE(continent, nullptr);
  v.tvAreasChange(continent);
  ASSERT_GT(v.lvProvinces.Count(), 0);
  EXPECT_LT(v.lvProvinces.Count(), all);

  // Nothing selected: fields empty and read-only.
  EXPECT_TRUE(v.fieldsReadOnly);
  v.EditChange(forms::pfIC, "5");

  v.lvProvincesSelectItem(v.lvProvinces.Item(0));
  EXPECT_FALSE(v.fieldsReadOnly);
  const std::string id = v.fields[forms::pfProvinceId];
  const std::string ic = v.fields[forms::pfIC] == "7" ? "8" : "7";
  EXPECT_FALSE(forms::TProvinceViewer::NumKey('-'));
  EXPECT_TRUE(forms::TProvinceViewer::NumKey('7'));
  v.EditChange(forms::pfIC, ic);
  EXPECT_EQ(v.lvProvinces.Item(0)->SubItems[6], ic);
  v.btnSaveClick();

  const std::vector<std::string> after = Lines(table);
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    std::vector<std::string> a, b;
    std::stringstream sa(after[i]), sb(before[i]);
    for (std::string cell; std::getline(sa, cell, ';');) a.push_back(cell);
    for (std::string cell; std::getline(sb, cell, ';');) b.push_back(cell);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0], id);
    int cells = 0;
    for (size_t c = 0; c < a.size(); ++c)
      if (a[c] != b[c]) {
        ++cells;
        EXPECT_EQ(a[c], ic);
      }
    EXPECT_EQ(cells, 1);
  }
  EXPECT_EQ(changed, 1);
}

}  // namespace
