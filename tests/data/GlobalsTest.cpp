/*
 * Exercises the global game data: tables read from files, the global section of a saved game, and
 * the events it answers to. Each test works on its own Globals object, but models, sunk ships,
 * rule switches, the controller table and the country slots live outside it and have to be
 * restored. Tests that need other code to find the object lend it to TheGlobals for a scope. The
 * save tests read a section, write it, read the text into a second object and compare, so that
 * reader and writer must agree.
 */
#include "data/Globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/NamedCounter.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "data/DataSeams.h"
#include "data/Difficulty.h"
#include "data/Minister.h"
#include "data/PlayerTable.h"
#include "data/ScenarioHeader.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/GameLists.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/ScriptTestSupport.h"
#include "rules/CountryGroup.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"

namespace {

// The controller table as it was before the test.
struct ControllersKept {
  // The copy is taken on construction and put back on destruction, which also covers a test that
  // an ASSERT ends early. It has to be declared before the first write to the table.
  ControllersKept() { std::memcpy(saved, CountryControllerTable, sizeof saved); }
  ~ControllersKept() { std::memcpy(CountryControllerTable, saved, sizeof saved); }
  uint32_t saved[kCountryCount];
};

class GlobalsTest : public qortest::ScriptTest {
 protected:
  // These survive the globals member because they are static or global; left alone, they would
  // leak from one test into the next.
  void TearDown() override {
    ClearSunkShips();
    Globals::ClearUnitModels();
    FreeSettingFlag = 0;
    GameRules = GameRuleSwitches();
    ScriptTest::TearDown();
  }
  Globals globals;
};

std::string ModifierRow(const char* label, int first) {
  std::string row = label;
  // Builds 31 fields: the given number in column 0, a 7 in column 30 and zeros between, so that
  // both ends of a row can be checked.
  for (int c = 0; c < 31; ++c) row += ";" + std::to_string(c == 0 ? first : c == 30 ? 7 : 0);
  return row + "\n";
}

TEST_F(GlobalsTest, ModifierRowsKeepTheirNumbersAndShortRowsRunOn) {
  std::string text = "label;types\n" + ModifierRow("plains", 1) + "#;comment\n" + ModifierRow("hills", 3);
  // A short row takes its missing fields from the next line, whose rest is then dropped.
  text += "short;5;6\n";
  // The short row supplies columns 0 and 1 as 5 and 6. The next line fills columns 2 to 30 with 10
  // to 38, and its 99 and 98 are dropped. The row after that must start on a fresh line, or the 4
  // of "after" would be lost.
  for (int c = 0; c < 29; ++c) text += std::to_string(c + 10) + ";";
  text += "99;98\n" + ModifierRow("after", 4);
  Put("db/units/modifiers.csv", text);
  // A leftover value outside the rows of the file, to show that reading clears the whole table and
  // not just the rows it fills.
  globals.unitModifiers[5][40] = 9;
  globals.ReadUnitModifiers();
  EXPECT_EQ(globals.GetUnitModifier(0, 0), 1);
  EXPECT_EQ(globals.GetUnitModifier(30, 0), 7);
  EXPECT_EQ(globals.GetUnitModifier(0, 1), 0) << "the comment row keeps its zeros";
  // The first index is the column and the second the row. A comment line still takes up a row, so
  // "hills" is row 2 and not row 1; the heading line takes none.
  EXPECT_EQ(globals.GetUnitModifier(0, 2), 3);
  EXPECT_EQ(globals.GetUnitModifier(0, 3), 5);
  EXPECT_EQ(globals.GetUnitModifier(1, 3), 6);
  EXPECT_EQ(globals.GetUnitModifier(2, 3), 10);
  EXPECT_EQ(globals.GetUnitModifier(30, 3), 38);
  EXPECT_EQ(globals.GetUnitModifier(0, 4), 4);
  EXPECT_EQ(globals.GetUnitModifier(5, 40), 0) << "the table is cleared first";
  EXPECT_EQ(globals.GetUnitModifier(31, 0), 0);
  EXPECT_EQ(globals.GetUnitModifier(0, 45), 0);
}

TEST_F(GlobalsTest, MiscValuesTakeCommasAndDropWhatDoesNotFit) {
  // Set beforehand to show that a list shorter than the table overwrites only its own entries: the
  // file gives economy one value, so entry 3 keeps its 8.
  globals.economyValues[3] = 8.0f;
  Put("db/misc.txt",
      "# tuning\ncombat = { 1, 2.5 3 }\nresearch = { 1 2 3 4 5 }\neconomy = { 0.5 }\n}\n");
  globals.ReadMiscFile();
  EXPECT_FLOAT_EQ(globals.GetMiscCombat(0), 1.0f);
  EXPECT_FLOAT_EQ(globals.GetMiscCombat(1), 2.5f);
  EXPECT_FLOAT_EQ(globals.GetMiscCombat(2), 3.0f);
  EXPECT_FLOAT_EQ(globals.GetMiscResearch(3), 4.0f);
  EXPECT_FLOAT_EQ(globals.GetMiscResearch(4), 0.0f) << "outside the list";
  EXPECT_FLOAT_EQ(globals.GetMiscEconomy(0), 0.5f);
  EXPECT_FLOAT_EQ(globals.GetMiscEconomy(3), 8.0f) << "values the file does not set stay";

  Put("db/misc.txt", "weather = { 1 }\n");
  EXPECT_THROW(globals.ReadMiscFile(), std::runtime_error);
}

TEST_F(GlobalsTest, TheDataSeamsGiveLeadersTheirCommandLimitsFromTheCombatValues) {
  // The limit is found by rank from a start per category: land at 26, so rank 2 reads entry 28,
  // and naval rank 1 reads entry 35. The fraction is cut, so 9.5 allows 9 divisions.
  globals.combatValues[26] = 4.0f;  // land, lowest rank
  globals.combatValues[28] = 9.5f;  // land, rank 2
  globals.combatValues[35] = 6.0f;  // naval, rank 1
  Leader leader(kNullId);
  ScopedSeams seams(InstallDataSeams, RemoveDataSeams);
  {
    // The inner block ends the loan of the globals while the seams stay installed, so the last
    // check reaches the seam with no globals behind it.
    ScopedService globalsScope(TheGlobals, &globals);
    struct Case {
      int32_t category, rank, limit;
    } cases[] = {{0, 0, 4}, {0, 2, 9}, {1, 1, 6}, {2, 0, 0}};
    for (const Case& c : cases) {
      leader.category = c.category;
      leader.rank = c.rank;
      EXPECT_EQ(leader.GetMaxDivisions(), c.limit) << c.category << " " << c.rank;
    }
  }
  EXPECT_EQ(leader.GetMaxDivisions(), 0) << "no globals, no limit";
}

TEST_F(GlobalsTest, ResourceValuesStopAtEof) {
  // The heading and the "#" line are skipped, and EOF ends the reading, so metal keeps 0 although
  // a line for it follows.
  Put("db/resource_values.csv", "resource;value\noil;1.5\n#;note\nEOF\nmetal;3\n");
  globals.ReadResourceValues();
  EXPECT_FLOAT_EQ(globals.GetResourceValue(0), 1.5f);
  EXPECT_FLOAT_EQ(globals.GetResourceValue(2), 0.0f);
  // An unknown resource is skipped without ending the file. Unlike the unit modifiers, this table
  // is not cleared first, so oil still has the 1.5 of the first file.
  Put("db/resource_values.csv", "resource;value\nsupplies;0.75\nunobtainium;4\nrare_materials;2\n");
  globals.ReadResourceValues();
  EXPECT_FLOAT_EQ(globals.GetResourceValue(5), 0.75f);
  EXPECT_FLOAT_EQ(globals.GetResourceValue(3), 2.0f);
  EXPECT_FLOAT_EQ(globals.GetResourceValue(0), 1.5f);
}

TEST_F(GlobalsTest, DifficultyAddsTheSideAndTheAlliance) {
  ScopedValue<DifficultyTable> table(TheDifficultyTable);
  UserSettings settings;
  ScopedService settingsScope(TheUserSettings, &settings);
  ScopedService globalsScope(TheGlobals, &globals);
  ControllersKept controllers;
  // Section names count in either case and both spellings of the organisation row appear. The
  // values are whole percentages for the levels 0 to 4.
  Put("db/difficulty.csv",
      "section;l0;l1;l2;l3;l4\n"
      "RESEARCH;1;1;1;1;1\n"
      "HUMAN\nCOMBAT;10;5;0;-5;-10\nORGANIZATION;-150;0;0;0;0\n"
      "AI\n#;x\nCOMBAT;-1;-2;-3;-4;-5\n"
      "axis\nCOMBAT;0;0;0;5;5\nORGANISATION;0;0;0;0;0\nbogus;3;3;3;3;3\nNEUTRAL\nEOF\n");
  LoadDifficultyTable();
  EXPECT_EQ(TheDifficultyTable.values[0][3][0], 1) << "lines before the first section fill HUMAN";
  EXPECT_EQ(TheDifficultyTable.values[2][0][4], 3) << "an unknown category is INDUSTRY";

  // The axis group is local while the globals belong to the fixture and live longer, so the
  // pointer is set back to null before the test ends.
  CountryGroup axis(kNullId, CountryGroup::kAlliance);
  globals.axis = &axis;
  Country human(5);
  Country neutral(6);
  Country computer(7);
  human.alliance = &axis;
  // The value 1 marks countries 5 and 6 as played by a human; country 7 is left to take the AI
  // rows.
  CountryControllerTable[5] = CountryControllerTable[6] = 1;
  settings.difficulty = 3;
  // At level 3 the human side gives -5 and the axis +5, which cancel out. The neutral human keeps
  // only -5, or -0.05, and the computer takes -4 from the AI section.
  EXPECT_FLOAT_EQ(GetDifficultyModifier(&human, 5), 0.0f);
  EXPECT_FLOAT_EQ(GetDifficultyModifier(&neutral, 5), -0.05f);
  EXPECT_FLOAT_EQ(GetDifficultyModifier(&computer, 5), -0.04f);
  settings.difficulty = 0;
  // The file says -150 percent, but the result stops at -0.99, so a factor of one plus the
  // modifier stays above zero.
  EXPECT_FLOAT_EQ(GetDifficultyModifier(&neutral, 4), -0.99f);
  EXPECT_FLOAT_EQ(GetDifficultyModifier(&neutral, 10), 0.0f);
  EXPECT_FLOAT_EQ(GetDifficultyModifier(nullptr, 5), 0.0f);
  globals.axis = nullptr;
}

TEST_F(GlobalsTest, AModelNumberPastTheListGivesTheFirst) {
  // The models are not deleted here: the list is emptied by ClearUnitModels in TearDown.
  DivisionModel* first = NewDivisionModelForType(3);
  Globals::AppendUnitTypeModel(3, first);
  Globals::AppendUnitTypeModel(3, NewDivisionModelForType(3));
  Globals::AppendUnitTypeModel(3, NewDivisionModelForType(3));
  // Three models hold the numbers 0 to 2, so both 5 and 3 fall back to the first. A type outside
  // the table and a type with an empty list have no first model and give null.
  EXPECT_EQ(Globals::GetUnitTypeListEntry(3, 5), first);
  EXPECT_EQ(Globals::GetUnitTypeListEntry(3, 3), first);
  EXPECT_NE(Globals::GetUnitTypeListEntry(3, 2), first);
  EXPECT_EQ(Globals::GetUnitTypeListEntry(31, 0), nullptr);
  EXPECT_EQ(Globals::GetUnitTypeListEntry(4, 0), nullptr);
}

TEST_F(GlobalsTest, GlobalDataRoundTrips) {
  // Set to 1 beforehand so that "convoy = no" has something to change.
  GameRules.convoy = 1;
  ScriptReader& in = Reader(
      "startdate = { year = 1936 month = january day = 1 }\n"
      "enddate = { year = 1948 month = march day = 4 }\n"
      "rules = { production = no convoy = no diplomacy = yes nuclear = { a = b } }\n"
      "desc = \"a world apart\"\n"
      "dormant_leaders = yes\n"
      "flags = { secret_deal = 1 rising = 3 }\n"
      "}\n");
  ASSERT_EQ(globals.ReadGlobals(in), 0);
  // The arguments run hour, day, month, year. The month counts from 0, so March is 2, while the
  // day stays as written.
  EXPECT_EQ(globals.startDate, GameDate(0, 1, 0, 1936));
  EXPECT_EQ(globals.endDate, GameDate(0, 4, 2, 1948));
  EXPECT_EQ(GameRules.production, 0);
  EXPECT_EQ(GameRules.convoy, 0);
  EXPECT_EQ(GameRules.diplomacy, 1);
  EXPECT_EQ(FreeSettingFlag, 1);
  EXPECT_EQ(globals.dormantLeaders, 1);
  ASSERT_NE(globals.GetFlags(), nullptr);
  EXPECT_TRUE(globals.GetFlags()->IsAtLeast("rising", 3));

  const std::string written = WrittenAndReleased(globals.WriteGlobals());
  const size_t start = written.find("startdate");
  const size_t end = written.find("enddate");
  const size_t rules = written.find("rules");
  // The writer puts out a fixed description and not the one that was read, so the round trip
  // compares written text with written text and not with the input.
  const size_t desc = written.find("desc = \"fantasy\"");
  const size_t flags = written.find("flags");
  ASSERT_NE(desc, std::string::npos) << written;
  EXPECT_TRUE(start < end && end < rules && rules < desc && desc < flags) << written;

  Globals again;
  // The switches are global and still hold the values of the first read. Resetting them makes the
  // checks below depend on the written text.
  GameRules = GameRuleSwitches();
  ASSERT_EQ(again.ReadGlobals(Reader(Inside(written))), 0);
  EXPECT_EQ(again.endDate, globals.endDate);
  EXPECT_EQ(GameRules.production, 0);
  EXPECT_EQ(GameRules.convoy, 0);
  EXPECT_EQ(FreeSettingFlag, 1);
  EXPECT_TRUE(again.GetFlags()->IsAtLeast("secret_deal", 1));
  EXPECT_EQ(WrittenAndReleased(again.WriteGlobals()), written);
}

TEST_F(GlobalsTest, SunkShipsAreWrittenInListOrderAndReadBackToTheSameText) {
  qortest::ScopedIdRegistries ids;
  auto sink = [](const char* name, int32_t type, const TypedId& id, const TypedId& sinker) {
    auto* ship = new Ship(id, nullptr);
    ship->type = type;
    ship->SetName(name);
    ship->strength = 0.0f;
    ship->sunkBy = sinker;
    // The list takes the ship over and deletes it when cleared, so the pointers returned here are
    // valid only until ClearSunkShips.
    EXPECT_TRUE(AddSunkShip(ship));
    return ship;
  };
  // A raider in service sank the first two; the second sank the third before it went down.
  auto* raider = new Ship(TypedId(4100, 1), nullptr);
  Ship* first = sink("Alpha", kDestroyer, TypedId(4100, 7), *raider->GetTypedId());
  Ship* second = sink("Bravo", kBattleship, TypedId(4100, 8), *raider->GetTypedId());
  sink("Charlie", kSubmarine, TypedId(4100, 9), *second->GetTypedId());
  EXPECT_FALSE(AddSunkShip(first)) << "a ship joins the list once";
  const std::string written = WrittenAndReleased(globals.WriteGlobals());
  const size_t a = written.find("Alpha"), b = written.find("Bravo"), c = written.find("Charlie");
  ASSERT_NE(c, std::string::npos) << written;
  EXPECT_TRUE(written.find("flags") == std::string::npos || written.find("flags") < a) << "sunk ships come last";
  EXPECT_TRUE(a < b && b < c) << written;

  // The ships must be gone before the text is read back, because the reader creates ships with the
  // same ids again.
  ClearSunkShips();
  EXPECT_EQ(FindObject(TypedId(4100, 7)), nullptr) << "the list deletes its ships";
  Globals again;
  ASSERT_EQ(again.ReadGlobals(Reader(Inside(written))), 0);
  ASSERT_EQ(SunkShipList().GetCount(), 3u);
  const Division* read = SunkShipList().GetHead()->value->ship;
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsShip());
  EXPECT_STREQ(read->GetName(), "Alpha");
  EXPECT_EQ(*read->GetTypedId(), TypedId(4100, 7));
  EXPECT_EQ(read->owner, nullptr);
  // Alpha and Bravo name the raider as the one that sank them and Charlie names Bravo, so the
  // raider counts 2 and not 3.
  EXPECT_EQ(raider->GetSunkCount(), 2);
  EXPECT_EQ(WrittenAndReleased(again.WriteGlobals()), written);
  ClearSunkShips();
  // The raider never joined the list, so the test still owns it and deletes it itself.
  delete raider;
}

