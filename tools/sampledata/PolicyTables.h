#pragma once
// The ideology matrix, the diplomatic and espionage cost files, a few countries' minister
// tables, and the texts of policies, ministers and action costs.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

void WritePolicyTables(DataFolder& out);
// Language texts of these tables that the fixed text table does not hold yet.
std::vector<std::pair<std::string, std::string>> PolicyTexts();

}  // namespace sample
