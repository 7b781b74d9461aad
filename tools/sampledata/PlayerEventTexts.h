#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The player country's notices: the save notices, the order confirmations and the texts of
// the end-of-game screens.
std::vector<std::pair<std::string, std::string>> PlayerEventTexts();

}  // namespace sample
