// The country's movement rights and mission efficiencies, as unit movement asks them.
#include "country/Country.h"
#include "world/Province.h"

bool Country::CanEnterProvince(const Province* province, int32_t) const {
  if (!province) return false;
  const Country* holder = province->controller;
  // PENDING(movement rights): the province's own test for sea provinces and provinces
  // without a controller; until then they are open.
  if (province->IsSea() || !holder) return true;
  if (holder == this || !province->owner) return true;
  if (holder->relations.Get(GetIndex()).access) return true;
  if (holder->relations.master != 0 && holder->relations.master == GetIndex()) return true;
  const uint32_t alliance = GetAllianceIdValue();
  return alliance != 0 && alliance == holder->GetAllianceIdValue();
}

float Country::GetMissionEfficiency(uint32_t type) const {
  // The efficiencies the record loads and the efficiency event changes.
  return type < static_cast<uint32_t>(kMissionIds) ? task_efficiency[type] : 1.0f;
}
