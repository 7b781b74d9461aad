#pragma once
// The diplomacy panel: its background, frames, filter tab, row highlight, relation icons and
// the minister replacement window in flat colours of their own, and its texts.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for on the panel.
inline constexpr Rgb kDiplomacyBackgroundColour{52, 60, 74};
inline constexpr Rgb kMinisterWindowColour{84, 70, 52};

void WriteDiplomacyPanelPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> DiplomacyPanelTexts();

}  // namespace sample
