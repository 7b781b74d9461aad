// The people viewers as the user reaches them: the main form loads a copy of the sample
// through its folder row, and each viewer opens from its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/SampleFolder.h"
#include "qt/QtForms.h"
#include "support/TestDir.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;

using qtest::App;
using qtest::Read;
using qtest::Row;
using qtest::Screenshot;
using qtest::TypeOver;

// The files the models read, the people tables and the portraits.
fs::path PeopleCopy() {
  const fs::path dir = edtest::CopySample();
  const fs::path sample = QOR_TEST_DATA_DIR;
  // Folders that the sample lacks are passed over, because fs::copy throws on a source that does
  // not exist.
  for (const char* folder : {"db/ministers", "db/leaders", "db/tech/teams", "gfx/interface/pics", "gfx/interface/tech"})
    if (fs::exists(sample / folder)) {
      fs::create_directories(dir / folder);
      fs::copy(sample / folder, dir / folder, fs::copy_options::recursive);
    }
  return dir;
}

// The folder is copied before the form is built, and errors outlives the form whose errorBox
// writes to it. App() must have run before a Loaded is made.
struct Loaded {
  fs::path dir = PeopleCopy();
  std::vector<std::string> errors;
  forms::QtQorMain main{nullptr};
  Loaded() {
    main.errorBox = [this](const std::string& e) { errors.push_back(e); };
    main.SetRootDir(dir.string());
    main.buttons[forms::btnLoad]->click();
  }
  // Keeps the order of main.stats, so an index such as forms::stMinisters picks the same entry in
  // the result as in the form.
  std::vector<QString> Stats() const {
    std::vector<QString> out;
    for (QLineEdit* s : main.stats) out.push_back(s->text());
    return out;
  }
};

TEST(QtPeopleViewers, MinisterViewerEditsOneNameAndSavesOnlyThatCell) {
  App();
  Loaded l;
  ASSERT_TRUE(l.errors.empty());
  ASSERT_TRUE(l.main.buttons[forms::btnMinisterViewer]->isEnabled());
  l.main.buttons[forms::btnMinisterViewer]->click();
  forms::QtMinisterViewer* v = l.main.MinisterViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());

  const fs::path table = l.dir / "db/ministers/ministers_ger.csv";
  const std::string before = Read(table);
  v->lvCountries->setCurrentRow(Row(v->lvCountries, "GER"));
  ASSERT_GT(v->lvMinisters->topLevelItemCount(), 10);
  // Row 1 is a cabinet member, which is why Delete is expected to be disabled while the name can
  // still be edited.
  v->lvMinisters->setCurrentItem(v->lvMinisters->topLevelItem(1));
  const QString old = v->ebName->text();
  ASSERT_FALSE(old.isEmpty());
  EXPECT_FALSE(v->ebName->isReadOnly());
  EXPECT_FALSE(v->btnDelete->isEnabled());  // a cabinet member
  TypeOver(v->ebName, "Zed;Zorn");  // the separator never gets in
  EXPECT_EQ(v->ebName->text(), "ZedZorn");
  EXPECT_EQ(v->lvMinisters->topLevelItem(1)->text(0), "ZedZorn");
  v->btnSave->click();
  std::string expected = before;
  // The separators on both sides make the search match a whole cell: a short name does not match
  // inside a longer one. The first such cell is replaced, and everything else must come back byte
  // for byte.
  const std::string cell = ";" + old.toStdString() + ";";
  ASSERT_NE(expected.find(cell), std::string::npos);
  expected.replace(expected.find(cell), cell.size(), ";ZedZorn;");
  EXPECT_EQ(Read(table), expected);
  Screenshot(v, "minister_viewer.png");

  // A minister more on disk: the reload changes the main form's minister count and no other.
  const std::vector<QString> stats = l.Stats();
  // The temporary stream is closed at the end of this statement, so the row is on disk before the
  // reload is clicked. Binary mode writes the \r\n as it stands.
  std::ofstream(table, std::ios::binary | std::ios::app) << "499;Chief of Navy;Extra Man;40;SD;NA;Medium;unknown;x\r\n";
  v->btnReload->click();
  const std::vector<QString> after = l.Stats();
  for (int s = 0; s < forms::kMainStatCount; ++s)
    if (s == forms::stMinisters)
      EXPECT_EQ(after[s].toInt(), stats[s].toInt() + 1);
    else
      EXPECT_EQ(after[s], stats[s]) << s;
  // The edit was saved before the reload, so the new name is read back and the same minister is
  // still shown.
  EXPECT_EQ(v->ebName->text(), "ZedZorn");
  EXPECT_TRUE(l.errors.empty());
}

