#include "country/Country.h"
#include "world/Province.h"

// PENDING(supply links): the supply network's reach; until then a province the country or
// an ally controls.
bool Country::IsProvinceSupplied(uint32_t province) const {
  const Province* p = GetProvince(province);
  return p && p->FindSupplySource(this) != 0;
}
