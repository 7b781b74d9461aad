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

  // The sample is laid out as the editor saves it: loaded and saved unedited, every file
  // stays as it was, from the first save on.
  const auto original = Files(s.dir);
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(Differing(Files(s.dir), original), std::vector<std::string>{});
  s.Load("1936");
  s.Save();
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
  EXPECT_EQ(Differing(Files(s.dir), edited), std::vector<std::string>{});

  // A second viewer is a scenario of its own.
  s.Open();
  ASSERT_EQ(s.main.ScenarioViewers().size(), 2u);
  EXPECT_EQ(s.v->edits[forms::seScenario]->text(), "");
  EXPECT_EQ(s.main.ScenarioViewers().front()->edits[forms::seScenario]->text(), "1936");
}

TEST(QtScenarioViewer, CountryModifierAndProvinceICSaveOnlyTheirLines) {
  Session s("qt_scenario_country");
  s.Open();
  ASSERT_NE(s.v, nullptr);
  s.Load("1936");
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  QTreeWidgetItem* ger = Row(s.v->lvCountries, "GER");
  ASSERT_NE(ger, nullptr);
  s.v->lvCountries->setCurrentItem(ger);
  s.v->pcScenario->setCurrentIndex(forms::tpCountry);
  s.v->pcCountry->setCurrentIndex(forms::cpEconomy);
  ASSERT_TRUE(s.v->edits[forms::seTcMod]->isEnabled());
  EXPECT_EQ(s.v->edits[forms::seTcMod]->text(), "0");

  // "IC to TC eff." +10: Germany's file gains the one line "tc_mod = 1.1".
  auto before = Files(s.dir);
  TypeOver(s.v->edits[forms::seTcMod], "+10");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  auto after = Files(s.dir);
  const fs::path gerFile = fs::path("scenarios") / "1936" / "GER.inc";
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  {
    std::vector<std::string> lines = Lines(after.at(gerFile)), added;
    const std::vector<std::string> old = Lines(before.at(gerFile));
    for (auto it = lines.begin(); it != lines.end();)
      if (it->find("tc_mod") != std::string::npos) {
        added.push_back(*it);
        it = lines.erase(it);
      } else {
        ++it;
      }
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0].find("= 1.1\r"), std::string::npos) << added[0];
    EXPECT_TRUE(lines == old);
  }

  // The capital's IC set to 2.5: only that value changes.
  s.v->pcScenario->setCurrentIndex(forms::tpProvinces);
  QTreeWidgetItem* capital = nullptr;
  for (int i = 0; i < s.v->lvProvinces->topLevelItemCount() && !capital; ++i)
    if (s.v->lvProvinces->topLevelItem(i)->text(1) == "210") capital = s.v->lvProvinces->topLevelItem(i);
  ASSERT_NE(capital, nullptr);
  s.v->lvProvinces->setCurrentItem(capital);
  EXPECT_EQ(s.v->edits[forms::seIcCur]->text(), "20");
  EXPECT_TRUE(s.v->checks[forms::scOwned]->isChecked());
  TypeOver(s.v->edits[forms::seIcCur], "2.5");
  Screenshot(s.v, "scenario_provinces.png");
  before = after;
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  after = Files(s.dir);
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  const auto old = Lines(before.at(gerFile));
  const auto now = Lines(after.at(gerFile));
  ASSERT_EQ(old.size(), now.size());
  int differing = 0;
  for (size_t i = 0; i < old.size(); ++i) {
    if (old[i] == now[i]) continue;
    ++differing;
    std::string expected = old[i];
    const size_t at = expected.find("current_size = 20.0000");
    ASSERT_NE(at, std::string::npos) << old[i];
    expected.replace(at, 22, "current_size = 2.5");
    EXPECT_EQ(now[i], expected);
  }
  EXPECT_EQ(differing, 1);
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

  // A country's include file that ends inside a block is named too.
  const fs::path ger = s.dir / "scenarios" / "1936" / "GER.inc";
  const std::string whole = qtest::Read(ger);
  std::ofstream(ger, std::ios::binary) << whole.substr(0, whole.find("diplomacy") + 20);
  s.Load("1936");
  ASSERT_EQ(s.errors.size(), 3u);
  EXPECT_NE(s.errors[2].find("GER.inc"), std::string::npos) << s.errors[2];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());
  std::ofstream(ger, std::ios::binary) << whole;

  s.Load("1936");
  EXPECT_EQ(s.errors.size(), 3u);
  EXPECT_TRUE(s.v->buttons[forms::sbSave]->isEnabled());
  EXPECT_GT(s.v->lvFlags->topLevelItemCount() + s.v->lvCountries->topLevelItemCount(), 0);
}

}  // namespace
