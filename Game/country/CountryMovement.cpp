// The country's movement rights and mission efficiencies, as unit movement asks them.
#include "country/Country.h"
#include "world/Province.h"

bool Country::CanEnterProvince(const Province* province, int32_t /*flag*/) const {
  if (!province) return false;
  const Country* holder = province->controller;
  // Open sea and land nobody holds: only a strait or canal closed to this country stops it.
  // A river with a controller follows the controller's rules below.
  if (province->terrain == kTerrainOcean || !holder) return !province->IsCanalClosedTo(this);
  if (holder == this || !province->owner) return true;
  // Access is this country's own entry for the controller.
  if (relations.Get(holder->GetIndex()).HasAccess()) return true;
  if (holder->relations.master != 0 && holder->relations.master == GetIndex()) return true;
  const uint32_t alliance = GetAllianceIdValue();
  return alliance != 0 && alliance == holder->GetAllianceIdValue();
}

float Country::GetMissionEfficiency(uint32_t type) const {
  // The efficiencies the record loads and the efficiency event changes.
  return type < static_cast<uint32_t>(kMissionIds) ? task_efficiency[type] : 1.0f;
}
