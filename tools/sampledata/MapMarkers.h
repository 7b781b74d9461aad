#pragma once
#include "DataFolder.h"

namespace sample {

// The province markers of gfx\map\ and gfx\interface\ (frames side by side), the flak over
// a province, and the palettes they are drawn with.
void WriteMapMarkers(DataFolder& out);

}  // namespace sample
