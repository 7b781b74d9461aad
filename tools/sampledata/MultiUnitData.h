#pragma once
// The multi-unit and reorganise panels: the divider and the merge button, each in its own flat
// colour, and the panels' titles and tooltips.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for.
inline constexpr Rgb kDividerColour{230, 70, 200};
inline constexpr Rgb kMergeButtonColour{200, 140, 40};

void WriteMultiUnitPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> MultiUnitTexts();

}  // namespace sample
