#pragma once
// Small fleet and province questions the Admiral's passes share.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/plans/FrontUnits.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "world/PathSearch.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace admiral {

using frontunits::Snapshot;

inline constexpr int32_t kFirstSeaArea = 442;
inline constexpr int32_t kNoArea = 441;  // a taken or refused area: no test accepts it
inline constexpr int32_t kCapitalRole = 0;
inline constexpr int32_t kSubmarineRole = 1;
inline constexpr int32_t kScreenRole = 2;
inline constexpr uint32_t kLastProvince = 2607;
inline constexpr uint32_t kRebels = 283;

// The ship a division is, as a cast by name would find it: only ships say they are one, and
// the question costs a fraction of the cast.
inline const Ship* AsShip(const Division& division) {
  return division.IsShip() ? static_cast<const Ship*>(&division) : nullptr;
}

template <class F>
void ForShips(const Unit& unit, F f) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    if (Division* ship = n->deleted ? nullptr : n->value) f(*ship);
}

// The units of the province and of its port, in list order.
template <class F>
void ForUnitsIn(Province* province, F f) {
  if (!province) return;
  const auto walk = [&](List<Unit*>* units) {
    if (!units) return;
    for (ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
      if (Unit* unit = n->deleted ? nullptr : n->value) f(*unit);
  };
  walk(province->GetUnits());
  if (province->GetPort()) walk(&province->GetPort()->units);
}

inline int32_t ShipCount(const Unit& unit) { return static_cast<int32_t>(unit.divisions.GetCount()); }

inline int32_t CountShips(const Unit& unit, int32_t type) {
  int32_t n = 0;
  ForShips(unit, [&](Division& ship) { n += ship.type == type ? 1 : 0; });
  return n;
}

inline int32_t CountRole(const Unit& unit, int32_t role, bool withTransports) {
  int32_t n = 0;
  ForShips(unit, [&](Division& ship) {
    if (ship.GetNavalRole() == role && (withTransports || ship.type != kTransport)) ++n;
  });
  return n;
}
inline int32_t CountCapital(const Unit& unit) { return CountRole(unit, kCapitalRole, false); }
inline int32_t CountEscorts(const Unit& unit) { return CountRole(unit, kScreenRole, false); }

inline bool IsSubmarineFleet(const Unit& unit) {
  if (unit.divisions.IsEmpty()) return false;
  bool all = true;
  ForShips(unit, [&](Division& ship) { all = all && ship.IsSubmarine(); });
  return all;
}

inline bool HasCarrier(const Unit& unit) {
  bool any = false;
  ForShips(unit, [&](Division& ship) { any = any || ship.type == kCarrier || ship.type == kEscortCarrier; });
  return any;
}

// No carrier, some ship hunts submarines, at most 2 capital ships and no more than escorts.
inline bool IsAswGroup(const Unit& unit) {
  bool hunter = false;
  ForShips(unit, [&](Division& ship) {
    if (const auto* s = AsShip(ship); s && s->subattack > 0.0f) hunter = true;
  });
  const int32_t c = CountCapital(unit);
  return !HasCarrier(unit) && hunter && c <= 2 && c <= CountEscorts(unit);
}

// A ship has sailed farther than its range.
inline bool IsBeyondRange(const Unit& unit) {
  bool beyond = false;
  ForShips(unit, [&](Division& ship) {
    if (const auto* s = AsShip(ship); s && s->range > 0.0f && s->travelled > s->range) beyond = true;
  });
  return beyond;
}

inline bool IsSeaProvince(const Province* p) { return p && p->IsSea(); }

// Fleets at sea count (sea attack + sea defence) x strength x organisation per ship, carriers
// six times; in a port nothing.
inline float FleetStrength(const Unit& unit) {
  if (!unit.IsNaval() || !IsSeaProvince(unit.GetProvince())) return 0.0f;
  float sum = 0.0f;
  ForShips(unit, [&](Division& ship) {
    const auto* s = AsShip(ship);
    if (!s) return;
    float term = (s->seaattack + s->seadefence) * s->strength * s->organisation;
    if (s->type == kCarrier || s->type == kEscortCarrier) term *= 6.0f;
    sum += term;
  });
  return sum;
}

inline uint32_t PortTransportWeight(const Province& province) {
  if (!province.GetPort()) return 0;
  uint32_t sum = 0;
  for (ListNode<Unit*>* n = province.GetPort()->units.GetHead(); n; n = n->next)
    if (Unit* unit = n->deleted ? nullptr : n->value) sum += unit->GetTransportWeight();
  return sum;
}

inline int32_t CountEnemyDivisions(Province* province, const Country* self) {
  int32_t n = 0;
  if (!self) return 0;
  ForUnitsIn(province, [&](Unit& unit) {
    if (unit.owner && self->IsAtWarWith(unit.owner->GetIndex())) n += ShipCount(unit);
  });
  return n;
}

// The naval units on the country's list, in its order: the passes that weigh only fleets skip
// its armies and air groups.
const std::vector<NavalUnit*>& NavalUnitsOf(const Country& country);

// Days between two dates, 30-day months and 12-month years.
inline int32_t DaysBetween(const GameDate& from, const GameDate& to) {
  return (to.day + 30 * (to.month + 12 * to.year)) - (from.day + 30 * (from.month + 12 * from.year));
}

}  // namespace admiral
