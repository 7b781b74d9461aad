#pragma once
// The game screen's frame: the plate on the top bar and the skins (the default one, and
// Germany's, which has only its own top bar), with the texts of the speed keys.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the frame pictures are filled with, so a screenshot can tell them apart.
inline constexpr Rgb kDefaultTopBarColour{48, 64, 80};
inline constexpr Rgb kGermanTopBarColour{96, 32, 24};
inline constexpr Rgb kDefaultSidebarColour{40, 56, 40};
inline constexpr int kTopBarHeight = 24;

void WriteFrameSkins(DataFolder& out);
std::vector<std::pair<std::string, std::string>> FrameTexts();

}  // namespace sample
