/*
 * Checks the model that joins the unit classes with two tables of names, one generic and one per
 * country: how a name is resolved, where a new row goes and what becomes of names when models are
 * created or deleted. The fixture tests work on a fresh copy of the sample folder and load the
 * world first, because its expansion names are handed to the units. The remaining tests write tiny
 * folders of their own, where each case can be set up by hand. Several tests save and compare
 * bytes, since an unedited file has to come back unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorTestUtil.h"
#include "SampleFolder.h"
#include "People.h"
#include "Units.h"
#include "World.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
using edtest::Crlf;

// The model and brigade paths are built from the class tables, so a class added there is copied
// and compared without a change here.
std::vector<fs::path> UnitFiles(const fs::path& root) {
  std::vector<fs::path> files = {root / "config/unit_names.csv", root / "config/models.csv",
                                 root / "config/zuzuziredev.csv"};
  for (int c = 0; c < kModelClassCount; ++c) files.push_back(root / "db/units/divisions" / kModelClasses[c].FileName);
  for (int b = 0; b < kBrigadeClassCount; ++b) files.push_back(root / "db/units/brigades" / kBrigadeClasses[b].FileName);
  return files;
}

// Lays the unit files over the copied sample, keeping their paths relative to the root. The parent
// folders must be made first, as copy_file does not create them, and overwrite_existing keeps it
// from failing on a file that is there already.
fs::path CopyUnits() {
  const fs::path dir = edtest::CopySample();
  for (const fs::path& f : UnitFiles(edtest::kSample)) {
    const fs::path to = dir / fs::relative(f, edtest::kSample);
    fs::create_directories(to.parent_path());
    fs::copy_file(f, to, fs::copy_options::overwrite_existing);
  }
  return dir;
}

// Model blocks open at the start of a line with "model =".
int ModelBlocks(const std::string& text) {
  // The search below needs a line feed before the word, so a block on the very first line has to
  // be counted here.
  int n = text.rfind("model =", 0) == 0 ? 1 : 0;
  // The ++p steps past the line feed just found; without it the same block would be found again
  // without end.
  for (size_t p = 0; (p = text.find("\nmodel =", p)) != std::string::npos; ++p) ++n;
  return n;
}

// Gives the first cell of the rows that are not comments, in table order, so a test can check
// where a row was placed.
std::vector<std::string> Tags(const TCsvComponent* table) {
  std::vector<std::string> tags;
  for (int r = 0; r < table->GetInt(1); ++r)
    if (!table->GetObjectA(r)->IsComment) tags.push_back(table->GetObjectA(r)->GetCell(0));
  return tags;
}

// Members are built in the order they are declared and destroyed in reverse, so the folder exists
// before SetUp loads it, and the units go before the world whose expansion table they use.
struct SampleUnits : ::testing::Test {
  fs::path dir = CopyUnits();
  TWorld world{nullptr};
  TUnits units{nullptr};
  void SetUp() override {
    world.Load(dir.string());
    units.SetExpNames(world.GetExpNames());
    units.Load(dir.string());
  }
};

TEST_F(SampleUnits, CountsTheModelsWrittenAndEveryClassHasTwo) {
  // Counted from the raw text, apart from the loader, so a model lost in parsing shows up as a
  // difference.
  int written = 0;
  for (const fs::path& f : UnitFiles(dir))
    if (f.extension() == ".txt") written += ModelBlocks(edtest::ReadFile(f));
  // Keeps the next check from passing as 0 == 0 when nothing was copied.
  EXPECT_GT(written, 0);
  EXPECT_EQ(units.GetInt(3), written);
  EXPECT_EQ(units.GetInt(0), 31);
  EXPECT_EQ(units.GetInt(1), 15);
  EXPECT_EQ(units.GetInt(2), 46);
  EXPECT_EQ(units.GetInt(4), 0);
  for (int u = 0; u < 46; ++u) EXPECT_GE(units.GetUnitCount(u), 2) << u;
  // 46 is one past the last unit class: an index out of range gives 0 or null.
  EXPECT_EQ(units.GetUnitCount(46), 0);
  EXPECT_EQ(units.GetModel(46, 0), nullptr);
}

TEST_F(SampleUnits, TagsAndNames) {
  EXPECT_EQ(units.UnitTag(0, 0), "MODEL_0_0");
  // Unit classes 0 to 30 are models and 31 to 45 are brigades. Brigade tags count from 1, so class
  // 33 becomes 33 - 31 + 1 = 3.
  EXPECT_EQ(units.UnitTag(31, 0), "BRIG_MODEL_1_0");
  EXPECT_EQ(units.UnitTag("GER", 0, 3), "MODEL_GER_0_3");
  EXPECT_EQ(units.UnitTag("GER", 33, 1), "BRIG_MODEL_GER_3_1");
  EXPECT_EQ(units.UnitTag("", 33, 1), "BRIG_MODEL_3_1");
  // Brigade unit classes give what the brigade operations give.
  for (int b = 0; b < 15; ++b) {
    EXPECT_EQ(units.UnitName(31 + b, 0, 1), units.BrigadeName(b, 0, 1));
    EXPECT_EQ(units.FindUnitTag(31 + b, 0), units.FindBrigadeTag(b, 0));
    EXPECT_FALSE(units.BrigadeName(b, 0, 1).empty()) << b;
  }
  EXPECT_FALSE(units.ModelName(0, 0, 1).empty());
  EXPECT_EQ(units.GetUnitClassName(31), "Towed Artillery");
  EXPECT_TRUE(units.GetIsBrigade(31));
  // Per-country names: own row, else the generic name, else the per-country tag.
  EXPECT_EQ(units.UnitName("REB", 0, 0, 1, 1), "Irregular Infantry 1936");
  EXPECT_EQ(units.UnitName("GER", 0, 0, 1, 1), units.ModelName(0, 0, 1));
  EXPECT_EQ(units.UnitName("GER", 0, 3, 1, 1), "MODEL_GER_0_3");
  // With a fallback language given, a name found nowhere comes back as its tag. The form without
  // one gives an empty string, as the expansion test shows for model 77.
  EXPECT_EQ(units.ModelName(0, 99, 1, 2), "MODEL_0_99");
  // Model and brigade light armour share their class texts.
  EXPECT_EQ(units.FindClassTag(4), units.FindClassTag(37));
  ASSERT_NE(units.FindClassTag(4), nullptr);
  EXPECT_EQ(units.FindClassTag(4)->GetCell(0), "NAME_LIGHT_ARMOR");
  // Models are numbered from 0, but the designation counts from 1, so model 1 ends in "-2".
  EXPECT_EQ(units.UnitDesignation(0, 1, 1), units.ClassShortName(0, 1) + "-2");
  // Column 0 holds the key, and a write to it is ignored; otherwise the row could no longer be
  // found by its tag.
  units.UpdateClassName(0, "changed", 0);
  EXPECT_EQ(units.ClassName(0, 0), "NAME_INFANTRY");
}

TEST_F(SampleUnits, TheExpansionTableNamesWhatTheGenericTableLacks) {
  // Held by pointer because the test has to destroy this world while the units still live.
  auto* other = new TWorld(nullptr);
  TCsvComponent* exp = other->GetExpNames();
  for (const auto& [tag, text] : {std::pair<std::string, std::string>{"MODEL_0_0", "Shadowed"},
                                  {"MODEL_0_77", "Only here"}}) {
    TCsvObject* row = exp->GetObjectA(exp->Add(12));
    row->SetCell(0, tag);
    row->SetCell(1, text);
  }
  // Takes the place of the table given in SetUp. MODEL_0_0 is in the generic table too, which
  // wins; MODEL_0_77 is found in the expansion table alone.
  units.SetExpNames(exp);
  EXPECT_NE(units.ModelName(0, 0, 1), "Shadowed");
  EXPECT_EQ(units.ModelName(0, 77, 1), "Only here");
  // A destroyed expansion table is forgotten.
  delete other;
  EXPECT_EQ(units.ModelName(0, 77, 1), "");
  // Saving must also work once the table is gone; there is no value to compare.
  units.Save();
}

TEST_F(SampleUnits, PerCountryNamesAreCreatedInOrderAndDeletedWhole) {
  TCsvComponent* table = units.GetCountryNames();
  // The updates come in mixed order, yet the tags end up sorted by country, then class, then model
  // number: the ABC row goes first although it was the second update.
  units.UpdateUnitName("GER", 0, 1, "Grenadier 1939", 1);
  units.UpdateUnitName("ABC", 11, 0, "Militia ABC", 1);
  units.UpdateUnitName("REB", 0, 1, "Irregular 1939", 1);
  EXPECT_EQ(Tags(table), (std::vector<std::string>{"MODEL_ABC_11_0", "MODEL_GER_0_1", "MODEL_GER_5_0", "MODEL_GER_5_2",
                                                   "MODEL_REB_0_0", "MODEL_REB_0_1", "MODEL_REB_11_0"}));
  EXPECT_EQ(units.UnitName("GER", 0, 1, 1, 1), "Grenadier 1939");
  units.UpdateUnitName("GER", 0, 1, "Grenadier", 2);
  // Clearing one language removes the whole per-country row, even though language 2 was just
  // filled, so seven tags become six.
  units.UpdateUnitName("GER", 0, 1, "", 1);
  EXPECT_EQ(units.FindUnitTag("GER", 0, 1), nullptr);
  EXPECT_EQ(Tags(table).size(), 6u);
  // An empty generic name leaves its row with an empty cell.
  units.UpdateUnitName(0, 0, "", 1);
  ASSERT_NE(units.FindUnitTag(0, 0), nullptr);
  EXPECT_EQ(units.UnitName(0, 0, 1), "");
  units.UpdateUnitName(0, 0, "ignored", 0);
  EXPECT_EQ(units.FindUnitTag(0, 0)->GetCell(0), "MODEL_0_0");
}

TEST_F(SampleUnits, NewGenericRowsGoToTheirSortedPlace) {
  TCsvComponent* table = units.GetNames();
  const int before = units.GetUnitCount(5);
  // A name can be stored for a number that has no model yet. Its row goes right behind that of the
  // class's last model and before the first row of class 6.
  units.UpdateUnitName(5, 7, "Far ahead", 1);
  const auto tags = Tags(table);
  const auto at = [&](const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) - tags.begin();
  };
  EXPECT_EQ(at("MODEL_5_7"), at(vcl::Format("MODEL_5_%d", before - 1)) + 1);
  EXPECT_EQ(at("MODEL_5_7") + 1, at("MODEL_6_0"));
  units.UpdateUnitName(36, 9, "Brigade ahead", 1);
  // The first list is a snapshot from before the brigade row was added, so the tags are read
  // again. Unit class 36 is brigade 6 in the tags.
  const auto tags2 = Tags(table);
  const auto pos = std::find(tags2.begin(), tags2.end(), "BRIG_MODEL_6_9") - tags2.begin();
  EXPECT_EQ(tags2[static_cast<size_t>(pos) + 1], "BRIG_MODEL_7_0");
}

TEST_F(SampleUnits, ModelsAreCreatedAndDeletedWithTheirNamesByNumber) {
  const int u = 1;
  while (units.GetUnitCount(u) < 5) ASSERT_NE(units.CreateModel(units.GetModel(u, 0)), nullptr);
  ASSERT_EQ(units.GetUnitCount(u), 5);
  for (int m = 0; m < 5; ++m) units.UpdateUnitName(u, m, "Name " + std::to_string(m), 1);
  EXPECT_EQ(units.FindUnitIndex(units.GetModel(u, 3)), 3);
  EXPECT_EQ(units.FindUnitClassIndex(units.GetModel(u, 3)), u);
  // Returns the number of models left. Names belong to numbers and do not move with the models:
  // the former model 3 is now number 2 and reads "Name 2", and the row for number 4 is dropped.
  EXPECT_EQ(units.DeleteModel(units.GetModel(u, 2)), 4);
  EXPECT_EQ(units.FindUnitTag(u, 4), nullptr);
  std::vector<std::string> names;
  vcl::TStringList list;
  EXPECT_EQ(units.GetUnitNames(u, &list), 4);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(list[m], "Name " + std::to_string(m));
  // A new model keeps a name already stored under its number, else is named by its tag.
  units.UpdateUnitName(u, 4, "Kept", 1);
  units.CreateModel(units.GetModel(u, 0));
  EXPECT_EQ(units.UnitName(u, 4, 1), "Kept");
  units.CreateModel(units.GetModel(u, 0));
  EXPECT_EQ(units.UnitName(u, 5, 1), "MODEL_1_5");
  // The last model of a class stays.
  while (units.GetUnitCount(u) > 1) ASSERT_GE(units.DeleteModel(units.GetModel(u, 0)), 1);
  // A successful deletion returns the models left, at least 1 in the loop above; -1 means that it
  // was refused.
  EXPECT_EQ(units.DeleteModel(units.GetModel(u, 0)), -1);
  EXPECT_EQ(units.GetUnitCount(u), 1);
  EXPECT_EQ(units.DeleteModel(nullptr), -1);
  EXPECT_EQ(units.CreateModel(nullptr), nullptr);
}

TEST_F(SampleUnits, AllowedBrigades) {
  vcl::TStringList list;
  const int n = units.GetAllowedBrigades(&list, 0);
  EXPECT_GT(n, 0);
  EXPECT_TRUE(units.IsBrigadeAllowed(0, 0));
  EXPECT_FALSE(units.IsBrigadeAllowed(0, 13));
  units.UpdateBrigadeAllowed(0, 13, true);
  EXPECT_TRUE(units.IsBrigadeAllowed(0, 13));
  TTxtObject* root = units.GetModelClass(0)->Root;
  // A newly allowed brigade is written ahead of the first model block, not appended at the end of
  // the file.
  EXPECT_LT(root->IndexOfValue("allowed_brigades", "cag"), root->IndexOfKey("model", 0));
  units.UpdateBrigadeAllowed(0, 13, false);
  units.UpdateBrigadeAllowed(0, 0, false);
  EXPECT_FALSE(units.IsBrigadeAllowed(0, 0));
  list.Clear();
  // Brigade 13 was added and taken away again and brigade 0 was removed, so one fewer than at the
  // start is left. The class can be given by name as well as by index.
  EXPECT_EQ(units.GetAllowedBrigades(&list, "Infantry"), n - 1);
  EXPECT_EQ(units.GetAllowedBrigades(nullptr, 0), 0);
}

TEST_F(SampleUnits, AnUneditedSaveIsByteIdentical) {
  std::vector<std::pair<fs::path, std::string>> before;
  for (const fs::path& f : UnitFiles(dir)) before.emplace_back(f, edtest::ReadFile(f));
  units.Save();
  for (const auto& [path, text] : before) EXPECT_EQ(edtest::ReadFile(path), text) << path;
}

TEST(Units, AModelFileThatFailsToParseIsNeverSavedOver) {
  const fs::path dir = qortest::FreshDir();
  // A complete model followed by a stray closing brace. Saving what was parsed would lose the rest
  // of the text, so the file has to keep its bytes.
  const std::string broken = "model = { cost = 1 }\r\n} broken\r\n";
  const std::string good = Crlf({"model = {", "\tcost = 2", "}"});
  edtest::WriteFile(dir / "db/units/divisions/infantry.txt", broken);
  edtest::WriteFile(dir / "db/units/divisions/cavalry.txt", "model = { cost = 2 }\r\n");
  edtest::WriteFile(dir / "config/unit_names.csv", Crlf({"#KEY;ENGLISH;X", "MODEL_1_0;Horse 1936;X"}));
  TUnits units(nullptr);
  // Neither the broken file nor the many absent ones stop the load: the cavalry model and its name
  // are still there.
  EXPECT_EQ(units.Load(dir.string()), 0);
  EXPECT_EQ(units.GetUnitCount(1), 1);
  EXPECT_EQ(units.ModelName(1, 0, 1), "Horse 1936");
  units.Save();
  EXPECT_EQ(edtest::ReadFile(dir / "db/units/divisions/infantry.txt"), broken);
}

}  // namespace

namespace {

TEST(Units, NameResolutionOrder) {
  struct Case {
    const char* country;  // cells 1 and 2 of the per-country row; null: no row
    const char* generic;  // cells 1 and 2 of the generic row; null: no row
    const char* name;
  };
  // The order is country row, then generic row in the wanted language, then the same two in the
  // fallback language, then the tag. So ";C2" with "G1;G2" gives G1: the wanted language counts
  // for more than the country.
  const Case cases[] = {
      {"C1;C2", "G1;G2", "C1"}, {";C2", "G1;G2", "G1"}, {";C2", ";G2", "C2"},     {";", ";G2", "G2"},
      {";", ";", "MODEL_GER_0_4"}, {nullptr, "G1;G2", "G1"}, {nullptr, ";G2", "G2"}, {nullptr, nullptr, "MODEL_GER_0_7"},
      {"C1;", nullptr, "C1"},   {";C2", nullptr, "C2"},
  };
  const fs::path dir = qortest::FreshDir();
  std::string generic = "#KEY;ENGLISH;FRENCH;X\r\n", country = generic;
  // The position of a case is its model number, which is why cases 4 and 7 expect tags ending in 4
  // and 7. Moving a case means changing those texts.
  for (int m = 0; m < static_cast<int>(std::size(cases)); ++m) {
    if (cases[m].generic) generic += vcl::Format("MODEL_0_%d;%s;X\r\n", m, cases[m].generic);
    if (cases[m].country) country += vcl::Format("MODEL_GER_0_%d;%s;X\r\n", m, cases[m].country);
  }
  edtest::WriteFile(dir / "config/unit_names.csv", generic);
  edtest::WriteFile(dir / "config/models.csv", country);
  TUnits units(nullptr);
  units.Load(dir.string());
  for (int m = 0; m < static_cast<int>(std::size(cases)); ++m)
    EXPECT_EQ(units.UnitName("GER", 0, m, 1, 2), cases[m].name) << m;
  // Case 7 has no generic row either, so without a country the generic tag comes back.
  EXPECT_EQ(units.UnitName("", 0, 7, 1, 2), "MODEL_0_7");
  // An unedited save of the tables keeps their bytes.
  units.Save();
  EXPECT_EQ(edtest::ReadFile(dir / "config/unit_names.csv"), generic);
  EXPECT_EQ(edtest::ReadFile(dir / "config/models.csv"), country);
}

}  // namespace

namespace {

TEST(Units, AnEmptyRootIsTheCurrentFolder) {
  const fs::path dir = qortest::FreshDir();
  edtest::WriteFile(dir / "config/unit_names.csv", Crlf({"MODEL_0_0;Here;X"}));
  edtest::WriteFile(dir / "db/tech/teams/teams_aaa.csv", Crlf({"AAA;Name;x", "1;Team;x"}));
  const fs::path old = fs::current_path();
  // The current folder belongs to the whole process, so it is set back before the checks and later
  // tests are not affected.
  fs::current_path(dir);
  TUnits units(nullptr);
  TTechTeams teams(nullptr);
  units.Load("");
  const int countries = teams.Load("");
  fs::current_path(old);
  // An empty root is stored as the current folder with a closing backslash, ready for file names
  // to be appended.
  EXPECT_EQ(units.GetString(), ".\\");
  EXPECT_EQ(units.ModelName(0, 0, 1), "Here");
  EXPECT_EQ(countries, 1);
}

}  // namespace
