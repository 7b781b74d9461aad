// Scenario provinces: effective sizes from the world's table and the overrides, changes
// written back as the smallest override, and default provinces for new units.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "ScenarioTestUtil.h"
#include "UnitClasses.h"
#include "World.h"

namespace fs = std::filesystem;

namespace {

// Province 18 of the sample has infrastructure 50, no ic and no oil; the tests give the
// world's row (in memory) ic 4 and oil 3.
constexpr int kProvince = 18;

// The scenario is written and loaded anew for each test, while the world is shared. A test that
// changed the world's row would alter the results of the tests after it.
class Provinces : public ::testing::Test {
 protected:
  // The world loads once for all tests: it is only read.
  static void SetUpTestSuite() {
    world = new TWorld(nullptr);
    ASSERT_EQ(world->Load(edtest::kSample.string()), 0);
    TCsvObject* row = world->GetProvince(kProvince);
    ASSERT_NE(row, nullptr);
    // Confirms the sample's value first, so a changed sample fails here and not in the sums
    // further down.
    ASSERT_EQ(row->GetCellInt(9), 50);
    row->SetCellInt(14, 4);
    row->SetCellInt(16, 3);
  }
  static void TearDownTestSuite() {
    delete world;
    world = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(world, nullptr);
    dir = qortest::FreshDir();
    // Province 18 has no entry, so Override starts as null. Provinces 4 and 5 show the two ways of
    // writing a building, a plain value and an object with both sizes.
    edtest::WriteFile(dir / "scenarios" / "prov.kqg",
                      "globaldata = { startdate = { year = 1936 month = january day = 0 } }\n"
                      "province = { id = 4 air_base = 2 }\n"
                      "province = { id = 5 air_base = { size = 1 current_size = 0.5 } naval_base = 1 }\n"
                      "country = { tag = GER capital = 1 ownedprovinces = { 2 3 4 } controlledprovinces = { 5 } }\n"
                      "country = { tag = ITA ownedprovinces = { } controlledprovinces = { 7 6 } }\n"
                      "country = { tag = ENG }\n");
    ASSERT_EQ(scenario.Load(dir.string() + "/", "prov"), 0);
  }
  // Looks the entry up on every call, because an update can create it or delete it; a pointer kept
  // across an update could be stale.
  TTxtObject* Override() { return scenario.FindProvince(kProvince); }
  static TWorld* world;
  fs::path dir;
  TScenario scenario{nullptr};
};

TWorld* Provinces::world = nullptr;

}  // namespace

TEST_F(Provinces, InfrastructureRaisedTo55PercentIsWrittenToATenth) {
  // Sizes are passed in thousandths: the world's 50 percent is 50000 here and 0.5 in the scenario
  // file.
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdInfra, bsMaximum), 50000);
  EXPECT_EQ(scenario.BuildingSize(nullptr, kProvince, bdInfra, bsMaximum), 0);
  EXPECT_EQ(Override(), nullptr);
  scenario.UpdateBuildingSize(55000, world, kProvince, bdInfra, bsMaximum);
  ASSERT_NE(Override(), nullptr);
  // 55000 would be 0.55 in the file, but infrastructure is kept to one decimal, so 0.6 is written
  // and 60000 is read back.
  EXPECT_EQ(Override()->GetSubValue("infra", "size"), "0.6");
  // The current size is written along with the raised maximum, so it stays at the world's 50
  // percent.
  EXPECT_EQ(Override()->GetSubValue("infra", "current_size"), "0.5");
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdInfra, bsMaximum), 60000);
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdInfra, bsCurrent), 50000);
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdInfra, bsDatabase), 50000);
  // Back to the world's value: nothing is left to override.
  scenario.UpdateBuildingSize(50000, world, kProvince, bdInfra, bsMaximum);
  EXPECT_EQ(Override(), nullptr);
  EXPECT_EQ(scenario.FindProvince(kProvince), nullptr);
}

TEST_F(Provinces, IcAdditionIsAPlainValueDroppedAtZero) {
  scenario.UpdateBuildingSize(2000, world, kProvince, bdIC, bsAddition);
  ASSERT_NE(Override(), nullptr);
  EXPECT_EQ(Override()->GetValue("ic", 0), "2");
  // The world's 4 plus the override's 2; for ic the scenario stores only the difference.
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdIC, bsMaximum), 6000);
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdIC, bsAddition), 2000);
  const int provinces = scenario.GetInt(1);
  scenario.UpdateBuildingSize(0, world, kProvince, bdIC, bsAddition);
  EXPECT_EQ(Override(), nullptr);
  // The province entry held nothing but the ic, so it goes altogether and the count falls by one.
  EXPECT_EQ(scenario.GetInt(1), provinces - 1);
  // Never below nothing.
  scenario.UpdateBuildingSize(-100000, world, kProvince, bdIC, bsAddition);
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdIC, bsMaximum), 0);
  // The addition is cut to -4, which just cancels the world's 4.
  EXPECT_EQ(Override()->GetValue("ic", 0), "-4");
  // Sizes past the range of an int are held at its end.
  scenario.UpdateBuildingSize(INT_MAX, world, kProvince, bdIC, bsAddition);
  // The expression is INT_MAX taken apart: 2147483 * 1000 + 647. Adding the world's 4000 has to
  // stop there and not overflow.
  EXPECT_EQ(scenario.BuildingSize(world, kProvince, bdIC, bsMaximum), INT_MAX / 1000 * 1000 + 647);
}

