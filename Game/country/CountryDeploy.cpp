#include "country/Country.h"
#include "world/Province.h"

namespace {
// Building and deploying need a land province in the country's own hands.
bool IsOwnLand(const Country* country, uint32_t id) {
  const Province* province = GetProvince(id);
  return province && id > 0 && id < kProvinceCount && province->IsLand() && province->terrain != TERRAIN_NONE &&
         !province->hidden && province->controller == country;
}
}  // namespace

bool Country::CanBuildInProvince(const Development* item, uint32_t province, int32_t /*flag*/) const {
  return item && IsOwnLand(this, province);
}

bool Country::CanDeployInProvince(const Division* division, uint32_t province, const void* /*unused*/) const {
  return division && IsOwnLand(this, province);
}
