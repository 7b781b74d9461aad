#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The entries of the right-click command menus and the trade-agreement menu.
std::vector<std::pair<std::string, std::string>> MenuTexts();

}  // namespace sample
