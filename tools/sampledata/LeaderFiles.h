#pragma once
// Random leader surnames and the leaders files of two countries.
#include "DataFolder.h"

namespace sample {

void WriteLeaderFiles(DataFolder& out);

}  // namespace sample
