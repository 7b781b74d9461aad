#pragma once
// Choosing a country of the scenario viewer's list, as a click on its row does.
#include <gtest/gtest.h>

#include <string>

#include "forms/ScenarioViewer.h"

namespace scenariotest {

inline void SelectCountry(forms::TScenarioViewer& v, const std::string& tag) {
  forms::TListItem* row = forms::FindItemByCaption(&v.lvCountries, tag);
  ASSERT_NE(row, nullptr) << tag;
  v.lvCountriesSelectItem(row);
}

}  // namespace scenariotest
