// Build times with the series discount, daily costs and manpower of what a country builds.
#include <gtest/gtest.h>

#include "core/DataDirFixture.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "rules/CostTables.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"

namespace {

// Checks the days, costs and manpower a country computes for divisions, brigades, buildings and
// convoys against figures worked out by hand. SetUp writes small cost files and registers one
// model each for division types 0 and 1 and brigade type 1; the tests then ask country 4 and vary
// its policy, bonuses or controller. The cost files must exist before they are read, and the
// shared model tables must be emptied before models are appended.
class CountryBuildCostsTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // The series test rests on these two: 0.5 is the base of the floor and 0.1 the step taken off
    // for each further unit.
    globals.economyValues[4] = 0.5f;
    globals.economyValues[5] = 0.1f;
    Put("db/building_costs.txt",
        "ic = { cost = 45 buildtime = 300 manpower = 2 size = 1 }\n"
        "landfort = { cost = 10 buildtime = 150 manpower = 1 size = 1 }\n");
    Put("db/convoy_costs.txt",
        "transports = { cost = 2 buildtime = 60 manpower = 0.1 size = 5 }\n"
        "escorts = { cost = 3 buildtime = 90 manpower = 0.2 size = 5 }\n");
    ReadBuildingCosts();
    LoadConvoyCosts();
    // The model tables are reached through static calls and outlive a single test, so leftovers
    // would push the models added below away from index 0.
    Globals::ClearUnitModels();
    Division(0, 100, 5.0f, 2.0f);
    // No days and almost no manpower, so this type hits the lower limits: 1 day and 0.1 manpower.
    Division(1, 0, 1.0f, 0.01f);
    DivisionModel* brigade = NewBrigadeModelForType(1);
    brigade->buildtime = 50;
    brigade->cost = 2.0f;
    brigade->manpower = 0.5f;
    Globals::AppendBrigadeTypeModel(1, brigade);
    country.policy->sliders[kSliderProfessionalArmy] = 5;
  }
  void TearDown() override {
    Globals::ClearUnitModels();
    DataDirTest::TearDown();
  }
  static void Division(int32_t type, int32_t days, float cost, float manpower) {
    DivisionModel* m = NewDivisionModelForType(type);
    m->buildtime = days;
    m->cost = cost;
    m->manpower = manpower;
    Globals::AppendUnitTypeModel(type, m);
  }

  // Members are built in this order and destroyed in reverse, so the globals exist before the
  // country is made and until after it is gone.
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  // The index must match the country's below, because a test switches the controller through this
  // table entry.
  ScopedValue<uint32_t> controller{CountryControllerTable[4]};
  Country country{4};
};

TEST_F(CountryBuildCostsTest, ASeriesGetsCheaperDownToItsFloor) {
  struct Case {
    int32_t count, days;
  };
  // Floor 0.5 + (1 - 0.98); steps of 0.1: 100 + 90 + 80 + 70 + 60, then 52 each.
  for (const Case c : {Case{0, 100}, Case{1, 100}, Case{2, 190}, Case{5, 400}, Case{8, 556}}) {
    // The result covers the whole series, not the last unit: 100 + 90 = 190 for two, and 400 + 3 x
    // 52 = 556 for eight. A count of 0 is answered like 1.
    EXPECT_EQ(country.GetUnitBuildDays(0, 0, 0, 0, c.count), c.days) << c.count;
    EXPECT_EQ(country.GetUnitBuildDays(0, 1, 0, 0, c.count), c.days) << "the brigade changes nothing";
  }
  // A unit of no days still takes one; unknown types none.
  EXPECT_EQ(country.GetUnitBuildDays(1, 0, 0, 0, 1), 1);
  EXPECT_EQ(country.GetUnitBuildDays(kDivisionTypes, 0, 0, 0, 1), 0);
  EXPECT_EQ(country.GetUnitBuildDays(-1, 0, 0, 0, 1), 0);
  // The country's bonus days count before the factors.
  country.division_values[0]->buildtime = 20;
  EXPECT_EQ(country.GetUnitBuildDays(0, 0, 0, 0, 1), 120);
  // Brigades follow the same steps: 50 + 45 = 95.
  EXPECT_EQ(country.GetBrigadeBuildDays(1, 0, 2), 95);
  EXPECT_EQ(country.GetBrigadeBuildDays(kBrigadeTypes, 0, 2), 0);
}

TEST_F(CountryBuildCostsTest, BuildingsAndConvoys) {
  const int32_t oneFactory = country.GetBuildingBuildDays(1, 1);
  EXPECT_EQ(oneFactory, 300);
  // Kind 1 is the ic entry and gets no series discount, so ten take 3000 days. Kind 3, the
  // landfort, does get one and stays below 10 x 150.
  EXPECT_EQ(country.GetBuildingBuildDays(1, 10), 10 * oneFactory);
  EXPECT_LT(country.GetBuildingBuildDays(3, 10), 10 * country.GetBuildingBuildDays(3, 1));
  for (int32_t kind : {0, 11, -3}) EXPECT_EQ(country.GetBuildingBuildDays(kind, 1), 0) << kind;
  country.building_prod_mod[3] = 0.5f;
  // The modifier is indexed by the same kind number: 150 x 0.5 = 75.
  EXPECT_EQ(country.GetBuildingBuildDays(3, 1), 75);
  EXPECT_EQ(country.GetConvoyBuildDays(0, 1), 60);
  EXPECT_EQ(country.GetConvoyBuildDays(1, 1), 90);
  country.convoy_prod_mod = 0.5f;
  EXPECT_EQ(country.GetConvoyBuildDays(0, 1), 30);
  EXPECT_EQ(country.GetConvoyBuildDays(2, 1), 0);
}