TEST_F(GlobalsTest, GlobalDataStopsAtEndOfInputAndRefusesUnknownKeys) {
  // Input that ends inside the nested rules block still returns 0, and what was read up to there
  // is applied.
  EXPECT_EQ(globals.ReadGlobals(Reader("enddate = { year = 1950 }\nrules = { convoy = no")), 0);
  EXPECT_EQ(globals.endDate.year, 1950);
  EXPECT_EQ(GameRules.convoy, 0);
  EXPECT_THROW(globals.ReadGlobals(Reader("sunrise = 3\n}\n")), std::runtime_error);
  EXPECT_THROW(globals.ReadGlobals(Reader("treaty = 3\n}\n")), std::runtime_error);
}

TEST_F(GlobalsTest, MinisterBlocksOfTheGlobalDataJoinTheMinisters) {
  // The sunk block between the two ministers has a name as well but must not join the list, hence
  // the count of 2. An id given in the block is kept.
  ASSERT_EQ(globals.ReadGlobals(Reader("minister = { id = { type = 9 id = 7001 } name = \"Ada Quill\" year = 1936 }\n"
                                       "sunk = { name = \"Gone\" }\n"
                                       "minister = { name = \"Bo Stern\" trait = 3 }\n"
                                       "}\n")),
            0);
  ASSERT_EQ(globals.ministers.GetCount(), 2u);
  const Minister* first = globals.ministers.GetAt(0);
  EXPECT_STREQ(first->GetName(), "Ada Quill");
  EXPECT_EQ(*first->GetTypedId(), TypedId(kMinisterIdType, 7001));
  EXPECT_EQ(first->year, 1936);
  const Minister* second = globals.ministers.GetAt(1);
  EXPECT_STREQ(second->GetName(), "Bo Stern");
  EXPECT_FALSE(second->GetTypedId()->IsNull()) << "a minister without an id gets a new one";
  // Read, never written: a saved game carries its ministers in the country sections.
  EXPECT_EQ(WrittenAndReleased(globals.WriteGlobals()).find("minister"), std::string::npos);
  // TearDown doesn't empty the minister list, so the test does it.
  globals.ClearPeopleTables();
}

