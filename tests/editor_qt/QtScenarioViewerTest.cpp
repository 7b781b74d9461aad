// The scenario viewer as the user reaches it from the main form, on a copy of the sample.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

// Gives a test its own folder, named by the tag, with the 1936 scenario added: the main file and
// the include folder of the same name. copy_file throws if the target already exists, so a tag is
// used once.
fs::path ScenarioCopy(const std::string& tag) {
  const fs::path dir = edtest::CopySample(tag);
  const fs::path sample = QOR_TEST_DATA_DIR;
  fs::create_directories(dir / "scenarios");
  fs::copy_file(sample / "scenarios" / "1936.kqg", dir / "scenarios" / "1936.kqg");
  fs::copy(sample / "scenarios" / "1936", dir / "scenarios" / "1936", fs::copy_options::recursive);
  return dir;
}

// Returns the first top-level row whose column 0 equals the caption, or nullptr. The pointer lasts
// until the list is refilled, so look the row up again after an edit.
QTreeWidgetItem* Row(QTreeWidget* list, const QString& caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == caption) return list->topLevelItem(i);
  return nullptr;
}

// Splits at \n alone, so a \r stays on the end of its line and a changed line ending shows up as a
// difference. Empty text gives no lines, and a missing final newline goes unseen.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The files whose bytes differ, or that only one side has: gtest would print whole folders.
std::vector<std::string> Differing(const std::map<fs::path, std::string>& a, const std::map<fs::path, std::string>& b) {
  // Two passes are needed: the first finds paths of a that b lacks or holds with other bytes, the
  // second finds paths that b alone has. An empty result means the same files with the same bytes.
  std::vector<std::string> out;
  for (const auto& [path, bytes] : a) {
    auto it = b.find(path);
    // The end() test comes first, because it->second must not be read when the path is missing.
    if (it == b.end() || it->second != bytes) out.push_back(path.string());
  }
  for (const auto& [path, bytes] : b)
    if (!a.count(path)) out.push_back(path.string());
  return out;
}

// The file's lines before and after: only one differs, in which from became to.
void ExpectOneLineReplaced(const std::string& before, const std::string& after, const std::string& from,
                           const std::string& to) {
  // The expected line is built from the old one by replacing the first occurrence of from, so
  // spacing and the rest of the line must survive. With "current_size = 20.0000" and "current_size
  // = 2.5", a changed indent would fail. The ASSERT calls leave this function alone, not the test
  // that called it.
  const auto old = Lines(before);
  const auto now = Lines(after);
  ASSERT_EQ(old.size(), now.size());
  int differing = 0;
  for (size_t i = 0; i < old.size(); ++i) {
    if (old[i] == now[i]) continue;
    ++differing;
    std::string expected = old[i];
    const size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << old[i];
    expected.replace(at, from.size(), to);
    EXPECT_EQ(now[i], expected);
  }
  // Fails on a second changed line and also when nothing changed at all.
  EXPECT_EQ(differing, 1);
}

