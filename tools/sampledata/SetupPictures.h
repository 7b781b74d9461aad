#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The nations' shields, waving flags and propaganda pictures of the sample scenario, and the
// pictures of the options box and the nation choice.
void WriteSetupPictures(DataFolder& out);

// The texts of the options box, the nation panel and the ban message.
std::vector<std::pair<std::string, std::string>> SetupTexts();

}  // namespace sample
