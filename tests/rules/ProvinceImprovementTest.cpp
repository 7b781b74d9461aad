/*
 * Checks the record of one kind of building in a province: its script words, the limits on its
 * levels, its script block, daily repair, description and costs. Tests either change a province
 * through AddImprovementAmount and AddFinishedBuilding and read the levels back from it, or load a
 * lone record from text through Reader. A record has a built and a working level, and both loading
 * and repair are checked for keeping the working one from passing the built one. The province
 * array and the parse error exit are global, so the fixture sets them for each test and takes them
 * down in reverse order.
 */
#include "rules/ProvinceImprovement.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "world/Province.h"

namespace {

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class ProvinceImprovementTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
    CreateProvinceArray(20);
    land = GetProvince(5);
    land->terrain = 0;
  }
  void TearDown() override {
    DestroyProvinceArray();
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  // Gives a reader over the text, which begins after the block's opening brace. The reader works
  // through a pointer to the file, so the fixture keeps both. A second call frees the former file
  // and overwrites the reader, so only the latest text can be read.
  ScriptReader& Reader(const std::string& text) {
    Put("in.txt", text);
    file = std::make_unique<ScriptFile>("in.txt", "r");
    reader = ScriptReader(file.get());
    return reader;
  }

  Province* land = nullptr;
  std::unique_ptr<ScriptFile> file;
  ScriptReader reader;
};

TEST_F(ProvinceImprovementTest, KindsKeysAndMaxima) {
  struct Case {
    int32_t kind;
    uint32_t blockKey, typeWord;
    float max;
  };
  for (const Case& c : {Case{1, KW_ic, KW_ic, 100.0f}, Case{2, KW_coastalfort, KW_coastal_fort, 10.0f},
                        Case{4, KW_anti_air, KW_flak, 10.0f}, Case{5, KW_infra, KW_infrastructure, 1.0f},
                        Case{10, KW_rocket_test, KW_rocket_test, 10.0f}}) {
    EXPECT_EQ(ImprovementKindToBlockKey(c.kind), c.blockKey) << c.kind;
    EXPECT_EQ(ImprovementKindFromBlockKey(c.blockKey), c.kind) << c.kind;
    EXPECT_EQ(ImprovementKindFromTypeWord(c.typeWord), c.kind) << c.kind;
    EXPECT_FLOAT_EQ(GetImprovementMaxLevel(c.kind), c.max) << c.kind;
  }
  // The type word flak is kind 4, though its block key is anti_air.
  EXPECT_EQ(ImprovementKindFromTypeWord(KW_flak), 4);
  // A word the lookup does not know gives kind 0, and kind 0 in turn has the type word ic, the
  // maximum 100 and no name.
  EXPECT_EQ(ImprovementKindFromBlockKey(KW_flak), 0);
  EXPECT_EQ(ImprovementKindToTypeWord(0), static_cast<uint32_t>(KW_ic));
  EXPECT_FLOAT_EQ(GetImprovementMaxLevel(0), 100.0f);
  EXPECT_FLOAT_EQ(GetImprovementMaxLevel(11), 100.0f);
  EXPECT_EQ(GetImprovementName(0), nullptr);
}

TEST_F(ProvinceImprovementTest, ReactorNeverWorksBelowAThousandth) {
  // Kinds 9 and 10 have a working level of 0.001 as soon as the kind is set; kind 8 starts at 0.
  for (int32_t kind : {9, 10}) {
    ProvinceImprovement record;
    record.SetKind(kind);
    EXPECT_FLOAT_EQ(record.currentLevel, 0.001f) << kind;
  }
  ProvinceImprovement radar;
  radar.SetKind(8);
  EXPECT_FLOAT_EQ(radar.currentLevel, 0.0f);
}

