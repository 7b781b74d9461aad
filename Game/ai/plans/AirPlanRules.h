#pragma once
// What every air plan weighs a base by, and how the air marshal settles between plans: the
// flight from where the unit stands, the crowding of the base, which of two plans wins and
// when a new plan is worth the change.
#include <cstdint>

class Province;

class AirPlanRules {
 public:
  // |dx| + |dy| in map pixels, the x span taken round the world's seam when shorter.
  static int32_t GetMapDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Between the provinces' army points.
  static int32_t GetMapDistance(const Province& from, const Province& to);
  // 1.0 for a unit at the base, falling as the flight grows.
  static float GetProximity(int32_t distance);
  // A base with little or nothing planned at it counts as half loaded, so empty bases are not
  // worth without bound.
  static float GetLoad(float planLoad);
  // Resting at a base: (0.1 / load) x proximity.
  static float GetIdleValue(float planLoad, float proximity);
  // A mission's mean sampled value, shared by the base's load and scaled by the flight there.
  static float GetMissionValue(float sum, int32_t samples, float planLoad, float proximity);
  // Splitting a unit into its planned task forces: what the wings would be worth each in its
  // own planned type beyond what the unit is worth now.
  static float GetReorganizeValue(float potential, float present, float planLoad, float proximity);

  // Of a mission plan and a base plan (either may be missing): true when the mission plan is
  // taken. A tie goes to the base plan; a missing plan loses to any.
  static bool PrefersMission(bool hasMission, float missionValue, bool hasBase, float baseValue);
  // Whether a prototype valued so is kept over the best so far: only values above it, which
  // starts at 0.0, so nothing valued 0 or less is ever chosen and the first of equals stays.
  static bool IsBetterCandidate(float value, float best) { return value > best; }
  // Whether a new plan is worth replacing the unit's present one (0.0 without one): only when
  // better by more than 1.0, so units do not flit between plans of nearly the same worth.
  static bool Replaces(float newValue, float currentValue) { return currentValue + 1.0f < newValue; }
};
