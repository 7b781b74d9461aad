#include "ui/PlayerCountry.h"

#include "military/Unit.h"

// The constructor sets this and the destructor clears it only while it still points at the country
// being destroyed, so a newer country keeps its place when an older one goes.
PlayerCountry* LocalPlayerCountry = nullptr;

// PENDING(selection): a unit carried by air, the console's full control and units that may
// join the selection come with the selection list and the console switches.
bool PlayerCountry::CanCommandUnit(const Unit* unit) const {
  return unit && (unit->owner == this || unit->GetController() == this);
}
