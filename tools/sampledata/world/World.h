#pragma once
#include <string>

// Writes the sample world's geography into a data folder: db\province.csv, map\adjacent.tbl,
// map\boundbox.tbl, map\adj-defs.csv and map\id.tbl. An overview picture of the provinces
// coloured by area goes beside the data folder ("world-overview.bmp" in its parent folder).
void WriteWorld(const std::string& dataDir);
