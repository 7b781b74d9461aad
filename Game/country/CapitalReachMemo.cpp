/*
 * Returns the kept reach unless the area, the alliance or one of the two change counts differs
 * from those it was built with; a rebuild replaces the object behind earlier references.
 */
#include "country/CapitalReachMemo.h"

#include "country/Country.h"
#include "world/Province.h"

const AreaReach& CapitalReachMemo::Get(Area* from, const Country& country, const AreaCostRule& rule) {
  const uint32_t borders = Province::GetBorderEpoch();
  const uint32_t alliances = Country::GetAllianceEpoch();
  if (!reach_ || from_ != from || alliance_ != country.alliance || borderEpoch_ != borders ||
      allianceEpoch_ != alliances) {
    reach_.emplace(from, rule);
    from_ = from;
    alliance_ = country.alliance;
    borderEpoch_ = borders;
    allianceEpoch_ = alliances;
  }
  return *reach_;
}
