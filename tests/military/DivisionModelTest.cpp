/*
 * Checks that division models and a country's upgrade templates survive a trip through script
 * text, and that bad text is refused. A case hands a text to Load through Reader, turns the result
 * of Save back into text, loads that into a fresh object and compares the two with
 * ExpectSameRecord. The texts have no opening brace because Load starts inside the block and stops
 * at the closing one. The error cases rely on the test's parse error handler, which throws instead
 * of ending the program.
 */
#include "military/DivisionModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ScriptTestSupport.h"
#include "core/KeywordIds.h"
#include "country/UpgradeTemplates.h"

namespace {

using qortest::ScriptTest;
using Model = std::unique_ptr<DivisionModel>;

// Every field a reader can set, compared one by one.
void ExpectSameRecord(const DivisionModel& a, const DivisionModel& b, const std::string& where) {
  // Compared apart from the rest because it is an integer and can't join the array of pointers to
  // float members.
  EXPECT_EQ(a.buildtime, b.buildtime) << where;
  // A new float field has to be added here, or a Save that drops it goes unnoticed. Failures name
  // the position counted from 0, so field 7 is airattack.
  const float DivisionModel::*fields[] = {
      &DivisionModel::cost, &DivisionModel::manpower, &DivisionModel::maxspeed, &DivisionModel::supplyconsumption,
      &DivisionModel::fuelconsumption, &DivisionModel::defaultorganisation, &DivisionModel::morale,
      &DivisionModel::airattack, &DivisionModel::airdefence, &DivisionModel::upgrade_time_factor,
      &DivisionModel::upgrade_cost_factor, &DivisionModel::defensiveness, &DivisionModel::toughness,
      &DivisionModel::softness, &DivisionModel::suppression, &DivisionModel::softattack, &DivisionModel::hardattack,
      &DivisionModel::transportweight, &DivisionModel::speed_cap_art, &DivisionModel::speed_cap_eng,
      &DivisionModel::speed_cap_aa, &DivisionModel::speed_cap_at, &DivisionModel::surfacedetectioncapability,
      &DivisionModel::airdetectioncapability, &DivisionModel::subdetectioncapability, &DivisionModel::visibility,
      &DivisionModel::seadefence, &DivisionModel::seaattack, &DivisionModel::subattack, &DivisionModel::convoyattack,
      &DivisionModel::shorebombardment, &DivisionModel::transportcapability, &DivisionModel::range,
      &DivisionModel::distance, &DivisionModel::surfacedefence, &DivisionModel::strategicattack,
      &DivisionModel::navalattack, &DivisionModel::airRangeLimit};
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_FLOAT_EQ(a.*fields[i], b.*fields[i]) << where << " field " << i;
}

// The closing space matters, since the class keys are appended directly. The fractions are exact
// in binary, so writing them as text need not lose anything.
const char* const kCommon =
    "cost = 8.5 buildtime = 120 manpower = 1.25 maxspeed = 4 supplyconsumption = 1.5 fuelconsumption = 0.75 "
    "defaultorganisation = 30 morale = 45 airattack = 1 airdefence = 2 upgrade_time_factor = 0.5 "
    "upgrade_cost_factor = 0.25 ";

// The type picks the model class through NewDivisionModelForType, and the keys must be ones that
// class accepts: an unknown key is a parse error, not a skipped entry.
struct ClassCase {
  const char* name;
  int32_t type;
  std::string keys;
};

const ClassCase kClasses[] = {
    {"land", 0,
     "defensiveness = 7 toughness = 5 softness = 80 suppression = 1 softattack = 4 hardattack = 0.5 "
     "transportweight = 10 speed_cap_art = 5 speed_cap_eng = 6 speed_cap_aa = 3 speed_cap_at = 2 "},
    {"air", 13,
     "softattack = 1 hardattack = 0.5 surfacedetectioncapability = 2 airdetectioncapability = 3 "
     "transportcapability = 1.5 range = 800 surfacedefence = 4 strategicattack = 0.25 navalattack = 0.75 "},
    {"naval", 21,
     "surfacedetectioncapability = 2 airdetectioncapability = 1 subdetectioncapability = 0.5 visibility = 60 "
     "seadefence = 12 seaattack = 10 subattack = 0.25 convoyattack = 3 shorebombardment = 4 "
     "transportcapability = 2 range = 3000 distance = 1500 "},
};

class DivisionModelTest : public ScriptTest {};

TEST_F(DivisionModelTest, EveryClassReadsBackEqualAfterSave) {
  for (const ClassCase& c : kClasses) {
    Model read(NewDivisionModelForType(c.type));
    EXPECT_EQ(read->Load(Reader(std::string(kCommon) + c.keys + "}")), 0);
    // Checked against the literals because two models that both ignored their text would still
    // compare equal.
    EXPECT_FLOAT_EQ(read->cost, 8.5f) << c.name;
    EXPECT_EQ(read->buildtime, 120) << c.name;
    // Has to be a new model: loading into the first one would hide a key that Save left out.
    Model again(NewDivisionModelForType(c.type));
    again->Load(Reader(Inside(WrittenAndReleased(read->Save()))));
    ExpectSameRecord(*read, *again, c.name);
  }
}

// Loading range fills airRangeLimit as well, so code that builds an air model by hand must set
// both to match a loaded one.
TEST_F(DivisionModelTest, AirRangeIsKeptTwice) {
  Model air(NewDivisionModelForType(13));
  air->Load(Reader("range = 800 }"));
  EXPECT_FLOAT_EQ(air->range, 800.0f);
  EXPECT_FLOAT_EQ(air->airRangeLimit, 800.0f);
}

TEST_F(DivisionModelTest, LastOfRepeatedKeysWinsAndCutBlocksEnd) {
  Model land(NewDivisionModelForType(0));
  // The second cost replaces the first, and the closing brace ends the block, so the 9 behind it
  // is never read.
  land->Load(Reader("cost = 3 cost = 5 } cost = 9"));
  EXPECT_FLOAT_EQ(land->cost, 5.0f);
  // A block cut by the end of input ends the read.
  Model cut(NewDivisionModelForType(0));
  // Here maxspeed has no value and the block no closing brace; Load still returns 0 and keeps the
  // cost read before the cut.
  EXPECT_EQ(cut->Load(Reader("cost = 2 maxspeed = ")), 0);
  EXPECT_FLOAT_EQ(cut->cost, 2.0f);
  // A value that is no number reads as 0.
  Model word(NewDivisionModelForType(0));
  word->Load(Reader("cost = much }"));
  EXPECT_FLOAT_EQ(word->cost, 0.0f);
}

TEST_F(DivisionModelTest, UnknownKeysEndTheProgramWithTheClassMessage) {
  struct Case {
    int32_t type;
    const char* key;
    const char* message;
  };
  // Each key is a real one that belongs to another class, which shows that the check is made per
  // class and not against one common list.
  for (const Case& c : {Case{0, "range", "Unknown Type in LandDivision"},
                        Case{13, "seaattack", "Unknown Type in AirDivision"},
                        Case{21, "softattack", "Unknown Type in NavalDivision"}}) {
    Model m(NewDivisionModelForType(c.type));
    try {
      m->Load(Reader(std::string(c.key) + " = 1 }"));
      // Reached only if Load accepted the key.
      ADD_FAILURE() << c.key;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Without a handler a parse error ends the process with code 1. This comes after the loop
  // because the cases there need the handler that throws.
  SetParseErrorExit(nullptr);
  Model m(NewDivisionModelForType(0));
  ScriptReader& reader = Reader("range = 1 }");
  // The statement runs in a child process, so the exit doesn't take the test program down.
  EXPECT_EXIT(m->Load(reader), ::testing::ExitedWithCode(1), "");
}

TEST_F(DivisionModelTest, SaveWritesTheKnownOrderThenTheKeysOnceLeftOut) {
  LandDivision land;
  land.speed_cap_art = 5.0f;
  EXPECT_NE(WrittenAndReleased(land.Save()).find("speed_cap_art = 5"), std::string::npos);
  LandDivision costed;
  costed.buildtime = 120;
  costed.cost = 8.5f;
  ScriptBlockNode* block = costed.Save();
  // Holds a reference while the children are looked at; first and second belong to the block and
  // must not be used after the Release below.
  block->AddRef();
  // Only the two fields that were set are written; those still at their defaults produce no node.
  ASSERT_EQ(block->GetChildCount(), 2);
  ScriptNode* first = block->children.GetAt(0);
  ScriptNode* second = block->children.GetAt(1);
  EXPECT_EQ(first->GetKeyword(), KW_buildtime);
  // The node kind follows the field's type: buildtime is written as an integer, cost as a float.
  EXPECT_EQ(first->GetValue()->kind, static_cast<uint32_t>(SNK_INT));
  EXPECT_EQ(first->GetValue()->GetInt(), 120);
  EXPECT_EQ(second->GetKeyword(), KW_cost);
  EXPECT_EQ(second->GetValue()->kind, static_cast<uint32_t>(SNK_FLOAT));
  EXPECT_FLOAT_EQ(second->GetValue()->GetFloat(), 8.5f);
  block->Release();
  AirDivision air;
  air.morale = 3.0f;
  air.range = 400.0f;
  EXPECT_NE(WrittenAndReleased(air.Save()).find("range = 400"), std::string::npos);
}

TEST_F(DivisionModelTest, UpgradeTemplatesReadBackEqualAfterSave) {
  UpgradeTemplates saved;
  saved.GetDivisionTemplate(0)->defaultorganisation = -40.0f;
  saved.GetDivisionTemplate(0)->speed_cap_art = 1.0f;
  saved.GetDivisionTemplate(30)->transportcapability = 2.0f;
  // Both fields are set because Load fills both from the one range key; with range alone the copy
  // read back would hold 150 in airRangeLimit and the original would not.
  saved.GetDivisionTemplate(13)->range = saved.GetDivisionTemplate(13)->airRangeLimit = 150.0f;
  saved.GetBrigadeTemplate(15)->range = saved.GetBrigadeTemplate(15)->airRangeLimit = 100.0f;
  saved.GetBrigadeTemplate(14)->seaattack = 3.0f;
  EXPECT_EQ(saved.GetDivisionTemplate(21)->type, 21);
  UpgradeTemplates read;
  EXPECT_EQ(read.Load(Reader(Inside(WrittenAndReleased(saved.Save())))), 0);
  // Walks every type, not just the changed ones, so a value loaded into the wrong template shows
  // up too.
  for (int32_t t = 0; t < kDivisionTypeCount; ++t)
    ExpectSameRecord(*saved.GetDivisionTemplate(t), *read.GetDivisionTemplate(t), DivisionTypeToKeyword(t));
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t)
    ExpectSameRecord(*saved.GetBrigadeTemplate(t), *read.GetBrigadeTemplate(t), BrigadeTypeToKeyword(t));
  EXPECT_EQ(read.GetDivisionTemplate(31), nullptr);
  try {
    // No division type has this keyword, so the template reader itself reports the error, with its
    // own message.
    read.Load(Reader("fighter = { } }"));
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Parse error in country division upgrade templates!"), std::string::npos);
  }
}

}  // namespace
