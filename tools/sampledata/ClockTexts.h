#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts the country clock and the battle reports use beside the message types: the
// sunk-ship report of a naval battle.
std::vector<std::pair<std::string, std::string>> ClockTexts();

}  // namespace sample
