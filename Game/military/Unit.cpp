#include "military/Unit.h"

#include "military/Division.h"
#include "world/Province.h"

Unit::Unit(const TypedId& id, Country* unitOwner) : owner(unitOwner) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}

Unit::~Unit() {
  if (Province* p = GetProvince()) p->RemoveUnit(this);
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted) delete n->value;
}

UnitStack* Unit::GetLocationUnits() {
  if (aboard) return aboard;
  Province* p = GetProvince();
  return p ? p->GetUnits() : nullptr;
}

List<Unit*>* Unit::GetProvinceUnits() {
  Province* p = GetProvince();
  return p ? p->GetUnits() : nullptr;
}

Province* Unit::GetProvince() const { return location ? ::GetProvince(location) : nullptr; }

void Unit::PlaceIn(uint32_t provinceId) {
  if (Province* old = GetProvince()) old->RemoveUnit(this);
  location = provinceId;
  if (Province* p = GetProvince()) p->AddUnit(this);
}

bool NavalUnit::CanEmbark(Unit* unit) const {
  if (!unit) return false;
  const Province* here = GetProvince();
  const bool near = unit->location == location || (here && here->IsAdjacent(unit->location));
  return near && transportRoom >= unit->GetTransportWeight();
}

bool AirUnit::HasRoomFor(Unit* unit) const {
  if (!unit) return false;
  float capacity = 0.0f;
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsAirWing())
      capacity += static_cast<const AirWing*>(n->value)->GetTransportCapability();
  float load = 0.0f;
  for (ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) load += static_cast<float>(n->value->GetTransportWeight());
  return capacity - load >= static_cast<float>(unit->GetTransportWeight());
}
