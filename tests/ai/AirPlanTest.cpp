// The air plans: the measures every plan weighs a base by, the marshal's choice between
// plans, and the plans' own steps.
#include "ai/plans/AirPlanRules.h"

#include <gtest/gtest.h>

namespace {

TEST(AirPlanRulesTest, MapDistanceSumsTheSpansAndWrapsRoundTheSeam) {
  struct Case {
    int32_t x1, y1, x2, y2, distance;
  };
  const Case cases[] = {
      {20000, 100, 0, 0, 10052},        // the x span round the seam is the shorter: 9952 + 100
      {0, 0, 20000, 100, 10052},        // either way round
      {14976, 0, 0, 0, 14976},          // exactly half the world is not wrapped
      {14977, 0, 0, 0, 14975},          // one more is
      {100, 200, 100, 200, 0},
      {-5, 7, 5, -3, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AirPlanRules::GetMapDistance(c.x1, c.y1, c.x2, c.y2), c.distance)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(AirPlanRulesTest, ProximityIsOneAtTheBaseAndFallsWithTheFlight) {
  EXPECT_FLOAT_EQ(AirPlanRules::GetProximity(0), 1.0f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetProximity(10052), 10000.0f / (0.66f * 10052.0f + 10000.0f));
  EXPECT_LT(AirPlanRules::GetProximity(2000), AirPlanRules::GetProximity(1000));
}

TEST(AirPlanRulesTest, AnIdlePlanAtAnEmptyBaseIsWorthTwoTenths) {
  struct Case {
    float planLoad, proximity, value;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.2f},   // empty base: the load counts as 0.5
      {0.5f, 1.0f, 0.2f},   // at the floor
      {0.25f, 1.0f, 0.2f},  // below it
      {2.0f, 1.0f, 0.05f},
      {0.0f, 0.5f, 0.1f},   // half as near, half the worth
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(AirPlanRules::GetIdleValue(c.planLoad, c.proximity), c.value) << c.planLoad;
  }
}

TEST(AirPlanRulesTest, MissionValueIsTheMeanSharedByTheLoad) {
  EXPECT_FLOAT_EQ(AirPlanRules::GetMissionValue(50.0f, 10, 0.0f, 1.0f), 10.0f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetMissionValue(50.0f, 1, 4.0f, 0.5f), 6.25f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetMissionValue(50.0f, 0, 1.0f, 1.0f), 0.0f);
}

TEST(AirPlanRulesTest, AUnitAlreadyOneTaskForceGainsNothingByReorganising) {
  EXPECT_LE(AirPlanRules::GetReorganizeValue(3000.0f, 3000.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetReorganizeValue(13000.0f, 3000.0f, 1.0f, 1.0f), 1.0f);
}

TEST(AirPlanRulesTest, ATieBetweenMissionAndBasePlanGoesToTheBasePlan) {
  struct Case {
    bool hasMission;
    float mission;
    bool hasBase;
    float base;
    bool mission_wins;
  };
  const Case cases[] = {
      {true, 5.0f, true, 5.0f, false},  // tie: the base plan
      {true, 5.1f, true, 5.0f, true},   // strictly better: the mission
      {true, 4.0f, true, 5.0f, false},
      {true, 0.3f, false, 0.0f, true},  // only a mission
      {false, 0.0f, true, 0.2f, false},
      {false, 0.0f, false, 0.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AirPlanRules::PrefersMission(c.hasMission, c.mission, c.hasBase, c.base), c.mission_wins)
        << c.mission << " vs " << c.base;
  }
}

TEST(AirPlanRulesTest, NothingValuedZeroOrLessIsChosenAndTheFirstOfEqualsStays) {
  struct Case {
    float value, best;
    bool kept;
  };
  const Case cases[] = {
      {0.0f, 0.0f, false}, {-1.0f, 0.0f, false}, {0.01f, 0.0f, true}, {2.0f, 2.0f, false}, {2.5f, 2.0f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(AirPlanRules::IsBetterCandidate(c.value, c.best), c.kept) << c.value;
}

TEST(AirPlanRulesTest, ANewPlanReplacesOnlyWhenBetterByMoreThanOne) {
  struct Case {
    float newValue, current;
    bool replaces;
  };
  const Case cases[] = {
      {6.0f, 5.0f, false},  // exactly 1.0 better: stays
      {6.01f, 5.0f, true},  // more than 1.0
      {1.0f, 0.0f, false},  // no plan counts 0.0
      {1.5f, 0.0f, true},
      {3.0f, 5.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AirPlanRules::Replaces(c.newValue, c.current), c.replaces) << c.newValue;
}

}  // namespace
