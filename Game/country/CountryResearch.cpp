/*
 * Looks up the research factor of a category and reads the reactor and rocket test site levels
 * from the owned provinces, where the first one with a working improvement of that kind decides.
 */
#include "country/Country.h"
#include "world/Province.h"

namespace {

int32_t FirstImprovementLevel(const List<uint32_t>& provinces, int32_t kind) {
  for (auto* n = provinces.GetHead(); n; n = n->next) {
    const Province* province = GetProvince(n->value);
    const ProvinceImprovement* improvement = province ? province->GetImprovement(kind) : nullptr;
    // The cast drops the fraction: 2.7 counts as 2, and 0.4 ends the search with 0.
    if (improvement && improvement->currentLevel > 0.0f) return static_cast<int32_t>(improvement->currentLevel);
  }
  return 0;
}

}  // namespace

float Country::GetResearchCategoryModifier(uint32_t category) const {
  // Categories past the table take the base factor there.
  const int32_t clamped = category > 7 ? 7 : static_cast<int32_t>(category);
  return static_cast<float>(GetResearchModifier(clamped));
}

int32_t Country::GetNuclearReactorLevel() const { return FirstImprovementLevel(owned_provinces, kNuclearReactor); }

int32_t Country::GetRocketTestSiteLevel() const { return FirstImprovementLevel(owned_provinces, kRocketTest); }
