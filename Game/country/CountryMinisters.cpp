// What a country's cabinet does to its rules.
#include "country/Country.h"
#include "data/Minister.h"

Minister* Country::GetMinister(int32_t position) const {
  if (position < 0 || position >= kCabinetPositions || ministers[position].IsNull()) return nullptr;
  return dynamic_cast<Minister*>(FindObject(ministers[position]));
}
