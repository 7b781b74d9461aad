#pragma once
// A front's record of one of its own provinces, or of an enemy province next to it: the
// sector's lists and strengths plus what one management pass measures there. Every value but
// the province is refilled by each pass (Reset first), so the unit lists never outlive it.
#include <cstdint>

#include "ai/plans/FrontSector.h"

class Country;
class Province;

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
};