// Holds the application, the folder, the collected errors and the main form in the order they must
// come to life. Destruction runs backwards, so main goes while errors is still there for its
// errorBox. The viewer pointer v is borrowed: main owns the viewers. The lambda holds this, so a
// Session is not to be copied or moved.
struct Session {
  struct AppFirst {
    AppFirst() { App(); }
  } app;  // the application exists before the first widget
  fs::path dir;
  std::vector<std::string> errors;
  forms::QtQorMain main{nullptr};
  forms::QtScenarioViewer* v = nullptr;
  explicit Session(const std::string& tag) : dir(ScenarioCopy(tag)) {
    // Set before the load, so that complaints about the sample are collected from the start.
    main.errorBox = [this](const std::string& e) { errors.push_back(e); };
    main.SetRootDir(dir.string());
    main.buttons[forms::btnLoad]->click();
  }
  // Each call adds a viewer at the back of the main form's list, and v follows the newest one.
  // Earlier viewers stay open and are reached through ScenarioViewers(). A failed ASSERT returns
  // before v is set, so callers test v.
  void Open() {
    main.buttons[forms::btnScenario]->click();
    ASSERT_FALSE(main.ScenarioViewers().empty());
    v = main.ScenarioViewers().back().get();
  }
  // Typing the name comes first because the load button is disabled while the field is empty, and
  // click() on a disabled button does nothing.
  void Load(const char* name) {
    TypeOver(v->edits[forms::seScenario], name);
    v->buttons[forms::sbLoad]->click();
  }
  // Does nothing while the button is disabled, so a test that depends on the save should look at
  // the button or at the files.
  void Save() { v->buttons[forms::sbSave]->click(); }
  // Opens a viewer on the sample's 1936 with Germany chosen.
  void OpenGermany() {
    // An ASSERT that fails in here returns to the test and not out of it, which is why tests call
    // this inside ASSERT_NO_FATAL_FAILURE.
    Open();
    ASSERT_NE(v, nullptr);
    Load("1936");
    // errors.front() is evaluated when the check fails and not otherwise, so it is never called on
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    QTreeWidgetItem* ger = Row(v->lvCountries, "GER");
    ASSERT_NE(ger, nullptr);
    v->lvCountries->setCurrentItem(ger);
  }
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
  // The second round reads what the first save wrote. Any drift that builds up from one save to
  // the next would show here.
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
  // The list shows 40 while the field shows four decimals. A value typed as 45 appears in the list
  // as it was typed.
  EXPECT_EQ(s.v->edits[forms::seRelation]->text(), "40.0000");
  ASSERT_TRUE(s.v->edits[forms::seRelation]->isEnabled());
  TypeOver(s.v->edits[forms::seRelation], "45");
  // The row is looked up again, because the edit may have refilled the list that ita pointed into.
  EXPECT_EQ(Row(s.v->lvRelations, "ITA")->text(1), "45");
  Screenshot(s.v, "scenario_relations.png");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  const auto edited = Files(s.dir);
  // Checked before the loop, where at() would throw on a missing path. Equal sizes and each old
  // path found mean that no file came or went.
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
      // Both sides are tested, so the one differing line must have gone from 40 to 45 and not
      // merely hold a 45.
      EXPECT_NE(before[i].find("value = 40"), std::string::npos) << before[i];
      EXPECT_NE(after[i].find("value = 45"), std::string::npos) << after[i];
    }
    EXPECT_EQ(differing, 1) << path;
  }
  // The map walks its paths in sorted order, so GER.inc comes before ITA.inc on every run.
  EXPECT_EQ(changed, (std::vector<std::string>{"GER.inc", "ITA.inc"}));

  // Saved whole, loaded and saved split again: the same files as before.
  s.v->checks[forms::scSingleFile]->click();
  ASSERT_TRUE(s.v->checks[forms::scSingleFile]->isChecked());
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  const std::string whole = qtest::Read(s.dir / "scenarios" / "1936.kqg");
  // Saved as one file, the scenario may not refer to any include file.
  EXPECT_EQ(whole.find("include ="), std::string::npos);
  // With the folder gone, the load below can draw on the single file alone, and the final
  // comparison proves that the split save made the include files anew.
  fs::remove_all(s.dir / "scenarios" / "1936");
  s.Load("1936");
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.v->edits[forms::seIncFolder]->text(), "");
  // Naming an include folder is enough to clear the single-file box, as the next check shows; the
  // box itself is not clicked.
  TypeOver(s.v->edits[forms::seIncFolder], "scenarios\\1936\\");
  EXPECT_FALSE(s.v->checks[forms::scSingleFile]->isChecked());
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(Differing(Files(s.dir), edited), std::vector<std::string>{});

  // A second viewer is a scenario of its own.
  s.Open();
  ASSERT_EQ(s.main.ScenarioViewers().size(), 2u);
  EXPECT_EQ(s.v->edits[forms::seScenario]->text(), "");
  // The first viewer still holds its own scenario name, so the two do not share their fields.
  EXPECT_EQ(s.main.ScenarioViewers().front()->edits[forms::seScenario]->text(), "1936");
}

