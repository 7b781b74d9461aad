/*
 * Turns distance, base load and sampled worth into values that let air plans be compared, with
 * crowded and distant bases counting for less.
 */
#include "ai/plans/AirPlanRules.h"

#include <cstdlib>

#include "world/Map.h"
#include "world/Province.h"

int32_t AirPlanRules::GetMapDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // In 64 bits: points far outside the map must not overflow the sum.
  int64_t dx = std::llabs(static_cast<int64_t>(x1) - x2);
  const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y2);
  // The map wraps around in x: points 10 to either side of the seam are 20 apart, not kMapWidth -
  // 20.
  if (dx > kHalfMapWidth) dx = kMapWidth - dx;
  // Points far outside the map can leave dx negative after the wrap.
  const int64_t d = std::llabs(dx) + dy;
  return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

int32_t AirPlanRules::GetMapDistance(const Province& from, const Province& to) {
  return GetMapDistance(from.army_point.x, from.army_point.y, to.army_point.x, to.army_point.y);
}

// Distance 0 gives 1.0, and about 15152 gives 0.5.
float AirPlanRules::GetProximity(int32_t distance) {
  return 10000.0f / (0.66f * static_cast<float>(distance) + 10000.0f);
}

// The floor keeps the divisions below away from zero.
float AirPlanRules::GetLoad(float planLoad) { return planLoad <= 0.5f ? 0.5f : planLoad; }

float AirPlanRules::GetIdleValue(float planLoad, float proximity) {
  return 0.1f / GetLoad(planLoad) * proximity;
}

// A sum of 50 over 10 samples at load 2 and proximity 1 gives 2.5.
float AirPlanRules::GetMissionValue(float sum, int32_t samples, float planLoad, float proximity) {
  if (samples < 1) return 0.0f;
  return sum / static_cast<float>(samples) / GetLoad(planLoad) * proximity;
}

float AirPlanRules::GetReorganizeValue(float potential, float present, float planLoad, float proximity) {
  return (potential - present) * proximity / GetLoad(planLoad) * 0.0001f;
}

bool AirPlanRules::PrefersMission(bool hasMission, float missionValue, bool hasBase, float baseValue) {
  if (!hasMission) return false;
  if (!hasBase) return true;
  // A tie goes to the base plan.
  return missionValue > baseValue;
}
