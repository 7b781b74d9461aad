// What a country knows of the control areas and area groups, and where its supply comes from.
#include <cstring>

#include "country/Country.h"
#include "rules/CountryGroup.h"
#include "world/Area.h"
#include "world/Province.h"

// Keeps the list of area groups free of nulls and duplicates, answers questions on the country's
// standing, and finds where a province draws its supply from. FindSupplyHub does the real work: a
// depth-first walk from area to linked area that calls itself until it meets the capital's area, a
// stocked province or a foreign hub. One visited list runs through the whole walk, so each new
// search has to start with an empty one.
void Country::AddAreaGroup(AreaGroup* group) {
  if (group && !area_groups.Contains(group)) area_groups.AddTail(group);
}

void Country::RemoveAreaGroup(AreaGroup* group) { area_groups.Remove(group); }

CountryArea* Country::GetCapitalArea() const {
  const Province* p = GetProvince(GetSupplyCapital());
  return p ? p->GetCountryArea() : nullptr;
}

bool Country::IsMajorPower() const {
  switch (GetIndex()) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 11:
    case 49:
      return true;
    default:
      return false;
  }
}

bool Country::HasAnyReportingFlag() const {
  // Asked for every area of every theatre the fronts are built in: the flags keep their count.
  return military_control.Any();
}

bool Country::GetRelationFlag37(uint32_t country) const { return relations.GetCommonAlliance(country) != nullptr; }

uint32_t Country::FindSupplyHub(const Province* province, List<Area*>& visited, const Country* other) const {
  if (!province || !province->area_object) return 0;
  Area* area = province->area_object;
  if (visited.Contains(area)) return 0;
  visited.AddTail(area);
  const Country* c = other ? other : this;
  if (!province->controller) return 0;
  // On the country's own behalf the walk ends in a province another country controls, with that
  // area's hub as the answer; on another country's behalf it yields 0.
  if (province->controller != this) return c == this ? static_cast<uint32_t>(area->hub) : 0;
  if (area == GetCapitalArea()) return GetSupplyCapital();

  const Province* hub = GetProvince(static_cast<uint32_t>(area->hub));
  const bool hubHasPort = hub && hub->GetPort();
  if (c == this)
    for (ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next) {
      const Province* q = n->value;
      if (n->deleted || q->supplypool <= 0.0f) continue;
      // If the hub has a port, a stocked province counts only when it has one too or is the hub
      // itself; if not, the first stocked province will do.
      if (q->GetPort() || !hubHasPort || q == hub) return q->GetId();
    }
  for (ListNode<AreaLink*>* n = area->links.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    Area* next = n->value->area;
    const Country* holder = next->GetController();
    if (!holder || next->mark || visited.Contains(next)) continue;
    const bool friendly = holder == c || (c->alliance && holder->alliance == c->alliance) ||
                          (holder->relations.master != 0 && holder->relations.master == c->GetIndex()) ||
                          HasMilitaryAccessTo(holder->GetIndex());
    if (!friendly) continue;
    // A 0 from one neighbour sends the loop on to the next link; the shared list keeps the dead
    // end from being walked again.
    const uint32_t found = FindSupplyHub(next->GetFirstProvince(), visited, c);
    if (found > 0) return found;
  }
  return 0;
}
