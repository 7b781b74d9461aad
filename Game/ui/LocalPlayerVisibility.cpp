// Fog of war: which provinces the local player sees, recomputed from scratch every frame.
#include "events/ConsoleSwitches.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Construction.h"
#include "rules/ProvinceImprovement.h"
#include "ui/LocalPlayer.h"
#include "world/GeographyNames.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

template <typename P>
bool AllDivisions(const Unit& unit, P&& test) {
  bool any = false;
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    if (!test(n->value->type)) return false;
    any = true;
  }
  return any;
}

// Submarines and flying bombs or rockets see only where they are.
bool SeesOnlyItsOwnProvince(const Unit& unit) {
  if (unit.IsNaval()) return AllDivisions(unit, [](int32_t t) { return t == kSubmarine || t == kNuclearSubmarine; });
  return AllDivisions(unit, [](int32_t t) { return t == kFlyingBomb || t == kFlyingRocket; });
}

// The player holds military control of the country.
bool IsControlledBy(const Country* country, uint32_t player) {
  return country && country->military_control[player % kCountryCount] != 0;
}

bool RevealsSea(const Province& p) {
  return p.GetAirBase() || p.GetNavalBase() || p.GetImprovement(kRadarStation)->GetKind() != 0;
}

}  // namespace

void LocalPlayer::UpdateVisibility() {
  if (!ProvinceArray || ProvinceArraySize < kMapProvinceCount) return;
  Province* const provinces = ProvinceArray;
  if (ConsoleSwitches.noFog) {
    for (uint32_t id = 0; id < kMapProvinceCount; ++id) provinces[id].SetVisible(1);
    return;
  }
  const int32_t mode = TheMap ? TheMap->GetMapMode() : 0;
  const uint32_t me = GetCountry()->GetIndex();
  if (mode == 7 || mode == 8 || mode > 15) {
    for (uint32_t id = 0; id < kMapProvinceCount; ++id) provinces[id].SetVisible(1);
  } else {
    for (uint32_t id = 0; id < kMapProvinceCount; ++id) provinces[id].SetVisible(0);
    // The neighbour ids come from the map files: only those of real provinces count.
    auto reveal = [provinces](int32_t id) {
      if (id > 0 && static_cast<uint32_t>(id) < kMapProvinceCount) provinces[id].SetVisible(1);
    };
    for (uint32_t id = 1; id < kMapProvinceCount; ++id) {
      Province& p = provinces[id];
      const Country* holder = p.controller;
      // Every entry of the graph: the lakes and rivers stand after the usable ones.
      const int32_t count = p.neighbours ? p.stored_neighbour_count : 0;
      if (holder == GetCountry()) {
        p.SetVisible(1);
        const bool all = RevealsSea(p);
        for (int32_t i = 0; i < count; ++i) {
          const int32_t next = p.neighbours[i].id;
          if (all || (next > 0 && static_cast<uint32_t>(next) < kMapProvinceCount && provinces[next].IsLand()))
            reveal(next);
        }
      } else if (holder && GetCountry()->IsAlliedWith(holder->GetIndex())) {
        p.SetVisible(1);
      } else if (IsControlledBy(holder, me)) {
        p.SetVisible(1);
      } else if (const UnitStack* stack = p.GetUnits()) {
        for (const ListNode<Unit*>* n = stack->GetHead(); n; n = n->next) {
          const Unit* unit = n->deleted ? nullptr : n->value;
          if (unit && (unit->GetController() == GetCountry() || IsControlledBy(unit->owner, me))) {
            p.SetVisible(1);
            break;
          }
        }
      }
      for (const ListNode<Construction*>* n = p.constructions.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->country == me) p.SetVisible(1);
    }
    for (uint32_t index = 0; index < static_cast<uint32_t>(kCountryCount); ++index) {
      const Country* country = CountryTable[index];
      if (!country || !(country == GetCountry() || IsControlledBy(country, me) || GetCountry()->relations.Get(index).access)) continue;
      for (const ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next) {
        const Unit* unit = n->deleted ? nullptr : n->value;
        if (!unit || unit->location == 0 || unit->location >= kMapProvinceCount) continue;
        Province& at = provinces[unit->location];
        if (at.GetId() == 0) continue;
        at.SetVisible(1);
        if (SeesOnlyItsOwnProvince(*unit) || !at.neighbours) continue;
        for (int32_t i = 0; i < at.stored_neighbour_count; ++i) {
          const int32_t next = at.neighbours[i].id;
          if (next <= 0 || static_cast<uint32_t>(next) >= kMapProvinceCount) continue;
          const Province& beside = provinces[next];
          if (beside.IsLand() || beside.area == kLakeArea) provinces[next].SetVisible(1);
        }
      }
    }
  }
  for (uint32_t id = 0; id < kMapProvinceCount; ++id) {
    Province& p = provinces[id];
    if (!p.hidden) continue;
    p.SetColourLevel(0);
    p.SetVisible(0);
    p.colour = 25 | 32;
  }
}
