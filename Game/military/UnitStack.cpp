#include "military/UnitStack.h"

#include "country/Country.h"
#include "military/Unit.h"
#include "world/MapPlayer.h"

void UnitStack::AddInCommandOrder(Unit* unit) {
  const bool own = unit->owner && unit->owner->IsLocalPlayer();
  const MapPlayer* player = GetMapPlayer();
  if (own || (player && player->CanCommandUnit(unit)))
    AddHead(unit);
  else
    AddTail(unit);
}

// PENDING(unit sprites): draw each unit's counter from the head, the in-port form offset.
void UnitStack::DrawStack(bool /*inPort*/) {}

// PENDING(unit sprites): advance each unit's picture by one tick.
void UnitStack::TickAnimation() {}
