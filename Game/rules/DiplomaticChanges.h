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
// Brings a into the wars b fights and a does not, on b's side (join events, here and on the
// network). With recurse a also leaves the wars it fights on the other side, and the other
// members of its alliance are brought into a's wars the same way.
void StartWar(uint32_t a, uint32_t b, bool recurse);
// The country leaves the alliance at once, here only (every machine runs the same step).
void ExecLeaveAlliance(uint32_t country, const TypedId& alliance);
