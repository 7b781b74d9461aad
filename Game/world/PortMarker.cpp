#include "world/PortMarker.h"

void PortMarker::AddUnit(Unit* unit) {
  if (units.IsEmpty()) level = kPortOccupied;
  if (units.Contains(unit)) return;
  units.AddInCommandOrder(unit);
}

void PortMarker::RemoveUnit(Unit* unit) {
  units.Remove(unit);
  if (units.IsEmpty()) level = kPortEmpty;
}
