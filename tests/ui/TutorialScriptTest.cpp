/*
 * Checks how a line of the tutorial script becomes a TutorialStep, first from ready-made fields
 * through ParseLine, then from files through Load. Which columns a command reads depends on the
 * command, so the cases cover message keys, coordinates, buttons, country tags and plain integers.
 * The file tests add line splitting, line numbering and the debug log entry for an unknown
 * command.
 */
#include "ui/TutorialScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "country/CountryTag.h"

namespace {

using Fields = std::vector<std::string>;

// A line of 23 fields: the given ones, then empty ones.
Fields Line(Fields given) {
  given.resize(TutorialScript::kFieldCount);
  return given;
}

// The third field usually gives the count, as with the unknown command whose count is 2, but some
// commands ignore or replace it: ShowMessage yields -1 despite the 5 there, and the province
// message takes 1234 from the fifth field.
TEST(TutorialScript, ReadsEachCommandsArgumentsFromItsOwnColumns) {
  // A lookup yields 0 for a tag it does not know, so the assertion below makes sure the expected
  // values are real countries.
  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA");
  ASSERT_NE(germany, 0u);
  struct Case {
    const char* name;
    Fields fields;
    int32_t command;
    std::vector<int32_t> values;
    std::vector<std::string> keys;
    int32_t count, x1, y1;
  };
  // Entries that cannot be resolved are dropped and the rest close up: GER, XYZ, FRA gives two
  // values. Positions differ, since a pair containing a zero ends the list: 300 and 0 stop it, and
  // 500 and 600 are not read.
  const std::vector<Case> cases = {
      {"lower case", Line({"showmessage", "0", "5", "0", "K", "100", "200"}), 0, {}, {"K_NAME", "K_DESC"}, -1, 100, 200},
      {"upper case", Line({"SHOWMESSAGE", "0", "5", "0", "K", "0", "0"}), 0, {}, {"K_NAME", "K_DESC"}, -1, 0, 0},
      {"a province message", Line({"ShowMessageAtProv", "0", "5", "0", "1234", "P"}), 46, {}, {"P_NAME", "P_DESC"},
       1234, 0, 0},
      {"buttons, one unknown",
       Line({"DisableButtons", "0", "0", "0", "BUTTON_VIEW_TECH", "BUTTON_NO_SUCH", "button_view_prod"}), 16, {2, 3},
       {}, 0, 0, 0},
      {"positions end at a zero pair",
       Line({"AddArrowsPos", "0", "0", "0", "100", "200", "300", "0", "500", "600"}), 5, {100, 200}, {}, 0, 0, 0},
      {"nine pairs, field 23 skipped",
       Line({"AddArrowsPos", "0", "0", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
             "15", "16", "17", "18", "19"}),
       5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {}, 0, 0, 0},
      {"an unknown tag between two", Line({"DeclareWar", "0", "0", "0", "GER", "XYZ", "FRA"}), 13,
       {static_cast<int32_t>(germany), static_cast<int32_t>(france)}, {}, 0, 0, 0},
      {"zero integers are left out", Line({"BuildArmy", "0", "0", "0", "0", "17", "0", "18"}), 21, {17, 18}, {}, 0, 0, 0},
      {"an unknown command", Line({"FlyToTheMoon", "1", "2", "3", "4"}), -1, {}, {}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    const TutorialStep step = TutorialScript::ParseLine(c.fields);
    EXPECT_EQ(step.command, c.command) << c.name;
    EXPECT_EQ(step.values, c.values) << c.name;
    EXPECT_EQ(step.textKeys, c.keys) << c.name;
    EXPECT_EQ(step.count, c.count) << c.name;
    EXPECT_EQ(step.x1, c.x1) << c.name;
    EXPECT_EQ(step.y1, c.y1) << c.name;
  }
}

TEST(TutorialScript, TheCommandTableKnowsFiftyFiveNamesAndNoTen) {
  EXPECT_EQ(TutorialScript::CommandIdByName("passiveai"), 55);
  EXPECT_EQ(TutorialScript::CommandIdByName("ShowMessage"), 0);
  EXPECT_EQ(TutorialScript::CommandIdByName(""), -1);
  int named = 0;
  // Ids 0 to 55 are 56 numbers, and id 10 has no name, which leaves 55.
  for (int32_t id = 0; id <= 55; ++id) named += TutorialScript::CommandName(id)[0] ? 1 : 0;
  EXPECT_EQ(named, 55);
  EXPECT_STREQ(TutorialScript::CommandName(10), "");
}

class TutorialScriptFile : public playertest::PlayerFixture {
 protected:
  std::string ReadRootFile(const char* name) const {
    std::ifstream in(root / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(TutorialScriptFile, ALineOfTheWrongWidthNeverShiftsTheNext) {
  Put("db/short.csv",
      "Command;Flag;Count;Extra\r\n"
      "WaitForScroll;0;4\r\n"  // too short
      "ArmyIn;0;77;0;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"  // too long
      "Teleport;0;0;0\r\n"
      "CenterMap;0;55;0\r\n");
  const std::vector<TutorialStep> steps = TutorialScript::Load("db\\short.csv");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].command, 19);
  EXPECT_EQ(steps[0].count, 4);
  EXPECT_EQ(steps[1].command, 27);
  EXPECT_EQ(steps[1].count, 77);
  EXPECT_EQ(steps[2].command, -1);
  EXPECT_EQ(steps[3].command, 38);
  EXPECT_EQ(steps[3].count, 55);
  EXPECT_NE(ReadRootFile("savedebug.txt").find("unknown command 'Teleport' on line 4"), std::string::npos);
}

TEST_F(TutorialScriptFile, AHeaderAloneGivesNoStepsAndTheDefaultNameIsTheSampleScript) {
  Put("db/empty.csv", "Command;Flag;Count;Extra\r\n");
  EXPECT_TRUE(TutorialScript::Load("db\\empty.csv").empty());
  const std::vector<TutorialStep> sample = TutorialScript::Load("");
  ASSERT_FALSE(sample.empty());
  EXPECT_EQ(sample.front().command, 0);
  for (const TutorialStep& step : sample) EXPECT_NE(step.command, -1) << "line " << step.line;
}

}  // namespace
