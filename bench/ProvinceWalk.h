#pragma once
// The baseline of the computer opponent's benches: one plain walk over a province's passable
// neighbours (their owners) and its own unit list (their divisions).
#include <cstdint>

#include "country/Country.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Province.h"

inline int64_t WalkProvince(Province& p) {
  int64_t sum = 0;
  for (int32_t i = 0; p.neighbours && i < p.neighbour_count; ++i)
    if (p.neighbours[i].kind != kNeighbourImpassable)
      if (const Province* q = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)))
        sum += q->owner ? q->owner->GetIndex() : 0;
  if (UnitStack* units = p.GetUnits())
    for (ListNode<Unit*>* u = units->GetHead(); u; u = u->next)
      if (!u->deleted && u->value) sum += u->value->divisions.GetCount();
  return sum;
}