TEST_F(CountryBuildCostsTest, HumanAndComputerPayDifferentlyForBrigades) {
  // The brigade type passed here adds nothing; its 2.0 has to be asked for separately.
  EXPECT_FLOAT_EQ(country.GetUnitBuildCost(0, 1, 0, 0), 5.0f);
  EXPECT_FLOAT_EQ(country.GetBrigadeBuildCost(1, 0), 2.0f);
  struct Case {
    uint32_t controller;
    float cost;
  };
  // A brigade's 2 IC a day over its 50 days, spread over the division's 100.
  for (const Case c : {Case{0, 5.0f}, Case{1, 6.0f}, Case{2, 6.0f}}) {
    // Controller 0 is not charged for the brigade; 1 and 2 pay 5 + 2 x 50 / 100 = 6.
    CountryControllerTable[4] = c.controller;
    EXPECT_FLOAT_EQ(country.GetDivisionDailyCost(0, 1, 0, 0, 0, 0, 0, 0, 0, 0), c.cost) << c.controller;
    EXPECT_FLOAT_EQ(country.GetDivisionDailyCost(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 5.0f) << c.controller;
  }
  // A cheaper policy lowers all of it.
  country.policy->sliders[kSliderFreeMarket] = 8;
  // The loop left the controller at 2, so the brigade counts. The policy factor 0.85 shortens 100
  // days to 85 and 50 to 43 whole days, and it applies to the brigade's cost and again to the sum:
  // 0.85 x (5 + 0.86) = 4.981.
  EXPECT_NEAR(country.GetDivisionDailyCost(0, 1, 0, 0, 0, 0, 0, 0, 0, 0), 0.85 * (5.0 + 0.85 * 2.0 * 43 / 85), 1e-5);
  country.division_values[0]->cost = -50.0f;
  EXPECT_FLOAT_EQ(country.GetUnitBuildCost(0, 0, 0, 0), 0.0f);
}

TEST_F(CountryBuildCostsTest, OneDivisionsFiguresTogetherAreTheSeparateAsks) {
  // Bit for bit, as the production pass writes them into the orders, through changes of the
  // policy and of the country's bonuses; unknown types and models give none.
  const auto check = [&](const char* step) {
    // Types 0 and 1 have a model at index 0 only, type 2 has none, and the last two lie outside
    // the range.
    for (int32_t type : {0, 1, 2, kDivisionTypes, -1})
      for (int32_t model : {0, 1, -1}) {
        // Values no correct answer gives, so an output left unwritten for an unknown type or model
        // shows up as a mismatch.
        int32_t days = -7;
        float cost = -7.0f;
        country.GetUnitBuildFigures(type, model, days, cost);
        EXPECT_EQ(days, country.GetUnitBuildDays(type, 0, model, 0, 1))
            << step << " " << type << "/" << model;
        EXPECT_EQ(cost, country.GetUnitBuildCost(type, 0, model, 0)) << step << " " << type << "/" << model;
      }
  };
  check("start");
  // The changes pile up: each check runs on top of all the earlier ones.
  country.policy->sliders[kSliderFreeMarket] = 8;
  check("free market");
  country.policy->sliders[5] = 7;
  check("slider 5");
  country.division_values[0]->buildtime = 33;
  country.division_values[0]->cost = 1.7f;
  check("bonus");
  country.division_values[0]->cost = -50.0f;
  check("negative cost");
  country.division_values[0]->buildtime = -500;
  check("negative days");
}

TEST_F(CountryBuildCostsTest, Manpower) {
  EXPECT_FLOAT_EQ(country.GetUnitManpower(0, 0, 0, 0), 2.0f);
  EXPECT_FLOAT_EQ(country.GetUnitManpower(0, 1, 0, 0), 2.5f);
  // The model's 0.01 is raised to the minimum of 0.1, while an unknown type gives a plain 0.
  EXPECT_FLOAT_EQ(country.GetUnitManpower(1, 0, 0, 0), 0.1f);
  EXPECT_FLOAT_EQ(country.GetBrigadeManpower(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(country.GetUnitManpower(kDivisionTypes, 0, 0, 0), 0.0f);
  country.brigade_values[1]->manpower = -1.0f;
  // The brigade's part is 0.5 - 1 = -0.5, which takes the division's 2.0 down to 1.5.
  EXPECT_FLOAT_EQ(country.GetUnitManpower(0, 1, 0, 0), 1.5f);  // no floor on the brigade's part
}

}  // namespace
