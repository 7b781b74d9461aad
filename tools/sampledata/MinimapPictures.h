#pragma once
#include "DataFolder.h"

namespace sample {
// gfx\interface\minimap.bmp, the overview of the sample world drawn from the province map
// and the provinces' terrain already in the folder, and minimap_day.bmp, the night shade
// that slides over it with the hour.
void WriteMinimapPictures(DataFolder& out);
}  // namespace sample
