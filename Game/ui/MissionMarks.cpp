/*
 * Holds one mark byte per area and region; an index outside the arrays reads as unmarked.
 */
#include "ui/MissionMarks.h"

uint8_t AreaMarks[kAreaCount] = {};
uint8_t RegionMarks[kRegionCount] = {};

bool IsGeographyMarkSet(bool region, int32_t index) {
  if (index < 0) return false;
  if (region) return index < kRegionCount && RegionMarks[index] != 0;
  return index < kAreaCount && AreaMarks[index] != 0;
}