TEST_F(ProvinceImprovementTest, InfrastructureIsNeverDeleted) {
  AddImprovementAmount(*land, 5, 50.0f);  // hundredths
  EXPECT_FLOAT_EQ(land->GetBaseInfrastructure(), 0.5f);
  // 0.5 less 0.8 stops at 0 and the record stays. Kind 3 below differs: 4 and 20 more are held to
  // 10, and taking 10 away leaves the shared empty record in its place.
  AddImprovementAmount(*land, 5, -80.0f);
  EXPECT_NE(land->GetImprovement(5), ProvinceImprovement::GetEmpty());
  EXPECT_FLOAT_EQ(land->GetBaseInfrastructure(), 0.0f);
  AddImprovementAmount(*land, 3, 4.0f);
  EXPECT_EQ(land->GetImprovement(3)->province, 5u);
  AddImprovementAmount(*land, 3, 20.0f);
  EXPECT_FLOAT_EQ(land->GetBaseLandFortLevel(), 10.0f);
  AddImprovementAmount(*land, 3, -10.0f);
  EXPECT_EQ(land->GetImprovement(3), ProvinceImprovement::GetEmpty());
  AddImprovementAmount(*land, 6, 1.0f);
  EXPECT_TRUE(land->GetImprovement(6)->IsAirBase());
  AddImprovementAmount(*land, 7, 1.0f);
  EXPECT_TRUE(land->GetImprovement(7)->IsNavalBase());
}

TEST_F(ProvinceImprovementTest, LevelsBelowNothingInABlockReadAsNothing) {
  struct Case {
    const char* block;
    float base, current;
  } cases[] = {
      {"type = flak size = -2 current_size = -2", 0.0f, 0.0f},
      {"type = flak size = 2 current_size = -1", 2.0f, 0.0f},
      {"type = flak size = -3 current_size = 1", 1.0f, 1.0f},
      {"type = flak size = 1.5 current_size = 0.5", 1.5f, 0.5f},
  };
  // Negative levels end as 0, and a built level below the working one ends equal to it: sizes -3
  // and 1 read as 1 and 1, while 2 and -1 read as 2 and 0.
  for (const Case& c : cases) {
    ProvinceImprovement read;
    EXPECT_EQ(read.Load(Reader(std::string(c.block) + " }")), 0) << c.block;
    EXPECT_FLOAT_EQ(read.baseLevel, c.base) << c.block;
    EXPECT_FLOAT_EQ(read.currentLevel, c.current) << c.block;
  }
}

TEST_F(ProvinceImprovementTest, BlocksReadBackAndRaiseTheBuiltLevel) {
  ProvinceImprovement read;
  EXPECT_EQ(read.Load(Reader("type = flak id = { type = 9 id = 3 } location = 12 size = 2 current_size = 3 "
                             "colour = red }")),
            0);
  EXPECT_EQ(read.GetKind(), 4);
  EXPECT_EQ(read.province, 12u);
  EXPECT_FLOAT_EQ(read.baseLevel, 3.0f);
  EXPECT_FLOAT_EQ(read.currentLevel, 3.0f);

  ScriptBlockNode* block = read.Save();
  // The block is reference counted: this reference keeps it through the write, and Release gives
  // it up.
  block->AddRef();
  ASSERT_EQ(block->GetChildCount(), 4);
  EXPECT_EQ(block->children.GetAt(0)->GetKeyword(), KW_type);
  // Saved under the type word flak, not the block key anti_air, because the type line is read back
  // by type word.
  EXPECT_EQ(block->children.GetAt(0)->GetValue()->GetKeyword(), KW_flak);
  ScriptFileRef out;
  out.Open("out.txt", "w");
  block->Write(out, 0);
  out.Close();
  block->Release();
  std::string text = Get("out.txt");
  // Load starts after the opening brace, so the text up to and including it is cut off.
  text = text.substr(text.find('{') + 1);
  ProvinceImprovement again;
  again.Load(Reader(text));
  EXPECT_EQ(again.GetKind(), 4);
  EXPECT_EQ(again.province, 12u);
  EXPECT_FLOAT_EQ(again.baseLevel, 3.0f);
  EXPECT_FLOAT_EQ(again.currentLevel, 3.0f);
}

