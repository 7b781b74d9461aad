// The questions a map order asks of the selected units before it is given.
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "world/Province.h"

namespace {

constexpr int32_t kFirstMobileType = 2;  // motorized; mechanized and light armor follow, then armor

template <typename P>
bool AnyUnit(const List<Unit*>& units, P&& test) {
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && test(*n->value)) return true;
  return false;
}

}  // namespace

bool Unit::HasGarrison() const {
  for (const ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->type == kGarrison) return true;
  return false;
}

bool Unit::IsMostlyMechanised() const {
  int32_t all = 0, mobile = 0;
  for (const ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (const Division* d = n->deleted ? nullptr : n->value) {
      ++all;
      mobile += d->type >= kFirstMobileType && d->type <= kArmor;
    }
  return 2 * mobile > all;
}

float Unit::GetAverageStrengthDeficit() const {
  float sum = 0.0f;
  int32_t all = 0;
  for (const ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (const Division* d = n->deleted ? nullptr : n->value) {
      ++all;
      sum += d->max_strength - d->strength;
    }
  return all > 0 ? sum / static_cast<float>(all) : 0.0f;
}

bool Unit::CanActNow() const { return GetGameDate().IsNotBefore(GetNextActionDate()); }

bool UnitList::HasGarrisonUnit() const {
  return AnyUnit(*this, [](const Unit& u) { return u.HasGarrison(); });
}

bool UnitList::HasLockedUnit() const {
  return AnyUnit(*this, [](const Unit& u) { return u.HasLockedDivision(); });
}

Province* UnitList::GetCommonProvince() const {
  uint32_t common = 0;
  for (const ListNode<Unit*>* n = GetHead(); n; n = n->next) {
    const Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    if (!common) {
      common = unit->location;
      continue;
    }
    if (unit->location != common) return nullptr;
  }
  return common ? ::GetProvince(common) : nullptr;
}

bool UnitList::HasTransportPlanesFor(const Unit* unit) const { return ::HasTransportPlanesFor(*this, unit); }

bool HasTransportPlanesFor(const List<Unit*>& units, const Unit* unit) {
  if (!unit) return false;
  const auto needed = static_cast<int32_t>(unit->divisions.GetCount());
  return AnyUnit(units, [&](Unit& u) {
    AirUnit* group = u.AsAirUnit();
    return group && group->GetTransportRoom() >= needed && group->IsAtBaseAndIdle();
  });
}

bool UnitList::HasFleetThatCanEmbark(const Unit* unit) const { return ::HasFleetThatCanEmbark(*this, unit); }

bool HasFleetThatCanEmbark(const List<Unit*>& units, const Unit* unit) {
  if (!unit) return false;
  return AnyUnit(units, [&](Unit& u) {
    const NavalUnit* fleet = u.AsNavalUnit();
    return fleet && fleet->CanEmbark(const_cast<Unit*>(unit));
  });
}

bool UnitStack::HasRoomForAll(const List<Unit*>& units) const {
  uint32_t weight = 0;
  const Country* owner = nullptr;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    const Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || !unit->IsLand()) continue;
    if (!FindFleetWithRoomFor(*this, unit)) return false;
    weight += unit->GetTransportWeight();
    if (!owner) owner = unit->owner;
  }
  // Each army fits some fleet; together they must fit the fleets' free room too.
  return !owner || weight <= GetFreeTransportRoom(*this, owner);
}

bool Mission::IsBadWeatherAt(uint32_t province) const { return IsStormWeather(province); }
