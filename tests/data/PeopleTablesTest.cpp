/*
 * Exercises the tables of tech teams, leaders and ministers that a Globals reads from
 * semicolon-separated files, and the ownership of those objects once countries receive them. A
 * test writes its files with Put, runs a loader and looks at the resulting tables. The handover
 * tests also place a Country in CountryTable first, because teams and leaders reach only countries
 * found there. Leaders move out of the tables, whereas teams are shared and remain the tables'
 * own, so the order in which countries and tables are emptied is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DataPath.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Leader.h"
#include "military/ScriptTestSupport.h"
#include "support/ScopedService.h"

namespace {

class PeopleTablesTest : public qortest::ScriptTest {
 protected:
  // The tables are emptied while the base fixture is still up. ModPrefix is a global buffer, so it
  // is reset here or the next test would read from the mod folder.
  void TearDown() override {
    globals.ClearPeopleTables();
    ModPrefix[0] = '\0';
    ScriptTest::TearDown();
  }
  Globals globals;
};

TEST_F(PeopleTablesTest, TeamYearsAndResearchTypes) {
  // The first row tests several limits at once: skill 12 is held to 10, and years 39 and 45 become
  // 1939 and 1945. The empty field takes no place among the five types, so artillery, mechanics,
  // rocketry, piloting and training are kept. The second row repeats id 12 and loses to the first.
  Put("db/tech/teams/ger.csv",
      "GER;Name;Pic;Skill;Start;End;x\r\n"
      "12;Bureau A;pic_a;12;39;45;artillery;;mechanics;rocketry;piloting;training;seamanship;x\r\n"
      "12;Duplicate;pic_b;3;1936;1950;artillery;x\r\n");
  EXPECT_EQ(globals.LoadAllTechTeams(), 0);
  ASSERT_EQ(globals.techTeams.GetCount(), 1u) << "a duplicate id is skipped";
  const TechTeam* team = globals.techTeams.GetAt(0);
  EXPECT_STREQ(team->GetName(), "Bureau A");
  EXPECT_EQ(team->skill, 10.0f);
  EXPECT_EQ(team->startYear, 1939u);
  EXPECT_EQ(team->endYear, 1945u);
  EXPECT_EQ(team->SpecialityCount(), 5) << "seven types keep the first five";
  EXPECT_EQ(team->specialities[4], 1) << "training is the fifth";
  EXPECT_EQ(team->specialities[32], 0) << "seamanship is the sixth";
  EXPECT_EQ(team->specialities[33], 1);
}

TEST_F(PeopleTablesTest, LeaderYearsStayAsWritten) {
  Put("db/leaders/ger.csv",
      "Name;ID;Country;R3;R2;R1;R0;Ideal;Max;Traits;Skill;Exp;Loyalty;Type;Pic;Start;End;x\r\n"
      "Arvel Quessel;2001;GER;1930;1936;1939;1942;2;5;3;4;-7;90;1;l_ger_1;39;64;x\r\n");
  EXPECT_EQ(globals.LoadAllLeaders(), 0);
  ASSERT_EQ(globals.leaders.GetCount(), 1u);
  const Leader* leader = globals.leaders.GetAt(0);
  // Unlike a team's years, which gain their century, a leader's two-digit years are stored as they
  // are.
  EXPECT_EQ(leader->startYear, 39);
  EXPECT_EQ(leader->endYear, 64);
  // The columns run from R3 down to R0, so the first year, 1930, belongs to index 3 and the last,
  // 1942, to index 0.
  EXPECT_EQ(leader->rankYear[3], 1930);
  EXPECT_EQ(leader->rankYear[0], 1942);
  EXPECT_EQ(leader->skill, 4);
  EXPECT_EQ(leader->traits, 3u);
  EXPECT_EQ(leader->loyalty, 90);
  EXPECT_EQ(leader->category, 1);
  // The file gives a bare name; the loader adds the folder and the extension.
  EXPECT_EQ(leader->picture, "gfx\\interface\\pics\\l_ger_1.bmp");
  // The -7 in the experience column is not what ends up stored: the leader starts at the threshold
  // of its skill, 4.
  EXPECT_EQ(leader->experience, Leader::GetSkillThreshold(4));
}

TEST_F(PeopleTablesTest, MinisterSectionsAndPositions) {
  // A line with an empty first field opens a new section, and the ministers below it belong to
  // that cabinet. Minister 501 is listed under the ruling cabinet and again under the
  // replacements. The second line does not make another minister but adds a cabinet to the first
  // and overwrites its year and position.
  Put("db/ministers/ger.csv",
      "GER;Ruling Cabinet - Start;Name;Pool;Ideology;Personality;Loyalty;Picture;x\r\n"
      "501;Head of State;Garen Brasko;36;NS;NA;High;m1;x\r\n"
      "502;Court Jester;Nobody;36;NS;NA;High;m2;x\r\n"
      ";A Cabinet - 1938;;;;;;;x\r\n"
      "503;Foreign Minister;Loren Fennick;38;NS;NA;High;m3;x\r\n"
      ";Shadow Communist Cabinet;;;;;;;x\r\n"
      "504;Foreign Minister;Orrin Yarrow;38;ST;NA;High;m4;x\r\n"
      ";No Such Section;;;;;;;x\r\n"
      ";Replacements;;;;;;;x\r\n"
      "501;Chief of Army;Garen Brasko;40;NS;NA;High;m1;x\r\n");
  EXPECT_EQ(globals.LoadAllMinisters(), 0);
  ASSERT_EQ(globals.ministers.GetCount(), 1u) << "an unknown post and the other cabinets are not loaded";
  const Minister* m = globals.ministers.GetAt(0);
  EXPECT_EQ(m->cabinets.GetCount(), 2u);
  EXPECT_TRUE(m->cabinets.Contains(kCabinetRuling));
  EXPECT_TRUE(m->cabinets.Contains(kCabinetReplacement));
  EXPECT_EQ(m->year, 1940) << "the later line's start year";
  EXPECT_EQ(m->position, 7);
  // One prompt is expected for the whole file, although it holds both an unknown post and an
  // unknown section.
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Ministerfile corrupt"), std::string::npos);
}

TEST_F(PeopleTablesTest, ModFolderWithoutLeadersReadsNone) {
  Put("db/leaders/ger.csv", "Name;ID\r\nArvel;2001;GER;1930;1936;1939;1942;2;5;3;4;0;90;1;p;1930;1960;x\r\n");
  Put("mymod/db/tech/teams/ger.csv", "GER;x\r\n");
  // ModPrefix carries the trailing backslash, while SetMod takes the bare folder name.
  std::strcpy(ModPrefix, "mymod\\");
  SetMod("mymod");
  // The mod has no leaders folder, and the loader does not fall back to the main one, although a
  // leader file lies there. The teams load returns 0 because the mod does have that folder, even
  // if its file holds only a header.
  EXPECT_EQ(globals.LoadAllLeaders(), -1);
  EXPECT_EQ(globals.leaders.GetCount(), 0u);
  EXPECT_EQ(globals.LoadAllTechTeams(), 0);
}

TEST_F(PeopleTablesTest, MaximumSkillHeldToItsRange) {
  Put("db/leaders/ger.csv",
      "Name;ID;Country;R3;R2;R1;R0;Ideal;Max;Traits;Skill;Exp;Loyalty;Type;Pic;Start;End;x\r\n"
      "High;2001;GER;1930;1936;1939;1942;2;14;0;9;0;90;1;p;36;64;x\r\n"
      "Low;2002;GER;1930;1936;1939;1942;2;-3;0;2;0;90;1;p;36;64;x\r\n");
  EXPECT_EQ(globals.LoadAllLeaders(), 0);
  ASSERT_EQ(globals.leaders.GetCount(), 2u);
  Leader* high = globals.leaders.GetAt(0);
  EXPECT_EQ(high->maxSkill, kLeaderMaxSkill);
  EXPECT_EQ(globals.leaders.GetAt(1)->maxSkill, 0);
  // Repeated huge gains push a leader that starts at skill 9 far beyond what it needs, so a
  // missing cap would show.
  for (int i = 0; i < 2000; ++i) high->GainExperience(1.0e6f);
  EXPECT_EQ(high->skill, kLeaderMaxSkill) << "experience never lifts a skill past the range";
}

TEST_F(PeopleTablesTest, HandedLeadersAreDeletedOnce) {
  Put("db/leaders/ger.csv",
      "Name;ID;Country;R3;R2;R1;R0;Ideal;Max;Traits;Skill;Exp;Loyalty;Type;Pic;Start;End;x\r\n"
      "First;2001;GER;1930;1936;1939;1942;2;5;0;4;0;90;1;p;36;64;x\r\n"
      "Second;2002;GER;1930;1936;1939;1942;2;5;0;4;0;90;1;p;36;64;x\r\n");
  // Taken before loading, so the final count must match it exactly: a leaked leader leaves it
  // higher, and one deleted twice lowers it.
  const int32_t before = Leader::GetLiveCount();
  EXPECT_EQ(globals.LoadAllLeaders(), 0);
  ASSERT_EQ(globals.leaders.GetCount(), 2u);
  // The index is taken from a loaded leader instead of being written into the test. The two
  // assertions keep it inside CountryTable before it is used as a subscript.
  const uint32_t index = globals.leaders.GetAt(0)->countryIndex;
  ASSERT_GT(index, 0u);
  ASSERT_LT(index, static_cast<uint32_t>(kCountryCount));
  {
    Country country(index);
    CountryTable[index] = &country;
    globals.AssignLeaders();
    // The slot is emptied before the block ends, since the country is a local and the pointer
    // would outlive it. The country's end is also what deletes the two leaders.
    CountryTable[index] = nullptr;
    EXPECT_EQ(country.leaders.GetCount(), 2u);
    EXPECT_EQ(globals.leaders.GetCount(), 0u) << "the country's table owns them now";
  }
  globals.ClearPeopleTables();
  EXPECT_EQ(Leader::GetLiveCount(), before);
}

// A team that counts its own end, so that a test sees it freed once or not at all.
struct CountedTeam : TechTeam {
  explicit CountedTeam(int* ends) : ends(ends) {}
  // The base destructor is virtual, so the count also rises when the team is deleted through a
  // TechTeam pointer. The counter must outlive the team.
  ~CountedTeam() override { ++*ends; }
  int* ends;
};

TEST_F(PeopleTablesTest, TheGameStartHandsTheTeamsAndLeadersToTheirCountriesInPlay) {
  Put("db/tech/teams/ger.csv",
      "GER;Name;Pic;Skill;Start;End;x\r\n"
      "1;Bureau A;pic_a;5;30;50;artillery;x\r\n"
      "2;Bureau B;pic_b;4;30;50;mechanics;x\r\n");
  Put("db/tech/teams/eng.csv", "ENG;Name;Pic;Skill;Start;End;x\r\n100;Works;pic_c;5;30;50;rocketry;x\r\n");
  Put("db/leaders/ger.csv",
      "Name;ID;Country;R3;R2;R1;R0;Ideal;Max;Traits;Skill;Exp;Loyalty;Type;Pic;Start;End;x\r\n"
      "First;2001;GER;1930;1936;1939;1942;2;5;0;4;0;90;1;p;36;64;x\r\n");
  ASSERT_EQ(globals.LoadAllTechTeams(), 0);
  ASSERT_EQ(globals.LoadAllLeaders(), 0);
  // The files are read in name order: England's team comes first.
  ASSERT_EQ(globals.techTeams.GetCount(), 3u);
  ASSERT_STREQ(globals.techTeams.GetAt(1)->GetName(), "Bureau A");
  const uint32_t ger = globals.techTeams.GetAt(1)->country;
  ASSERT_GT(ger, 0u);
  ASSERT_LT(ger, static_cast<uint32_t>(kCountryCount));
  ASSERT_NE(globals.techTeams.GetAt(0)->country, ger);
  // Declared before the country's block, so these tables are still installed as TheGlobals when
  // the country is destroyed.
  ScopedService<Globals> installed(TheGlobals, &globals);
  {
    Country country(ger);
    CountryTable[ger] = &country;
    // England is not in play: its team stays with the tables.
    SimpleEvent started(CKQEVT_GAME_STARTED, kBroadcastId);
    globals.HandleEvent(&started);
    // The second event is deliberate: it must neither list a team twice nor disturb the leader
    // that already moved.
    globals.HandleEvent(&started);
    EXPECT_EQ(country.research_teams.GetCount(), 2u) << "each team once, however often the game starts";
    // The same pointer sits in both lists, so the team is shared and not copied.
    EXPECT_EQ(country.research_teams.GetAt(0), globals.techTeams.GetAt(1));
    EXPECT_EQ(country.leaders.GetCount(), 1u);
    EXPECT_EQ(globals.leaders.GetCount(), 0u);
    CountryTable[ger] = nullptr;
  }
  // The country has gone; the tables still own its teams, which are freed once, with them.
  EXPECT_EQ(globals.techTeams.GetCount(), 3u);
  EXPECT_STREQ(globals.techTeams.GetAt(2)->GetName(), "Bureau B");
  // TearDown clears the tables once more, so clearing empty tables has to do no harm.
  globals.ClearPeopleTables();
}

TEST_F(PeopleTablesTest, ACountryFreesOnlyTheTeamsTheTablesNoLongerHold) {
  ScopedService<Globals> installed(TheGlobals, &globals);
  int tableTeamEnds = 0, ownTeamEnds = 0;
  auto* tableTeam = new CountedTeam(&tableTeamEnds);
  globals.techTeams.AddTail(tableTeam);
  {
    Country country(7);
    // This team is held by the tables and the country at once, the next one by the country alone.
    // When the block ends, only the second may be freed.
    country.research_teams.AddTail(tableTeam);
    country.research_teams.AddTail(new CountedTeam(&ownTeamEnds));
  }
  EXPECT_EQ(ownTeamEnds, 1) << "a team nobody else holds goes with its country";
  EXPECT_EQ(tableTeamEnds, 0) << "the tables' team stays theirs";
  // Cleared here and not left to TearDown, because the team writes to a counter local to this test
  // when it ends.
  globals.ClearPeopleTables();
  EXPECT_EQ(tableTeamEnds, 1);
}

}  // namespace

namespace {

// The people of one country's index from folders that hold every country's files: the other
// countries' files are passed over, whichever their names' order.
TEST_F(PeopleTablesTest, ACountrysPeopleAreReadFromItsFilesOnly) {
  // The prefixes fix the reading order and put the German file between the others, so a loader
  // that stopped at the first foreign file or took the last one would fail.
  Put("db/tech/teams/a_eng.csv", "ENG;Name;Pic;Skill;Start;End;x\r\n100;Works;pic_c;5;30;50;rocketry;x\r\n");
  Put("db/tech/teams/b_ger.csv",
      "GER;Name;Pic;Skill;Start;End;x\r\n1;Bureau A;pic_a;5;30;50;artillery;x\r\n");
  Put("db/tech/teams/c_fra.csv",
      "FRA;Name;Pic;Skill;Start;End;x\r\n200;Atelier;pic_f;5;30;50;artillery;x\r\n");
  const char* const kLeaderHeader =
      "Name;ID;Country;R3;R2;R1;R0;Ideal;Max;Traits;Skill;Exp;Loyalty;Type;Pic;Start;End;x\r\n";
  Put("db/leaders/a_eng.csv",
      std::string(kLeaderHeader) + "Other;3001;ENG;1930;1936;1939;1942;2;5;0;4;0;90;1;p;36;64;x\r\n");
  Put("db/leaders/b_ger.csv",
      std::string(kLeaderHeader) + "First;2001;GER;1930;1936;1939;1942;2;5;0;4;0;90;1;p;36;64;x\r\n");
  // A leader file with only a header has no row to tell its country from, and it must add nothing.
  Put("db/leaders/c_none.csv", kLeaderHeader);
  Put("db/ministers/a_eng.csv",
      "ENG;Ruling Cabinet - Start;Name;Pool;Ideology;Personality;Loyalty;Picture;x\r\n"
      "601;Head of State;Tomas Arle;36;LE;NA;High;m5;x\r\n");
  Put("db/ministers/b_ger.csv",
      "GER;Ruling Cabinet - Start;Name;Pool;Ideology;Personality;Loyalty;Picture;x\r\n"
      "501;Head of State;Garen Brasko;36;NS;NA;High;m1;x\r\n");
  ASSERT_EQ(globals.LoadAllTechTeams(), 0);
  ASSERT_EQ(globals.techTeams.GetCount(), 3u);
  // Index 1 is the German team because files are read in name order.
  const uint32_t ger = globals.techTeams.GetAt(1)->country;
  ASSERT_GT(ger, 0u);
  // Without this the teams of the full load would still be there and spoil the counts below.
  globals.ClearPeopleTables();

  EXPECT_EQ(globals.LoadCountryTechTeams(ger), 0);
  EXPECT_EQ(globals.LoadCountryLeaders(ger), 0);
  EXPECT_EQ(globals.LoadCountryMinisters(ger), 0);
  struct Row {
    const char* kind;
    uint32_t count;
    std::string name;
  };
  const Row rows[] = {
      {"teams", globals.techTeams.GetCount(),
       globals.techTeams.IsEmpty() ? "" : globals.techTeams.GetAt(0)->GetName()},
      {"leaders", globals.leaders.GetCount(),
       globals.leaders.IsEmpty() ? "" : globals.leaders.GetAt(0)->GetName()},
      {"ministers", globals.ministers.GetCount(),
       globals.ministers.IsEmpty() ? "" : globals.ministers.GetAt(0)->GetName()},
  };
  const char* const expected[] = {"Bureau A", "First", "Garen Brasko"};
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(rows[i].count, 1u) << rows[i].kind;
    EXPECT_EQ(rows[i].name, expected[i]) << rows[i].kind;
  }
  // Every country's people when no country is asked for.
  globals.ClearPeopleTables();
  EXPECT_EQ(globals.LoadAllLeaders(), 0);
  EXPECT_EQ(globals.leaders.GetCount(), 2u);
}

}  // namespace