TEST_F(GlobalsTest, FlagEventsCarryTheNameInTheRecord) {
  globals.CreateFlags();
  SetFlagEvent set(CKQEVT_SET_FLAG, kBroadcastId);
  // The name field is filled to its last byte, so the handler can't count on a terminator. The
  // flag is then found under 255 characters.
  std::memset(set.Record().name, 'x', sizeof set.Record().name);  // not terminated
  set.Record().value = 4;
  globals.HandleEvent(&set);
  const std::string longName(255, 'x');
  EXPECT_TRUE(globals.GetFlags()->IsAtLeast(longName.c_str(), 4));

  SetFlagEvent add(CKQEVT_INC_FLAG, kBroadcastId);
  std::strcpy(add.Record().name, "rising");
  add.Record().value = 2;
  globals.HandleEvent(&add);
  // Adding 2 twice to a flag that didn't exist gives 4, so a missing flag counts from 0.
  globals.HandleEvent(&add);
  EXPECT_TRUE(globals.GetFlags()->IsAtLeast("rising", 4));
  globals.DeleteFlags();
  globals.HandleEvent(&add);  // no flags outside a game: nothing happens
}

TEST_F(GlobalsTest, ThePlayerTableKeepsTheTwoSpecialCountries) {
  ControllersKept controllers;
  CountryControllerTable[12] = 1;
  // The reset clears ordinary entries, such as the 1 set above, and then gives the entries 283 and
  // 163 their fixed values 4 and 5.
  ResetPlayerTable();
  EXPECT_EQ(CountryControllerTable[12], 0u);
  EXPECT_EQ(CountryControllerTable[283], 4u);
  EXPECT_EQ(CountryControllerTable[163], 5u);
}

