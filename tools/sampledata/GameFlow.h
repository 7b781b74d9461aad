#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The goal, end-of-game, pause and in-game menu texts.
std::vector<std::pair<std::string, std::string>> GameFlowTexts();

// The in-game menu's background, the three alliance ledgers and the five end-game pictures.
void WriteGameFlowPictures(DataFolder& out);

}  // namespace sample
