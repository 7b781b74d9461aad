#pragma once
// A country's live units of one kind (air groups or fleets) in the order of its unit list,
// taken again whenever the list changes (units joined, gone or marked): the planners walk
// them every hour, and most of the list is of other kinds. A unit's kind is fixed by its
// class, so the roster holds while the list keeps its version.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "country/Country.h"
#include "military/Unit.h"

template <class Kind>
class UnitRoster {
  static_assert(std::is_same_v<Kind, AirUnit> || std::is_same_v<Kind, NavalUnit>);

 public:
  const std::vector<Kind*>& Of(const Country& country) {
    if (version == country.units.GetVersion()) return units;
    return Retake(country);
  }

 private:
  static Kind* AsKind(Unit& unit) {
    if constexpr (std::is_same_v<Kind, AirUnit>)
      return unit.AsAirUnit();
    else
      return unit.AsNavalUnit();
  }
  // Apart, so that the hourly answer from the kept list saves no registers.
  [[gnu::noinline]] const std::vector<Kind*>& Retake(const Country& country) {
    units.clear();
    for (const ListNode<Unit*>* n = country.units.GetHead(); n; n = n->next)
      if (Kind* unit = !n->deleted && n->value ? AsKind(*n->value) : nullptr) units.push_back(unit);
    version = country.units.GetVersion();
    return units;
  }

  // A list's version names one state of that very list: it tells the country too.
  uint64_t version = 0;
  std::vector<Kind*> units;
};

using AirUnitRoster = UnitRoster<AirUnit>;
using NavalUnitRoster = UnitRoster<NavalUnit>;
