/*
 * Checks how teams are rated against technologies, from the bare day formula up to the viewers
 * that show the result. ResearchDays turns five components, a skill level, specialties and site
 * counts into days, and FitIndex turns days into a score. The match viewer ranks every team for
 * each listed technology with them, and its rows feed the clipboard text and the averages viewer.
 * The Matches fixture loads the models and wires the callbacks first; Show then hands the viewer
 * the country's current table, which has to be fetched again after a reload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeopleFixture.h"
#include "TechEffects.h"
#include "forms/AvgResearchViewer.h"
#include "forms/TeamViewer.h"
#include "forms/TechTeamMatchViewer.h"

namespace {

namespace fs = std::filesystem;
using forms::TAvgResearchViewer;
using forms::TListItem;
using forms::TListView;
using forms::TTechComponents;
using forms::TTechTeamMatchViewer;

// All five components are alike, so the expected total is five times the days of one.
TTechComponents Same(int difficulty, int skill, bool doubled = false) {
  TTechComponents c;
  c.difficulty.fill(difficulty);
  c.skill.fill(skill);
  c.doubled.fill(doubled);
  return c;
}

// Sets only the first component and leaves the other four at their defaults, which still cost
// days.
TTechComponents One(int difficulty, int skill) {
  TTechComponents c;
  c.difficulty[0] = difficulty;
  c.skill[0] = skill;
  return c;
}

// The days of the first component alone: the four empty ones (difficulty 0, no skill) take
// their share too, so it is the total less theirs.
int FirstDays(int difficulty, int skill, int level, bool special, int nukes, int rockets) {
  const auto has = [&](int s) { return special && s == skill; };
  // Here all five components are equal, so dividing the total by five is exact and loses nothing
  // to rounding.
  const int empty = forms::ResearchDays(One(0, -1), level, nullptr, 0, 0) / 5;
  return forms::ResearchDays(One(difficulty, skill), level, has, nukes, rockets) - 4 * empty;
}

TEST(TechTeamMatch, ScoresByTheIntegerFormula) {
  const int rocketry = ComponentSkillIndex("rocketry");
  const int physics = ComponentSkillIndex("nuclear_physics");
  // The site bonuses depend on the specialty, so the test stops here if these indices have moved,
  // before the table gives misleading failures.
  ASSERT_EQ(rocketry, 6);
  ASSERT_EQ(physics, 9);
  // The cases fit need = 40 + 20 * difficulty, held between 25 and 2000, and rate = level + 6,
  // doubled for a matching specialty, plus the site bonus. The days are need * 25 / (8 * rate),
  // rounded up. First case: 140 * 25 / (8 * 22) = 19.9, so 20. Rocketry with the specialty: 220 *
  // 25 / (8 * (9 * 2 + 2)) = 34.4, so 35.
  struct Case {
    int difficulty, skill, level;
    bool special;
    int nukes, rockets, days;
  } cases[] = {
      {5, 0, 5, true, 0, 0, 20},           // need 140, rate 22
      {5, 0, 5, false, 0, 0, 40},          // rate 11
      {0, 0, 0, false, 0, 0, 21},          // need 40, rate 6
      {-1, 0, 0, false, 0, 0, 14},         // need raised to 25
      {98, 0, 0, false, 0, 0, 1042},       // need capped at 2000
      {100, 0, 0, false, 0, 0, 1042},
      {9, rocketry, 3, false, 0, 2, 63},   // the bonus is added after the doubling
      {9, rocketry, 3, true, 0, 2, 35},
      {9, physics, 3, false, 4, 0, 53},    // need 220, rate 13
      {9, physics, 3, false, 0, 4, 77},    // rocket sites do not help physics
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstDays(c.difficulty, c.skill, c.level, c.special, c.nukes, c.rockets), c.days)
        << c.difficulty << " " << c.skill << " " << c.level << " " << c.special;

  const auto special = [](int s) { return s == 0; };
  EXPECT_EQ(forms::ResearchDays(Same(5, 0), 5, special, 0, 0), 100);
  // The index is 500000 divided by the days, so half the days give twice the score.
  EXPECT_EQ(forms::FitIndex(100), 5000);
  EXPECT_EQ(forms::ResearchDays(Same(5, 0), 5, nullptr, 0, 0), 200);
  EXPECT_EQ(forms::FitIndex(200), 2500);
  // Doubling turns the need of 140 into 280; 280 * 25 / (8 * 11) = 79.5, so 80 days for each
  // component.
  EXPECT_EQ(forms::ResearchDays(Same(5, 0, true), 5, nullptr, 0, 0), 5 * 80);
  // No rate, no days and no index: nothing is divided by zero.
  EXPECT_EQ(forms::ResearchDays(Same(5, 0), -6, nullptr, 0, 0), 0);
  // The rate is (-20 + 6) * 2 = -28. A negative rate has to give 0 just like a zero rate, not
  // negative days.
  EXPECT_EQ(forms::ResearchDays(Same(5, 0), -20, special, 0, 0), 0);
  EXPECT_EQ(forms::FitIndex(0), 0);
  // The rate before the bonus is -1, and two rocket sites lift it to 1. The check for an unusable
  // rate therefore has to come after the bonus.
  EXPECT_GT(forms::ResearchDays(Same(5, rocketry), -7, nullptr, 0, 2), 0);
  // Both 20 * difficulty and the doubled rate exceed a 32-bit int here, so an overflow could show
  // up as zero or negative days.
  EXPECT_GT(forms::ResearchDays(Same(2000000000, 0), 2000000000, special, 0, 0), 0);
}

const char* const kHeader =
    "GER;Name;Pic Name;Skill;Start Year;End Year;Speciality1;Speciality2;Speciality3;Speciality4;Speciality5;x\r\n";

struct Matches {
  fs::path dir;
  TWorld world{nullptr};
  TTech tech{nullptr};
  TTechTeams teams{nullptr};
  // Declared after the models it refers to, so it is destroyed first.
  TTechTeamMatchViewer v;
  TAvgResearchViewer avg;
  std::vector<std::string> clipboard;
  int avgShown = 0;
  Matches(const std::string& tag, const std::string& rows) : dir(peopletest::Folder(tag)) {
    peopletest::Put(dir / "db/tech/teams/teams_ger.csv", kHeader + rows);
    world.Load(peopletest::Root(dir));
    tech.Load(peopletest::Root(dir));
    teams.Load(peopletest::Root(dir));
    v.avgResearch = &avg;
    // The callbacks capture this, so a Matches object must stay where it was built and not be
    // copied or moved.
    v.ShowAvgResearch = [this] { ++avgShown; };
    v.SetClipboardText = [this](const std::string& text) { clipboard.push_back(text); };
  }
  // Fetched anew on each call because a reload frees the old table, and a stored pointer would
  // then dangle.
  TCsvComponent* Table() { return teams.FindCountryTeams("GER"); }
  void Show(const vcl::TStrings* known = nullptr, const vcl::TStrings* disabled = nullptr) {
    v.ShowTeamMatches(&tech, Table(), &teams, known, disabled);
  }
  // Cell numbers count the caption as 0, so cell n is SubItems[n - 1]. With at(), a row that is
  // too short throws instead of reading past the end.
  static std::string Cell(const TListItem* item, int cell) {
    return cell == 0 ? item->Caption : item->SubItems.at(static_cast<size_t>(cell - 1));
  }
  // Finds a row by technology id, since positions shift with the tree filters. Gives null when the
  // technology is not listed.
  TListItem* Tech(const std::string& id) {
    for (int r = 0; r < v.lvTree.Count(); ++r)
      if (Cell(v.lvTree.Item(r), TTechTeamMatchViewer::tcId) == id) return v.lvTree.Item(r);
    return nullptr;
  }
};

TEST(TechTeamMatch, ListsTheTreesAndRanksTiesToTheFirstTeam) {
  Matches m("match-ties",
            "1;Alpha;a;5;1930;1970;;;;;;x\r\n"
            "# a comment line\r\n"
            "2;Beta;b;5;1930;1970;;;;;;x\r\n");
  m.Show();
  ASSERT_EQ(m.v.lvTree.Count(), m.tech.GetInt(0));
  ASSERT_EQ(m.v.lvTeams.Count(), 2);  // the comment line is no team
  TListItem* first = m.Tech("1010");
  ASSERT_NE(first, nullptr);
  // Icons of the trees start at 34, so tree 0 has 34 and tree 1 has 35.
  EXPECT_EQ(first->ImageIndex, 34);
  // Sub-item 2 and cell 3 below are the same cell: the icon names the first component's specialty
  // and the text is its difficulty.
  EXPECT_EQ(first->SubItemImage(2), ComponentSkillIndex("general_equipment"));
  EXPECT_EQ(Matches::Cell(first, 3), "5");
  // 40 + 46 + 29 + 35 + 40 days at skill 5 without specialties.
  for (TListItem* row : {m.v.lvTree.Item(0), m.v.lvTree.Item(m.v.lvTree.Count() - 1)}) {
    // Both teams need the same days for every technology, so the order of the table has to decide
    // the ranking.
    EXPECT_EQ(Matches::Cell(row, TTechTeamMatchViewer::tcBest), "Alpha");
    EXPECT_EQ(Matches::Cell(row, TTechTeamMatchViewer::tcSecond), "Beta");
  }
  EXPECT_EQ(Matches::Cell(first, TTechTeamMatchViewer::tcBestValue), std::to_string(500000 / 190));
  const std::string techs = std::to_string(m.v.lvTree.Count());
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(0), TTechTeamMatchViewer::mcBestCount), techs);
  // A team that is never second gets a blank cell, not "0".
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(0), TTechTeamMatchViewer::mcSecondCount), "");
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(1), TTechTeamMatchViewer::mcSecondCount), techs);

  // Days instead of the index; a selected technology rates every team, a selected team every technology.
  m.v.cbDaysClick(true);
  // The same row pointer is read again, so switching the unit has to rewrite the cells and keep
  // the rows.
  EXPECT_EQ(Matches::Cell(first, TTechTeamMatchViewer::tcBestValue), "190");
  m.v.lvTreeSelect(first);
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(1), TTechTeamMatchViewer::mcSel), "190");
  m.v.lvTeamsSelect(m.v.lvTeams.Item(1));
  EXPECT_EQ(Matches::Cell(first, TTechTeamMatchViewer::tcSel), "190");
  EXPECT_EQ(Matches::Cell(m.Tech("1020"), TTechTeamMatchViewer::tcSel).empty(), false);
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(0), TTechTeamMatchViewer::mcBestCount), techs);  // not counted again
}

TEST(TechTeamMatch, KnownTechnologiesAreNeverRankedAndUnratableTeamsStayBlank) {
  // Skill -9 gives a rate of -9 + 6 = -3 and so 0 days. Such a team must be left out of the
  // ranking, or its 0 days would look like the fastest result.
  Matches m("match-known",
            "1;Weak;a;1;1930;1970;;;;;;x\r\n"
            "2;Broken;b;-9;1930;1970;;;;;;x\r\n");
  vcl::TStringList known, disabled;
  // 1010 is in both lists, which shows that the known mark wins over the disabled one.
  known.Add("1010");
  disabled.Add("1010");
  disabled.Add("1020");
  m.Show(&known, &disabled);
  const TListItem* k = m.Tech("1010");
  const TListItem* d = m.Tech("1020");
  EXPECT_EQ(Matches::Cell(k, TTechTeamMatchViewer::tcBest), "<Known in scenario>");
  EXPECT_EQ(Matches::Cell(k, TTechTeamMatchViewer::tcBestValue), "+");
  EXPECT_EQ(Matches::Cell(d, TTechTeamMatchViewer::tcSecond), "<Disabled in scenario>");
  EXPECT_EQ(Matches::Cell(d, TTechTeamMatchViewer::tcSecondValue), "-");
  // The two marked technologies are counted for no team.
  const std::string counted = std::to_string(m.v.lvTree.Count() - 2);
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(0), TTechTeamMatchViewer::mcBestCount), counted);
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(1), TTechTeamMatchViewer::mcBestCount), "");
  EXPECT_EQ(Matches::Cell(m.Tech("1030"), TTechTeamMatchViewer::tcSecond), "");
  // The known technology's "Sel." cell is filled all the same; the unratable team's stays blank.
  m.v.lvTreeSelect(m.Tech("1010"));
  EXPECT_FALSE(Matches::Cell(m.v.lvTeams.Item(0), TTechTeamMatchViewer::mcSel).empty());
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(1), TTechTeamMatchViewer::mcSel), "");
  m.v.lvTeamsSelect(m.v.lvTeams.Item(0));
  EXPECT_FALSE(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcSel).empty());
  // A later showing keeps the rows and their marks; the new lists wait for a rebuild.
  m.Show();
  EXPECT_EQ(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcBestValue), "+");
  // Rebuilding the rows applies the lists of the last Show, which were null, so 1010 is ranked
  // again.
  m.v.btnAllTreesClick(true);
  EXPECT_EQ(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcBest), "Weak");
}

TEST(TechTeamMatch, YearsLimitTheTeams) {
  Matches m("match-years",
            "1;Early;a;1;1936;1948;;;;;;x\r\n"
            "2;Late;b;9;1949;1960;;;;;;x\r\n"
            "3;Thirties;c;5;1936;1939;;;;;;x\r\n");
  m.Show();
  EXPECT_EQ(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcBest), "Late");
  // Two digits are not yet a year, so the filter stays off and Late, with the highest skill,
  // remains best.
  m.v.ebYearChange("19");
  EXPECT_FALSE(m.v.cbSpecificYear);
  EXPECT_EQ(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcBest), "Late");
  // Set directly, so that the next call has to clear it: the two year filters exclude each other.
  m.v.cbHistoricalYear = true;
  m.v.ebYearChange("1950");  // the fourth digit chooses the year, clamped to 1948
  EXPECT_TRUE(m.v.cbSpecificYear);
  EXPECT_FALSE(m.v.cbHistoricalYear);
  // At 1948 Early is still available and Late, starting in 1949, is not. Without the clamp, 1950
  // would have chosen Late.
  EXPECT_EQ(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcBest), "Early");
  EXPECT_EQ(Matches::Cell(m.v.lvTeams.Item(1), TTechTeamMatchViewer::mcBestCount), "");
  // The technology's own year: a 1940 technology is no work for the thirties' team.
  m.v.cbHistoricalYearClick(true, true);
  EXPECT_FALSE(m.v.cbSpecificYear);
  EXPECT_EQ(Matches::Cell(m.Tech("1010"), TTechTeamMatchViewer::tcBest), "Thirties");
  EXPECT_EQ(Matches::Cell(m.Tech("1020"), TTechTeamMatchViewer::tcBest), "Early");
}

TEST(TechTeamMatch, TreeFiltersClipboardAndAverages) {
  Matches m("match-clip", "1;Alpha;a;5;1930;1970;;;;;;x\r\n");
  m.Show();
  m.v.btnToClipboardClick();
  ASSERT_EQ(m.clipboard.size(), 1u);
  const std::string& text = m.clipboard[0];
  // rfind with position 0 finds the text only at the very start, so this checks the prefix.
  EXPECT_EQ(text.rfind("Technology\tId #\tYear\tBest fitting team\tScore\tSecond best team\tScore\r\n\r\n", 0), 0u);
  const TListItem* first = m.v.lvTree.Item(0);
  EXPECT_NE(text.find(first->Caption + "\t" + first->SubItems[0] + "\t" + first->SubItems[1] + "\tAlpha\t"),
            std::string::npos);

  m.v.Button1Click();
  EXPECT_EQ(m.avgShown, 1);
  EXPECT_EQ(m.avg.columnTitles[1], "GER");
  ASSERT_EQ(m.avg.lvResearch.Count(), 9);
  EXPECT_NE(m.avg.lvResearch.Item(0)->SubItems[0], "N/A");

  m.v.btnAllTreesClick(false);
  EXPECT_EQ(m.v.lvTree.Count(), 0);
  m.v.btnToClipboardClick();
  EXPECT_EQ(m.clipboard.back(), "Technology\tId #\tYear\tBest fitting team\tScore\tSecond best team\tScore\r\n\r\n");
  // With every other tree switched off, only rows of tree 1 may appear, hence icon 35 throughout.
  m.v.cbTreeClick(1, true);
  EXPECT_GT(m.v.lvTree.Count(), 0);
  for (int r = 0; r < m.v.lvTree.Count(); ++r) EXPECT_EQ(m.v.lvTree.Item(r)->ImageIndex, 35);
  m.v.Button1Click();
  // The averages come from the listed rows, so a tree that is filtered out has none.
  EXPECT_EQ(m.avg.lvResearch.Item(0)->SubItems[0], "N/A");
  EXPECT_NE(m.avg.lvResearch.Item(1)->SubItems[0], "N/A");
}

TEST(TechTeamMatch, ReloadedTeamsLeaveNoStaleRows) {
  Matches m("match-reload", "1;Alpha;a;5;1930;1970;;;;;;x\r\n");
  m.Show();
  ASSERT_EQ(m.v.lvTeams.Count(), 1);
  m.teams.Reload();  // frees the table the viewer was given
  EXPECT_EQ(m.v.lvTeams.Count(), 0);
  // The viewer has to let go of the table during the reload, because the pointer it was given is
  // dead afterwards.
  EXPECT_EQ(m.v.Teams(), nullptr);
  m.v.Button1Click();
  EXPECT_EQ(m.avg.columnTitles[1], "");
  forms::NotifyForms(forms::UM_RELOADED, nullptr, &m.tech, nullptr);
  EXPECT_EQ(m.v.lvTree.Count(), 0);  // hidden: rebuilt at the next showing
  m.Show();
  EXPECT_GT(m.v.lvTree.Count(), 0);
}

TEST(TechTeamMatch, TheTeamViewerOpensItForItsCountry) {
  const fs::path dir = peopletest::Folder("match-teamviewer");
  // kHeader becomes a std::string first, because two character pointers cannot be added.
  peopletest::Put(dir / "db/tech/teams/teams_ger.csv", std::string(kHeader) + "1;Alpha;a;5;1930;1970;;;;;;x\r\n");
  TWorld world{nullptr};
  TTech tech{nullptr};
  TTechTeams teams{nullptr};
  world.Load(peopletest::Root(dir));
  tech.Load(peopletest::Root(dir));
  teams.Load(peopletest::Root(dir));
  TTechTeamMatchViewer match;
  forms::TTeamViewer v;
  int shown = 0;
  v.teamMatchViewer = &match;
  v.ShowTeamMatchViewer = [&] { ++shown; };
  v.SetRootDir(dir.string());
  v.SetModels(&tech, &teams, &world);
  v.FormShow();
  EXPECT_FALSE(v.btnTeamMatchEnabled);
  // No country is chosen yet, so the handler has to do nothing even when called past the disabled
  // button.
  v.btnTeamMatchClick();
  EXPECT_EQ(shown, 0);
  v.lvCountriesClick(peopletest::CountryIndex(v.lvCountries, "GER"));
  EXPECT_TRUE(v.btnTeamMatchEnabled);
  // With the second argument false the mouse handler opens nothing and leaves the work to the
  // click. With true, further down, it opens the viewer itself and offers the days option.
  v.btnTeamMatchMouseUp(true, false);
  EXPECT_EQ(shown, 0);
  v.btnTeamMatchClick();
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(match.cbDaysVisible);
  EXPECT_EQ(match.Teams(), teams.FindCountryTeams("GER"));
  EXPECT_EQ(match.lvTeams.Count(), 1);
  v.btnTeamMatchMouseUp(true, true);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(match.cbDaysVisible);
}

// Builds a list like the match viewer's, with the value in SubItems[8]. That is cell 9, the number
// passed to AddResearchColumn.
TListView Source(const std::vector<std::pair<int, std::string>>& rows) {
  TListView list;
  for (const auto& [image, value] : rows) {
    TListItem* item = list.Add();
    item->ImageIndex = image;
    item->SubItems.resize(12);
    item->SubItems[8] = value;
  }
  return list;
}

TEST(AvgResearch, AveragesPerTreeAndKeepsThreeSummaries) {
  TAvgResearchViewer v;
  // Without a source list there is nothing to average, so not even the tree rows are created.
  v.AddResearchColumn("none", nullptr, 9);
  EXPECT_EQ(v.lvResearch.Count(), 0);
  // Tree 0 holds 5000, 2500 and 0, which averages 2500 with limits 0 and 5000. Icons 33, 43 and -1
  // lie outside 34 to 42, so their 900s must not reach any row.
  TListView a = Source({{34, "5000"}, {34, "2500"}, {34, "0"}, {35, "1"}, {35, "2"}, {36, "+"}, {36, ""},
                        {33, "900"}, {43, "900"}, {-1, "900"}});
  v.AddResearchColumn("GER", &a, 9);
  ASSERT_EQ(v.lvResearch.Count(), 9);
  EXPECT_EQ(v.lvResearch.Item(1)->Caption, "Armor / Artillery");
  EXPECT_EQ(v.lvResearch.Item(8)->ImageIndex, 42);
  const auto cells = [&](int row) { return v.lvResearch.Item(row)->SubItems; };
  EXPECT_EQ(cells(0)[0], "2500.00");
  EXPECT_EQ(cells(0)[1], "0 / 5000");
  EXPECT_EQ(cells(1)[0], "1.50");
  EXPECT_EQ(cells(1)[1], "1 / 2");
  EXPECT_EQ(cells(2)[0], "");  // marks and blanks count as 0
  EXPECT_EQ(cells(2)[1], "0 / 0");
  // No source row belongs to this tree, which is different from rows that count as 0.
  EXPECT_EQ(cells(3)[0], "N/A");
  EXPECT_EQ(cells(3)[1], "N/A");
  TListView b = Source({{34, "7"}});
  v.AddResearchColumn("ENG", &b, 9);
  v.AddResearchColumn("FRA", &b, 9);
  // A new summary goes in front and pushes the others two cells to the right, so GER has moved
  // from cell 0 to cell 4.
  EXPECT_EQ(cells(0)[4], "2500.00");
  // The fourth summary pushes GER out; three pairs of columns are kept.
  v.AddResearchColumn("USA", &b, 9);
  EXPECT_EQ(v.columnTitles, (std::array<std::string, 7>{"Tech tree", "USA", "min / max", "FRA", "min / max", "ENG",
                                                        "min / max"}));
  EXPECT_EQ(cells(0), (std::vector<std::string>{"7.00", "7 / 7", "7.00", "7 / 7", "7.00", "7 / 7"}));
  EXPECT_EQ(cells(1)[4], "N/A");
}

}  // namespace