TEST(QtScenarioViewer, CountryModifierAndProvinceICSaveOnlyTheirLines) {
  Session s("qt_scenario_country");
  ASSERT_NO_FATAL_FAILURE(s.OpenGermany());
  s.v->pcScenario->setCurrentIndex(forms::tpCountry);
  s.v->pcCountry->setCurrentIndex(forms::cpEconomy);
  ASSERT_TRUE(s.v->edits[forms::seTcMod]->isEnabled());
  // Germany's file has no tc_mod line yet, and the field shows 0 for that.
  EXPECT_EQ(s.v->edits[forms::seTcMod]->text(), "0");

  // "IC to TC eff." +10: Germany's file gains the one line "tc_mod = 1.1".
  auto before = Files(s.dir);
  // The field holds a change in percent and the file a factor: +10 is saved as 1 + 10/100 = 1.1.
  TypeOver(s.v->edits[forms::seTcMod], "+10");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  auto after = Files(s.dir);
  const fs::path gerFile = fs::path("scenarios") / "1936" / "GER.inc";
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  {
    std::vector<std::string> lines = Lines(after.at(gerFile)), added;
    const std::vector<std::string> old = Lines(before.at(gerFile));
    // erase returns the iterator after the removed line, so the loop steps forward by itself only
    // when nothing was erased. Otherwise a line would be skipped.
    for (auto it = lines.begin(); it != lines.end();)
      if (it->find("tc_mod") != std::string::npos) {
        added.push_back(*it);
        it = lines.erase(it);
      } else {
        ++it;
      }
    ASSERT_EQ(added.size(), 1u);
    // The \r directly behind the number fixes where it ends: 1.1 passes, 1.1000 would not.
    EXPECT_NE(added[0].find("= 1.1\r"), std::string::npos) << added[0];
    // With the tc_mod line taken out, the new file must equal the old one line for line. Comparing
    // to a bool keeps gtest from printing both files on failure.
    EXPECT_TRUE(lines == old);
  }

  // The capital's IC set to 2.5: only that value changes.
  s.v->pcScenario->setCurrentIndex(forms::tpProvinces);
  QTreeWidgetItem* capital = nullptr;
  // Column 1 holds the province number. The loop ends as soon as capital is set.
  for (int i = 0; i < s.v->lvProvinces->topLevelItemCount() && !capital; ++i)
    if (s.v->lvProvinces->topLevelItem(i)->text(1) == "210") capital = s.v->lvProvinces->topLevelItem(i);
  ASSERT_NE(capital, nullptr);
  s.v->lvProvinces->setCurrentItem(capital);
  EXPECT_EQ(s.v->edits[forms::seIcCur]->text(), "20");
  EXPECT_TRUE(s.v->checks[forms::scOwned]->isChecked());
  TypeOver(s.v->edits[forms::seIcCur], "2.5");
  Screenshot(s.v, "scenario_provinces.png");
  // The last save becomes the new starting point, so the tc_mod line added above does not count as
  // a difference here.
  before = after;
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  after = Files(s.dir);
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  // The file writes 20 with four decimals, but an edited value goes in as typed, so the two
  // strings are not formatted alike.
  ExpectOneLineReplaced(before.at(gerFile), after.at(gerFile), "current_size = 20.0000", "current_size = 2.5");
}

TEST(QtScenarioViewer, AMissingOrCutScenarioNamesItsFileAndTheViewerGoesOn) {
  Session s("qt_scenario_bad");
  s.Open();
  ASSERT_NE(s.v, nullptr);
  std::string cut = qtest::Read(s.dir / "scenarios" / "1936.kqg");
  // Keeps the word "globaldata" and the 20 characters after it, so the file ends inside that
  // block.
  cut.resize(cut.find("globaldata") + 30);
  std::ofstream(s.dir / "scenarios" / "cut.kqg", std::ios::binary) << cut;

  s.Load("nothere");
  // errors grows through the whole test: one message for the missing scenario, a second for the
  // cut one, a third for the cut include file. Each count also proves that a failing load reports
  // once.
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("nothere"), std::string::npos) << s.errors[0];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());
  s.Load("cut");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_NE(s.errors[1].find("cut.kqg"), std::string::npos) << s.errors[1];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());
  // A failed load must leave no override cursor behind, or the application would go on showing it
  // after the error.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A country's include file that ends inside a block is named too.
  const fs::path ger = s.dir / "scenarios" / "1936" / "GER.inc";
  // The full text is kept in memory so that the file can be put back for the last load.
  const std::string whole = qtest::Read(ger);
  // Opening the file for writing empties it first. What goes back ends 20 characters from the
  // start of "diplomacy", inside the block.
  std::ofstream(ger, std::ios::binary) << whole.substr(0, whole.find("diplomacy") + 20);
  s.Load("1936");
  ASSERT_EQ(s.errors.size(), 3u);
  EXPECT_NE(s.errors[2].find("GER.inc"), std::string::npos) << s.errors[2];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());
  std::ofstream(ger, std::ios::binary) << whole;

  s.Load("1936");
  // Still three: the good load adds no message, and Save is enabled again after three failures in
  // the same viewer.
  EXPECT_EQ(s.errors.size(), 3u);
  EXPECT_TRUE(s.v->buttons[forms::sbSave]->isEnabled());
  EXPECT_GT(s.v->lvFlags->topLevelItemCount() + s.v->lvCountries->topLevelItemCount(), 0);
}

}  // namespace

