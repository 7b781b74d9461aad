#pragma once
#include <string>
#include <utility>
#include <vector>

// Writes the sample world's geography into a data folder: db\province.csv, map\adjacent.tbl,
// map\boundbox.tbl, map\adj-defs.csv, map\id.tbl, map\idgrid.tbl and map\lightmap1..4.tbl. An overview picture of the provinces
// coloured by area goes beside the data folder ("world-overview.bmp" in its parent folder).
// The game's builders make map\adjacent.tbl of map\id.tbl, and the id map again of the
// outlines, the boxes, the cell grid and the tile levels. Returns the world's
// language texts (key, text): province names and the geography tables' keys.
std::vector<std::pair<std::string, std::string>> WriteWorld(const std::string& dataDir);
