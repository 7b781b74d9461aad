#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The units' supply explanation lines and the missions' descriptions.
std::vector<std::pair<std::string, std::string>> UpkeepTexts();

}  // namespace sample
