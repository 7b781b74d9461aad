#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The technology screen's background, its overlay while research is off, the team list's
// background, the slot cards' pieces, the tree buttons of each research state, the 34
// speciality icons and the project backgrounds, each in its own flat colour.
inline constexpr Rgb kTechScreenColour{46, 58, 72};
inline constexpr Rgb kTeamSelectColour{72, 60, 44};
inline constexpr Rgb kResearchOffColour{96, 32, 32};
void WriteTechScreenPictures(DataFolder& out);
// Its texts.
std::vector<std::pair<std::string, std::string>> TechScreenTexts();

}  // namespace sample
