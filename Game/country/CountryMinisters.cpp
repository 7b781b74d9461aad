// What a country's cabinet does to its rules.
#include "country/Country.h"
#include "data/Minister.h"

Minister* Country::GetMinister(int32_t position) const {
  if (position < 0 || position >= kCabinetPositions || ministers[position].IsNull()) return nullptr;
  return dynamic_cast<Minister*>(FindObject(ministers[position]));
}

float Country::GetBelligerenceMultiplier() const {
  float m = 1.0f;
  if (const Minister* head = GetMinister(0)) {
    if (head->personality == 63) m = 1.2f;
    if (head->personality == 66) m = 0.85f;
    if (head->personality == 67) m = 1.3f;
  }
  if (const Minister* government = GetMinister(1); government && government->personality == 70) m += 0.1f;
  return m < 0.01f ? 0.01f : m;
}

float Country::GetDiplomaticModifier(int32_t action, bool sameGroup, bool smallTarget) const {
  const Minister* foreign = GetMinister(2);
  if (!foreign) return 0.0f;
  float sum = GetDiplomaticPersonalityModifier(foreign->personality, action, sameGroup, smallTarget);
  for (int32_t position : {0, 1})
    if (const Minister* m = GetMinister(position))
      sum += GetDiplomaticPersonalityModifier(m->personality, action, sameGroup, smallTarget);
  return sum;
}
