#pragma once
// The multi-unit and reorganise panels: the divider (the sidebar panels' rule) and the merge
// button, and the panels' titles and tooltips.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for.
// The rule's ink: a quiet brown line on the sidebar's paper, its rows above and below see-through.
inline constexpr Rgb kDividerColour{120, 100, 70};
inline constexpr Rgb kMergeButtonColour{200, 140, 40};

void WriteMultiUnitPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> MultiUnitTexts();

}  // namespace sample
