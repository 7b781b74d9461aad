#pragma once
// The areas and regions the mission windows mark; map modes 13 and 15 colour only these.
#include <cstdint>

#include "world/GeographyNames.h"

extern uint8_t AreaMarks[kAreaCount];
extern uint8_t RegionMarks[kRegionCount];

// The map's lookup of the marks (installed by the interface's seams).
bool IsGeographyMarkSet(bool region, int32_t index);
