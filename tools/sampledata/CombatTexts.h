#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts of battles: the combat events' names and descriptions and the battle modifiers
// the combat panels list.
std::vector<std::pair<std::string, std::string>> CombatTexts();

}  // namespace sample
