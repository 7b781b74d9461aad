#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The texts of the map tooltips, the status bar's notices and the information window.
std::vector<std::pair<std::string, std::string>> InterfaceTexts();
// The positions editor's anchor of a port placed anew.
void WritePositionsEditorPictures(DataFolder& out);

}  // namespace sample
