#pragma once
// The texts of the trigger conditions' descriptions: each condition's line when it holds
// (TC_) and under a not (TCNOT_), with the conversions of its arguments in their order, and
// the words they name.
#include <string>
#include <utility>
#include <vector>

namespace sample {

// The texts that neither the fixed table nor the given texts hold.
std::vector<std::pair<std::string, std::string>> TriggerTexts(
    const std::vector<std::pair<std::string, std::string>>& given);

}  // namespace sample
