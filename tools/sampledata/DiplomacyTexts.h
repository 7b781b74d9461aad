#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts of war and diplomacy: the messages the countries send the player (one "%s" for
// each text argument the message carries), the words of a declaration, the province lists
// of a territorial demand and the offer texts of a trade.
std::vector<std::pair<std::string, std::string>> DiplomacyTexts();

}  // namespace sample
