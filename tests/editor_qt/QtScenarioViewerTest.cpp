// The scenario viewer as the user reaches it from the main form, on a copy of the sample.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/ScenarioTestUtil.h"
#include "qt/QtForms.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;
using qtest::App;
using qtest::Files;
using qtest::Screenshot;
using qtest::TypeOver;

fs::path ScenarioCopy(const std::string& tag) {
  const fs::path dir = edtest::CopySample(tag);
  const fs::path sample = QOR_TEST_DATA_DIR;
  fs::create_directories(dir / "scenarios");
  fs::copy_file(sample / "scenarios" / "1936.kqg", dir / "scenarios" / "1936.kqg");
  fs::copy(sample / "scenarios" / "1936", dir / "scenarios" / "1936", fs::copy_options::recursive);
  return dir;
}

QTreeWidgetItem* Row(QTreeWidget* list, const QString& caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == caption) return list->topLevelItem(i);
  return nullptr;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The files whose bytes differ, or that only one side has: gtest would print whole folders.
std::vector<std::string> Differing(const std::map<fs::path, std::string>& a, const std::map<fs::path, std::string>& b) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : a) {
    auto it = b.find(path);
    if (it == b.end() || it->second != bytes) out.push_back(path.string());
  }
  for (const auto& [path, bytes] : b)
    if (!a.count(path)) out.push_back(path.string());
  return out;
}

struct Session {
  struct AppFirst {
    AppFirst() { App(); }
  } app;  // the application exists before the first widget
  fs::path dir;
  std::vector<std::string> errors;
  forms::QtQorMain main{nullptr};
  forms::QtScenarioViewer* v = nullptr;
  explicit Session(const std::string& tag) : dir(ScenarioCopy(tag)) {
    main.errorBox = [this](const std::string& e) { errors.push_back(e); };
    main.SetRootDir(dir.string());
    main.buttons[forms::btnLoad]->click();
  }
  void Open() {
    main.buttons[forms::btnScenario]->click();
    ASSERT_FALSE(main.ScenarioViewers().empty());
    v = main.ScenarioViewers().back().get();
  }
  void Load(const char* name) {
    TypeOver(v->edits[forms::seScenario], name);
    v->buttons[forms::sbLoad]->click();
  }
  void Save() { v->buttons[forms::sbSave]->click(); }
};

