/*
 * Checks a unit's mission as a record and as text for the player. The first tests map mission
 * kinds to script keywords and back, and send a mission through Load and Save. The text tests fill
 * the global text database from small files, then compare whole lines for units in chosen states.
 * That database and the installed date formatter outlive a single test, so they are cleared or
 * reset at the end.
 */
#include "military/Mission.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/TextDatabase.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "ScriptTestSupport.h"

namespace {

using qortest::ScriptTest;

// Kinds 1 to 29 have keywords; 0 and 30 lie just outside and write as none. A keyword that is no
// mission reads as 0, so none survives the round trip. Names and descriptions return a null
// pointer outside the range, which callers have to expect.
TEST(MissionKindTest, KeywordsBothWays) {
  struct Case {
    uint32_t kind;
    uint32_t keyword;
  };
  for (const Case& c : {Case{1, KW_attack}, Case{10, KW_interdiction}, Case{13, KW_runway_cratering},
                        Case{17, KW_convoy_air_raiding}, Case{20, KW_nuke}, Case{29, KW_naval_airbase_strike}}) {
    EXPECT_EQ(MissionToKeyword(c.kind), c.keyword) << c.kind;
    EXPECT_EQ(MissionFromKeyword(c.keyword), c.kind) << c.kind;
  }
  EXPECT_EQ(MissionToKeyword(0), static_cast<uint32_t>(KW_none));
  EXPECT_EQ(MissionToKeyword(30), static_cast<uint32_t>(KW_none));
  EXPECT_EQ(MissionFromKeyword(KW_yes), 0u);
  EXPECT_EQ(MissionFromKeyword(KW_none), 0u);
  EXPECT_EQ(GetMissionName(30), nullptr);
  EXPECT_EQ(GetMissionDescription(0, false), nullptr);
  EXPECT_EQ(GetMissionDescription(30, true), nullptr);
}

// The checks return bools that are added up over all kinds, so each sum is the size of a group.
// Putting another kind into a group means changing the number here.
TEST(MissionKindTest, Groups) {
  Mission m;
  int strategic = 0;
  int bombing = 0;
  for (uint32_t k = 0; k < kMissionKindCount; ++k) {
    m.type = k;
    strategic += m.IsStrategicStrike();
    bombing += m.IsBombingMission();
  }
  EXPECT_EQ(strategic, 5);
  EXPECT_EQ(bombing, 9);
}

// Set starts the mission afresh: the task given before is dropped, and the location becomes the
// new target 120 in place of 44. The two flags are passed with day first, then night.
TEST(MissionRecordTest, DefaultsAndSet) {
  Mission m;
  EXPECT_EQ(m.type, 0u);
  EXPECT_FLOAT_EQ(m.percentage, 0.25f);
  EXPECT_EQ(m.day, 1);
  EXPECT_EQ(m.night, 0);
  m.SetTask(1, 44);
  m.Set(9, 120, 0.5f, false, true, GameDate(), GameDate(0, 0, 0, 1941));
  EXPECT_EQ(m.task, 0u);
  EXPECT_EQ(m.location, 120u);
  EXPECT_EQ(m.day, 0);
  EXPECT_EQ(m.night, 1);
}

class MissionBlockTest : public ScriptTest {};

// Months count from zero inside the program, so march is 2. Location is read as a key of its own
// and need not equal the target. An end date that was never given is left out of the written text,
// and keys absent from the input leave the fields at their present values.
TEST_F(MissionBlockTest, RoundTrip) {
  Mission m;
  ASSERT_EQ(m.Load(Reader("type = nuke target = 77 percentage = 0.5 night = yes day = no frequency = 3 "
                          "startdate = { year = 1940 month = march day = 4 } task = 1 location = 78 }")),
            0);
  EXPECT_EQ(m.type, 20u);
  EXPECT_EQ(m.target, 77u);
  EXPECT_FLOAT_EQ(m.percentage, 0.5f);
  EXPECT_EQ(m.night, 1);
  EXPECT_EQ(m.day, 0);
  EXPECT_EQ(m.startdate.year, 1940);
  EXPECT_EQ(m.startdate.month, 2);
  EXPECT_EQ(m.startdate.day, 4);
  EXPECT_EQ(m.task, 1u);
  EXPECT_EQ(m.location, 78u);

  const std::string written = WrittenAndReleased(m.Save());
  EXPECT_NE(written.find("nuke"), std::string::npos);
  EXPECT_NE(written.find("0.5000"), std::string::npos);
  EXPECT_EQ(written.find("enddate"), std::string::npos);
  Mission again;
  ASSERT_EQ(again.Load(Reader(Inside(written))), 0);
  EXPECT_EQ(again.type, 20u);
  EXPECT_TRUE(again.startdate == m.startdate);
  EXPECT_EQ(again.location, 78u);
  EXPECT_EQ(again.night, 1);

  Mission raid;
  ASSERT_EQ(raid.Load(Reader("type = convoy_air_raiding }")), 0);
  EXPECT_EQ(raid.type, 17u);
  EXPECT_EQ(raid.target, 0u);  // left out: kept
}

TEST_F(MissionBlockTest, UnknownKeyEndsTheRead) {
  Mission m;
  try {
    m.Load(Reader("type = attack speed = 4 }"));
    FAIL() << "no parse error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("unknown lhs in mission"), std::string::npos);
  }
}

// Running out of input counts as the end of the block here, even inside a nested date: Load
// returns 0 and keeps what it has read, where the leader table returns -1.
TEST_F(MissionBlockTest, EndOfInputStops) {
  Mission m;
  EXPECT_EQ(m.Load(Reader("type = attack target = 5")), 0);
  EXPECT_EQ(m.type, 1u);
  Mission cutDate;
  EXPECT_EQ(cutDate.Load(Reader("startdate = { year = 1941")), 0);
}

class MissionTextTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The doubled backslash puts a backslash and an n into the file, not a line break, which would
    // end the entry. The text database turns the pair into a break when it loads the file.
    Put("missions.csv",
        "HAVE_NO_MISSION;No mission;\nMISSION_DEFEND;Defend;\nMISSION_ATTACK;Attack;\nMISSION_RETREAT;Retreat;\n"
        "MISSION_MOVE;Move;\nMISSION_ASW;Hunt submarines;\nMISSION_TARGET;Target: %s\\n;\n"
        "MISSION_DAYS;By day\\n;\nMISSION_ALL;Day and night\\n;\nMISSION_PERC;Until %.0f%%\\n;\n"
        "MISSION_UNTIL_DEATH;Until death\\n;\nMISSION_STARTED;Started\\n;\nMISSION_ENDAT;Ends %s\\n;\n"
        "MISSION_INTERDICTION;Interdiction;\n");
    TheTextDatabase.LoadFile("missions.csv", 0);
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }
};

