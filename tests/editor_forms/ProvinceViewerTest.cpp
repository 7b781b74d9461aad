/*
 * Checks the province viewer against real province tables: filtering by continent, reloading, and
 * saving a single edited cell. Each test works on its own copy of the data folder because the
 * table is rewritten on disk. The path is the same throughout: load the world, connect and show
 * the viewer, select a row, then call the handlers and compare the fields, the list or the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "editor/SampleFolder.h"
#include "forms/ProvinceViewer.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so a carriage return stays at the end of each line and a changed line
// ending would count as a difference.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Replaces one cell of a province's line in db/province.csv (the line of id, cell column).
void SetProvinceCell(const fs::path& dir, int id, size_t column, const std::string& text) {
  const fs::path table = dir / "db" / "province.csv";
  std::ifstream in(table, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), {}), out;
  // The file is closed after reading because the same path is opened for writing below.
  in.close();
  std::stringstream lines(all);
  // The semicolon belongs to the prefix: without it, id 1 would also match the line of province
  // 10.
  const std::string prefix = std::to_string(id) + ";";
  bool done = false;
  for (std::string line; std::getline(lines, line);) {
    if (!done && line.compare(0, prefix.size(), prefix) == 0) {
      size_t start = 0;
      // Steps past one separator per column, so column 4 starts after the fourth semicolon and
      // column 0 is the id itself.
      for (size_t c = 0; c < column; ++c) start = line.find(';', start) + 1;
      line.replace(start, line.find(';', start) - start, text);
      done = true;
    }
    out += line + "\n";
  }
  // Comes before the write, so an unknown id fails the test and leaves the table as it was.
  ASSERT_TRUE(done) << id;
  std::ofstream(table, std::ios::binary) << out;
}

struct Viewer {
  TWorld world{nullptr};
  forms::TProvinceViewer v;
  explicit Viewer(const fs::path& dir) {
    // The world takes its folder with a trailing slash and the viewer without one. The world must
    // be loaded before it is handed over, as showing the form fills the list from it.
    world.Load(dir.string() + "/");
    v.SetRootFolder(dir.string());
    v.SetWorld(&world);
    v.FormShow();
  }
  forms::TAreaNode* Continent(const std::string& caption) {
    for (auto& c : v.root.Children)
      if (c->Caption == caption) return c.get();
    return nullptr;
  }
  // Searches only the rows now listed, so a province hidden by the area filter gives false.
  bool Select(int id) {
    for (int i = 0; i < v.lvProvinces.Count(); ++i)
      if (v.lvProvinces.Item(i)->SubItems[0] == std::to_string(id)) {
        v.lvProvincesSelectItem(v.lvProvinces.Item(i));
        return true;
      }
    return false;
  }
};

TEST(ProvinceViewer, SampleContinentsAreTheVocabularysAndAnUnknownOneShowsAsItStands) {
  const fs::path dir = edtest::CopySample("provinceviewer-continent");
  {
    // Only the empty province 0 has no continent in the sample.
    Viewer s(dir);
    ASSERT_EQ(s.v.root.Children.size(), static_cast<size_t>(ContinentCount()));
    s.v.tvAreasChange(s.Continent("-"));
    ASSERT_EQ(s.v.lvProvinces.Count(), 1);
    EXPECT_EQ(s.v.lvProvinces.Item(0)->SubItems[0], "0");
  }
  SetProvinceCell(dir, 1, 4, "Oceania");
  // The first viewer is gone by now; a new one is needed to read the changed table.
  Viewer s(dir);
  forms::TAreaNode* oceania = s.Continent("Oceania");
  ASSERT_NE(oceania, nullptr);
  ASSERT_EQ(oceania->Children.size(), 1u);
  s.v.tvAreasChange(oceania);
  ASSERT_EQ(s.v.lvProvinces.Count(), 1);
  ASSERT_TRUE(s.Select(1));
  // The box has no entry for this name, so its index is -1 and the text alone carries the file's
  // value.
  EXPECT_EQ(s.v.comboIndex[forms::pcContinent], -1);
  EXPECT_EQ(s.v.continentText, "Oceania");
  // A known name selects its entry of the box.
  s.v.tvAreasChange(&s.v.root);
  // Works only after going back to the root: the Oceania filter lists province 1 alone.
  ASSERT_TRUE(s.Select(2));
  EXPECT_GT(s.v.comboIndex[forms::pcContinent], 0);
  EXPECT_EQ(ContinentToken(s.v.comboIndex[forms::pcContinent]), s.v.continentText);
}

TEST(ProvinceViewer, ReloadShowsTheFilesValuesOfTheShownProvince) {
  const fs::path dir = edtest::CopySample("provinceviewer-reload");
  Viewer s(dir);
  ASSERT_TRUE(s.Select(5));
  // Taken before the edits, as these are the values the reload must restore.
  const std::string ic = s.v.fields[forms::pfIC], name = s.v.name;
  s.v.EditChange(forms::pfIC, ic + "9");
  s.v.ebNameChange(name + "x");
  s.v.EditChange(forms::pfProvinceId, "7");  // typing an id never renumbers the row
  EXPECT_EQ(s.v.lvProvinces.Selected()->SubItems[0], "5");
  s.v.btnReloadClick();
  // Unlike the list contents, the selection has to survive the reload, and the fields must show
  // the same province again.
  ASSERT_NE(s.v.lvProvinces.Selected(), nullptr);
  EXPECT_EQ(s.v.lvProvinces.Count(), s.world.GetInt(1));
  EXPECT_EQ(s.v.fields[forms::pfProvinceId], "5");
  EXPECT_EQ(s.v.fields[forms::pfIC], ic);
  EXPECT_EQ(s.v.name, name);
  EXPECT_FALSE(s.v.fieldsReadOnly);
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
  // Ends with the last continent that has areas, since an empty one would leave no row to edit.
  for (auto& c : v.root.Children)
    if (!c->Children.empty()) continent = c.get();
  ASSERT_NE(continent, nullptr);
  v.tvAreasChange(continent);
  ASSERT_GT(v.lvProvinces.Count(), 0);
  EXPECT_LT(v.lvProvinces.Count(), all);

  // Nothing selected: fields empty and read-only.
  EXPECT_TRUE(v.fieldsReadOnly);
  // With nothing selected this edit must go nowhere; if it reached a province, the comparison
  // after saving would find it.
  v.EditChange(forms::pfIC, "5");

  v.lvProvincesSelectItem(v.lvProvinces.Item(0));
  EXPECT_FALSE(v.fieldsReadOnly);
  const std::string id = v.fields[forms::pfProvinceId];
  // Picks a value that differs from the present one; otherwise the save would change no line and
  // the count of 1 would fail.
  const std::string ic = v.fields[forms::pfIC] == "7" ? "8" : "7";
  EXPECT_FALSE(forms::TProvinceViewer::NumKey('-'));
  EXPECT_TRUE(forms::TProvinceViewer::NumKey('7'));
  v.EditChange(forms::pfIC, ic);
  EXPECT_EQ(v.lvProvinces.Item(0)->SubItems[6], ic);
  v.btnSaveClick();

  const std::vector<std::string> after = Lines(table);
  // Equal line counts let the two versions be compared index by index.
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
    // Exactly one cell in one line may differ, so a save that reformats other values or rewrites
    // line ends fails here.
    EXPECT_EQ(cells, 1);
  }
  EXPECT_EQ(changed, 1);
}

}  // namespace
