#pragma once
// A front's record of one of its own provinces, or of an enemy province next to it: the
// sector's lists and strengths plus what one management pass measures there. Every value but
// the province is refilled by each pass (Reset first), so the unit lists never outlive it.
#include <cstdint>

#include "ai/plans/FrontSector.h"
#include "ai/plans/GarrisonSketch.h"

class Country;

class FrontProvince : public FrontSector {
 public:
  explicit FrontProvince(uint32_t provinceId);

  // The sector's reset and every pass value below.
  void Reset();
  // As a new record of the province: every value and list emptied, the kept flag too.
  void Reuse(uint32_t provinceId);
  // The largest division limit of the units' leaders; times misc combat 38 (whole part) when
  // one of the units is in headquarters range.
  int32_t GetCommandLimit() const;

  // Whether the province holds a front line of the country: some land neighbour across a
  // passable link is controlled by a country at war with it and not allied to it, and both
  // provinces have infrastructure.
  static bool IsFrontLine(const Province& province, const Country& country);
  // Asks ahead for what the test above reads first of a province: the record's line with its
  // controller and its front, and its neighbours' entry. A walk over a theatre's provinces is
  // otherwise one wait on memory after another. Reads none of them itself.
  static void PrefetchForFrontLine(const Province* province) {
    __builtin_prefetch(&province->controller);
    __builtin_prefetch(&province->front);
    garrison::PrefetchSketch(province);
  }
  // The second step, for a province asked for a little earlier: its neighbours' controllers and
  // terrain, when its entry is current.
  static void PrefetchNeighbours(const Province* province) {
    if (const garrison::ProvinceSketch* s = garrison::CurrentSketch(province))
      garrison::PrefetchNeighbourControllers(*s);
  }
  // For a front's own province a few places before it is measured: the record's lines with the
  // terrain, the units and the value's figures; then, two places before, what they lead to.
  static void PrefetchForMeasure(const Province* province) {
    __builtin_prefetch(&province->terrain);
    __builtin_prefetch(&province->points);
    PrefetchForFrontLine(province);
  }
  static void PrefetchMeasureLeads(const Province* province) {
    PrefetchNeighbours(province);
    __builtin_prefetch(province->neighbours);
    __builtin_prefetch(&province->GetImprovement(kLandFort)->currentLevel);
    if (const UnitStack* units = const_cast<Province*>(province)->GetUnits()) __builtin_prefetch(units);
  }

  // The sector's defenders are the pass's units: the front's armies there (for an enemy
  // record, the enemy's land units).
  uint32_t GetProvinceId() const { return province; }

  int32_t divisions = 0;
  int32_t supportDivisions = 0;
  int32_t friendlyNeighbours = 0;
  float defenceStrength = 0.0f;
  float threat = 0.0f;
  int32_t adjacentEnemyDivisions = 0;
  float defenceBonus = 0.0f;
  float effectiveThreat = 0.0f;
  float worth = 0.0f;
  uint8_t exposed = 0;
  uint8_t flankThreat = 0;
  uint8_t noEnemyInfrastructure = 0;
  int32_t donorDepth = 0;
  int32_t sortKey = 0;
  uint8_t strongEnough = 0;
  float oddsBonus = 0.0f;
  uint8_t sharedTarget = 0;
  // The attack phase's count of the province's enemy neighbours; below 0 while not counted.
  int32_t enemyNeighbours = -1;
};