TEST(QtPeopleViewers, TeamViewerEditsOneSkillAndSavesOnlyThatCell) {
  App();
  Loaded l;
  ASSERT_TRUE(l.main.buttons[forms::btnTeamsViewer]->isEnabled());
  l.main.buttons[forms::btnTeamsViewer]->click();
  forms::QtTeamViewer* v = l.main.TeamViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  // Tested before a country is chosen; the choice of GER comes further down.
  EXPECT_FALSE(v->btnTeamMatch->isEnabled());

  const fs::path table = l.dir / "db/tech/teams/teams_ger.csv";
  const std::string before = Read(table);
  v->lvCountries->setCurrentRow(Row(v->lvCountries, "GER"));
  ASSERT_GT(v->lvTeams->topLevelItemCount(), 0);
  // The icon sits in column 4 of the row. A null icon would mean that its picture was not found in
  // the copied folder.
  EXPECT_FALSE(v->lvTeams->topLevelItem(0)->icon(4).isNull());  // the first specialty's icon
  EXPECT_FALSE(v->lvAvail->item(1, 1)->text().isEmpty());
  v->lvTeams->setCurrentItem(v->lvTeams->topLevelItem(0));
  const QString id = v->edits[forms::teId]->text(), old = v->edits[forms::teSkill]->text();
  ASSERT_FALSE(old.isEmpty());
  EXPECT_TRUE(v->edits[forms::teId]->isReadOnly());
  EXPECT_EQ(v->cbTeamSkill[0]->count(), 35);
  // Picks a digit that differs from the present one, so the save has a change to write whatever
  // the sample holds: 9 becomes 8, anything else becomes 9.
  const QString skill = old == "9" ? "8" : "9";
  TypeOver(v->edits[forms::teSkill], "x" + skill);  // the letter never gets in
  EXPECT_EQ(v->lvTeams->topLevelItem(0)->text(3), skill);
  v->btnSave->click();
  std::string expected = before;
  // The id is the first cell of its line, so the newline before it keeps the search from stopping
  // at the same number in another column.
  const std::string cell = "\n" + id.toStdString() + ";";
  size_t at = expected.find(cell);
  ASSERT_NE(at, std::string::npos);
  // Each round moves to just behind the next separator. From the newline before the id, three
  // rounds lead to cell 3, counted from 0.
  for (int c = 0; c < 3; ++c) at = expected.find(';', at) + 1;
  expected.replace(at, old.size(), skill.toStdString());
  EXPECT_EQ(Read(table), expected);
  Screenshot(v, "team_viewer.png");
  EXPECT_TRUE(l.errors.empty());
}

TEST(QtPeopleViewers, LeaderViewerEditsOneMaxSkillAndSavesOnlyThatCell) {
  App();
  Loaded l;
  ASSERT_TRUE(l.main.buttons[forms::btnLeaderViewer]->isEnabled());
  l.main.buttons[forms::btnLeaderViewer]->click();
  forms::QtLeaderViewer* v = l.main.LeaderViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());

  const fs::path table = l.dir / "db/leaders/leaders_ger.csv";
  const std::string before = Read(table);
  v->lvCountries->setCurrentRow(Row(v->lvCountries, "GER"));
  ASSERT_GT(v->lvLeaders->topLevelItemCount(), 0);
  v->lvLeaders->setCurrentItem(v->lvLeaders->topLevelItem(0));
  // The id is taken from the form, so the row in the file is found without relying on the list and
  // the file having the same order.
  const QString id = v->edits[forms::lcId]->text(), old = v->edits[forms::lcMaxSkill]->text();
  ASSERT_FALSE(old.isEmpty());
  const QString skill = old == "9" ? "8" : "9";
  // The typed letter is dropped by the field: with 9 chosen, "a9" arrives in the list as "9".
  TypeOver(v->edits[forms::lcMaxSkill], "a" + skill);
  EXPECT_EQ(v->lvLeaders->topLevelItem(0)->text(6), skill);
  v->btnSave->click();
  std::string expected = before;
  // Here the id is not the first cell of the line, so it is looked up between two separators.
  const std::string cell = ";" + id.toStdString() + ";";
  size_t at = expected.find(cell);
  ASSERT_NE(at, std::string::npos);
  // The search starts on the separator before the id, so the first round only reaches the id's own
  // cell; the other seven move seven cells further.
  for (int c = 0; c < 8; ++c) at = expected.find(';', at) + 1;  // from the id's cell to "Max Skill"
  // Confirms that the count of cells led to the old value before anything is replaced there.
  ASSERT_EQ(expected.substr(at, old.size()), old.toStdString());
  expected.replace(at, old.size(), skill.toStdString());
  EXPECT_EQ(Read(table), expected);
  // Hiding the naval leaders locks the service box.
  v->cbShow[1]->click();
  EXPECT_FALSE(v->cbService->isEnabled());
  Screenshot(v, "leader_viewer.png");
  EXPECT_TRUE(l.errors.empty());
}

}  // namespace
