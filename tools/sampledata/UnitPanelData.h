#pragma once
// The unit information panel: its backgrounds, state icons and command buttons, each in its
// own flat colour, and the texts of its lines and tooltips.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for on the panel.
inline constexpr Rgb kUnitPanelBackground{176, 168, 136};
inline constexpr Rgb kInSupplyColour{40, 170, 220};
inline constexpr Rgb kOutOfSupplyColour{150, 40, 150};

void WriteUnitPanelPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> UnitPanelTexts();

}  // namespace sample