namespace {

// The chart backgrounds beside the models the sample copy holds.
void CopyChartPictures(const fs::path& dir) {
  const fs::path from = fs::path(QOR_TEST_DATA_DIR) / "gfx" / "interface";
  fs::create_directories(dir / "gfx" / "interface");
  // Copies the files whose names start with "techtree_" and nothing else. copy_file throws on an
  // existing target, so call this once for a folder.
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.path().filename().string().rfind("techtree_", 0) == 0)
      fs::copy_file(entry.path(), dir / "gfx" / "interface" / entry.path().filename());
}

// Opens a box's context menu as a right click does and chooses one of its items.
void ChooseOnBox(forms::QtScenarioViewer* v, int chart, const char* id, forms::TTechMenuItem item) {
  // The box is found by its chart and id. The event reaches it directly through sendEvent, so the
  // menu is expected to be up as soon as that returns.
  QWidget* box = v->BoxWidget(chart, id);
  ASSERT_NE(box, nullptr) << id;
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(box, &click);
  // Relies on the order of TTechMenuItem: values from miAddInv on belong to the inventions menu,
  // those before it to the technology menu. A new item has to be added on the right side of that
  // border.
  QMenu* menu = item >= forms::miAddInv ? v->pmInventions : v->pmTech;
  ASSERT_TRUE(menu->isVisible());
  // Triggering the action runs it but does not close the menu, as a mouse click would; the hide()
  // that follows does that.
  v->menuItems[item]->trigger();
  menu->hide();
}

}  // namespace

TEST(QtScenarioViewer, AnApplicationGrantedWithoutPrerequisitesAddsOnlyItsId) {
  Session s("qt_scenario_tech");
  // The pictures have to be in place before the viewer opens, as the charts are set up at that
  // moment. The main form's own load has already run by then.
  CopyChartPictures(s.dir);
  ASSERT_NO_FATAL_FAILURE(s.OpenGermany());
  s.v->pcScenario->setCurrentIndex(forms::tpTechnology);
  // Shown, Germany's lists are already in the page's order: saving changes nothing.
  ASSERT_EQ(s.v->tvCurrentTech->topLevelItemCount(), 9);
  EXPECT_EQ(s.v->tvCurrentTech->topLevelItem(0)->text(0), "Infantry");
  ASSERT_EQ(s.v->tvCurrentTech->topLevelItem(0)->childCount(), 2);
  // The caption starts with the id, so its first four characters are compared and the name behind
  // them is left open.
  EXPECT_EQ(s.v->tvCurrentTech->topLevelItem(0)->child(0)->text(0).left(4), "1010");
  EXPECT_EQ(s.v->tvBlueprints->topLevelItem(0)->childCount(), 1);
  EXPECT_TRUE(s.v->checks[forms::scIncludePrereq]->isChecked());
  const auto original = Files(s.dir);
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(Differing(Files(s.dir), original), std::vector<std::string>{});

  // 1040 needs 1020 or 1030, neither granted: "Add as tech" grants it alone.
  s.v->pcTechTrees->setCurrentIndex(1);
  // The prerequisite option is still ticked, as checked above. With two alternatives open, neither
  // is picked, and the branch grows from two children to three.
  ChooseOnBox(s.v, 0, "1040", forms::miAddTech);
  EXPECT_EQ(s.v->tvCurrentTech->topLevelItem(0)->childCount(), 3);
  Screenshot(s.v, "scenario_tech_chart.png");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  const auto after = Files(s.dir);
  const fs::path gerFile = fs::path("scenarios") / "1936" / "GER.inc";
  EXPECT_EQ(Differing(original, after), std::vector<std::string>{gerFile.string()});
  // The new id goes in between its neighbours by number and not at the end, so the list stays in
  // ascending order.
  ExpectOneLineReplaced(original.at(gerFile), after.at(gerFile), "{ 1010 1050 7010 }", "{ 1010 1040 1050 7010 }");

  // A ticked invention is kept and saved.
  ASSERT_GT(s.v->lvInventions->topLevelItemCount(), 0);
  QTreeWidgetItem* invention = s.v->lvInventions->topLevelItem(0);
  invention->setCheckState(0, Qt::Checked);
  // Read from the list again rather than through the old pointer, since ticking a row may refill
  // the list.
  EXPECT_EQ(s.v->lvInventions->topLevelItem(0)->checkState(0), Qt::Checked);
  s.Save();
  EXPECT_NE(qtest::Read(s.dir / gerFile).find("inventions"), std::string::npos);
}

