#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts of production orders and convoys: an order's next part, series and gearing
// bonus, a convoy's losses and where they happened, the convoy ship kinds and the names of
// the province improvements.
std::vector<std::pair<std::string, std::string>> OrderTexts();

}  // namespace sample
