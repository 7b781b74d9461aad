#pragma once
// Small unit tests the front's phases share.
#include <vector>

#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "military/Division.h"
#include "military/Unit.h"

namespace frontunits {

inline bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

inline int Divisions(const Unit* unit) { return garrison::CountDivisions(unit); }

template <class T>
std::vector<T*> Snapshot(const List<T*>& list) {
  std::vector<T*> out;
  out.reserve(list.GetCount());
  garrison::ForEachLive(list, [&](T* value) { out.push_back(value); });
  return out;
}

inline Unit* UnitById(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

// A division's missing organisation, in per cent of its maximum.
inline float OrganisationDeficit(const Division& d) {
  const float max = d.GetMaxOrganisation();
  return max > 0.0f ? (max - d.GetOrganisation()) * 100.0f / max : 100.0f;
}

// The mean of the divisions' missing organisation; 0 without divisions.
inline float AverageOrganisationDeficit(const Unit& unit) {
  float sum = 0.0f;
  int all = 0;
  garrison::ForEachLive(unit.divisions, [&](Division* d) {
    sum += OrganisationDeficit(*d);
    ++all;
  });
  return all ? sum / static_cast<float>(all) : 0.0f;
}

// The division missing the most organisation, the first on ties; null without divisions.
inline Division* MostDisorganisedDivision(const Unit& unit) {
  Division* best = nullptr;
  float worst = 0.0f;
  garrison::ForEachLive(unit.divisions, [&](Division* d) {
    const float deficit = OrganisationDeficit(*d);
    if (!best || deficit > worst) {
      best = d;
      worst = deficit;
    }
  });
  return best;
}

inline bool UnderBombardment(const Unit& unit) { return !(unit.currentCombat == kNullId); }

inline bool Stands(const Unit& unit) { return !unit.IsMoving(); }

inline bool HasType(const Unit& unit, int32_t type) {
  bool found = false;
  garrison::ForEachLive(unit.divisions, [&](Division* d) { found = found || d->type == type; });
  return found;
}

}  // namespace frontunits
