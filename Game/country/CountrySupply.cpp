#include "country/Country.h"
#include "world/Province.h"

// The country's supply network reaches the province.
bool Country::IsProvinceSupplied(uint32_t province) const {
  const Province* p = GetProvince(province);
  return p && p->CanBeSupplied(this);
}
