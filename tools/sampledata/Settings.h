#pragma once
#include "DataFolder.h"

namespace sample {

// settings.cfg and the folders the start-up writes into.
void WriteSettings(DataFolder& out);

}  // namespace sample
