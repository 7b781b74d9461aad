#pragma once
// The province and sea province panels and the convoy centre: the province pictures, the
// panels' icons and order buttons, the strait indicator, the convoy windows' backgrounds, and
// their texts. Each picture in a flat colour of its own, which the tests look for.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

inline constexpr Rgb kProvincePictureColour{132, 150, 96};
inline constexpr Rgb kUrbanPictureColour{150, 146, 140};
inline constexpr Rgb kSeaPictureColour{64, 118, 199};
inline constexpr Rgb kConvoyCentreColour{70, 78, 96};
inline constexpr Rgb kConvoyWindowColour{96, 104, 80};
inline constexpr Rgb kPortSelectorColour{110, 80, 60};

void WriteProvincePanelPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> ProvincePanelTexts();

}  // namespace sample
