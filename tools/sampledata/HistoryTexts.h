#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts of the history log: the lines a leader's tooltip shows for his battles.
std::vector<std::pair<std::string, std::string>> HistoryTexts();

}  // namespace sample
