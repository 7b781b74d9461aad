#include "ai/agents/AIMapMemory.h"

void AIMapMemory::Renew() {
  provinces.assign(ProvinceArray ? ProvinceArraySize : 0, AIProvinceMemory{});
  outside = AIProvinceMemory{};
  provinceEpoch = Province::GetArrayEpoch();
}

void KingMapMemory::Renew() {
  garrison.assign(ProvinceArray ? ProvinceArraySize : 0, AIGarrisonMemory{});
  outside = AIGarrisonMemory{};
  epoch = Province::GetArrayEpoch();
}
