#pragma once
#include "DataFolder.h"

namespace sample {
// map\navaldist.tbl, built by the game's own loader from the provinces and graph already in
// the folder, so the game never rebuilds it at start.
void WriteNavalDistanceTable(const DataFolder& out);
}  // namespace sample
