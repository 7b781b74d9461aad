/*
 * Drives the Qt forms as a user would, by clicking buttons, typing into edits and selecting rows,
 * then checks the widgets, the logic objects behind them and the bytes on disk. App() runs first
 * in every test, since Qt widgets can't be built before an application object exists. Tests that
 * expect or rule out errors pass a callback that collects messages in a vector. The tests that
 * edit values work in a folder of their own, while those that only load use the sample data in
 * place.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "editor/SampleFolder.h"
#include "forms/MemoryViews.h"
#include "qt/QtForms.h"
#include "support/TestDir.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;
using qtest::App;
using qtest::Type;
using qtest::TypeOver;

// Binary mode keeps each \r\n as it stands, which the byte comparisons after Save depend on. A
// file that can't be opened reads as an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Looks at direct children only and returns the first match, or null when no caption fits.
QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& caption) {
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == caption) return item->child(i);
  return nullptr;
}

QTreeWidgetItem* Row(QTreeWidget* list, const QString& caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == caption) return list->topLevelItem(i);
  return nullptr;
}

QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Changes the current directory for one scope. The old path is stored by the member initializer,
// which runs before the constructor body switches, so the destructor can restore it even when the
// scope is left early.
struct InDir {
  std::filesystem::path old = std::filesystem::current_path();
  explicit InDir(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
  ~InDir() { std::filesystem::current_path(old); }
};

TEST(QtForms, MainFormAutoLoadsAndHidesTheRow) {
  App();
  forms::QtCursorSink cursor;
  forms::SetCursorSink(&cursor);
  forms::QtQorMain main(nullptr);
  EXPECT_EQ(main.windowTitle().toStdString(), forms::kQorMainCaption);
  EXPECT_EQ(main.RootRowHeight(), 40);
  {
    // ApplyStartMode is given no path, so the sample folder is made the current directory while it
    // runs.
    InDir in(QOR_TEST_DATA_DIR);
    main.Logic().ApplyStartMode(true);
  }
  // The sink is a local of this test, so it is unregistered before it goes out of scope.
  forms::SetCursorSink(nullptr);
  EXPECT_FALSE(main.RootRowVisible());
  // Hiding the root row takes its 40 pixels off the form: 408 - 40 = 368.
  EXPECT_EQ(main.height(), 368);
  EXPECT_EQ(main.gbStatistics->y(), 24);
  EXPECT_EQ(main.stats[forms::stProvinces]->text().toStdString(), std::to_string(main.Logic().world()->GetInt(1)));
  EXPECT_TRUE(main.buttons[forms::btnLeaderViewer]->isEnabled());
  EXPECT_TRUE(main.buttons[forms::btnParse]->isEnabled());

  // Provinces loaded: the province viewer opens once, its list filled and nothing selected.
  ASSERT_TRUE(main.buttons[forms::btnProvinceViewer]->isEnabled());
  main.buttons[forms::btnProvinceViewer]->click();
  main.buttons[forms::btnProvinceViewer]->click();
  forms::QtProvinceViewer* pv = main.ProvinceViewer();
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(pv->lvProvinces->topLevelItemCount(), pv->Logic().lvProvinces.Count());
  EXPECT_GT(pv->lvProvinces->topLevelItemCount(), 0);
  EXPECT_TRUE(pv->edits[forms::pfIC]->isReadOnly());
  // Selecting a row is what unlocks the edits and fills them from the logic's fields.
  pv->lvProvinces->setCurrentItem(pv->lvProvinces->topLevelItem(0));
  EXPECT_FALSE(pv->edits[forms::pfIC]->isReadOnly());
  EXPECT_EQ(pv->edits[forms::pfProvinceId]->text().toStdString(), pv->Logic().fields[forms::pfProvinceId]);
}

TEST(QtForms, ManualModeKeepsTheDesignedForm) {
  App();
  forms::QtQorMain main(nullptr);
  main.Logic().ApplyStartMode(forms::AutoLoadFromCommandLine("-a"));
  EXPECT_TRUE(main.RootRowVisible());
  EXPECT_EQ(main.height(), 408);
  EXPECT_FALSE(main.buttons[forms::btnProvinceViewer]->isEnabled());
}

TEST(QtForms, ParseOpensAnotherFileViewerEachClick) {
  App();
  forms::QtQorMain main(nullptr);
  std::vector<std::string> errors;
  main.errorBox = [&](const std::string& e) { errors.push_back(e); };
  main.SetRootDir(QOR_TEST_DATA_DIR);
  // Only the root folder has been set and btnLoad was not clicked, so opening file viewers must
  // not depend on loaded data. A click on a disabled button would do nothing and the count below
  // would be 0.
  main.buttons[forms::btnParse]->click();
  main.buttons[forms::btnParse]->click();
  ASSERT_EQ(main.FileViewers().size(), 2u);
  forms::QtFileViewer& v = *main.FileViewers()[0];
  EXPECT_FALSE(v.btnLoad->isEnabled());
  v.ebFileName->setText("db/tech/infantry_tech.txt");
  EXPECT_TRUE(v.btnLoad->isEnabled());
  v.btnLoad->click();
  ASSERT_EQ(v.tvContents->topLevelItemCount(), 1);
  EXPECT_GT(v.tvContents->topLevelItem(0)->childCount(), 0);
  v.tvContents->setCurrentItem(v.tvContents->topLevelItem(0));
  // The object list shows one row for each child of the node selected in the tree.
  EXPECT_EQ(v.lvObject->topLevelItemCount(), v.tvContents->topLevelItem(0)->childCount());
  // A missing file becomes the error box's text, never an exception in the event loop.
  v.ebFileName->setText("none.txt");
  v.btnLoad->click();
  // A failed load also empties the tree, so the previous file's contents don't stay under the new
  // name.
  EXPECT_EQ(v.tvContents->topLevelItemCount(), 0);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(QtForms, ClosingTheMainFormClosesItsViewers) {
  App();
  forms::QtQorMain main(nullptr);
  {
    InDir in(QOR_TEST_DATA_DIR);
    main.Logic().ApplyStartMode(true);
  }
  // A form that was never shown is not visible anyway, so without this the check after close()
  // would prove nothing.
  main.show();
  main.buttons[forms::btnParse]->click();
  main.buttons[forms::btnParse]->click();
  main.buttons[forms::btnProvinceViewer]->click();
  ASSERT_NE(main.ProvinceViewer(), nullptr);
  EXPECT_TRUE(main.ProvinceViewer()->isVisible());
  for (auto& v : main.FileViewers()) EXPECT_TRUE(v->isVisible());
  EXPECT_TRUE(main.close());
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(main.ProvinceViewer()->isVisible());
  for (auto& v : main.FileViewers()) EXPECT_FALSE(v->isVisible());
}

// Files of the sample in layouts of their own: a typed value and an added list value are the
// only bytes Save changes.
TEST(QtForms, FileViewerSavesOnlyTheTypedAndAddedValues) {
  App();
  const fs::path dir = qortest::FreshDir();
  for (const char* file : {"ai/default.ai", "db/misc.txt"}) {
    fs::create_directories((dir / file).parent_path());
    fs::copy_file(fs::path(QOR_TEST_DATA_DIR) / file, dir / file);
  }
  const std::string ai = Read(dir / "ai/default.ai"), misc = Read(dir / "db/misc.txt");
  std::vector<std::string> errors;
  // The viewer is built without a main form, so the test hands it the error callback and the root
  // folder itself.
  forms::QtFileViewer v([&](const std::string& e) { errors.push_back(e); });
  v.Logic().SetRootFolder(dir.string());
  v.show();
  EXPECT_FALSE(v.btnSave->isEnabled());  // nothing loaded, nothing to save

  v.ebFileName->setText("ai/default.ai");
  v.btnLoad->click();
  ASSERT_TRUE(v.btnSave->isEnabled());
  QTreeWidgetItem* root = v.tvContents->topLevelItem(0);
  v.tvContents->setCurrentItem(Child(root, "war"));
  // Editing takes two selections: the tree node fills the object list, and the row chosen there
  // enables the value edit.
  v.lvObject->setCurrentItem(Row(v.lvObject, "war"));
  ASSERT_TRUE(v.ebValue->isEnabled());
  EXPECT_EQ(v.ebValue->text(), "50");
  EXPECT_TRUE(v.ebComment->isReadOnly());
  TypeOver(v.ebValue, "75");
  EXPECT_EQ(v.ebValue->text(), "75");
  EXPECT_EQ(Row(v.lvObject, "war")->text(1), "75");
  v.btnSave->click();
  std::string expected = ai;
  // "war = 50" is 8 characters and so is its replacement, so no other byte moves. If the text were
  // absent, find would return npos and replace would throw.
  expected.replace(expected.find("war = 50"), 8, "war = 75");
  EXPECT_EQ(Read(dir / "ai/default.ai"), expected);

  v.ebFileName->setText("db/misc.txt");
  v.btnLoad->click();
  // Fetched again because the second load fills the tree from another file, and an item pointer
  // from the first may no longer be valid.
  root = v.tvContents->topLevelItem(0);
  v.tvContents->setCurrentItem(Child(root, "economy"));
  ASSERT_TRUE(v.lbItems->isVisible());
  const QStringList shown = Items(v.lbItems);
  ASSERT_EQ(shown.size(), 32);
  EXPECT_EQ(shown.front(), "1.00");
  EXPECT_EQ(shown[8], "1.00");  // file order, not sorted
  EXPECT_EQ(shown.back(), "2.25");
  EXPECT_FALSE(v.btnItemAdd->isEnabled());
  Type(v.ebItemValue, "3.00");
  ASSERT_TRUE(v.btnItemAdd->isEnabled());
  v.btnItemAdd->click();
  EXPECT_EQ(Items(v.lbItems), QStringList(shown) << "3.00");
  v.btnSave->click();
  expected = misc;
  // The 8 characters are a tab, the four of 2.25, \r\n and the brace. The former last value gains
  // a comma, and the added one goes on its own line without one.
  expected.replace(expected.find("\t2.25\r\n}"), 8, "\t2.25,\r\n\t3.00\r\n}");
  EXPECT_EQ(Read(dir / "db/misc.txt"), expected);
  EXPECT_TRUE(errors.empty());
}

// Reload puts the files' values back into the fields of the shown province.
TEST(QtForms, ProvinceViewerReloadShowsTheFilesValues) {
  App();
  const fs::path dir = edtest::CopySample();
  TWorld world(nullptr);
  world.Load(dir.string() + "/");
  std::vector<std::string> errors;
  forms::QtProvinceViewer pv([&](const std::string& e) { errors.push_back(e); });
  pv.Logic().SetRootFolder(dir.string());
  pv.Logic().SetWorld(&world);
  pv.Logic().FormShow();
  pv.Show();
  // This is QWidget's show(), separate from the form's Show() above. A widget gets the focus asked
  // for below only once its window is visible.
  pv.show();
  ASSERT_GT(pv.lvProvinces->topLevelItemCount(), 10);
  pv.lvProvinces->setCurrentItem(pv.lvProvinces->topLevelItem(10));
  QLineEdit* ic = pv.edits[forms::pfIC];
  const QString id = pv.edits[forms::pfProvinceId]->text(), before = ic->text();
  ic->setFocus();
  TypeOver(ic, "987");
  EXPECT_EQ(ic->text(), "987");
  EXPECT_EQ(pv.lvProvinces->currentItem()->text(7), "987");
  pv.btnReload->click();
  // Reload must leave a row selected, and the same province as before, since the current item is
  // dereferenced below.
  ASSERT_NE(pv.lvProvinces->currentItem(), nullptr);
  EXPECT_EQ(pv.edits[forms::pfProvinceId]->text(), id);
  EXPECT_EQ(ic->text(), before);
  // The list leaves a zero blank while the edit shows it: "0" in the edit goes with "" in column
  // 7, but any other value reads the same in both.
  EXPECT_EQ(pv.lvProvinces->currentItem()->text(7), before == "0" ? "" : before);
  EXPECT_TRUE(errors.empty());
}

// One prompt object answers all six cases, so a result left from an earlier question must not leak
// into the next.
TEST(QtForms, PromptButtonsAndCloseBox) {
  App();
  forms::QtHandleRO prompt;
  EXPECT_EQ(prompt.windowTitle().toStdString(), forms::kHandleROCaption);
  struct Case {
    const char* button;
    int result;
  } cases[] = {{"Yes", forms::mrYes},       {"No", forms::mrNo},           {"Abort", forms::mrAbort},
               {"Yes to all", forms::mrYesToAll}, {"No to all", forms::mrNoToAll}, {nullptr, forms::mrCancel}};
  for (const Case& c : cases) {
    // Ask returns only once the prompt is answered, so the answer is queued first and the zero
    // timer fires when Ask runs its event loop. Capturing c by reference works because Ask returns
    // within the same pass of the loop.
    QTimer::singleShot(0, &prompt, [&] {
      if (!c.button) {
        prompt.reject();  // the close box
        return;
      }
      // The whole caption is compared, so "Yes" does not also click "Yes to all".
      for (QPushButton* b : prompt.findChildren<QPushButton*>())
        if (b->text() == c.button) b->click();
    });
    EXPECT_EQ(prompt.Ask("a/b.csv"), c.result) << (c.button ? c.button : "close");
    EXPECT_EQ(prompt.ebName->text().toStdString(), "a/b.csv");
  }
}

}  // namespace
