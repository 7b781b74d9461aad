#pragma once
// The diplomatic state changes that the handlers of executing events make on every machine:
// joining and leaving groups, separate peace, and provinces going back to their owners or
// passing to their occupiers. A country's own peace and war are Country::MakePeaceWith and
// Country::BeginWarWith.
#include <cstdint>

#include "core/TypedId.h"

class CountryGroup;
class WarSide;

// One side of a war as a peace sees it.
struct PeaceParty {
  CountryGroup* side = nullptr;
  WarSide* scores = nullptr;
  uint8_t separate = 0;
  uint32_t country = 0;
};

void AddCountryToGroup(const TypedId& group, uint32_t country, uint8_t recompute);
void RemoveCountryFromGroup(const TypedId& group, uint32_t country);
// The leaving side's country makes peace with every member of the other side and then
// leaves its own side.
void MakeSeparatePeace(const PeaceParty& leaving, const PeaceParty& other);
void ReturnOccupiedProvinces(uint32_t occupier, uint32_t owner);
// The owner's provinces that the occupier controls become the occupier's.
void CedeOccupiedProvinces(uint32_t owner, uint32_t occupier);
// Brings the joiner into the wars the ally fights and it does not, on the ally's side (join
// events queued for every machine), skipping a war where it already fights either side. With
// spread the joiner first leaves each war where it stands against the ally's enemies, and the
// other members of the ally's alliance are then brought into the joiner's wars, one level deep.
void StartWar(uint32_t joiner, uint32_t ally, bool spread);
// The country leaves the alliance at once, here only (every machine runs the same step).
void ExecLeaveAlliance(uint32_t country, const TypedId& alliance);