TEST_F(GlobalsTest, TheProvinceCombatStatisticsLiveFromTheLoadToUnload) {
  globals.LoadDatabase();  // an empty data folder: every file is missing
  ProvinceCombatStats* stats = globals.GetProvinceCombatStats();
  ASSERT_NE(stats, nullptr);
  // Records run from 0 to kProvinceCount - 1; the index one past the end gives null, so callers
  // have to check the result.
  ASSERT_NE(stats->GetRecord(ProvinceCombatStats::kProvinceCount - 1), nullptr);
  EXPECT_EQ(stats->GetRecord(ProvinceCombatStats::kProvinceCount), nullptr);
  CombatValue land;
  land.province = 7;
  land.landDivisionCount = 2;
  // The value is filed under its own province number, which is why it turns up in record 7.
  stats->AddLandValue(land);
  EXPECT_EQ(stats->GetRecord(7)->landValue.landDivisionCount, 2);
  // One ageing step takes the count from 2 to 0, so the figures are lost unless they are added
  // again.
  stats->AgeAll();
  EXPECT_EQ(stats->GetRecord(7)->landValue.landDivisionCount, 0);
  globals.CreateFlags();
  // Unload drops the statistics and the flags, and both getters give null afterwards; a pointer
  // such as stats must not be used beyond this line.
  globals.Unload();
  EXPECT_EQ(globals.GetProvinceCombatStats(), nullptr);
  EXPECT_EQ(globals.GetFlags(), nullptr);
}

