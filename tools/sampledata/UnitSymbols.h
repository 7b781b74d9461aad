#pragma once
#include "DataFolder.h"

namespace sample {

// gfx\army.bmp, gfx\navy.bmp and gfx\air.bmp: the symbol of each unit kind, drawn here.
void WriteUnitSymbols(DataFolder& out);

}  // namespace sample
