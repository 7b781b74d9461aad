#pragma once
// The computer opponent's preference files of the ai folder.
#include "DataFolder.h"

namespace sample {

void WriteAIFiles(DataFolder& out);

}  // namespace sample
