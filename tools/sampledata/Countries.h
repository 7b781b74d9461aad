#pragma once
#include <vector>

#include "DataFolder.h"
#include "Texts.h"

namespace sample {

// The display name of every country tag, keyed by the tag.
const std::vector<TextEntry>& CountryNameTexts();

// db\country.csv (colour, leader pool and sprite country of the sample world's nations, then
// END) and db\revolt.txt (liberatable nations and a civil-war offshoot on sample provinces).
void WriteCountryTables(DataFolder& out);

}  // namespace sample
