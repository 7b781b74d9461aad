#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The multiplayer chat's scope and group-button texts and the host's player-drop window.
std::vector<std::pair<std::string, std::string>> ChatTexts();

}  // namespace sample
