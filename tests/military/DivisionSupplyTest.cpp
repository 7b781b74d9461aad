// A division's daily supplies and fuel, and how well its supplies reach it.
#include <gtest/gtest.h>

#include "core/Identity.h"
#include "country/Country.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Gives each test fresh id registries, provinces, a date and a country whose transport capacity is
// overdrawn: 10 available against 20 used makes the ratio 0.5.
class DivisionSupplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(8);
    timer.date = GameDate(0, 1, 0, 1936);
    country.tc = 10;
    country.tc_used = 20;  // supplies reach half of what is asked
  }
  void TearDown() override {
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country country{7};
};

TEST_F(DivisionSupplyTest, UseByStrengthWithoutAUnit) {
  ArmyDivision army(kNullId, &country);
  army.supplyconsumption = 2.0f;
  army.fuelconsumption = 4.0f;
  army.strength = 50.0f;
  EXPECT_FLOAT_EQ(army.GetSupplyUse(), 2.0f);
  // An army uses by its strength: 2 x 50 / 100 = 1, while GetSupplyUse above leaves strength out.
  EXPECT_FLOAT_EQ(army.GetDailySupplyConsumption(), 1.0f);
  EXPECT_FLOAT_EQ(army.GetDailyFuelConsumption(), 0.0f) << "no unit, no fuel";
  // Ships use by their full strength, half of it outside a port.
  Ship ship(kNullId, &country);
  ship.supplyconsumption = 2.0f;
  ship.strength = 50.0f;
  // The same 1 comes about differently: 2 x 0.5 for being outside a port. Scaling by strength as
  // well would give 0.5.
  EXPECT_FLOAT_EQ(ship.GetDailySupplyConsumption(), 1.0f);
}

TEST_F(DivisionSupplyTest, FuelByWhatTheUnitDoes) {
  LandUnit unit(kNullId, &country);
  unit.location = 3;
  auto* army = new ArmyDivision(kNullId, &country);
  army->fuelconsumption = 4.0f;
  army->unit = &unit;
  unit.divisions.AddTail(army);
  EXPECT_FLOAT_EQ(army->GetDailyFuelConsumption(), 1.0f) << "a quarter while it stands";
  // A path that isn't empty counts as moving, which lifts fuel use from 4 x 0.25 to the full 4.
  unit.movePath.AddTail(4);
  EXPECT_FLOAT_EQ(army->GetDailyFuelConsumption(), 4.0f);
}

TEST_F(DivisionSupplyTest, EfficiencyFromTransportOffensiveAndInfrastructure) {
  LandUnit unit(kNullId, &country);
  unit.location = 3;
  ArmyDivision army(kNullId, &country);
  army.unit = &unit;
  AddImprovementAmount(*GetProvince(3), 5, 70.0f);
  EXPECT_FLOAT_EQ(army.GetSupplyEfficiency(false), 0.5f);
  // The flag brings in the province's infrastructure, which lifts 0.5 to 0.6 here.
  EXPECT_FLOAT_EQ(army.GetSupplyEfficiency(true), 0.6f);
  // This date lies after the timer's, so the offensive is still running and the transport shortage
  // no longer counts.
  army.offensiveDate = GameDate(0, 5, 0, 1936);
  EXPECT_FLOAT_EQ(army.GetSupplyEfficiency(false), 1.0f);
  // At sea the infrastructure does not count.
  GetProvince(3)->terrain = kTerrainOcean;
  EXPECT_FLOAT_EQ(army.GetSupplyEfficiency(true), 1.0f);
  // The division was never in the unit's list, so the link is undone by hand before both are
  // destroyed.
  army.unit = nullptr;
}

}  // namespace
