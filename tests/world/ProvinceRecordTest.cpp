/*
 * Checks how a province's script block is read into its record and written back, and which
 * provinces a saved game writes at all. The fixture makes a new province array for each test and
 * works on province 12, with an area set because building entries and saved state depend on it.
 * Blocks are given to Load without their opening brace, as the reader has already passed it. The
 * round trips load a block, write it, load the result into province 20 and write again; apart from
 * the id the two texts must be equal.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/KeywordIds.h"
#include "military/ScriptTestSupport.h"
#include "rules/Construction.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {

class ProvinceRecordTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    CreateProvinceArray();
    p = GetProvince(12);
    // With area 0 the record drops building entries and reports no saved state.
    p->area = 3;
  }
  void TearDown() override {
    DestroyProvinceArray();
    ScriptTest::TearDown();
  }
  Province* p = nullptr;
};

TEST_F(ProvinceRecordTest, ManpowerAbove100IsRefused) {
  // Only manpower has the upper limit of 100; a negative maximum is taken as it stands.
  ASSERT_EQ(p->Load(Reader("manpower = 100 max_manpower = -3 }")), 0);
  EXPECT_EQ(p->manpower, 100);
  EXPECT_EQ(p->max_manpower, -3);
  // Caught by hand, not with EXPECT_THROW, because the message is checked too.
  try {
    p->Load(Reader("manpower = 101 }"));
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Out of range Manpower"), std::string::npos);
  }
  // id is the section's: a second one inside the block is refused.
  EXPECT_THROW(p->Load(Reader("id = 4 }")), std::runtime_error);
}

TEST_F(ProvinceRecordTest, BuildingEntriesAddLevelsWithinTheKindsLimits) {
  struct Case {
    const char* block;
    int32_t kind;
    float base, level;    // before
    float wantBase, wantLevel;
  };
  // The number is added to both levels, not put in their place: base 4 + 2 = 6 and current 3 + 2 =
  // 5. Industry is held to 0 to 100 and infrastructure to 0 to 1.
  const Case cases[] = {
      {"ic = 2 }", kIndustry, 4, 3, 6, 5},
      {"ic = 200 }", kIndustry, 4, 3, 100, 100},
      {"infra = -5 }", kInfrastructure, 0.5f, 0.5f, 0, 0},
      {"infra = 1 }", kInfrastructure, 0, 0, 1, 1},  // a fresh slot: 0.001 + 1 caps at 1
  };
  for (const Case& c : cases) {
    if (c.base > 0) {
      ProvinceImprovement* i = NewImprovement(c.kind);
      i->SetKind(c.kind);
      i->baseLevel = c.base;
      i->currentLevel = c.level;
      p->SetImprovement(c.kind, i);
    } else {
      // Clears what the case before left in the slot, so Load has to make the building itself.
      p->SetImprovement(c.kind, nullptr);
    }
    ASSERT_EQ(p->Load(Reader(c.block)), 0) << c.block;
    EXPECT_EQ(p->GetImprovement(c.kind)->GetKind(), c.kind) << c.block;
    EXPECT_FLOAT_EQ(p->GetImprovement(c.kind)->baseLevel, c.wantBase) << c.block;
    EXPECT_FLOAT_EQ(p->GetImprovement(c.kind)->currentLevel, c.wantLevel) << c.block;
  }
  // Without an area the entry is dropped.
  Province* bare = GetProvince(13);
  // Tries both forms of a building entry, the plain number and the block. Load still succeeds, and
  // the slots keep kind 0.
  ASSERT_EQ(bare->Load(Reader("ic = 5 landfort = { type = landfort size = 2 } }")), 0);
  EXPECT_EQ(bare->GetImprovement(kIndustry)->GetKind(), 0);
  EXPECT_EQ(bare->GetImprovement(kLandFort)->GetKind(), 0);
}

TEST_F(ProvinceRecordTest, MaximaFollowTheOutputsAndWordsAreMapped) {
  // max_oil comes after oil and is lower, yet the maximum ends at 5: it may not lie below the
  // output. The risk 2.9 is cut to 2.
  ASSERT_EQ(p->Load(Reader("oil = 5 max_oil = 3 weather = snowing terrain = \"ocean\" province_revoltrisk = 2.9 }")), 0);
  EXPECT_FLOAT_EQ(p->max_oil, 5.0f);
  EXPECT_EQ(p->weather, 3);
  EXPECT_EQ(p->terrain, 8);
  EXPECT_EQ(p->province_revoltrisk, 2);
  // An unknown weather or terrain word changes nothing.
  ASSERT_EQ(p->Load(Reader("weather = foo terrain = swamp terrain = 4 }")), 0);
  EXPECT_EQ(p->weather, 3);
  EXPECT_EQ(p->terrain, 8);
}

TEST_F(ProvinceRecordTest, SeaProvincesWriteNoTerrainOrBuildings) {
  ProvinceImprovement* fort = NewImprovement(kCoastalFort);
  fort->SetKind(kCoastalFort);
  fort->baseLevel = 2;
  p->SetImprovement(kCoastalFort, fort);
  p->terrain = 2;
  std::string written = WrittenAndReleased(p->ToScriptNode());
  EXPECT_NE(written.find("terrain = \"mountain\""), std::string::npos) << written;
  EXPECT_NE(written.find("coastalfort"), std::string::npos) << written;
  // The fort is still in its slot; the sea terrain alone keeps it and the terrain word out of the
  // text.
  ASSERT_EQ(p->Load(Reader("terrain = ocean }")), 0);
  written = WrittenAndReleased(p->ToScriptNode());
  EXPECT_EQ(written.find("terrain"), std::string::npos) << written;
  EXPECT_EQ(written.find("coastalfort"), std::string::npos) << written;
}

TEST_F(ProvinceRecordTest, WhichProvincesASavedGameWrites) {
  EXPECT_FALSE(p->HasSavedState());
  p->convoy.year = 1940;  // a convoy date alone is not saved
  EXPECT_FALSE(p->HasSavedState());
  p->weather = 2;
  EXPECT_TRUE(p->HasSavedState());
  p->hidden = 1;  // out of play
  EXPECT_FALSE(p->HasSavedState());
  p->hidden = 0;
  p->area = 0;
  EXPECT_FALSE(p->HasSavedState());
  p->area = 3;
  // Takes the weather away again, so that the building alone has to make the province worth
  // saving.
  p->weather = 0;
  ProvinceImprovement* ic = NewImprovement(kIndustry);
  ic->SetKind(kIndustry);
  p->SetImprovement(kIndustry, ic);
  EXPECT_TRUE(p->HasSavedState());
  // A river or lake is not saved even though it has a building.
  p->terrain = kTerrainRiver;
  EXPECT_FALSE(p->HasSavedState());
}

TEST_F(ProvinceRecordTest, EveryEntryRoundTripsByteForByte) {
  // The maximum read is 2.5. Being below this base it has to be written, or a reload would bring
  // back another value.
  p->base_oil = 4;
  const std::string block =
      "nationalism = { year = 1936 month = march day = 1 hour = 0 } points = 3 manpower = 7 max_manpower = 9 "
      "oil = 2.5 metal = 1 rarematerialspool = 1 energypool = 2 metalpool = 3 oilpool = 4 supplypool = 5 "
      "province_revoltrisk = 3 weather = muddy terrain = \"forest\" "
      "ic = { type = ic location = 12 size = 3 current_size = 2 } infra = { type = infra location = 12 "
      "size = 0.5 current_size = 0.5 } "
      "construction = { action = 1 province = 12 flags = 1 startdate = { year = 1936 month = may day = 2 hour = 3 } "
      "enddate = { year = 1937 month = may day = 2 hour = 3 } x = 100 y = 200 } }";
  ASSERT_EQ(p->Load(Reader(block)), 0);
  EXPECT_EQ(p->constructions.GetCount(), 1u);
  EXPECT_FLOAT_EQ(p->max_oil, 2.5f);  // the maximum is raised to the output read
  const std::string first = WrittenAndReleased(p->ToScriptNode());
  EXPECT_NE(first.find("max_oil"), std::string::npos) << first;  // below the base oil
  Province* copy = GetProvince(20);
  copy->area = 3;
  // Set as in the first record, since it decides whether max_oil is written.
  copy->base_oil = 4;
  std::string inside = Inside(first);
  inside = inside.substr(inside.find("nationalism"));  // the section reader takes the id
  ASSERT_EQ(copy->Load(Reader(inside)), 0);
  std::string second = WrittenAndReleased(copy->ToScriptNode());
  // Replaces the first match, the record's own id; 7 is the length of "id = 20". The locations
  // inside the building blocks were read as 12 and stay so.
  second.replace(second.find("id = 20"), 7, "id = 12");
  EXPECT_EQ(second, first);
}

TEST_F(ProvinceRecordTest, ACutBlockEnds) {
  // The text ends inside the nested block with both braces open. Load must stop at the end of the
  // text and keep the points read before it.
  EXPECT_EQ(p->Load(Reader("points = 4 construction = { action = 1 ")), 0);
  EXPECT_EQ(p->points, 4);
}

// A building block's type word never changes the building its key names: read, write and
// read give the same province.
TEST_F(ProvinceRecordTest, ABuildingBlockKeepsTheKindOfItsKey) {
  // The type word is unknown, absent, or that of another building.
  for (const char* block : {"infra = { type = foo size = 0.5 current_size = 0.5 } }",
                            "infra = { size = 0.5 current_size = 0.5 } }",
                            "infra = { type = ic size = 0.5 current_size = 0.5 } }"}) {
    SCOPED_TRACE(block);
    DestroyProvinceArray();
    CreateProvinceArray();
    // The old record went with its array, so the pointer has to be fetched again.
    p = GetProvince(12);
    p->area = 3;
    ASSERT_EQ(p->Load(Reader(block)), 0);
    const ProvinceImprovement* infra = p->GetImprovement(kInfrastructure);
    ASSERT_NE(infra, nullptr);
    EXPECT_EQ(infra->GetKind(), kInfrastructure);
    const std::string first = WrittenAndReleased(p->ToScriptNode());
    EXPECT_NE(first.find("infra = "), std::string::npos) << first;
    Province* copy = GetProvince(20);
    copy->area = 3;
    std::string inside = Inside(first);
    // Skips the id entry, which Load refuses inside a block.
    inside = inside.substr(inside.find("id = 12") + 7);
    ASSERT_EQ(copy->Load(Reader(inside)), 0);
    std::string second = WrittenAndReleased(copy->ToScriptNode());
    second.replace(second.find("id = 20"), 7, "id = 12");
    EXPECT_EQ(second, first);
  }
}

}  // namespace
