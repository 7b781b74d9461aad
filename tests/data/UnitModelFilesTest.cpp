/*
 * Writes division and brigade files into a test data directory, loads them and checks the model
 * lists, the table of allowed brigades and the errors for unknown keys. The file name picks the
 * unit type, and each model block adds an entry to that type's list. Lists, table and parse error
 * exit are shared by the whole process, so SetUp installs an exit that throws and TearDown clears
 * everything again.
 */
#include "data/UnitModelFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"

namespace {

// Stands in for ending the program on a parse error. It must not return, since the reader does not
// expect to go on after the exit; throwing unwinds to the test instead.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class UnitModelFilesTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    Globals::ClearUnitModels();
    for (int32_t t = 0; t < kDivisionTypeCount; ++t) ClearAllowedBrigades(t);
    // The next test program part must not inherit an exit that throws, so the default is put back
    // after the tables are cleared.
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  void Division(const char* keyword, const std::string& text) {
    Put(std::string("db/units/divisions/") + keyword + ".txt", text);
  }
  void Brigade(const char* keyword, const std::string& text) {
    Put(std::string("db/units/brigades/") + keyword + ".txt", text);
  }
};

TEST_F(UnitModelFilesTest, ModelsAreNumberedInFileOrder) {
  // Infantry is division type 0 and artillery is brigade type 1, the numbers used in the lookups
  // below.
  Division("infantry",
           "allowed_brigades = artillery\nallowed_brigades = armor\n"
           "model = { cost = 1 }\nmodel = { cost = 2 }\nmodel = { cost = 3 }\n");
  Brigade("artillery", "model = { cost = 0.5 }\n");
  LoadUnitModelFiles();
  // Files that do not exist leave their types without models (the prompts said so).
  EXPECT_FALSE(prompts.empty());
  ASSERT_EQ(Globals::GetUnitTypeListCount(0), 3);
  for (int32_t n = 0; n < 3; ++n) {
    const DivisionModel* m = Globals::GetUnitTypeListEntry(0, n);
    EXPECT_EQ(m->model, n);
    EXPECT_EQ(m->type, 0);
    EXPECT_FLOAT_EQ(m->cost, static_cast<float>(n + 1));
  }
  Country country(5);
  // A model number outside the list falls back to the first model, so both 7 and -2 give entry 0.
  // Null is returned only where the type has no entry to fall back on.
  EXPECT_EQ(country.GetUnitModel(0, 7), Globals::GetUnitTypeListEntry(0, 0));
  EXPECT_EQ(country.GetUnitModel(0, -2), Globals::GetUnitTypeListEntry(0, 0));
  EXPECT_EQ(country.GetUnitModel(31, 0), nullptr);
  EXPECT_EQ(country.GetUnitModel(1, 0), nullptr);  // an empty list gives no model
  // Brigade models fall back in the same way: 65535 is far past the single entry and still finds
  // it.
  EXPECT_FLOAT_EQ(country.GetBrigadeModelRecord(1, 65535)->cost, 0.5f);
  // The brigade type is the place in the table, 1 here; the record's own type field reads 0 and
  // cannot be used to tell brigades apart.
  EXPECT_EQ(Globals::GetBrigadeTypeListEntry(1, 0)->type, 0);
  // A division keyword on an allowed_brigades line does nothing.
  EXPECT_TRUE(IsBrigadeAllowedForDivision(1, 0));
  for (int32_t b = 2; b < kBrigadeTypeCount; ++b) EXPECT_FALSE(IsBrigadeAllowedForDivision(b, 0)) << b;
}

TEST_F(UnitModelFilesTest, ClassRuleComesBeforeTheTable) {
  struct Case {
    int32_t brigade, division;
    bool allowed;
  };
  // Each pair is marked as allowed first, so a false answer shows that the class check overrules
  // the table. Brigade 1 fits division 0 but not 13, 15 fits 13, and 14 fits 26 but not 0.
  for (const Case& c : {Case{1, 0, true}, Case{14, 0, false}, Case{15, 13, true}, Case{1, 13, false},
                        Case{14, 26, true}, Case{13, 26, false}, Case{27, 0, false}, Case{1, 31, false}}) {
    SetBrigadeAllowed(c.brigade, c.division);
    EXPECT_EQ(IsBrigadeAllowedForDivision(c.brigade, c.division), c.allowed) << c.brigade << "/" << c.division;
  }
}

TEST_F(UnitModelFilesTest, StrayBracesAndCutFilesEnd) {
  // The closing braces outside a block are passed over, and the second model counts although the
  // text ends before its brace. Cavalry, type 1, therefore gets two models.
  Division("cavalry", "} model = { cost = 4 } } model = { cost = 5");
  LoadUnitModelFiles();
  ASSERT_EQ(Globals::GetUnitTypeListCount(1), 2);
  EXPECT_FLOAT_EQ(Globals::GetUnitTypeListEntry(1, 1)->cost, 5.0f);
}

TEST_F(UnitModelFilesTest, UnknownKeysEndTheProgram) {
  struct Case {
    const char* file;
    bool brigade;
    const char* text;
    const char* message;
  };
  // The allowed_brigades key belongs to division files, so a brigade file rejects it. Inside a
  // model the accepted keys depend on the class of the unit, and the message names that class.
  for (const Case& c : {Case{"infantry", false, "weight = 3\n", "unknown lhs in unit file"},
                        Case{"artillery", true, "allowed_brigades = engineer\n", "unknown lhs in unit file"},
                        Case{"infantry", false, "model = { range = 1 }\n", "Unknown Type in LandDivision"},
                        Case{"escort", true, "model = { seaattack = 1 }\n", "Unknown Type in AirDivision"},
                        Case{"cag", true, "model = { softattack = 1 }\n", "Unknown Type in NavalDivision"}}) {
    if (c.brigade)
      Brigade(c.file, c.text);
    else
      Division(c.file, c.text);
    try {
      LoadUnitModelFiles();
      // Reached only when the loader returned normally, which means the bad key was accepted.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Each load reads the whole directory, so the bad file is emptied; otherwise its error would
    // come up again in a later case.
    Put(std::string(c.brigade ? "db/units/brigades/" : "db/units/divisions/") + c.file + ".txt", "");
  }
  SetParseErrorExit(nullptr);
  Division("infantry", "model = { range = 1 }\n");
  // With no exit installed a parse error ends the process with code 1. EXPECT_EXIT runs the load
  // in a child process, so the test program itself goes on.
  EXPECT_EXIT(LoadUnitModelFiles(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
