#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts of spy missions beside their message types: the discovery lines and the empty
// line a report takes when the spy was not seen.
std::vector<std::pair<std::string, std::string>> NationTexts();

}  // namespace sample
