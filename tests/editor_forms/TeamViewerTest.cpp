/*
 * Exercises the team viewer by calling its event handlers directly. A fixture writes one country's
 * team table and two pictures into a folder, loads the models, hands them to the viewer, shows it
 * and clicks the country, in that order. The tests then select rows or change fields and compare
 * the list, the edit boxes and the availability counts with the table behind them. Edits go into
 * the loaded table at once, while the file on disk changes only on saving.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "TechEffects.h"
#include "forms/TeamViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TTeamViewer;
using peopletest::Put;

// The rows are edge cases: five specialties, a comment, a picture that does not exist, a start
// year after the end year, and a start year too big for an int. The list keeps this order, so row
// 1 is the comment and row 2 is Beta.
const char* const kGer =
    "GER;Name;Pic Name;Skill;Start Year;End Year;Speciality1;Speciality2;Speciality3;Speciality4;Speciality5;x\r\n"
    "1;Alpha;team_a;5;1930;1970;infantry_focus;artillery;naval_engineering;aeronautics;electronics;x\r\n"
    "# a comment line\r\n"
    "2;Beta;missing;3;1940;1942;mechanics;;;;;x\r\n"
    "3;Gamma;team_a;2;1945;1941;;;;;;x\r\n"
    "4;Delta;team_a;2;99999999999;1937;;;;;;x\r\n";

struct Fixture {
  fs::path dir;
  TWorld world{nullptr};
  TTech tech{nullptr};
  TTechTeams teams{nullptr};
  // Declared after the models it points to, so it is destroyed before them.
  TTeamViewer v;
  explicit Fixture(const std::string& tag) : dir(peopletest::Folder(tag)) {
    Put(dir / "db/tech/teams/teams_ger.csv", kGer);
    Put(dir / "gfx/interface/pics/team_a.bmp", peopletest::Bmp(96, 96));
    Put(dir / "gfx/interface/tech/team_noimage.bmp", peopletest::Bmp(96, 96));
    world.Load(peopletest::Root(dir));
    teams.Load(peopletest::Root(dir));
    v.SetRootDir(dir.string());
    v.SetModels(&tech, &teams, &world);
    v.FormShow();
    v.lvCountriesClick(Country("GER"));
  }
  int Country(const std::string& tag) const { return peopletest::CountryIndex(v.lvCountries, tag); }
  void Select(int index) { v.lvTeamsSelectItem(v.lvTeams.Item(index), true); }
  // Looks the row up by the id in column 0, so a test can check the stored cells and not just what
  // the list shows.
  TCsvObject* Row(int id) { return teams.FindCountryTeams("GER")->FindIntValue(0, id); }
  std::vector<std::string> Avail() const { return {v.lvAvail.begin(), v.lvAvail.end()}; }
};

TEST(TeamViewer, ListsTeamsWithSpecialtyIconsAndCountsAvailability) {
  Fixture f("teams-list");
  ASSERT_EQ(f.v.lvTeams.Count(), 5);  // the comment line is an empty row
  const forms::TListItem* a = f.v.lvTeams.Item(0);
  EXPECT_EQ(a->Caption, "team_a");
  EXPECT_EQ(a->SubItems[0], "Alpha");
  EXPECT_EQ(a->SubItems[1], "1");
  EXPECT_EQ(a->SubItems[3], ComponentSkillShortName(ComponentSkillIndex("infantry_focus")));
  EXPECT_EQ(a->SubItemImage(3), ComponentSkillIndex("infantry_focus"));
  EXPECT_EQ(a->SubItemImage(7), ComponentSkillIndex("electronics"));
  EXPECT_EQ(f.v.lvTeams.Item(2)->SubItemImage(4), -1);
  EXPECT_TRUE(f.v.lvTeams.Item(1)->SubItems[0].empty());
  // 1930-1970 in all thirteen years, 1940-1942 in three, from > to in none; a number past the
  // int range is no number (0), so that team counts up to its last year.
  std::vector<std::string> expected(13, "1");
  // The thirteen cells stand for 1936 to 1948, so year y sits at y - 1936 and Beta raises cells 4
  // to 6.
  for (int y = 1940; y <= 1942; ++y) expected[y - 1936] = "2";
  expected[0] = expected[1] = "2";
  EXPECT_EQ(f.Avail(), expected);
  EXPECT_FALSE(f.v.btnTeamMatchEnabled);
}

TEST(TeamViewer, ShowsTheSelectedTeamAndItsPhotoWithFallback) {
  Fixture f("teams-show");
  f.Select(0);
  EXPECT_EQ(f.v.edits[forms::teName].Text, "Alpha");
  EXPECT_EQ(f.v.edits[forms::teFrom].Text, "1930");
  EXPECT_TRUE(f.v.edits[forms::teId].ReadOnly);
  EXPECT_FALSE(f.v.edits[forms::teName].ReadOnly);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(f.v.cbTeamSkill[k].Enabled) << k;
  // Entry 0 of the box means no specialty, which puts every specialty one place after its index.
  EXPECT_EQ(f.v.cbTeamSkill[1].ItemIndex, ComponentSkillIndex("artillery") + 1);
  EXPECT_NE(f.v.iPhoto.FileName.find("pics\\team_a.bmp"), std::string::npos);
  EXPECT_EQ(f.v.iPhoto.Width, 96);
  f.Select(2);
  EXPECT_NE(f.v.iPhoto.FileName.find("team_noimage.bmp"), std::string::npos);
  // Beta has one specialty. The next box is open so that a second can be added, and the one after
  // it is locked so that no gap can arise.
  EXPECT_TRUE(f.v.cbTeamSkill[1].Enabled);
  EXPECT_FALSE(f.v.cbTeamSkill[2].Enabled);
  EXPECT_EQ(f.v.cbTeamSkill[1].ItemIndex, 0);
}

TEST(TeamViewer, NoSpecialtyMovesTheLaterOnesUpAndKeepsTheLastColumn) {
  Fixture f("teams-shift");
  f.Select(0);
  // Clearing the second specialty moves columns 8, 9 and 10 into 7, 8 and 9 and empties 10. Column
  // 11 is not a specialty and must not be pulled in.
  f.v.cbTeamSkillChange(1, 0);
  const TCsvObject* row = f.Row(1);
  EXPECT_EQ(row->GetCell(6), "infantry_focus");
  EXPECT_EQ(row->GetCell(7), "naval_engineering");
  EXPECT_EQ(row->GetCell(8), "aeronautics");
  EXPECT_EQ(row->GetCell(9), "electronics");
  EXPECT_EQ(row->GetCell(10), "");
  EXPECT_EQ(row->GetCell(11), "x");
  EXPECT_EQ(f.v.cbTeamSkill[1].ItemIndex, ComponentSkillIndex("naval_engineering") + 1);
  EXPECT_EQ(f.v.cbTeamSkill[4].ItemIndex, 0);
  EXPECT_EQ(f.v.lvTeams.Item(0)->SubItems[7], "");
  // A chosen specialty is stored as its token.
  f.v.cbTeamSkillChange(4, ComponentSkillIndex("mechanics") + 1);
  EXPECT_EQ(row->GetCell(10), "mechanics");
  EXPECT_EQ(f.v.lvTeams.Item(0)->SubItemImage(7), ComponentSkillIndex("mechanics"));
}

TEST(TeamViewer, EditsStoreAtOnceAndOnlyTheYearsRecountAvailability) {
  Fixture f("teams-edit");
  f.Select(2);
  // A semicolon or line break inside a name would split the cell or the row in the file, so both
  // are dropped.
  f.v.ebValueChange(forms::teName, "Be;ta\r\n2");
  EXPECT_EQ(f.Row(2)->GetCell(1), "Beta2");
  EXPECT_EQ(f.v.lvTeams.Item(2)->SubItems[0], "Beta2");
  const auto before = f.Avail();
  // Beta now runs from 1940 to 1945 and joins Alpha in 1945, which raises that year's count from 1
  // to 2.
  f.v.ebValueChange(forms::teTo, "1945");
  EXPECT_EQ(f.Row(2)->GetCell(5), "1945");
  EXPECT_EQ(f.Avail()[1945 - 1936], "2");
  EXPECT_NE(f.Avail(), before);
  f.v.ebValueChange(forms::teSkill, "9");
  EXPECT_EQ(f.v.lvTeams.Item(2)->SubItems[2], "9");
}

TEST(TeamViewer, ACommentRowShowsReadOnlyAndSavesUnchanged) {
  Fixture f("teams-comment");
  f.Select(1);
  EXPECT_TRUE(f.v.edits[forms::teName].ReadOnly);
  EXPECT_FALSE(f.v.cbTeamSkill[0].Enabled);
  EXPECT_FALSE(f.v.btnDeleteEnabled);
  // The controls are locked, but the handlers are called directly here, so they have to refuse the
  // change themselves.
  f.v.ebValueChange(forms::teName, "typed");
  f.v.cbTeamSkillChange(0, 3);
  EXPECT_TRUE(f.v.lvTeams.Item(1)->SubItems[0].empty());
  f.v.btnSaveClick();
  // The whole file is compared, so the oversized year and the line ends must survive loading and
  // saving too.
  EXPECT_EQ(peopletest::Read(f.dir / "db/tech/teams/teams_ger.csv"), kGer);
}

TEST(TeamViewer, NewDeleteAndReload) {
  Fixture f("teams-new");
  f.v.btnNewTeamClick();
  ASSERT_EQ(f.v.lvTeams.Count(), 6);
  ASSERT_NE(f.v.lvTeams.Selected(), nullptr);
  EXPECT_EQ(f.v.edits[forms::teFrom].Text, "1930");
  // The new team starts in 1930, so it also counts for 1936: 2 becomes 3.
  EXPECT_EQ(f.Avail()[0], "3");
  f.v.btnDelTeamClick();
  EXPECT_EQ(f.v.lvTeams.Count(), 5);
  EXPECT_EQ(f.v.lvTeams.Selected(), nullptr);
  EXPECT_EQ(f.Avail()[0], "2");
  f.Select(0);
  f.v.ebValueChange(forms::teName, "Unsaved");
  // Reloading discards the unsaved name but selects the same team again.
  f.v.btnReloadClick();
  ASSERT_NE(f.v.lvTeams.Selected(), nullptr);
  EXPECT_EQ(f.v.edits[forms::teName].Text, "Alpha");
}

}  // namespace