TEST_F(Provinces, OtherBuildingsStopAtTenAndKeepCurrentSizes) {
  EXPECT_EQ(scenario.AirbaseSize(5, false), 1000);
  EXPECT_EQ(scenario.AirbaseSize(5, true), 500);
  // A plain value stands for the maximum and the current size alike.
  EXPECT_EQ(scenario.AirbaseSize(4, true), 2000);
  scenario.UpdateBuildingSize(25000, world, 4, bdAirBase, bsCurrent);
  // 25 is cut to 10. A current size above the old maximum of 2 lifts the maximum too, and as both
  // are then equal the plain form is enough.
  EXPECT_EQ(scenario.FindProvince(4)->GetValue("air_base", 0), "10");
  scenario.UpdateBuildingSize(3000, world, 4, bdAirBase, bsMaximum);
  // Lowering the maximum to 3 pulls the current size down with it, so one value still serves.
  EXPECT_EQ(scenario.FindProvince(4)->GetValue("air_base", 0), "3");
}

TEST_F(Provinces, ResourceOverridesAndPools) {
  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrOil, bsMaximum), 3000);
  scenario.UpdateResourceSize(5000, world, kProvince, rrOil, bsMaximum);
  ASSERT_NE(Override(), nullptr);
  EXPECT_EQ(Override()->GetValue("max_oil", 0), "5");
  // Only the maximum changed; the current amount still comes from the world's row and needs no
  // key.
  EXPECT_FALSE(Override()->HasKey("oil"));
  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrOil, bsMaximum), 5000);
  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrOil, bsCurrent), 3000);
  // The addition is the distance from the world's value: 5000 - 3000.
  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrOil, bsAddition), 2000);
  scenario.UpdateResourceSize(3000, world, kProvince, rrOil, bsMaximum);
  EXPECT_EQ(Override(), nullptr);
  // An override of 0 is present: the current size is 0, not the world's.
  scenario.EnsureProvince(nullptr, kProvince)->AddValue("oil", "0", false);
  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrOil, bsCurrent), 0);
  // Below the world's value both keys are written.
  scenario.UpdateResourceSize(1000, world, kProvince, rrOil, bsMaximum);
  EXPECT_EQ(Override()->GetValue("max_oil", 0), "1");
  EXPECT_EQ(Override()->GetValue("oil", 0), "0");

  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrSupplies, bsMaximum), 0);
  scenario.UpdateResourcePoolSize(2500, kProvince, rrSupplies);
  // Pools are stored under a key of their own, and 2500 thousandths become 2.5.
  EXPECT_EQ(Override()->GetValue("supplypool", 0), "2.5");
  EXPECT_EQ(scenario.ResourcePoolSize(kProvince, rrSupplies), 2500);
  scenario.UpdateResourcePoolSize(100, kProvince, rrManpower);
  EXPECT_EQ(scenario.ResourcePoolSize(kProvince, rrManpower), 0);
  scenario.UpdateResourceSize(3000, world, kProvince, rrVictoryPoints, bsMaximum);
  EXPECT_EQ(scenario.ResourceSize(world, kProvince, rrVictoryPoints, bsMaximum), 3000);
  EXPECT_EQ(Override()->GetValue("points", 0), "3");
}

TEST_F(Provinces, TerrainOverridesOnlyWhereItDiffers) {
  EXPECT_EQ(scenario.Terrain(world, kProvince), "Clear");
  EXPECT_EQ(scenario.Terrain(nullptr, kProvince), "");
  // A terrain name that is not known changes nothing and creates no entry.
  scenario.UpdateTerrain("nowhere", world, kProvince);
  EXPECT_EQ(Override(), nullptr);
  scenario.UpdateTerrain("Forest", world, kProvince);
  ASSERT_NE(Override(), nullptr);
  EXPECT_EQ(Override()->GetValue("terrain", 0), "Forest");
  EXPECT_TRUE(Override()->FindValueKey("terrain", 0)->WasQuoted);
  EXPECT_EQ(scenario.Terrain(world, kProvince), "Forest");
  // The comparison with the world's "Clear" ignores case, so the override is removed, not
  // rewritten.
  scenario.UpdateTerrain("clear", world, kProvince);
  EXPECT_EQ(Override(), nullptr);
}

TEST_F(Provinces, DefaultProvincesForNewUnits) {
  const TTxtObject* ger = scenario.FindCountryTag("GER");
  // The capital comes first when it suits the service; an army needs no base.
  EXPECT_EQ(scenario.GetDefaultProvinceId(ger, msArmy), 1);
  // The capital has no air base: the third owned province is the first with one.
  EXPECT_EQ(scenario.GetDefaultProvinceId(ger, msAirForce), 4);
  // None of the owned provinces has a naval base, so the search goes on to the controlled ones and
  // finds 5.
  EXPECT_EQ(scenario.GetDefaultProvinceId(ger, msNavy), 5);
  const TTxtObject* ita = scenario.FindCountryTag("ITA");
  // With no capital and no owned provinces the first controlled one is taken, in the order of the
  // file and not by number.
  EXPECT_EQ(scenario.GetDefaultProvinceId(ita, msArmy), 7);
  // 0 means that no province fits, here because neither 7 nor 6 has an air base.
  EXPECT_EQ(scenario.GetDefaultProvinceId(ita, msAirForce), 0);
  EXPECT_EQ(scenario.GetDefaultProvinceId(scenario.FindCountryTag("ENG"), msArmy), 0);
  EXPECT_EQ(scenario.GetDefaultProvinceId(nullptr, msArmy), 0);
  EXPECT_EQ(scenario.GetDefaultProvinceId(ger, msAll), 0);
}
