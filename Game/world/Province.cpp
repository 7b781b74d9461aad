#include "world/Province.h"

Province* ProvinceArray = nullptr;
uint32_t ProvinceArraySize = 0;

void CreateProvinceArray(uint32_t size) {
  DestroyProvinceArray();
  ProvinceArray = new Province[size];
  ProvinceArraySize = size;
  for (uint32_t i = 0; i < size; ++i) ProvinceArray[i].SetIdParts(4, i);
}

void DestroyProvinceArray() {
  delete[] ProvinceArray;
  ProvinceArray = nullptr;
  ProvinceArraySize = 0;
}

// Ids arrive in events from the network and in files, so they are checked against the array.
Province* GetProvince(uint32_t id) {
  if (!ProvinceArray || id >= ProvinceArraySize) return nullptr;
  return &ProvinceArray[id];
}
