#pragma once
// The buttons around the map: "config\buttons.txt", their pictures in "button area" and
// "piw\buildings", the pictures and palettes the player's country loads, and their texts.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

void WriteInterfaceButtons(DataFolder& out);
std::vector<std::pair<std::string, std::string>> InterfaceButtonTexts();

}  // namespace sample
