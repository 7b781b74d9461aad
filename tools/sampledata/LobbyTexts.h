#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The online lobby screen's texts: its headlines, status lines, message boxes and the game's
// name on the lobby service.
std::vector<std::pair<std::string, std::string>> LobbyTexts();

}  // namespace sample
