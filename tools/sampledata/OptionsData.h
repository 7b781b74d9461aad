#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The texts of the in-game options, the message settings, the display choice, the hints
// and the goto box; only keys that the given texts do not hold yet.
std::vector<std::pair<std::string, std::string>> OptionsTexts(
    const std::vector<std::pair<std::string, std::string>>& given);
// The width of the track every slider of the game shares.
inline constexpr int kSliderTrackWidth = 100;

// Their pictures: the settings list's ground, the choice icons and the slider.
void WriteOptionsPictures(DataFolder& out);

}  // namespace sample
