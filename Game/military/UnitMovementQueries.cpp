// What the path search asks of a unit: speed, movement rights, enemies and supply.
#include "country/Country.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "world/Province.h"

float Unit::GetSpeed(Province*) const {
  // PENDING(unit speed): the terrain and supply modifiers of land units.
  float slowest = 0.0f;
  bool any = false;
  for (auto* n = divisions.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const float s = n->value->GetMaxSpeed();
    if (!any || s < slowest) slowest = s;
    any = true;
  }
  return any && slowest > 1.0f ? slowest : 1.0f;
}

bool Unit::CanEnterProvince(const Province* province) const {
  return !owner || owner->CanEnterProvince(province, 0);
}

bool Unit::HasHostileArmyIn(Province* province) const {
  if (!province || !owner || !province->GetUnits()) return false;
  for (auto* n = province->GetUnits()->GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!n->deleted && u && u->IsLand() && !u->retreat && u->owner && u->owner->IsAtWarWith(owner->GetIndex()))
      return true;
  }
  return false;
}

bool Unit::HasUnsuppliedDivision() const {
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->outOfSupply) return true;
  return false;
}