// The start of a scenario gives each pair of countries one relation value on both sides (the
// higher index's view of the lower wins); a saved game keeps both sides as they were saved
// (in play they may differ for a day), since a load is no new start.
TEST_F(GlobalsTest, AGameStartMatchesTheTwoSidesOfARelationOnlyInAScenario) {
  constexpr uint32_t kLow = 4, kHigh = 9;
  struct Case {
    bool saved;
    float lowToHigh, highToLow;  // after the start
  } cases[] = {{false, 20.4f, 20.4f}, {true, 21.6f, 20.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? "saved game" : "scenario");
    Country low(kLow), high(kHigh);
    // The slots are declared after the countries and so are restored first, which keeps the table
    // from pointing at countries that are already destroyed.
    ScopedService<Country> lowSlot(CountryTable[kLow], &low), highSlot(CountryTable[kHigh], &high);
    ScenarioHeader header;
    header.saved = c.saved ? 1 : 0;
    ScopedService<ScenarioHeader> headerScope(TheScenarioHeader, &header);
    low.relations.Get(kHigh).value = 21.6f;
    high.relations.Get(kLow).value = 20.4f;
    // The event is sent twice to show that a second start changes nothing more: the scenario stays
    // at 20.4 on both sides, and the saved game keeps 21.6 and 20.4.
    for (int start = 0; start < 2; ++start) {
      SimpleEvent started(CKQEVT_GAME_STARTED, kBroadcastId);
      globals.HandleEvent(&started);
      EXPECT_FLOAT_EQ(low.relations.Get(kHigh).value, c.lowToHigh) << "start " << start;
      EXPECT_FLOAT_EQ(high.relations.Get(kLow).value, c.highToLow) << "start " << start;
    }
  }
}

}  // namespace
