#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The map's colour scales, terrain types, terrain texture tiles with their palette "tile.bmp".
void WriteMapFiles(DataFolder& out);
// The terrains' display names (TERRAIN_PLAINS .. TERRAIN_NONE).
std::vector<std::pair<std::string, std::string>> TerrainTexts();

}  // namespace sample
