// The force summary: merging records and a unit's hourly cache.
#include "military/CombatValue.h"

#include <gtest/gtest.h>

#include "core/Identity.h"
#include "country/Country.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

CombatValue Wings(int32_t count, float airVulnerability, uint32_t country = CombatValue::kNoCountry) {
  CombatValue v;
  v.country = country;
  v.airWingCount = count;
  v.airVulnerability = airVulnerability;
  v.surfaceVulnerability = airVulnerability * 2.0f;
  v.airKillPower = 1.5f;
  v.transportCapacity = 2.0f;
  return v;
}

TEST(CombatValueTest, AveragesMergeByTheirCounts) {
  CombatValue one = Wings(1, 4.0f);
  one.province = 12;
  one.date = GameDate(3, 0, 0, 1936);
  one.Add(Wings(2, 10.0f));
  EXPECT_FLOAT_EQ(one.airVulnerability, 8.0f);
  EXPECT_FLOAT_EQ(one.surfaceVulnerability, 16.0f);
  EXPECT_EQ(one.airWingCount, 3);
  EXPECT_FLOAT_EQ(one.airKillPower, 3.0f);
  EXPECT_FLOAT_EQ(one.transportCapacity, 4.0f);
  // Province and date belong to the receiving record.
  EXPECT_EQ(one.province, 12u);
  EXPECT_TRUE(one.date == GameDate(3, 0, 0, 1936));
}

TEST(CombatValueTest, EmptyGroupsKeepTheirAverages) {
  CombatValue a;
  a.navalVulnerability = 5.0f;
  a.landSoftVulnerability = 7.0f;
  a.Add(CombatValue());
  EXPECT_FLOAT_EQ(a.navalVulnerability, 5.0f);
  EXPECT_FLOAT_EQ(a.landSoftVulnerability, 7.0f);
  EXPECT_EQ(a.shipCount, 0);
  EXPECT_EQ(a.landDivisionCount, 0);
}

TEST(CombatValueTest, TheFirstCountryStays) {
  CombatValue v;
  v.Add(Wings(1, 1.0f));
  EXPECT_EQ(v.country, CombatValue::kNoCountry);
  v.Add(Wings(1, 1.0f, 9));
  EXPECT_EQ(v.country, 9u);
  v.Add(Wings(1, 1.0f, 4));
  EXPECT_EQ(v.country, 9u);
}

TEST(CombatValueTest, ClearKeepsPlaceCountryAndDate) {
  CombatValue v = Wings(2, 3.0f, 7);
  v.province = 5;
  v.date = GameDate(1, 2, 3, 1940);
  v.Clear();
  EXPECT_EQ(v.province, 5u);
  EXPECT_EQ(v.country, 7u);
  EXPECT_TRUE(v.date == GameDate(1, 2, 3, 1940));
  EXPECT_EQ(v.airWingCount, 0);
  EXPECT_FLOAT_EQ(v.airVulnerability, 0.0f);
  EXPECT_FLOAT_EQ(v.transportCapacity, 0.0f);
}

class UnitCombatStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(8);
    timer.date = GameDate(5, 1, 0, 1936);
  }
  void TearDown() override {
    DestroyProvinceArray();
    DestroyIdRegistries();
  }
  AirWing* AddWing(Unit& unit, float airattack, float transport) {
    auto* w = new AirWing(kNullId, &country);
    w->strength = 100.0f;
    w->airattack = airattack;
    w->transportcapability = transport;
    w->unit = &unit;
    unit.divisions.AddTail(w);
    return w;
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country country{7};
};

TEST_F(UnitCombatStatsTest, SumsTheDivisionsOncePerHour) {
  AirUnit unit(kNullId, &country);
  unit.location = 3;
  AirWing* first = AddWing(unit, 2.0f, 1.5f);
  AddWing(unit, 3.0f, 0.0f);
  const CombatValue& v = unit.GetCombatStats();
  EXPECT_EQ(v.province, 3u);
  EXPECT_EQ(v.country, 7u);
  EXPECT_EQ(v.airWingCount, 2);
  EXPECT_FLOAT_EQ(v.airKillPower, 5.0f);  // strength factor 1
  EXPECT_FLOAT_EQ(v.transportCapacity, 1.5f);
  EXPECT_TRUE(v.date == timer.date);

  // Within the hour the cache answers, whatever changed.
  first->airattack = 10.0f;
  EXPECT_FLOAT_EQ(unit.GetCombatStats().airKillPower, 5.0f);
  // A new hour rebuilds it.
  timer.date = GameDate(6, 1, 0, 1936);
  EXPECT_FLOAT_EQ(unit.GetCombatStats().airKillPower, 13.0f);
  // So does the same hour of another day.
  first->airattack = 0.0f;
  timer.date = GameDate(6, 2, 0, 1936);
  EXPECT_FLOAT_EQ(unit.GetCombatStats().airKillPower, 3.0f);
}

TEST_F(UnitCombatStatsTest, AnEmptyUnitAnswersAnEmptyRecordAtItsPlace) {
  timer.date = GameDate();  // even at the zero date the first call builds it
  LandUnit unit(kNullId, &country);
  unit.location = 4;
  const CombatValue& v = unit.GetCombatStats();
  EXPECT_EQ(v.province, 4u);
  EXPECT_EQ(v.country, 7u);
  EXPECT_EQ(v.landDivisionCount, 0);
}

}  // namespace