TEST_F(ProvinceImprovementTest, RepairEachDayFollowsInfrastructure) {
  struct Case {
    float infrastructure;
    float expected;  // working industry after a day, built 30, working 10
  };
  for (const Case& c : {Case{0.0f, 10.1f}, Case{1.0f, 11.1f}}) {
    // Without this the second row would add to the first, and industry would be built to 60
    // instead of 30.
    land->SetImprovement(1, nullptr);
    land->SetImprovement(5, nullptr);
    AddImprovementAmount(*land, 5, c.infrastructure * 100.0f);
    AddImprovementAmount(*land, 1, 30.0f);
    land->GetImprovement(1)->currentLevel = 10.0f;
    land->RepairImprovements();
    EXPECT_NEAR(land->GetIndustry(), c.expected, 1e-4f) << c.infrastructure;
  }
  // Never past the built level.
  land->GetImprovement(1)->currentLevel = 29.9f;
  // Infrastructure is still full from the last row, so a day would add 1.1 and reach 31.0; the
  // built 30 stops it.
  land->RepairImprovements();
  EXPECT_FLOAT_EQ(land->GetIndustry(), 30.0f);
  // Sea provinces do not repair.
  Province* sea = GetProvince(6);
  sea->terrain = 8;
  AddImprovementAmount(*sea, 7, 4.0f);
  sea->GetImprovement(7)->currentLevel = 1.0f;
  sea->RepairImprovements();
  EXPECT_FLOAT_EQ(sea->GetImprovement(7)->currentLevel, 1.0f);
}

TEST_F(ProvinceImprovementTest, AntiAirDescriptionTakesOnlyItsNumberFromTheText) {
  // A stray conversion in the data's text is copied, never handed an argument.
  Put("texts.csv", "QORPP_AA;Flak;\r\nAA_POWER; %s at %.1f%%;\r\n");
  TheTextDatabase.LoadFile("texts.csv", 0);
  Country holder(9);
  holder.AA_efficiency = 0.5f;
  land->controller = &holder;
  AddImprovementAmount(*land, 4, 2.0f);
  land->GetImprovement(4)->currentLevel = 1.5f;
  // The number is the controller's efficiency as a percentage, 0.5 giving 50.0.
  EXPECT_STREQ(land->GetImprovement(4)->Describe(), "Flak\n1.50/2.00 %s at 50.0%");
  // The holder is a local that ends with this test, before the province array is destroyed.
  land->controller = nullptr;
  TheTextDatabase.ClearAll();
}

TEST_F(ProvinceImprovementTest, BuildingCosts) {
  Put("db/building_costs.txt",
      "ic = { cost = 45.5 buildtime = 300 manpower = 2 size = 1 }\n"
      "infra = { cost = 8 buildtime = 120 manpower = 0.5 size = 0.1 }\n"
      "landfort = { cost = 9 buildtime = 150 manpower = 1 size = 1 }\n");
  ReadBuildingCosts();
  EXPECT_FLOAT_EQ(GetBuildingCost(1), 45.5f);
  EXPECT_EQ(GetBuildingTime(1), 300);
  EXPECT_FLOAT_EQ(GetBuildingManpower(5), 0.5f);
  EXPECT_FLOAT_EQ(GetBuildingSize(5), 0.1f);
  EXPECT_FLOAT_EQ(GetBuildingCost(12), 0.0f);
  // A finished fort adds the building size, up to the maximum.
  AddImprovementAmount(*land, 3, 9.5f);
  // 9.5 and the size 1 read for landfort make 10.5, which is held to 10.
  AddFinishedBuilding(*land, 3);
  EXPECT_FLOAT_EQ(land->GetBaseLandFortLevel(), 10.0f);
  Put("db/building_costs.txt", "ic = { cost = 1 colour = 2 }\n");
  try {
    ReadBuildingCosts();
    // Reached only when the unknown key colour raised no error.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Unknown Type in building_costs.txt"), std::string::npos);
  }
}

}  // namespace
