#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// db\armynames.csv, db\navynames.csv, db\airnames.csv and db\unitnames.csv for the majors:
// invented or numbered formation names, Windows-1252 bytes as the game reads them.
void WriteFormationNames(DataFolder& out);

// The ordinal suffixes, the formation words and the weather names.
std::vector<std::pair<std::string, std::string>> FormationTexts();

}  // namespace sample
