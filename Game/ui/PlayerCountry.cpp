#include "ui/PlayerCountry.h"

#include "military/Unit.h"

PlayerCountry* LocalPlayerCountry = nullptr;

bool PlayerCountry::CanCommandUnit(const Unit* unit) const {
  return unit && unit->GetController() == this;
}
