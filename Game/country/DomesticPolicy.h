#pragma once
// A country's domestic policy: seven sliders, each 0..9, and the factors they give.
#include <cstdint>

class Country;

inline constexpr int32_t kPolicySliderCount = 7;

class DomesticPolicy {
 public:
  explicit DomesticPolicy(Country* policyOwner) : owner(policyOwner) {}

  // The factor on a province's resource output; the same for every policy.
  float GetResourceFactor() const { return 1.0f; }
  // 1 + 0.02 x (slider 4 - 5, one more when that is 0 or above).
  float GetOrganisationFactor() const {
    int32_t step = sliders[4] - 5;
    if (step >= 0) ++step;
    return 1.0f + 0.02f * static_cast<float>(step);
  }

  Country* owner;                               // not owned
  int32_t sliders[kPolicySliderCount] = {4, 4, 4, 4, 4, 4, 4};  // 0 democracy, 2 freedom, ...
};
