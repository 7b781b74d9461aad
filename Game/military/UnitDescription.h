#pragma once
// What a country knows of a stack of units: the tooltip's description and the intelligence
// estimate that also rounds the strength label on the map.
#include "core/List.h"

class Country;
class Unit;

// How well the viewer sees the home country's units: 100 for itself, its allies and its
// puppets; below 0 means hardly at all.
float GetIntelligenceEstimate(const Country* viewer, const Country* home);

// The description of the units as the viewer may know them; empty for no units. One buffer,
// overwritten by the next call.
const char* DescribeUnits(const List<Unit*>& units, const Country* viewer);