// The state builds up step by step, which shows what takes precedence. A battle alone means
// defending, and a battle with a path means attacking. A mission of kind 22 shows its own name
// over both, while kind 1 with a path shows as a move. A retreat overrides them all.
TEST_F(MissionTextTest, StatusLines) {
  LandUnit unit(kNullId, nullptr);
  EXPECT_EQ(unit.mission.GetStatusText(&unit), "No mission");
  unit.battles.AddTail(TypedId(9, 1));
  EXPECT_EQ(unit.mission.GetStatusText(&unit), "Defend:");
  unit.movePath.AddTail(3);
  EXPECT_EQ(unit.mission.GetStatusText(&unit), "Attack:");
  unit.mission.type = 22;
  EXPECT_EQ(unit.mission.GetStatusText(&unit), "Hunt submarines:");
  unit.mission.type = 1;
  EXPECT_EQ(unit.mission.GetStatusText(&unit), "Move:");
  unit.retreat = 1;
  EXPECT_EQ(unit.mission.GetStatusText(&unit), "Retreat:");
}

// Only the air unit gets the line about the percentage, and at 0 that line becomes the one for
// fighting until death. Day and night together use a single text. The unset end date adds no line.
TEST_F(MissionTextTest, DetailsLines) {
  LandUnit army(kNullId, nullptr);
  AirUnit air(kNullId, nullptr);
  // The language files' line breaks read as "\r\n".
  EXPECT_EQ(army.mission.GetDetailsText(&army), "No mission");
  Mission m;
  m.Set(22, 0, 0.5f, true, false, GameDate(), GameDate());
  EXPECT_EQ(m.GetDetailsText(&army), "Hunt submarines\nTarget: \r\nBy day\r\nStarted\r\n");
  EXPECT_EQ(m.GetDetailsText(&air), "Hunt submarines\nTarget: \r\nBy day\r\nUntil 50%\r\nStarted\r\n");
  m.percentage = 0.0f;
  m.night = 1;
  EXPECT_EQ(m.GetDetailsText(&air), "Hunt submarines\nTarget: \r\nDay and night\r\nUntil death\r\nStarted\r\n");
}

