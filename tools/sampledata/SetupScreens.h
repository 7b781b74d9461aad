#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The set-up screens' pictures: the multiplayer flag of the file lists, the scenario plate
// and the plate of the country change list.
void WriteSetupScreens(DataFolder& out);

// The set-up screens' language texts.
std::vector<std::pair<std::string, std::string>> SetupScreenTexts();

// The multiplayer set-up screens' own texts.
std::vector<std::pair<std::string, std::string>> MultiplayerSetupTexts();

}  // namespace sample
