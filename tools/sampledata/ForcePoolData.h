#pragma once
// The force pool and deploy panels: the disband button of a loose brigade and the deploy
// panel's rule, each in its own flat colour, and the texts of both panels.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for.
inline constexpr Rgb kPoolCancelColour{200, 60, 60};

void WriteForcePoolPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> ForcePoolTexts();

}  // namespace sample
