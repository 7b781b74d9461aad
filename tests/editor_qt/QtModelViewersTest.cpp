// The model viewer and the research analyses as the user reaches them from the main form,
// on a copy of the sample.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "editor/SampleFolder.h"
#include "qt/QtForms.h"
#include "support/TestDir.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;
using qtest::App;
using qtest::Files;
using qtest::Row;
using qtest::Screenshot;
using qtest::TypeOver;

// Builds the folder on top of edtest::CopySample and returns its path. The two csv files are
// copied with overwrite_existing because copy_file throws when the target is already there. A
// missing source folder or file throws too, which fails the test at once.
fs::path ModelsCopy() {
  const fs::path dir = edtest::CopySample();
  const fs::path sample = QOR_TEST_DATA_DIR;
  for (const char* folder : {"db/units", "db/tech/teams", "gfx/interface/models"}) {
    fs::create_directories(dir / folder);
    fs::copy(sample / folder, dir / folder, fs::copy_options::recursive);
  }
  for (const char* file : {"config/unit_names.csv", "config/models.csv"})
    fs::copy_file(sample / file, dir / file, fs::copy_options::overwrite_existing);
  return dir;
}

// Members are built in the order declared: the folder is filled before the form exists, and errors
// outlives main because destruction runs backwards. The errorBox lambda holds this, so a Loaded
// must stay where it was made. App() has to run first, since main is a widget.
struct Loaded {
  fs::path dir = ModelsCopy();
  std::vector<std::string> errors;
  forms::QtQorMain main{nullptr};
  Loaded() {
    // Set before the load button is clicked, so that messages from the load itself land in errors,
    // where the tests can count them.
    main.errorBox = [this](const std::string& e) { errors.push_back(e); };
    main.SetRootDir(dir.string());
    main.buttons[forms::btnLoad]->click();
  }
};

TEST(QtModelViewers, ModelsOpensAndSavesOnlyTheChangedCost) {
  App();
  Loaded l;
  ASSERT_TRUE(l.errors.empty());
  ASSERT_TRUE(l.main.buttons[forms::btnModelsViewer]->isEnabled());
  l.main.buttons[forms::btnModelsViewer]->click();
  forms::QtModelViewer* v = l.main.ModelViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  // GetInt(3) is taken as the number of models, so the list must hold one row for each.
  ASSERT_EQ(v->lvModels->topLevelItemCount(), l.main.Logic().units()->GetInt(3));
  EXPECT_EQ(v->cbLanguage->currentIndex(), 1);

  // The bytes on disk before any edit. The comparison after Save is made against this copy.
  const std::map<fs::path, std::string> before = Files(l.dir / "db/units");
  // Every change refills the list's widget items: rows are found by position.
  int armor = -1;
  // The "armor < 0" condition ends the loop at the first match. Both the type name and the model
  // number "1" must agree.
  for (int i = 0; i < v->lvModels->topLevelItemCount() && armor < 0; ++i)
    if (v->lvModels->topLevelItem(i)->text(0) == "Medium Tank" && v->lvModels->topLevelItem(i)->text(1) == "1") armor = i;
  ASSERT_GE(armor, 0);
  v->lvModels->setCurrentItem(v->lvModels->topLevelItem(armor));
  const QString old = v->fields[forms::mfIC]->text();
  ASSERT_FALSE(old.isEmpty());
  EXPECT_TRUE(v->fields[forms::mfIC]->isEnabled());
  EXPECT_FALSE(v->fields[forms::mfRange]->isEnabled());
  EXPECT_EQ(v->ebModel->text(), "model_5_1");
  // Traced by character: 2 is kept, x dropped, 3 kept, the first point kept, 5 kept, the second
  // point dropped, 7 kept, which leaves 23.57.
  TypeOver(v->fields[forms::mfIC], "2x3.5.7");  // one '.', digits only
  EXPECT_EQ(v->fields[forms::mfIC]->text(), "23.57");
  // The row is fetched again by its index, because the edit has refilled the list and an item
  // pointer from before it would dangle.
  EXPECT_EQ(v->lvModels->topLevelItem(armor)->text(6), "23.57");
  v->lvCountries->setCurrentRow(Row(v->lvCountries, "GER"));
  EXPECT_TRUE(v->btnDeselect->isEnabled());
  v->pcSpecs->setCurrentIndex(forms::tsOverview);
  EXPECT_GT(v->lvBrigadeOverview->topLevelItemCount(), 1);
  // The first row is the "None" entry, so the count above has to exceed 1 to prove that a real
  // brigade is listed.
  EXPECT_EQ(v->lvBrigadeOverview->topLevelItem(0)->text(0), "None");
  v->pcSpecs->setCurrentIndex(forms::tsSpecs);
  Screenshot(v, "model_viewer.png");
  v->btnSave->click();

  const std::map<fs::path, std::string> after = Files(l.dir / "db/units");
  ASSERT_EQ(after.size(), before.size());
  const fs::path changed = fs::path("divisions") / "armor.txt";
  // With equal file counts, at() finding each old path shows that the set of files is unchanged;
  // at() throws on a path that has gone.
  for (const auto& [file, bytes] : before)
    if (file != changed) {
      EXPECT_EQ(after.at(file), bytes) << file;
    }
  std::string expected = before.at(changed);
  // The expected text is made from the old bytes. The first "\nmodel =" opens model 0 and the
  // second opens model 1, the one edited. Searching from at + 1 steps past the first match, and
  // the leading newline ties the match to the start of a line.
  size_t at = expected.find("\nmodel =");
  at = expected.find("\nmodel =", at + 1);
  ASSERT_NE(at, std::string::npos);
  // Finds "cost" inside that model first, then the old value after it, so an equal number earlier
  // in the file is left alone. Replacing just old.size() characters keeps the rest of the line.
  at = expected.find(old.toStdString(), expected.find("cost", at));
  expected.replace(at, static_cast<size_t>(old.size()), "23.57");
  EXPECT_EQ(after.at(changed), expected);
  EXPECT_TRUE(l.errors.empty());
}

