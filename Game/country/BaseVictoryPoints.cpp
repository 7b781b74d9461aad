/*
 * Adds an amount to one category and to the owner's total together, and turns a category number
 * into its language text.
 */
#include "country/BaseVictoryPoints.h"

#include "core/TextDatabase.h"
#include "country/Country.h"

bool BaseVictoryPoints::AddPoints(uint32_t category, float amount) {
  if (category >= kVictoryPointCategories) return false;
  points[category] += amount;
  // Without an owner the points still count in their category.
  if (owner) owner->AddVictoryPoints(amount);
  return true;
}

const char* BaseVictoryPoints::GetCategoryText(uint32_t category) {
  static const char* const kKeys[kVictoryPointCategories] = {"BVPECO", "BVPPEACE", "BVPBATTLE",
                                                             "BVPDIP", "BVPEST",   "BVPEVENTS"};
  return GetText(category < kVictoryPointCategories ? kKeys[category] : "NONE");
}
