#pragma once
// Wars and government categories set up by hand for the country tests.
#include <cstdint>
#include <utility>
#include <vector>

#include "country/Country.h"
#include "data/DomesticPolicy.h"

namespace countrytest {

// Both sides at war, with their at-war flags brought up to date.
inline void MakeWar(Country& a, Country& b) {
  a.relations.Get(b.GetIndex()).war = b.relations.Get(a.GetIndex()).war = 1;
  a.relations.UpdateAtWarFlag();
  b.relations.UpdateAtWarFlag();
}

// Gives countries government categories through cells of the ideology matrix in row 9
// (slider 0 at 9), one column each, and puts the cells back afterwards.
class Categories {
 public:
  Categories() = default;
  Categories(const Categories&) = delete;
  Categories& operator=(const Categories&) = delete;
  ~Categories() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) SetIdeologyMatrixValue(9, it->first, it->second);
  }
  void Set(Country& c, int32_t category) {
    const auto column = static_cast<int32_t>(9 - saved.size());
    saved.emplace_back(column, GetIdeologyMatrixValue(9, column));
    SetIdeologyMatrixValue(9, column, category);
    c.policy->sliders[kSliderDemocratic] = 9;
    c.policy->sliders[kSliderPoliticalLeft] = column;
  }

 private:
  std::vector<std::pair<int32_t, int32_t>> saved;
};

}  // namespace countrytest
