#pragma once
#include "DataFolder.h"

namespace sample {

// gfx\load_800.bmp and gfx\load_1280.bmp.
void WriteLoadPictures(DataFolder& out);

}  // namespace sample
