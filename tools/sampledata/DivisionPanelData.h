#pragma once
// The division panel, its brigade pop-up and the ships sunk panel: their backgrounds,
// buttons and pictures, each in its own flat colour, and the texts of their values and
// tooltips; in the 1936 German pool, an artillery brigade the 1st Army Corps may take.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for on the panels.
inline constexpr Rgb kDivisionPanelBackground{172, 160, 128};
inline constexpr Rgb kBrigadePopupBackground{150, 160, 140};

void WriteDivisionPanelPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> DivisionPanelTexts();

}  // namespace sample
