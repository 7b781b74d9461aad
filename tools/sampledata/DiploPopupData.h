#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The diplomatic pop-ups: the icon of a waiting proposal, the strip whose ten frames tell its
// kind, and the texts of the eight kinds (rows, roll-overs, peace terms, the two buttons).
void WriteDiploPopupPictures(DataFolder& out);
std::vector<std::pair<std::string, std::string>> DiploPopupTexts();

}  // namespace sample
