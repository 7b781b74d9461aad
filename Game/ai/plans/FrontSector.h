#pragma once
// One province of a land front as its planner sees it: the units holding it, the units
// attacking it, the neighbouring sectors of the same front, and the planner's working values.
// The unit and sector lists do not own; the planner empties them (Reset) before every pass,
// so no pointer outlives the hour it was gathered in.
#include <cstdint>

#include "core/List.h"

class Unit;

class FrontSector {
 public:
  FrontSector();
  virtual ~FrontSector();
  FrontSector(const FrontSector&) = delete;
  FrontSector& operator=(const FrontSector&) = delete;

  // Empties defenders, attackers and neighbours and zeroes the working values and the two
  // resettable flags; the province and the kept flag stay.
  void Reset();
  // Appends unless listed already.
  void AddNeighbour(FrontSector* sector);

  // The holders' combat value: more attacking directions and a cut-off pocket raise it, more
  // divisions than their leaders can command lower it. kind is passed to every unit's value.
  float GetDefenceStrength(int kind) const;
  // The attackers' combat value, each from where it attacks; a river or sea crossing counts.
  float GetAttackStrength(int kind) const;

  uint32_t province = 0;
  int32_t values[14] = {};
  uint8_t flags[2] = {};
  uint8_t keptFlag = 0;  // survives Reset
  List<Unit*> defenders;
  List<FrontSector*> neighbours;
  int32_t value = 0;
  List<Unit*> attackers;
  uint8_t mark = 0;
  int32_t first = 0;
  int32_t second = 0;
  uint8_t markA = 0;
  uint8_t markB = 0;
};
