#pragma once
// Small land maps for the computer opponent's tests: provinces held by a country with roads,
// links between them, armies of plain divisions, and the units cleared away afterwards.
#include <cstdint>
#include <map>
#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "support/ProvinceBuilding.h"
#include "world/Province.h"

namespace qortest {

using NeighbourGraph = std::map<uint32_t, std::vector<NeighbourEntry>>;

// Land of area and region 1, owned and controlled by the holder, at x = 100 x id, with roads.
inline void HoldLand(uint32_t id, Country* holder) {
  Province* p = GetProvince(id);
  p->terrain = 0;
  p->area = 1;
  p->region = 1;
  if (!holder->owned_provinces.Contains(id)) holder->owned_provinces.AddTail(id);
  if (!holder->controlled_provinces.Contains(id)) holder->controlled_provinces.AddTail(id);
  p->owner = holder;
  p->controller = holder;
  p->army_point.x = p->city_point.x = static_cast<int32_t>(id) * 100;
  p->army_point.y = p->city_point.y = 100;
  SetBuilding(id, kInfrastructure, 1.0f);
}

inline void Link(NeighbourGraph& graph, uint32_t a, uint32_t b, int32_t kind = 0) {
  graph[a].push_back(NeighbourEntry{static_cast<int32_t>(b), kind, 0});
  graph[b].push_back(NeighbourEntry{static_cast<int32_t>(a), kind, 0});
}

inline void ApplyLinks(NeighbourGraph& graph) {
  for (auto& [id, entries] : graph)
    GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                   static_cast<int32_t>(entries.size()));
}

// An army of the owner in the province; its divisions of the type have organisation 30.
inline LandUnit* NewArmy(Country* owner, uint32_t province, int divisions, int32_t type = 0) {
  auto* army = new LandUnit(NewTypedId(), owner);
  for (int i = 0; i < divisions; ++i) {
    auto* d = new ArmyDivision(kNullId, owner);
    d->type = type;
    d->organisation = 30.0f;
    d->unit = army;
    army->divisions.AddTail(d);
  }
  army->PlaceIn(province);
  owner->units.AddTail(army);
  return army;
}

inline void DeleteUnitsOf(Country* country) {
  while (ListNode<Unit*>* n = country->units.GetHead()) {
    Unit* unit = n->value;
    country->units.RemoveNode(n);
    delete unit;
  }
}

}  // namespace qortest
