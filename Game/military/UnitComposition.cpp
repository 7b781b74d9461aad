// What every unit answers about its kind when the kind has nothing of its own to say, its
// carriers, and the composition counts.
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitKindRules.h"

bool Unit::TrySpot(const Unit*) const { return false; }

bool Unit::CanEngage(const Unit*) const { return true; }

bool Unit::CanAcceptDivision(int32_t, const Division*) const { return false; }

int32_t Unit::GetDivisionTypeToAdd() const { return kNoDivisionType; }

Division* Unit::GetDivisionToRemove() const { return nullptr; }

int32_t Unit::GetCompositionType() const { return kNoDivisionType; }

NavalUnit* Unit::GetCarrierFleet() const {
  Unit* carrier = GetCarrier();
  return carrier ? carrier->AsNavalUnit() : nullptr;
}

AirUnit* Unit::GetCarrierAirUnit() const {
  Unit* carrier = GetCarrier();
  return carrier ? carrier->AsAirUnit() : nullptr;
}

bool Unit::HasMissiles() const {
  bool any = false;
  ForEachLiveDivision(*this, [&](const Division& d) { any = any || d.IsRocket(); });
  return any;
}

int32_t Unit::CountDivisionsOfType(int32_t type) const {
  int32_t n = 0;
  ForEachLiveDivision(*this, [&](const Division& d) { n += d.type == type ? 1 : 0; });
  return n;
}
