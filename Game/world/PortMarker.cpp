/*
 * Keeps a port's unit list and its picture in step, switching the level when the list fills or
 * empties.
 */
#include "world/PortMarker.h"

#include "world/Sprite.h"

PortMarker::PortMarker() { SetLevel(kPortEmpty); }

PortMarker::~PortMarker() = default;

void PortMarker::AddUnit(Unit* unit) {
  // Tested before the add, while an empty list still marks the first arrival.
  if (units.IsEmpty()) SetLevel(kPortOccupied);
  if (units.Contains(unit)) return;
  units.AddInCommandOrder(unit);
}

void PortMarker::RemoveUnit(Unit* unit) {
  units.Remove(unit);
  if (units.IsEmpty()) SetLevel(kPortEmpty);
}

int PortMarker::Draw(uint32_t pass) {
  if (GetKey().action != kPortAction) SetAction(kPortAction);
  if (refresh == 1 && sprite && sprite->GetShade() == 0) sprite->shade = kPortHighlightShade;
  if (drawFlag) UnitSprite::Draw(pass);
  refresh = 0;
  return 0;
}
