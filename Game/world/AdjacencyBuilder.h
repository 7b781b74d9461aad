#pragma once
// The offline builder of map\adjacent.tbl from the province id map. No part of the running
// game calls it; the sample-data generator does, so it needs nothing but the id map and the
// terrain codes.
#include <cstdint>
#include <vector>

// Entries the builder's buffer holds.
inline constexpr uint32_t kMaxAdjacencyEntries = 100000;

// terrain holds the terrain code of every id 0..count, count being the number of province
// records (2608); ids at or above count (the boundary id) are no province. Reads idMapPath,
// writes outPath (data paths). False, writing nothing, when the id map does not load or the
// entries overflow the buffer.
bool BuildAdjacencyTable(const std::vector<uint8_t>& terrain, const char* idMapPath, const char* outPath);
