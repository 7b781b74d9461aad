#pragma once
// The units standing in one place (a province, a port, a transport): a list that does not
// own them. Units at the head are drawn on top.
#include <cstdint>

#include "core/List.h"

class Unit;

class UnitStack : public List<Unit*> {
 public:
  UnitStack() = default;
  // The hold of a fleet or air unit: its units are carried by it.
  explicit UnitStack(Unit* carrierUnit) : carrier(carrierUnit) {}
  UnitStack(const UnitStack&) = delete;
  UnitStack& operator=(const UnitStack&) = delete;

  // Adds at the head when the unit's owner is the local player or the local player may
  // command it, else at the tail (also when there is no local player country).
  void AddInCommandOrder(Unit* unit);
  // Draws the units as counters; the in-port form for a harbour's fleets.
  void DrawStack(bool inPort);
  // Passes one animation tick to the units' pictures.
  void TickAnimation();

  Unit* const carrier = nullptr;  // the unit whose hold this is; none for a province's or port's
};
