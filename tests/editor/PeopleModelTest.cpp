/*
 * Tests the per-country tables of research teams, ministers and leaders: loading, lookup, creation
 * and deletion of rows, saving, and the fixed vocabularies. Ids are handed out from blocks, 100
 * wide for teams, 500 for ministers and 2000 for leaders, and much of the checking concerns which
 * id comes next. Tests on the sample load a fresh copy of its folders, so they can save freely.
 * The others write small tables to a new folder or start from an empty model, where the first
 * creation also creates the country.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorTestUtil.h"
#include "People.h"
#include "SampleFolder.h"
#include "TechEffects.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
using edtest::Crlf;

// The order is teams, ministers, leaders; tests that loop with k use it to pair a folder with its
// model, id column and block size.
const char* const kPeopleFolders[] = {"db/tech/teams", "db/ministers", "db/leaders"};
const char* const kMajors[] = {"ENG", "FRA", "GER", "ITA", "JAP", "SOV", "USA"};

// The folders are created first because fs::copy would not make the missing parents. Without the
// recursive option it copies the files directly in each folder and does not descend into
// subfolders.
fs::path CopyPeople() {
  const fs::path dir = qortest::FreshDir();
  for (const char* f : kPeopleFolders) {
    fs::create_directories(dir / f);
    fs::copy(edtest::kSample / f, dir / f);
  }
  return dir;
}

// Rows of non-comment, non-empty ids in column idColumn of every table in folder.
int RowsWithIds(const fs::path& folder, int idColumn) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    // The game's own leaders files lie beside the tables.
    if (e.path().extension() != ".csv") continue;
    vcl::TStringList lines;
    lines.SetText(edtest::ReadFile(e.path()));
    for (int i = 1; i < lines.Count(); ++i) {
      vcl::TStringList cells;
      std::string line = lines[i];
      size_t p = 0;
      int c = 0;
      std::string cell;
      // Walks from semicolon to semicolon until the wanted column. For column 1 of "A;1;AAA;x" the
      // first pass reads "A" and moves p to 2, and the second reads "1" and stops.
      for (;;) {
        const size_t semi = line.find(';', p);
        cell = line.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
        if (c++ == idColumn || semi == std::string::npos) break;
        p = semi + 1;
      }
      // The first character is only looked at when the cell has text, so an empty line is not
      // indexed.
      if (!cell.empty() && line[0] != '#') ++n;
    }
  }
  return n;
}

// Builds a team table whose first heading is the country tag and whose rows start with the id.
// Both heading and rows end with the mark "x".
std::string TeamTable(const std::string& tag, const std::vector<int>& ids) {
  std::string text = tag + ";Name;Pic Name;Skill;Start Year;End Year;Speciality1;x\r\n";
  for (int id : ids) text += std::to_string(id) + ";Team;pic;1;1930;1970;;x\r\n";
  return text;
}

// The members are initialized in order, so the copy exists before SetUp loads it. Each test gets
// its own copy and its own three models.
struct SamplePeople : ::testing::Test {
  fs::path dir = CopyPeople();
  TTechTeams teams{nullptr};
  TMinisters ministers{nullptr};
  TLeaders leaders{nullptr};
  void SetUp() override {
    teams.Load(dir.string());
    ministers.Load(dir.string());
    leaders.Load(dir.string());
  }
};

TEST_F(SamplePeople, CountsMatchTheRowsWithIdsInSortedCountryOrder) {
  TCountryTables* models[] = {&teams, &ministers, &leaders};
  // Leader tables have the name first and the id second; the other two start with the id.
  const int idColumns[] = {0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // Every country in play has a cabinet, research teams and leaders.
    int tables = 0;
    // Adds 1 for each file with the extension .csv, since the comparison converts to 0 or 1.
    for (const auto& e : fs::directory_iterator(dir / kPeopleFolders[k])) tables += e.path().extension() == ".csv";
    ASSERT_EQ(models[k]->GetInt(0), tables);
    ASSERT_EQ(models[k]->GetInt(0), ministers.GetInt(0));
    // Strictly ascending tags prove both the order and that no country appears twice.
    for (int i = 0; i + 1 < models[k]->GetInt(0); ++i) EXPECT_LT(models[k]->GetTag(i), models[k]->GetTag(i + 1));
    for (const char* tag : kMajors) EXPECT_GE(models[k]->FindTag(tag), 0) << tag;
    EXPECT_EQ(models[k]->GetInt(1), RowsWithIds(dir / kPeopleFolders[k], idColumns[k]));
    EXPECT_GT(models[k]->GetInt(1), 0);
    EXPECT_EQ(models[k]->GetInt(2), 0);
  }
  // Lookup ignores case. The indices agree across the models because all are sorted by tag and
  // cover the same countries.
  EXPECT_EQ(teams.FindTag("ger"), ministers.FindTag("GER"));
  EXPECT_EQ(leaders.FindTag("ger"), ministers.FindTag("GER"));
  EXPECT_EQ(teams.GetTag(teams.GetInt(0)), "");
  EXPECT_GT(ministers.GetInt(0), 60);
  EXPECT_EQ(teams.FindCountryTeams("xyz"), nullptr);
}

TEST_F(SamplePeople, EachMajorHasTenCabinetHoldersAndIdsInItsOwnBlocks) {
  for (const char* tag : kMajors) {
    for (int post = 0; post < 10; ++post) {
      const TCsvObject* holder = ministers.FindCabinetPost(tag, post);
      ASSERT_NE(holder, nullptr) << tag << " " << post;
      // Leads back from the holder's id to the country, which would go wrong if another country
      // used the same id.
      EXPECT_EQ(ministers.FindMinisterTag(holder->GetCellInt(0)), tag);
    }
  }
  EXPECT_EQ(ministers.FindCabinetPost("REB", 0), nullptr);
  const int sizes[] = {100, 500, 2000};
  for (int k = 0; k < 3; ++k) {
    std::vector<int> blocks;
    for (const char* tag : kMajors) {
      TCsvComponent* table = k == 0   ? teams.FindCountryTeams(tag)
                             : k == 1 ? ministers.FindCountryMinisters(tag)
                                      : leaders.FindCountryLeaders(tag);
      // The arguments after the null are the id column, 1 for leaders, and the block size that
      // belongs to the table.
      SIdRange range(nullptr, k == 2 ? 1 : 0, sizes[k]);
      range.Table = table;
      range.Rescan();
      // Integer division gives the block number: with size 100, ids 1100 to 1199 are all in block
      // 11. Equal blocks for the lowest and highest id mean that the whole table stays in one, and
      // the list then shows that no two majors share it.
      const int block = range.LowestId / sizes[k];
      EXPECT_EQ(block, range.HighestId / sizes[k]);
      for (int b : blocks) EXPECT_NE(b, block);
      blocks.push_back(block);
      range.Table = nullptr;
    }
  }
}

TEST_F(SamplePeople, AnUneditedSaveIsByteIdentical) {
  // Takes in all files of the folders, including those that are not tables, so a save that altered
  // one of them would be noticed too.
  std::vector<std::pair<fs::path, std::string>> before;
  for (const char* f : kPeopleFolders)
    for (const auto& e : fs::directory_iterator(dir / f)) before.emplace_back(e.path(), edtest::ReadFile(e.path()));
  teams.Save();
  ministers.Save();
  leaders.Save();
  for (const auto& [path, text] : before) EXPECT_EQ(edtest::ReadFile(path), text) << path;
}

TEST_F(SamplePeople, NewPeopleSurviveSaveAndReloadUnderLowerCaseNames) {
  const TCsvObject* team = teams.CreateTeam("GER");
  const TCsvObject* minister = ministers.CreateMinister("GER", 2);
  const TCsvObject* leader = leaders.CreateLeader("GER", 1, 0x400);
  ASSERT_TRUE(team && minister && leader);
  // The ids are kept as numbers because the rows are looked up again in the newly loaded models
  // further down. For leaders the id is in cell 1.
  const int teamId = team->GetCellInt(0), ministerId = minister->GetCellInt(0), leaderId = leader->GetCellInt(1);
  // The mixed-case tag of a new country shows both conversions: XYZ in the heading and xyz in the
  // file name.
  ASSERT_NE(teams.CreateTeam("Xyz"), nullptr);
  ASSERT_NE(ministers.CreateMinister("Xyz", 0), nullptr);
  ASSERT_NE(leaders.CreateLeader("Xyz", 0, 0), nullptr);
  teams.Save();
  ministers.Save();
  leaders.Save();
  EXPECT_TRUE(fs::exists(dir / "db/tech/teams/teams_xyz.csv"));
  EXPECT_TRUE(fs::exists(dir / "db/ministers/ministers_xyz.csv"));
  EXPECT_TRUE(fs::exists(dir / "db/leaders/leaders_xyz.csv"));
  EXPECT_EQ(edtest::ReadFile(dir / "db/tech/teams/teams_xyz.csv").substr(0, 9), "XYZ;Name;");

  TTechTeams t2(nullptr);
  TMinisters m2(nullptr);
  TLeaders l2(nullptr);
  // XYZ was added to all three models, so one count serves for all of them.
  const int cabinets = ministers.GetInt(0);
  EXPECT_EQ(t2.Load(dir.string()), cabinets);
  EXPECT_EQ(m2.Load(dir.string()), cabinets);
  EXPECT_EQ(l2.Load(dir.string()), cabinets);
  EXPECT_EQ(t2.FindCountryTeams("GER")->FindIntValue(0, teamId)->GetCell(1), vcl::Format("New team # %d", teamId));
  EXPECT_EQ(m2.FindCountryMinisters("GER")->FindIntValue(0, ministerId)->GetCell(1), "Foreign Minister");
  // Cell 13 holds the second argument of CreateLeader, which was 1.
  EXPECT_EQ(l2.FindCountryLeaders("GER")->FindIntValue(1, leaderId)->GetCellInt(13), 1);
  EXPECT_EQ(t2.GetInt(1), teams.GetInt(1));
  EXPECT_EQ(m2.GetInt(1), ministers.GetInt(1));
  EXPECT_EQ(l2.GetInt(1), leaders.GetInt(1));
  EXPECT_EQ(l2.FindTag("ITA"), m2.FindTag("ITA"));  // files are read in name order
}

// The tag becomes part of a file name, as in teams_xyz.csv, so dots, slashes and blanks must not
// get into it.
TEST(PeopleTables, TagsThatAreNoThreeLettersOrDigitsAreRefused) {
  TTechTeams teams(nullptr);
  TMinisters ministers(nullptr);
  TLeaders leaders(nullptr);
  for (const char* tag : {"", "GE", "GERM", "../", "..", "G/R", "G\\R", "G.R", "G R"}) {
    EXPECT_EQ(teams.CreateTeam(tag), nullptr) << tag;
    EXPECT_EQ(ministers.CreateMinister(tag, 0), nullptr) << tag;
    EXPECT_EQ(leaders.CreateLeader(tag, 0, 0), nullptr) << tag;
  }
  // A refused call must not leave an empty country behind.
  EXPECT_EQ(teams.GetInt(0) + ministers.GetInt(0) + leaders.GetInt(0), 0);
  EXPECT_NE(teams.CreateTeam("U2a"), nullptr);
}

// Countries on blocks 0-1 and 3; tables are read in name order.
struct TeamBlocks : ::testing::Test {
  fs::path dir = qortest::FreshDir();
  TTechTeams teams{nullptr};
  // Places a table in the team folder under the test's own directory; it takes effect with the
  // next Load or Reload.
  void Write(const std::string& name, const std::string& text) {
    edtest::WriteFile(dir / "db/tech/teams" / name, text);
  }
};

TEST_F(TeamBlocks, ANewCountryTakesTheLowestFreeBlock) {
  Write("teams_aaa.csv", TeamTable("AAA", {1, 150}));
  Write("teams_bbb.csv", TeamTable("BBB", {300, 301}));
  ASSERT_EQ(teams.Load(dir.string()), 2);
  const TCsvObject* row = teams.CreateTeam("ccc");
  ASSERT_NE(row, nullptr);
  // Ids 1 and 150 occupy blocks 0 and 1, and 300 and 301 occupy block 3, so block 2 is the lowest
  // free one and starts at 200.
  EXPECT_EQ(row->GetCellInt(0), 200);
  EXPECT_EQ(row->GetCell(1), "New team # 200");
  EXPECT_EQ(row->GetCell(2), "team_noimage");
  // A new row is filled up to cell 38, where the end mark stands.
  EXPECT_EQ(row->GetCell(38), "x");
  EXPECT_EQ(teams.FindCountryTeams("CCC")->GetColName(0), "CCC");
  EXPECT_EQ(teams.CreateTeam("CCC")->GetCellInt(0), 201);
  // A fourth country goes past block 3.
  EXPECT_EQ(teams.CreateTeam("DDD")->GetCellInt(0), 400);
}

// The first id of block 0 is 1, not 0, unlike the other blocks, which start at a multiple of 100.
TEST_F(TeamBlocks, BlockZeroStartsAtOne) {
  EXPECT_EQ(teams.Load(dir.string()), 0);
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 1);
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 2);
}

TEST_F(TeamBlocks, TheLastBlockFillsItsGapsThenRunsOut) {
  std::vector<int> ids;
  for (int id = 1100; id <= 1150; ++id) ids.push_back(id);
  Write("teams_aaa.csv", TeamTable("AAA", ids));
  ASSERT_EQ(teams.Load(dir.string()), 1);
  // As long as there is room above, the next id is the highest plus one, even though the block has
  // no gaps to prefer.
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 1151);

  ids.clear();
  for (int id = 1100; id <= 1199; ++id)
    if (id != 1105 && id != 1107) ids.push_back(id);
  Write("teams_aaa.csv", TeamTable("AAA", ids));
  // Reload takes no path and reads again from the folder given to Load, picking up the rewritten
  // table.
  ASSERT_EQ(teams.Reload(), 1);
  // Id 1199 is taken and 1200 would leave the block, so the gaps are used from the lowest up.
  // After 1105 and 1107 all 100 ids are in use and creation returns null.
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 1105);
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 1107);
  EXPECT_EQ(teams.CreateTeam("AAA"), nullptr);
  EXPECT_EQ(teams.GetInt(1), 100);
}

// A second deletion of the same id and an unknown id both give -1. With 103 gone the highest id is
// 102, so the next one is 103 again.
TEST_F(TeamBlocks, DeletingTheHighestIdHandsItOutAgain) {
  Write("teams_aaa.csv", TeamTable("AAA", {101, 102, 103}));
  ASSERT_EQ(teams.Load(dir.string()), 1);
  EXPECT_EQ(teams.DeleteTeam(103), 0);
  EXPECT_EQ(teams.DeleteTeam(103), -1);
  EXPECT_EQ(teams.DeleteTeam(7), -1);
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 103);
}

TEST_F(TeamBlocks, CommentRowsEmptyIdsAndOverflowingIdsCountAsNoId) {
  Write("teams_aaa.csv", Crlf({"AAA;Name;x", "#a comment", "5;Team;x", ";Unnumbered;x",
                               std::to_string(INT_MAX - 10) + ";Huge;x"}));
  Write("teams_bbb.csv", "");  // no rows: not a country
  Write("teams_ccc.csv", Crlf({"CCC;Name;x"}));
  // Only AAA counts as a country: a table with nothing but a heading is left out just like the
  // empty one.
  ASSERT_EQ(teams.Load(dir.string()), 1);
  EXPECT_EQ(teams.GetInt(1), 2);  // the two rows with an id, huge or not
  // The huge id is ignored in the search for the highest, so the next one follows 5.
  EXPECT_EQ(teams.CreateTeam("AAA")->GetCellInt(0), 6);
}

TEST(PeopleTables, TeamSkillsLookAtTheFirstFiveSpecialities) {
  TTechTeams teams(nullptr);
  TCsvObject* row = teams.CreateTeam("AAA");
  ASSERT_NE(row, nullptr);
  const int skill = ComponentSkillIndex("electronics");
  ASSERT_GE(skill, 0);
  EXPECT_FALSE(teams.HasTeamSkill(row, skill));
  // Specialities start at cell 6, so cell 10 is the fifth and last one examined, while cell 11
  // further down is already outside. The comparison ignores case.
  row->SetCell(10, "ELECTRONICS");
  EXPECT_TRUE(teams.HasTeamSkill(row, skill));
  row->SetCell(10, "");
  row->SetCell(11, "electronics");
  EXPECT_FALSE(teams.HasTeamSkill(row, skill));
  // A null row and skill indices outside 0 to count - 1 give false.
  EXPECT_FALSE(teams.HasTeamSkill(nullptr, skill));
  EXPECT_FALSE(teams.HasTeamSkill(row, -1));
  EXPECT_FALSE(teams.HasTeamSkill(row, ComponentSkillCount()));
}

TEST(Ministers, ANewCountryGetsACabinetOfTenAndAReplacementsRow) {
  TMinisters ministers(nullptr);
  // Post 4 is asked for, but a country without a cabinet gets all ten posts and the first row is
  // returned, which is post 0.
  const TCsvObject* first = ministers.CreateMinister("AAA", 4);
  ASSERT_NE(first, nullptr);
  const TCsvComponent* table = ministers.FindCountryMinisters("AAA");
  ASSERT_EQ(table->GetInt(1), 11);
  EXPECT_EQ(first, table->GetObjectA(0));
  EXPECT_EQ(table->GetColName(0), "AAA");
  for (int p = 0; p < 10; ++p) {
    const TCsvObject* row = table->GetObjectA(p);
    EXPECT_EQ(row->GetCellInt(0), p + 1);
    EXPECT_EQ(row->GetCell(1), MinisterFunction(p, false));
    EXPECT_EQ(row->GetCell(2), vcl::Format("New minister # %d", p + 1));
    EXPECT_EQ(row->GetCell(3), "36");
    EXPECT_EQ(row->GetCell(4), "SD");
    // Only the head of state, post 0, gets "NA" as personality.
    EXPECT_EQ(row->GetCell(5), p == 0 ? "NA" : "Undistinguished Suit");
    EXPECT_EQ(row->GetCell(6), "Medium");
    EXPECT_EQ(row->GetCell(7), "unknown");
    EXPECT_EQ(row->GetCell(8), "x");
  }
  EXPECT_EQ(table->GetObjectA(10)->GetCell(1), "Replacements");
  EXPECT_EQ(table->GetObjectA(10)->GetCell(8), "x");
  EXPECT_EQ(table->GetObjectA(10)->GetCell(0), "");
  // "36" in Pool is no starting cabinet: another call makes the cabinet again.
  EXPECT_EQ(ministers.CreateMinister("AAA", 4)->GetCellInt(0), 11);
}

struct MinisterTable : ::testing::Test {
  fs::path dir = qortest::FreshDir();
  TMinisters ministers{nullptr};
  // Writes holders for the first posts, marked by "NA" in Pool, then the separator row and one
  // pool minister with id 20. Only post 2 gets the given ideology, so a test can see from which
  // holder it was copied. A failed ASSERT here leaves only this method, not the calling test.
  void Load(int posts, const std::string& foreignIdeology) {
    std::string text = "AAA;Ruling Cabinet - Start;Name;Pool;Ideology;Personality;Loyalty;Picturename;x\r\n";
    for (int p = 0; p < posts; ++p)
      text += std::to_string(p + 1) + ";" + MinisterFunction(p, false) + ";M;NA;" +
              (p == 2 ? foreignIdeology : "PA") + ";NA;High;pic;x\r\n";
    text += ";Replacements;;;;;;;x\r\n";
    text += "20;Chief of Navy;R;36;PA;NA;High;pic;x\r\n";
    edtest::WriteFile(dir / "db/ministers/ministers_aaa.csv", text);
    ASSERT_EQ(ministers.Load(dir.string()), 1);
  }
};

TEST_F(MinisterTable, AFullCabinetGetsOneMinisterWithTheHoldersIdeology) {
  Load(10, "FA");
  const TCsvObject* row = ministers.CreateMinister("AAA", 2);
  ASSERT_NE(row, nullptr);
  // The highest id in the table is 20, that of the pool minister, so the new one gets 21.
  EXPECT_EQ(row->GetCellInt(0), 21);
  EXPECT_EQ(row->GetCell(4), "FA");
  // Ten holders, the separator, the pool minister and the new one make 13 rows.
  EXPECT_EQ(ministers.FindCountryMinisters("AAA")->GetInt(1), 13);
  // Post -1: the post with the fewest ministers, the lowest index on a tie.
  EXPECT_EQ(ministers.CreateMinister("AAA", -1)->GetCell(1), "Head of State");
  EXPECT_EQ(ministers.FindMinisterTag(21), "AAA");
  EXPECT_EQ(ministers.FindMinisterTag(99), "");
}

// Post 0 is asked for, but posts 8 and 9 have no holder, so both are created and the row of post 8
// is returned. They get ids 21 and 22, following the pool minister's 20.
TEST_F(MinisterTable, MissingHoldersAreFilledAndTheFirstReturned) {
  Load(8, "FA");
  const TCsvObject* row = ministers.CreateMinister("AAA", 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetCell(1), "Chief of Navy");
  // Row 10 held a pool minister, so a second separator goes in before it.
  const TCsvComponent* table = ministers.FindCountryMinisters("AAA");
  // The ten rows loaded, two new holders and the added separator make 13.
  EXPECT_EQ(table->GetInt(1), 13);
  EXPECT_EQ(table->GetObjectA(10)->GetCell(1), "Replacements");
  EXPECT_EQ(table->GetObjectA(12)->GetCell(1), "Chief of Air Force");
  EXPECT_EQ(table->GetObjectA(12)->GetCellInt(0), 22);
}

TEST(Ministers, Vocabulary) {
  EXPECT_EQ(GetMinisterTraitIndex(3, "Military Entrepeneur", false), -1);
  EXPECT_EQ(GetMinisterTraitIndex(3, "Military Entrepeneur", true), 17);
  EXPECT_EQ(GetMinisterTraitIndex(10, "NA", true), -1);
  // With false the displayed names are compared, without regard to case; with true the short keys
  // such as "chiefofair" are, so "Head of State" is not found.
  EXPECT_EQ(MinisterFunctionIndex("head of state", false), 0);
  EXPECT_EQ(MinisterFunctionIndex("Head of State", true), -1);
  EXPECT_EQ(MinisterFunctionIndex("chiefofair", true), 9);
  EXPECT_EQ(MinisterFunction(10, true), "");
  vcl::TStringList list;
  EXPECT_EQ(GetMinisterTraits(3, &list), 15);
  EXPECT_EQ(GetMinisterTraits("Chief of Staff", &list), 7);
  // Without a list to fill the count is 0, although the post has traits.
  EXPECT_EQ(GetMinisterTraits(3, nullptr), 0);
  EXPECT_EQ(GetMinisterFunctions(&list, true), 10);
  EXPECT_EQ(GetMinisterLoyalties(&list), 5);
  EXPECT_EQ(GetIdeologies(&list), 10);
  EXPECT_EQ(list[list.Count() - 1], "Stalinist");
  EXPECT_EQ(GetIdeologyIndex("lwr"), 7);
  EXPECT_EQ(GetIdeologyDescr("SD"), "Social Democrat");
  EXPECT_EQ(GetIdeologyCode("Fascist"), "FA");
  EXPECT_EQ(GetIdeologyCode("Monarchist"), "");
}

TEST(Leaders, ANewLeaderHoldsRankThreeWithDefaults) {
  TLeaders leaders(nullptr);
  // The second argument is outside 0..2 and is brought to the nearest end: 7 is stored as 2 in
  // cell 13, and -1 further down as 0. The trait mask 0x201 is written in decimal as 513.
  const TCsvObject* row = leaders.CreateLeader("aaa", 7, 0x201);
  ASSERT_NE(row, nullptr);
  const std::vector<std::string> expect = {"New leader # 1", "1", "AAA", "1930", "1990", "1990", "1990", "3",  "5",
                                           "513",            "1", "0",   "5",    "2",    "unknown", "1930", "1990", "x"};
  for (size_t c = 0; c < expect.size(); ++c) EXPECT_EQ(row->GetCell(static_cast<int>(c)), expect[c]) << c;
  EXPECT_EQ(leaders.CreateLeader("aaa", -1, 0)->GetCell(13), "0");
  // Unlike the other two kinds of table, the heading starts with "Name"; the country stands in the
  // third cell of each row.
  EXPECT_EQ(leaders.FindCountryLeaders("AAA")->GetColName(0), "Name");
}

TEST(Leaders, AFourthBlockStartsAtSixThousand) {
  const fs::path dir = qortest::FreshDir();
  const std::string head = "Name;ID;Country;x\r\n";
  edtest::WriteFile(dir / "db/leaders/a.csv", head + "A;1;AAA;x\r\nA;2100;AAA;x\r\n");
  // The first row has no country, so the tag has to come from a later one; the file name does not
  // contain it either.
  edtest::WriteFile(dir / "db/leaders/b.csv", head + ";;;x\r\nB;4000;BBB;x\r\n");
  TLeaders leaders(nullptr);
  ASSERT_EQ(leaders.Load(dir.string()), 2);
  EXPECT_EQ(leaders.GetTag(1), "BBB");
  // With blocks of 2000, ids 1 and 2100 take blocks 0 and 1 and 4000 takes block 2, so the lowest
  // free block is 3, which starts at 6000.
  EXPECT_EQ(leaders.CreateLeader("CCC", 0, 0)->GetCellInt(1), 6000);
}

TEST(Leaders, Vocabulary) {
  // The mask is split into its bits and the names are joined from the lowest bit up: 0x1 and then
  // 0x200.
  EXPECT_EQ(GetTraitList(0x201), "Logistics Wizard, Old Guard");
  EXPECT_EQ(GetTraitList(0), "");
  EXPECT_EQ(GetLeaderTraitMask(1), 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x10000);
  EXPECT_EQ(GetLeaderTraitMask(3), 0);
  // -1 gives the mask of all 19 traits, while the unknown service 3 above gives none.
  EXPECT_EQ(GetLeaderTraitMask(-1), 0x7FFFF);
  EXPECT_TRUE(IsTraitEnabled(2, 0x1000));
  // Each bit of the mask must be allowed for the service; 0x1000 is, but the added 0x1 is not.
  EXPECT_FALSE(IsTraitEnabled(2, 0x1001));
  EXPECT_FALSE(IsTraitEnabled(3, 0x200));
  EXPECT_EQ(GetLeaderRank(0, 0), "Field marshall");
  EXPECT_EQ(GetLeaderRank(3, 1), "Rear admiral");
  EXPECT_EQ(GetLeaderRank(4, 1), "");
  EXPECT_EQ(GetLeaderService(2), "Air force");
  EXPECT_EQ(GetLeaderService(3), "");
  // Of several bits the lowest decides: 0x600 contains 0x200 and 0x400, and the name is that of
  // 0x200.
  EXPECT_EQ(GetLeaderTraitDescr(0x600), "Old Guard");
  vcl::TStringList ranks;
  // The list runs from the lowest rank to the highest, the reverse of the rank numbers: rank 3 of
  // this service, "Rear admiral", is entry 0.
  EXPECT_EQ(GetLeaderRanks(1, &ranks), 4);
  EXPECT_EQ(ranks[0], "Rear admiral");
  EXPECT_EQ(ranks[3], "Grand admiral");
}

}  // namespace
