#pragma once
// The sums of a convoy raid, apart from the fight itself.
#include <cstdint>

#include "core/List.h"

class Division;

// The convoy's ships of a kind met in one province of its route: their share, and any share
// below one ship still one ship.
float ConvoyShipsMet(int32_t ships, float provinces);

struct RaidLosses {
  float escortsSunk = 0.0f;
  float transportsLost = 0.0f;
};
// A ship counts only with a pending loss above 4.99: an escort is sunk, a transport loses one
// plus a fifteenth of the rest of its loss (at most its strength).
RaidLosses CountRaidLosses(const List<Division*>& ships);
// Two for each escort sunk, one for each transport lost, and one for the raid itself.
uint32_t RaidExperience(const RaidLosses& losses);
