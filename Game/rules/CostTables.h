#pragma once
// The cost tables of what a country builds besides units: db\building_costs.txt (by building
// kind, ProvinceImprovement.h) and db\convoy_costs.txt (transports and escorts).
#include <cstdint>

// One block: the IC per day, the days, the manpower and the size one item adds.
struct CostEntry {
  float cost = 0.0f;
  uint16_t buildtime = 0;
  float manpower = 0.0f;
  float size = 0.0f;
};

// Reads the blocks of a cost file into the entries: the block's key gives its entry (kindOf,
// always below count); another key inside a block ends the load with the error text.
void ReadCostBlocks(const char* path, const char* unknownKeyText, int32_t (*kindOf)(uint32_t keyword),
                    CostEntry* entries);

// Convoy kinds: 0 transports, 1 escorts; any other block name fills entry 2, which nothing reads.
inline constexpr int32_t kConvoyCostKinds = 3;
// db\convoy_costs.txt, read at every game load over the values held.
void LoadConvoyCosts();
// The entry of a kind; kinds outside 0..2 give zeros.
const CostEntry& GetConvoyCostEntry(int32_t kind);
float GetConvoyCost(int32_t kind);
float GetConvoyManpower(int32_t kind);
