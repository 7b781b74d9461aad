#include "country/Country.h"

Country* CountryTable[kCountryCount] = {};

// Indices arrive in events from the network and in files, so they are checked.
Country* GetCountryByIndex(int32_t index) {
  if (index < 0 || index >= kCountryCount) return nullptr;
  return CountryTable[index];
}
