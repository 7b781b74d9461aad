#include "rules/Peace.h"

Peace::Peace(const TypedId& id) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}

bool Peace::AddProvince(uint32_t province, uint32_t newOwner) {
  if (provinceCount >= kMaxProvinces) return false;
  provinces[provinceCount] = province;
  newOwners[provinceCount] = newOwner;
  ++provinceCount;
  return true;
}
