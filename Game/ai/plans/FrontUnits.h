#pragma once
// Small unit tests the front's phases share.
#include <typeinfo>
#include <vector>

#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace frontunits {

inline bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

inline int Divisions(const Unit* unit) { return garrison::CountDivisions(unit); }

// The list's live values, into room the caller keeps between passes.
template <class T>
std::vector<T*>& SnapshotInto(const List<T*>& list, std::vector<T*>& out) {
  out.clear();
  garrison::ForEachLive(list, [&](T* value) { out.push_back(value); });
  return out;
}

template <class T>
std::vector<T*> Snapshot(const List<T*>& list) {
  std::vector<T*> out;
  out.reserve(list.GetCount());
  SnapshotInto(list, out);
  return out;
}

// The ids a front looks up name armies nearly always: an object of exactly that type is
// one without a search of the type graph; any other is cast as before.
inline Unit* UnitById(const TypedId& id) {
  RegisteredObject* object = FindObject(id);
  if (object && typeid(*object) == typeid(LandUnit)) return static_cast<LandUnit*>(object);
  return dynamic_cast<Unit*>(object);
}

// The army of the id, as a cast to LandUnit finds it: the unit's own answer, without a second
// search of the type graph.
inline LandUnit* ArmyById(const TypedId& id) {
  Unit* unit = UnitById(id);
  return unit ? unit->AsLandUnit() : nullptr;
}

// The ids of the province's neighbours across a passable link, as garrison::ForEachPassableNeighbour
// walks them. A province record carries its own index as its id, so a test of the id alone
// needs no read of the neighbour's record; a complete sketch holds the same ids in the same
// order, so the province's own record is not read either.
template <class F>
void ForEachPassableNeighbourId(const Province* province, F&& f) {
  if (!province) return;
  if (const garrison::ProvinceSketch& s = garrison::SketchOf(province); s.complete) {
    for (int i = 0; i < s.count; ++i) f(static_cast<uint32_t>(s.neighbours[i]));
    return;
  }
  if (!province->neighbours) return;
  for (int32_t i = 0; i < province->neighbour_count; ++i) {
    const NeighbourEntry& link = province->neighbours[i];
    const uint32_t id = static_cast<uint32_t>(link.id);
    if (link.kind != kNeighbourImpassable && GetProvince(id)) f(id);
  }
}

// Whether the id of a passable neighbour passes the test; the walk stops at the first that does.
template <class Test>
bool AnyPassableNeighbourId(const Province* province, Test&& test) {
  if (!province || !province->neighbours) return false;
  for (int32_t i = 0; i < province->neighbour_count; ++i) {
    const NeighbourEntry& link = province->neighbours[i];
    const uint32_t id = static_cast<uint32_t>(link.id);
    if (link.kind != kNeighbourImpassable && GetProvince(id) && test(id)) return true;
  }
  return false;
}

// How many passable neighbours' ids pass the test.
template <class Test>
int32_t CountPassableNeighbourIds(const Province* province, Test&& test) {
  int32_t count = 0;
  ForEachPassableNeighbourId(province, [&](uint32_t id) { count += test(id) ? 1 : 0; });
  return count;
}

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
