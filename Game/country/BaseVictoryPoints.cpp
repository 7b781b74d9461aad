#include "country/BaseVictoryPoints.h"

#include "country/Country.h"

bool BaseVictoryPoints::AddPoints(uint32_t category, float amount) {
  if (category >= kVictoryPointCategories) return false;
  points[category] += amount;
  if (owner) owner->AddVictoryPoints(amount);
  return true;
}