TEST(QtScenarioViewer, ASecretWeaponPositionThatIsNoNumberIsNamedOnceAndTheOtherChartsAreDrawn) {
  Session s("qt_scenario_swpos");
  const fs::path file = s.dir / "db" / "tech" / "secret_weapons_tech.txt";
  std::string text = qtest::Read(file);
  const size_t at = text.find("x = 434");
  ASSERT_NE(at, std::string::npos);
  // The 7 is the length of "x = 434", so just that one position becomes text that is not a number.
  text.replace(at, 7, "x = abc");
  std::ofstream(file, std::ios::binary) << text;
  // Session has already loaded the good file, so the main form must load again to see the altered
  // one.
  s.main.buttons[forms::btnLoad]->click();
  // Cleared so that the count further down covers what opening the viewer reports and not what the
  // reload said.
  s.errors.clear();
  s.Open();
  ASSERT_NE(s.v, nullptr);
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("abc"), std::string::npos) << s.errors[0];
  EXPECT_NE(s.errors[0].find("secret_weapons_tech.txt"), std::string::npos) << s.errors[0];
  // Boxes are still found on charts 0 and 5, so one unreadable position does not stop the drawing.
  EXPECT_NE(s.v->BoxWidget(0, "1010"), nullptr);
  EXPECT_NE(s.v->BoxWidget(5, "8000"), nullptr);
  EXPECT_NE(s.v->BoxWidget(5, "8001"), nullptr);
}

