#pragma once
// The ideology matrix, the diplomatic and espionage cost files, and the texts of policies,
// ministers and action costs.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

void WritePolicyTables(DataFolder& out);
// Language texts of these tables that neither the fixed text table nor the given texts hold.
std::vector<std::pair<std::string, std::string>> PolicyTexts(
    const std::vector<std::pair<std::string, std::string>>& given);

}  // namespace sample
