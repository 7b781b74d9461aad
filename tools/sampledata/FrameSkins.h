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
// The plate under the manpower, dissent and nuke values: dark enough for their green and red.
inline constexpr Rgb kTopBarPlateColour{72, 62, 44};
// The top bar: the strip of the stocks, then the band under the buttons and the date, whose
// lower edge is where the map's black line runs.
inline constexpr int kTopStripHeight = 24;
inline constexpr int kTopBarHeight = 68;
// The date's plate, light under its dark text: from the pause button to the menu button.
inline constexpr int kDatePlateLeft = 814, kDatePlateRight = 950, kDatePlateTop = 47, kDatePlateBottom = 67;
inline constexpr Rgb kDatePlateColour{222, 214, 190};

void WriteFrameSkins(DataFolder& out);
std::vector<std::pair<std::string, std::string>> FrameTexts();

}  // namespace sample
