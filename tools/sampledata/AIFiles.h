#pragma once
// The computer opponent's preference files of the ai folder.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

void WriteAIFiles(DataFolder& out);
// The names of the victory-point categories, and the word for none.
std::vector<std::pair<std::string, std::string>> VictoryPointTexts();

}  // namespace sample
