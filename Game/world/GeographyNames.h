#pragma once
// The four fixed geography tables (continents, climates, regions, areas): per index the name
// the province table uses and the language key shown for it. Index 0 is the placeholder "-",
// which an unknown name also maps to.
#include <cstdint>

inline constexpr int32_t kContinentCount = 7;
inline constexpr int32_t kClimateCount = 9;
inline constexpr int32_t kRegionCount = 148;
inline constexpr int32_t kAreaCount = 593;
// The lakes; areas above the lake area and regions above the lake region are seas.
inline constexpr int32_t kLakeArea = 441;
inline constexpr int32_t kLakeRegion = 94;

struct GeographyEntry {
  const char* name;
  const char* key;
};

struct GeographyTable {
  const GeographyEntry* entries;
  int32_t count;
  // Index 0's for an index outside the table.
  const char* Name(int32_t index) const;
  const char* Key(int32_t index) const;
};

extern const GeographyTable kContinentTable;
extern const GeographyTable kClimateTable;
extern const GeographyTable kRegionTable;
extern const GeographyTable kAreaTable;