TEST(QtScenarioViewer, OpensFromTheMainFormAndSavesOnlyWhatWasEdited) {
  Session s("qt_scenario");
  ASSERT_TRUE(s.errors.empty());
  ASSERT_TRUE(s.main.buttons[forms::btnScenario]->isEnabled());
  s.Open();
  ASSERT_NE(s.v, nullptr);
  EXPECT_TRUE(s.v->isVisible());
  EXPECT_EQ(s.v->windowTitle(), "Scenario viewer");
  EXPECT_FALSE(s.v->buttons[forms::sbLoad]->isEnabled());
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());

  s.Load("1936");
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.v->edits[forms::seIncFolder]->text().toStdString(), "scenarios\\1936\\");
  EXPECT_FALSE(s.v->checks[forms::scSingleFile]->isChecked());
  ASSERT_TRUE(s.v->buttons[forms::sbSave]->isEnabled());
  EXPECT_EQ(s.v->edits[forms::seScenName]->text(), "SCENARIO_1936");

  // The sample is written by the game's writer: the first save lays it out as the editor
  // does and keeps its content, key for key.
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  {
    const fs::path untouched = ScenarioCopy("qt_scenario_untouched");
    TScenario before(nullptr);
    TScenario after(nullptr);
    before.Load(untouched.string() + "/", "1936");
    before.ResequenceCountry(nullptr);
    before.ResequenceGlobals();
    after.Load(s.dir.string() + "/", "1936");
    edtest::ExpectSameModel(before, after, true);
  }
  // Loaded and saved unedited, every file stays as it was.
  s.Load("1936");
  const auto original = Files(s.dir);
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(Differing(Files(s.dir), original), std::vector<std::string>{});

  // Germany's relation to Italy: the value changes in both entries that hold it, and nothing else.
  QTreeWidgetItem* ger = Row(s.v->lvCountries, "GER");
  ASSERT_NE(ger, nullptr);
  s.v->lvCountries->setCurrentItem(ger);
  s.v->pcScenario->setCurrentIndex(forms::tpCountry);
  s.v->pcCountry->setCurrentIndex(forms::cpForeign);
  QTreeWidgetItem* ita = Row(s.v->lvRelations, "ITA");
  ASSERT_NE(ita, nullptr);
  EXPECT_EQ(ita->text(1), "40");
  s.v->lvRelations->setCurrentItem(ita);
  EXPECT_EQ(s.v->edits[forms::seRelation]->text(), "40.0000");
  ASSERT_TRUE(s.v->edits[forms::seRelation]->isEnabled());
  TypeOver(s.v->edits[forms::seRelation], "45");
  EXPECT_EQ(Row(s.v->lvRelations, "ITA")->text(1), "45");
  Screenshot(s.v, "scenario_relations.png");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  const auto edited = Files(s.dir);
  ASSERT_EQ(edited.size(), original.size());
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : original) {
    const std::string& now = edited.at(path);
    if (now == bytes) continue;
    changed.push_back(path.filename().string());
    const auto before = Lines(bytes);
    const auto after = Lines(now);
    ASSERT_EQ(before.size(), after.size()) << path;
    int differing = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      ++differing;
      EXPECT_NE(before[i].find("value = 40"), std::string::npos) << before[i];
      EXPECT_NE(after[i].find("value = 45"), std::string::npos) << after[i];
    }
    EXPECT_EQ(differing, 1) << path;
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"GER.inc", "ITA.inc"}));

  // Saved whole, loaded and saved split again: the same files as before.
  s.v->checks[forms::scSingleFile]->click();
  ASSERT_TRUE(s.v->checks[forms::scSingleFile]->isChecked());
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  const std::string whole = qtest::Read(s.dir / "scenarios" / "1936.kqg");
  EXPECT_EQ(whole.find("include ="), std::string::npos);
  fs::remove_all(s.dir / "scenarios" / "1936");
  s.Load("1936");
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.v->edits[forms::seIncFolder]->text(), "");
  TypeOver(s.v->edits[forms::seIncFolder], "scenarios\\1936\\");
  EXPECT_FALSE(s.v->checks[forms::scSingleFile]->isChecked());
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  // The sample's own provinces.inc went out of use with the first save (the provinces stand
  // with their owners now), so the split save does not make it again.
  auto expected = edited;
  expected.erase("scenarios/1936/provinces.inc");
  EXPECT_EQ(Differing(Files(s.dir), expected), std::vector<std::string>{});

  // A second viewer is a scenario of its own.
  s.Open();
  ASSERT_EQ(s.main.ScenarioViewers().size(), 2u);
  EXPECT_EQ(s.v->edits[forms::seScenario]->text(), "");
  EXPECT_EQ(s.main.ScenarioViewers().front()->edits[forms::seScenario]->text(), "1936");
}

TEST(QtScenarioViewer, AMissingOrCutScenarioNamesItsFileAndTheViewerGoesOn) {
  Session s("qt_scenario_bad");
  s.Open();
  ASSERT_NE(s.v, nullptr);
  std::string cut = qtest::Read(s.dir / "scenarios" / "1936.kqg");
  cut.resize(cut.find("globaldata") + 30);
  std::ofstream(s.dir / "scenarios" / "cut.kqg", std::ios::binary) << cut;

  s.Load("nothere");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("nothere"), std::string::npos) << s.errors[0];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());
  s.Load("cut");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_NE(s.errors[1].find("cut.kqg"), std::string::npos) << s.errors[1];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  s.Load("1936");
  EXPECT_EQ(s.errors.size(), 2u);
  EXPECT_TRUE(s.v->buttons[forms::sbSave]->isEnabled());
  EXPECT_GT(s.v->lvFlags->topLevelItemCount() + s.v->lvCountries->topLevelItemCount(), 0);
}

}  // namespace
