#pragma once
// What a right-click order on the map shows: its markers and the texts of its refusals.
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> MoveOrderTexts();
// The legal and illegal order markers and their palette.
void WriteMoveOrderPictures(DataFolder& out);

}  // namespace sample
