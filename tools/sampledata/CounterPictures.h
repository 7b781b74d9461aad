#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The unit counters and their marks (gfx\map\), the marker bar's HQ and leader pictures and
// the battle strip (gfx\interface\), and the retreat and exile flags.
void WriteCounterPictures(DataFolder& out);
// The texts of the stack descriptions and of the building sites' tooltips.
std::vector<std::pair<std::string, std::string>> CounterTexts();

}  // namespace sample