TEST(QtScenarioViewer, ADivisionsStrengthSetTo80ChangesOnlyItsStrengthLine) {
  Session s("qt_scenario_oob");
  ASSERT_NO_FATAL_FAILURE(s.OpenGermany());
  s.v->pcScenario->setCurrentIndex(forms::tpOOB);
  ASSERT_EQ(s.v->tvOOB->topLevelItemCount(), 1);
  QTreeWidgetItem* root = s.v->tvOOB->topLevelItem(0);
  // The groups are addressed by position in this tree: 2 is the land units and 15 the occupied
  // provinces. The count is checked first so that child() cannot return a null pointer for them.
  ASSERT_EQ(root->childCount(), forms::kOobGroupCount);
  EXPECT_EQ(root->child(15)->text(0), "Occupied provinces");
  QTreeWidgetItem* army = nullptr;  // under "Land units"
  // Searches the direct children of the land units group, so an army nested deeper would not be
  // found.
  for (int i = 0; i < root->child(2)->childCount() && !army; ++i)
    if (root->child(2)->child(i)->text(0) == "1st Army Corps") army = root->child(2)->child(i);
  ASSERT_NE(army, nullptr);
  s.v->tvOOB->setCurrentItem(army);
  QTreeWidgetItem* row = Row(s.v->lvDivisions, "1st Infantry Division");
  ASSERT_NE(row, nullptr);
  // Choosing the division fills the strength field, while the unit name stays that of the army
  // around it.
  s.v->lvDivisions->setCurrentItem(row);
  EXPECT_EQ(s.v->edits[forms::seStrength]->text(), "100");
  EXPECT_EQ(s.v->edits[forms::seUnitName]->text(), "1st Army Corps");
  const auto before = Files(s.dir);
  TypeOver(s.v->edits[forms::seStrength], "80");
  Screenshot(s.v, "scenario_oob.png");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  const auto after = Files(s.dir);
  const fs::path gerFile = fs::path("scenarios") / "1936" / "GER.inc";
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  const auto old = Lines(before.at(gerFile));
  const auto now = Lines(after.at(gerFile));
  ASSERT_EQ(old.size(), now.size());
  // The line numbers are collected and not merely counted, because the search for the division's
  // name starts from the changed one.
  std::vector<size_t> changed;
  for (size_t i = 0; i < old.size(); ++i)
    if (old[i] != now[i]) changed.push_back(i);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_NE(old[changed[0]].find("strength"), std::string::npos) << old[changed[0]];
  EXPECT_NE(now[changed[0]].find("= 80"), std::string::npos) << now[changed[0]];
  // It is the line of the division chosen: the name stands a few lines above it.
  bool named = false;
  for (size_t i = changed[0]; i > 0 && i + 12 > changed[0] && !named; --i)
    named = old[i].find("1st Infantry Division") != std::string::npos;
  EXPECT_TRUE(named);
}

namespace {

// Returns the first direct child that matches, or nullptr; parent itself must not be null. With
// prefix set, a caption such as "1450 - " finds a province without its name, and the dash keeps
// 14500 from matching.
QTreeWidgetItem* ChildItem(QTreeWidgetItem* parent, const QString& caption, bool prefix = false) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (prefix ? parent->child(i)->text(0).startsWith(caption) : parent->child(i)->text(0) == caption)
      return parent->child(i);
  return nullptr;
}

// The row dragged from the division list over a node of the tree, as the mouse does; true when
// the tree would take it there. drop: let go of it there.
bool DragRowOnto(forms::QtScenarioViewer* v, QTreeWidgetItem* row, QTreeWidgetItem* target, bool drop) {
  v->lvDivisions->setCurrentItem(row);
  QAbstractItemModel* model = v->lvDivisions->model();
  // mimeData hands over an object the caller must delete. The events only point to it, so the
  // unique_ptr has to live until the last one is sent.
  std::unique_ptr<QMimeData> mime(model->mimeData({model->index(v->lvDivisions->indexOfTopLevelItem(row), 0)}));
  // visualItemRect gives viewport coordinates, so the node is scrolled into view first. Its
  // parents must be expanded by the caller, or the node has no rectangle at all.
  v->tvOOB->scrollToItem(target);
  const QPoint at = v->tvOOB->visualItemRect(target).center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
  // An item view receives its drag events through its viewport. The enter event goes first, as in
  // a real drag, and the move event then asks about the exact spot.
  QApplication::sendEvent(v->tvOOB->viewport(), &enter);
  QDragMoveEvent move(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v->tvOOB->viewport(), &move);
  // A refused move is never followed by a drop, so passing drop as true is harmless on a node that
  // does not take the row.
  if (drop && move.isAccepted()) {
    QDropEvent letGo(QPointF(at), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->tvOOB->viewport(), &letGo);
  }
  return move.isAccepted();
}

// The lines after hold the lines before with one block put in between: that block.
std::vector<std::string> InsertedLines(const std::string& before, const std::string& after) {
  // Counts the equal lines from the top, then from the bottom; what lies between in the new text
  // is the inserted block. With old A B and new A X B, head is 1 and tail is 1, and X is returned.
  const auto old = Lines(before);
  const auto now = Lines(after);
  size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
  size_t tail = 0;
  // The limits keep the tail from counting lines the head already took. With old A A and new A A
  // A, head is 2, so tail stays 0 and the third A is the block.
  while (tail < old.size() - head && tail < now.size() - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  // Each old line must belong to the head or the tail. With old A B C and new A X C the sum is 2
  // and not 3, so a replaced line fails here.
  EXPECT_EQ(head + tail, old.size()) << "lines of the file were changed, not only added";
  return std::vector<std::string>(now.begin() + static_cast<long>(head), now.end() - static_cast<long>(tail));
}

}  // namespace

