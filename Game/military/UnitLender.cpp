#include "military/UnitLender.h"

#include "country/CountryTable.h"

namespace {

uint32_t g_naming[kCountryCount] = {};

}  // namespace

uint32_t UnitLender::CountNaming(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? g_naming[index] : 0;
}

void UnitLender::Count(uint32_t index, int32_t change) {
  // The cast wraps -1 to the largest uint32_t, so adding it subtracts one: 3 becomes 2.
  if (index < static_cast<uint32_t>(kCountryCount)) g_naming[index] += static_cast<uint32_t>(change);
}
