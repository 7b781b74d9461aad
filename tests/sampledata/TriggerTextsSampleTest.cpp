// The sample folder's texts of the trigger conditions: every condition the factory makes has
// its line and its negated line, and their conversions take the condition's arguments in
// their order.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "scripting/Trigger.h"

namespace {

// The check runs from both sides. Names that TriggerKeyName gives for the keywords must each have
// a row in kArguments, and the rows in turn name the texts to look up, whose conversions Fits
// tries against the row's argument kinds. Known tells a real text from the fallback that GetText
// returns for a missing key. The texts live in the global TheTextDatabase, so they must be loaded
// before any lookup and emptied afterwards.
class TriggerTextsSample : public SampleFolderTest {
 protected:
  // Runs even when a fatal assertion has cut the test short, so the loaded texts do not reach the
  // next test.
  void TearDown() override {
    TheTextDatabase.ClearAll();
    SampleFolderTest::TearDown();
  }
};

// Each description key and its arguments: d an integer, f a double, s a text.
const std::map<std::string, std::string> kArguments = {
    {"CONVOY_POOL", "d"},
    {"UNDER_ATTACK", "s"},
    {"TECH_ACTIVE", "s"},
    {"ATTACK", "s"},
    {"DISSENT", "d"},
    {"VP_RANGE", "dd"},
    {"PUPPET", "ss"},
    {"IS_PUPPET", "s"},
    {"IS_COUNTRY", "s"},
    {"REVOLTRISK", "sf"},
    {"YEAR", "d"},
    {"MONTH", "d"},
    {"DAY", "d"},
    {"CONTROLLED", "ss"},
    {"LEADER_EXISTS", "s"},
    {"RELATION", "sd"},
    {"WAR", "ss"},
    {"AT_WAR", ""},
    {"AT_WAR_WITH", "s"},
    {"ALLIED", "ss"},
    {"TRADE", "ss"},
    {"NON_AGGRESSION", "ss"},
    {"OWNED", "ss"},
    {"CONTINENT", "s"},
    {"COUNTRY_EXISTS", "s"},
    {"MANPOWER", "d"},
    {"ARMYPER_BY", "fs"},
    {"NAVALPER_BY", "fs"},
    {"AIRPER_BY", "fs"},
    {"VP", "d"},
    {"DIVISION_IN_PROV", "dds"},
    {"EVENT_OCCURRED", "s"},
    {"ALLIES_VP", "d"},
    {"AXIS_VP", "d"},
    {"COMINTERN_VP", "d"},
    {"RARE_MATERIALS", "d"},
    {"ENERGY", "d"},
    {"METAL", "d"},
    {"OIL", "d"},
    {"ARMY_SIZE", "d"},
    {"MINISTER_EXISTS", "s"},
    {"GUARANTEE", "ss"},
    {"BELLIGERENCE", "d"},
    {"BELLIGERENCE_OF", "sd"},
    {"ACCESS", "ss"},
    {"DIFFICULTY", "s"},
    {"TECH_KNOWN", "s"},
    {"OTHER_TECH_KNOWN", "ss"},
    {"SUPPLIES", "d"},
    {"NUKES", "d"},
    {"DOMESTIC", "sd"},
    {"FLAG", "s"},
    {"LOCAL_FLAG", "s"},
    {"CANCHANGEPOLICY", "sd"},
    {"HEAD_OF_STATE", "s"},
    {"HEAD_OF_GOV", "s"},
    {"IN_CABINET", "s"},
    {"RANDOM_CHANCE", "d"},
    {"INTEL_DIFF", "d"},
    {"GOV_TYPE", "s"},
    {"IDEOLOGY", "s"},
    {"LOST_VP", "ds"},
    {"LOST_NATIONAL", "ds"},
    {"LOST_IC", "ds"},
    {"GARRISON", "ds"},
    {"GARRISON_BY", "sds"},
    {"DIVISION_EXISTS", "dd"},
    {"DIVISION", "ds"},
    {"OTHER_DIVISION", "sds"},
    {"MAJOR", ""},
};

// Builds one sample value per letter, so "sds" becomes "x", 1, "x". The argument lists are written
// out by length, and three is the longest: a row with a fourth letter would need a new case,
// because the default passes only the first three.
bool Fits(const char* format, const std::string& kinds) {
  std::vector<FormatArg> args;
  // Any letter other than d or f counts as a text.
  for (char k : kinds) args.push_back(k == 'd' ? FormatArg(1) : k == 'f' ? FormatArg(1.5) : FormatArg("x"));
  switch (args.size()) {
    case 0:
      return IsFormatForArgs(format, {});
    case 1:
      return IsFormatForArgs(format, {args[0]});
    case 2:
      return IsFormatForArgs(format, {args[0], args[1]});
    default:
      return IsFormatForArgs(format, {args[0], args[1], args[2]});
  }
}

// The line break is part of the fallback text. Wrapping the result in std::string compares
// characters rather than pointers.
bool Known(const std::string& key) { return std::string(GetText(key.c_str())) != "UNKNOWN STRING WANTED\n"; }

TEST_F(TriggerTextsSample, EveryConditionHasItsLinesWithFittingConversions) {
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  std::set<std::string> made;
  // Keywords without a name are skipped, and the set merges keywords that share one.
  for (uint32_t keyword = 0; keyword < 1300; ++keyword)
    if (const char* name = TriggerKeyName(keyword)) made.insert(name);
  // AND and OR have no row in the table; their texts are checked in the last loop, as lines
  // without arguments.
  made.erase("AND");
  made.erase("OR");
  for (const std::string& name : made) EXPECT_TRUE(kArguments.count(name)) << name << " has no row here";

  for (const auto& [name, kinds] : kArguments) {
    // The negated line of MAJOR is TC_NOT_MAJOR, not TCNOT_MAJOR, so its two keys are listed by
    // hand below. The row itself stays, for the check that every name has one.
    if (name == "MAJOR") continue;
    for (const std::string& key : {"TC_" + name, "TCNOT_" + name}) {
      // Fatal, unlike the format check after it: the first missing key ends the test, while wrong
      // conversions are gathered over all rows.
      ASSERT_TRUE(Known(key)) << key;
      EXPECT_TRUE(Fits(GetText(key.c_str()), kinds)) << key << ": " << GetText(key.c_str());
    }
  }
  for (const char* key : {"TC_AND", "TC_OR", "TC_MAJOR", "TC_NOT_MAJOR", "NO_TRIGGERS_IN_GAME", "ALIGN_C",
                          "ALIGN_D", "ALIGN_F", "CON_Europe", "CATEGORY_STALINIST", "FE_DIFFI5"}) {
    EXPECT_TRUE(Known(key)) << key;
    // No kinds means no arguments, so these texts must fit an empty argument list.
    EXPECT_TRUE(Fits(GetText(key), "")) << key;
  }
}

}  // namespace