TEST(QtModelViewers, BestMatchesRatesEveryTechnologyAndSummarises) {
  App();
  Loaded l;
  ASSERT_NE(l.main.TechTeamMatchViewer(), nullptr);  // made at start-up
  ASSERT_NE(l.main.AvgResearchViewer(), nullptr);
  l.main.buttons[forms::btnTeamsViewer]->click();
  forms::QtTeamViewer* teams = l.main.TeamViewer();
  ASSERT_NE(teams, nullptr);
  teams->lvCountries->setCurrentRow(Row(teams->lvCountries, "GER"));
  ASSERT_TRUE(teams->btnTeamMatch->isEnabled());

  forms::QtTechTeamMatchViewer* match = l.main.TechTeamMatchViewer();
  forms::QtAvgResearchViewer* avg = l.main.AvgResearchViewer();
  std::string clipboard;
  // Takes the place of the clipboard, so the copied text can be checked without touching the
  // desktop's own.
  match->Logic().SetClipboardText = [&](const std::string& text) { clipboard = text; };
  bool checked = false, summarised = false;
  // The dialog is modal and holds up the click that opens it. Its checks are therefore queued
  // beforehand and run inside the dialog's event loop; accept() at their end lets that click
  // return.
  QTimer::singleShot(0, match, [&] {
    EXPECT_TRUE(match->isVisible());
    EXPECT_TRUE(match->isModal());
    EXPECT_FALSE(match->cbDays->isVisible());
    const int rows = match->lvTree->topLevelItemCount();
    EXPECT_EQ(rows, l.main.Logic().tech()->GetInt(0));
    for (int r = 0; r < rows; ++r) {
      EXPECT_FALSE(match->lvTree->topLevelItem(r)->text(8).isEmpty()) << r;
      EXPECT_FALSE(match->lvTree->topLevelItem(r)->text(9).isEmpty()) << r;
    }
    EXPECT_GT(match->lvTeams->topLevelItemCount(), 0);
    match->btnToClipboard->click();
    // rfind with position 0 can match at the very start alone, so this is a "starts with" test.
    EXPECT_EQ(clipboard.rfind("Technology\tId #", 0), 0u);
    // Queued in the same way for the second dialog, which Button1 opens from within the first.
    QTimer::singleShot(0, avg, [&] {
      EXPECT_TRUE(avg->isVisible());
      ASSERT_EQ(avg->lvResearch->topLevelItemCount(), 9);
      EXPECT_EQ(avg->lvResearch->headerItem()->text(1), "GER");
      for (int r = 0; r < 9; ++r) EXPECT_TRUE(avg->lvResearch->topLevelItem(r)->text(1).contains('.')) << r;
      Screenshot(avg, "avg_research_viewer.png");
      summarised = true;
      avg->accept();
    });
    match->Button1->click();
    Screenshot(match, "tech_team_match_viewer.png");
    checked = true;
    match->accept();
  });
  teams->btnTeamMatch->click();
  // The two flags prove that the queued checks ran. Without them a dialog that never opened would
  // pass unnoticed.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(summarised);

  // Ctrl + right-click shows the days option.
  bool days = false;
  // The same dialog is opened a second time. In the first run, after a plain click, cbDays was
  // hidden.
  QTimer::singleShot(0, match, [&] {
    days = match->cbDays->isVisible();
    match->accept();
  });
  const QPointF at(5, 5);
  // On a release, button() names the button let go while buttons() lists those still held, hence
  // RightButton followed by NoButton.
  QMouseEvent release(QEvent::MouseButtonRelease, at, teams->btnTeamMatch->mapToGlobal(at), Qt::RightButton,
                      Qt::NoButton, Qt::ControlModifier);
  // sendEvent returns once the event has been handled, so days is already set when it is tested.
  QApplication::sendEvent(teams->btnTeamMatch, &release);
  EXPECT_TRUE(days);
  EXPECT_TRUE(l.errors.empty());
}

}  // namespace
