#pragma once
// What the scripted events show: the effect texts of the commands, the pop-up's help and the
// log lines of a choice, and the pop-up's paper sheets, paper clip and event pictures.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> EventTexts(
    const std::vector<std::pair<std::string, std::string>>& given);
void WriteEventPictures(DataFolder& out);

}  // namespace sample