TEST(QtScenarioViewer, ANewDivisionWithNotesAndAnArmyDraggedToAProvinceSaveOnlyTheirLines) {
  Session s("qt_scenario_oob_structure");
  ASSERT_NO_FATAL_FAILURE(s.OpenGermany());
  s.v->pcScenario->setCurrentIndex(forms::tpOOB);
  QTreeWidgetItem* root = s.v->tvOOB->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  QTreeWidgetItem* army = ChildItem(root->child(2), "1st Army Corps");
  ASSERT_NE(army, nullptr);
  s.v->tvOOB->setCurrentItem(army);
  // With an army chosen, a land division may be added and a naval one may not.
  EXPECT_TRUE(s.v->buttons[forms::sbDelUnit]->isEnabled());
  EXPECT_TRUE(s.v->buttons[forms::sbNewLand]->isEnabled());
  EXPECT_FALSE(s.v->buttons[forms::sbNewNaval]->isEnabled());
  QTreeWidgetItem* row = Row(s.v->lvDivisions, "1st Infantry Division");
  ASSERT_NE(row, nullptr);
  s.v->lvDivisions->setCurrentItem(row);
  const int rows = s.v->lvDivisions->topLevelItemCount();

  // "New army division" copies the chosen division into its army, under a new id and name.
  const fs::path gerFile = fs::path("scenarios") / "1936" / "GER.inc";
  auto before = Files(s.dir);
  s.v->buttons[forms::sbNewLand]->click();
  // The new row also becomes the current one, which is how its generated name is read below.
  ASSERT_EQ(s.v->lvDivisions->topLevelItemCount(), rows + 1);
  ASSERT_NE(s.v->lvDivisions->currentItem(), nullptr);
  const QString name = s.v->lvDivisions->currentItem()->text(0);
  EXPECT_TRUE(name.startsWith("Infantry ")) << name.toStdString();
  EXPECT_EQ(s.v->edits[forms::seDivisionName]->text(), name);
  ASSERT_TRUE(s.v->memos[forms::smDivNotes]->isEnabled());
  // Focus goes to the memo before the keys are sent, as when a user clicks into it.
  s.v->memos[forms::smDivNotes]->setFocus();
  qtest::Type(s.v->memos[forms::smDivNotes], "Reserve");
  Screenshot(s.v, "scenario_oob_structure.png");
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  auto after = Files(s.dir);
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  const std::vector<std::string> added = InsertedLines(before.at(gerFile), after.at(gerFile));
  ASSERT_GT(added.size(), 3u);
  // The note is saved as a comment line directly above the division's block, so the inserted lines
  // begin with it.
  EXPECT_NE(added[0].find("# Reserve"), std::string::npos) << added[0];
  EXPECT_NE(added[1].find("division ="), std::string::npos) << added[1];
  // The quotes make the name match as a whole, so a longer name that begins the same way is not
  // counted. It must occur on exactly one added line.
  const std::string named = "\"" + name.toStdString() + "\"";
  EXPECT_EQ(std::count_if(added.begin(), added.end(),
                          [&](const std::string& line) { return line.find(named) != std::string::npos; }),
            1);

  // A ship is refused on the army; the army's division dropped on a province moves the army.
  QTreeWidgetItem* fleet = ChildItem(s.v->tvOOB->topLevelItem(0)->child(4), "Home Fleet");
  ASSERT_NE(fleet, nullptr);
  // Choosing the fleet puts its ships into the division list, which supplies the row for the
  // refused drag.
  s.v->tvOOB->setCurrentItem(fleet);
  ASSERT_GT(s.v->lvDivisions->topLevelItemCount(), 0);
  army = ChildItem(s.v->tvOOB->topLevelItem(0)->child(2), "1st Army Corps");
  // drop is true, yet the move is not accepted, so no drop event is sent and the army stays as it
  // was.
  EXPECT_FALSE(DragRowOnto(s.v, s.v->lvDivisions->topLevelItem(0), army, true));
  // Brings the army's own divisions back into the list, where the row to be dragged is looked up
  // afterwards.
  s.v->tvOOB->setCurrentItem(army);
  QTreeWidgetItem* owned = s.v->tvOOB->topLevelItem(0)->child(9);
  // The province nodes get a rectangle to drop on only when their group is expanded.
  owned->setExpanded(true);
  QTreeWidgetItem* province = ChildItem(owned, "1450 - ", true);
  ASSERT_NE(province, nullptr);
  ASSERT_TRUE(DragRowOnto(s.v, Row(s.v->lvDivisions, "1st Infantry Division"), province, true));
  // Looked up from the root again, since the drop has rebuilt or moved nodes: the army now hangs
  // under the province.
  EXPECT_NE(ChildItem(ChildItem(s.v->tvOOB->topLevelItem(0)->child(9), "1450 - ", true), "1st Army Corps"), nullptr);
  EXPECT_EQ(s.v->edits[forms::seUnitLoc]->text(), "1450");
  // The file with the new division is the starting point from here on, so the move has to show as
  // a single changed line.
  before = after;
  s.Save();
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  after = Files(s.dir);
  EXPECT_EQ(Differing(before, after), std::vector<std::string>{gerFile.string()});
  ExpectOneLineReplaced(before.at(gerFile), after.at(gerFile), "location    = 210", "location    = 1450");
}

