#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The flat colours of the unit rows and the mission window, which the tests look for.
inline constexpr Rgb kUnitPlateFastColour{196, 206, 150};
inline constexpr Rgb kUnitPlateMediumColour{206, 190, 140};
inline constexpr Rgb kUnitPlateSlowColour{190, 170, 130};
inline constexpr Rgb kUnitPlateColour{200, 200, 190};
inline constexpr Rgb kMissionButtonColour{226, 214, 170};
inline constexpr Rgb kMissionTaskColour{236, 226, 196};
inline constexpr Rgb kMissionBackgroundColour{120, 104, 70};
inline constexpr Rgb kMissionDetailColour{208, 194, 152};

// The pictures of the unit rows, the base plates, the mission window, its lines and its
// details dialog, each in its own flat colour; the swatch's inside is the transparent green.
void WriteMissionWindowPictures(DataFolder& out);
// The texts those screens name that no one else writes; placeholders as the screens fill them.
std::vector<std::pair<std::string, std::string>> MissionWindowTexts(
    const std::vector<std::pair<std::string, std::string>>& given);

}  // namespace sample
