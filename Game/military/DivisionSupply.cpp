// A division's daily supplies and fuel and how well its supplies reach it.
#include "country/Country.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "world/Province.h"

// PENDING(supply): the leader's logistics rule, the terrain and climate factors and the chief
// of army's personality.

namespace {

// Land and air divisions use by their present strength; ships by their full one.
float ByStrength(const Division& d, float atFull) {
  if (d.IsShip() || d.max_strength <= 0.0f) return atFull;
  return atFull * d.strength / d.max_strength;
}

bool InPort(const Unit* unit) {
  const Province* p = unit ? GetProvince(unit->location) : nullptr;
  return p && p->GetPort();
}

}  // namespace

float Division::GetDailySupplyConsumption() const {
  const float s = ByStrength(*this, GetSupplyUse());
  if (IsShip() && !InPort(unit)) return s * 0.5f;
  return s;
}

float Division::GetDailyFuelConsumption() const {
  if (!unit) return 0.0f;
  const float f = ByStrength(*this, GetFuelUse());
  if (unit->IsMoving()) return f;
  if ((IsShip() && InPort(unit)) || IsAirWing()) return f * 0.01f * 0.25f;
  if (IsArmy() && unit->GetCarrier()) return 0.0f;
  return f * 0.25f;
}

float Division::GetSupplyEfficiency(bool withLocation) const {
  float e = owner ? static_cast<float>(owner->GetTransportRatio(0)) : 1.0f;
  if (IsOnOffensive()) e += 0.5f;
  if (withLocation && unit)
    if (const Province* p = GetProvince(unit->location); p && p->IsLand()) e = (p->GetInfrastructure() + e) * 0.5f;
  if (withLocation && unit && IsArmy() && owner && unit->IsInHQRange()) e += owner->hq_supply_eff;
  return e;
}