TEST(QtScenarioViewer, AnIncludeFileCutInAUnitIsNamedAndAUnitInAnUnknownProvinceIsReported) {
  Session s("qt_scenario_oob_bad");
  s.Open();
  ASSERT_NE(s.v, nullptr);
  const fs::path ger = s.dir / "scenarios" / "1936" / "GER.inc";
  const std::string whole = qtest::Read(ger);
  const size_t unit = whole.find("\"1st Army Corps\"");
  ASSERT_NE(unit, std::string::npos);
  // The quoted name takes 16 of these 40 characters, so the file ends 24 characters behind it,
  // within the unit's block.
  std::ofstream(ger, std::ios::binary) << whole.substr(0, unit + 40);
  s.Load("1936");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("GER.inc"), std::string::npos) << s.errors[0];
  EXPECT_FALSE(s.v->buttons[forms::sbSave]->isEnabled());

  // The army stands in a province the world does not know: it loads, and the check says so.
  std::string moved = whole;
  // The search starts at the army's name, so it finds the first location after it. The offset
  // taken from whole is valid here because moved is still an exact copy.
  const size_t location = moved.find("location    = 210", unit);
  ASSERT_NE(location, std::string::npos);
  // The 17 is the length of "location    = 210", its four spaces included.
  moved.replace(location, 17, "location    = 9999");
  std::ofstream(ger, std::ios::binary) << moved;
  s.Load("1936");
  // The one error is the earlier one from the cut file. An unknown province is no reason to refuse
  // the load, so Save is enabled.
  ASSERT_EQ(s.errors.size(), 1u) << s.errors.back();
  EXPECT_TRUE(s.v->buttons[forms::sbSave]->isEnabled());
  QTreeWidgetItem* row = Row(s.v->lvCountries, "GER");
  ASSERT_NE(row, nullptr);
  s.v->lvCountries->setCurrentItem(row);
  s.v->pcScenario->setCurrentIndex(forms::tpOOB);
  QTreeWidgetItem* root = s.v->tvOOB->topLevelItem(0);
  ASSERT_NE(ChildItem(root->child(2), "1st Army Corps"), nullptr);
  // The army is listed among the land units, but no province node is made up for 9999.
  EXPECT_EQ(ChildItem(root->child(10), "9999 - ", true), nullptr);
  s.v->pcScenario->setCurrentIndex(forms::tpCheck);
  // The check writes its findings to the viewer's log, not to errorBox, so they are read through
  // LogText().
  s.v->buttons[forms::sbCheckOOB]->click();
  const std::string log = s.v->LogText();
  // The text is compared up to "controlled by"; who is named as the controller is left open.
  EXPECT_NE(log.find("landunit : type = 5151, id = 1, Unit is located in province # 9999, which is controlled by"),
            std::string::npos)
      << log;
}
