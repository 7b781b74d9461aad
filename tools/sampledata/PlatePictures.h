#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"

namespace sample {

// The flat colours of the plates' and the order dialog's pictures, which the tests look for.
inline constexpr Rgb kProvincePlateColour{214, 196, 150};
inline constexpr Rgb kDivisionPlateColour{188, 178, 140};
inline constexpr Rgb kDayColour{250, 214, 60};
inline constexpr Rgb kNightColour{28, 36, 110};
inline constexpr Rgb kStrengthMeterColour{200, 40, 40};
inline constexpr Rgb kOrganisationMeterColour{40, 160, 60};

// The pictures of the division plate, the province list and its plates, the neighbour rows
// and the move and attack order dialog, each in its own flat colour: a meter lights k + 1
// rows from the bottom in frame k, its cap one row at that height.
void WritePlatePictures(DataFolder& out);
// The texts those screens name; the placeholders take the screens' arguments.
std::vector<std::pair<std::string, std::string>> PlateTexts();

}  // namespace sample