// Three conditions must hold together: an air unit, no path, and weather 4 or 5 in its province.
// The cases break them one at a time, for instance weather 5 with a path, or weather 4 with an
// army.
TEST_F(MissionTextTest, AnAirUnitStandingInAStormOrBlizzardIsGrounded) {
  Put("weather.csv", "MISSION_BADWEATHER;Grounded\\n;\n");
  TheTextDatabase.LoadFile("weather.csv", 0);
  CreateProvinceArray(8);
  AirUnit air(kNullId, nullptr);
  LandUnit army(kNullId, nullptr);
  air.location = army.location = 3;
  Mission m;
  m.Set(22, 0, 0.5f, true, false, GameDate(), GameDate());
  struct Case {
    int32_t weather;
    bool moving, air, grounded;
  };
  const Case cases[] = {
      {4, false, true, true},  {5, false, true, true},   {3, false, true, false},
      {0, false, true, false}, {5, true, true, false},   {4, false, false, false},
  };
  for (const Case& c : cases) {
    GetProvince(3)->weather = c.weather;
    // The casts give both branches the common base type, without which the conditional expression
    // would not compile.
    Unit& unit = c.air ? static_cast<Unit&>(air) : static_cast<Unit&>(army);
    if (c.moving) unit.movePath.AddTail(2);
    const std::string text = m.GetDetailsText(&unit);
    // The expected ending is ten characters long. The size test comes first because the
    // subtraction would wrap around on a shorter text and compare would throw.
    EXPECT_EQ(text.size() >= 10 && text.compare(text.size() - 10, 10, "Grounded\r\n") == 0, c.grounded)
        << c.weather << " " << text;
    unit.movePath.RemoveAll();
  }
  // The move's lines take the place of the weather's.
  GetProvince(3)->weather = 4;
  m.SetTask(1, 3);
  EXPECT_EQ(m.GetDetailsText(&air).find("Grounded"), std::string::npos);
  DestroyProvinceArray();
}

// The percentage is a float and the target a single string, so neither format fits its argument.
// Each has to appear unformatted, since passing them on to a printf-style call would be undefined
// behaviour.
TEST_F(MissionTextTest, AModsWrongConversionShowsAsText) {
  // A fresh table: loading a key twice outside a bulk load is not what this shows.
  TheTextDatabase.ClearAll();
  Put("mod.csv", "MISSION_PERC;Until %s\\n;\nMISSION_TARGET;Target %d %d;\n");
  TheTextDatabase.LoadFile("mod.csv", 0);
  AirUnit air(kNullId, nullptr);
  Mission m;
  m.Set(10, 0, 0.5f, false, false, GameDate(), GameDate());
  const std::string text = m.GetDetailsText(&air);
  EXPECT_NE(text.find("Until %s"), std::string::npos) << text;
  EXPECT_NE(text.find("Target %d %d"), std::string::npos) << text;
}

}  // namespace

namespace {

// Prints only day and hour, so that a shift of one hour is visible: hour 6 on day 10 gives 10.6.
void HourText(char* buffer, size_t size, const GameDate& date) {
  std::snprintf(buffer, size, "%d.%d", date.GetDay(), date.GetHour());
}

// The army stands in 4 and goes through 5 to 9. It reaches 5 at 10.6, and the further step puts
// the arrival at 10.7. The line for the next step appears because 5 is not yet the task's
// province.
TEST_F(MissionTextTest, DetailsOfAMoveShowTheArrivalAndTheNextStep) {
  Put("steps.csv", "MISSION_SUBTASK;Via %s\\n;\nDEV_READY;Ready %s\\n;\n");
  TheTextDatabase.LoadFile("steps.csv", 0);
  Mission::InstallDateText(HourText);
  LandUnit army(kNullId, nullptr);
  army.location = 4;
  army.mission.Set(22, 0, 0.5f, true, false, GameDate(), GameDate());
  army.mission.SetTask(1, 9);
  army.movetime = GameDate(6, 10, 3, 1939);
  army.movePath.AddTail(5);
  army.movePath.AddTail(9);
  const std::string text = army.mission.GetDetailsText(&army);
  // One hour for the step after the next one; then the next step and its own date.
  EXPECT_NE(text.find("Ready 10.7"), std::string::npos) << text;
  EXPECT_NE(text.find("\n--> "), std::string::npos) << text;
  EXPECT_NE(text.find(" : Ready 10.6"), std::string::npos) << text;
  army.movePath.RemoveAll();
  army.movePath.AddTail(9);  // the next step is the task's province: no step line
  EXPECT_EQ(army.mission.GetDetailsText(&army).find("-->"), std::string::npos);
  // The formatter is held for all missions, not for this one, so it would otherwise stay in use
  // for later tests.
  Mission::InstallDateText(nullptr);
}

}  // namespace
