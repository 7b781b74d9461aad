#include "ai/plans/FrontSector.h"

#include "country/Country.h"
#include "data/Globals.h"
#include "military/Unit.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

float UnitValue(const Unit& unit, int kind, bool defending, uint32_t province, bool crossing) {
  return unit.GetCombatStrength(kind != 0, defending, province, crossing);
}

// The controller may lean on the other country: access through it, or a shared alliance.
bool IsFriendOf(const Country* self, const Country* other) {
  if (!self || !other) return false;
  if (self->relations.HasAccess(other->GetIndex())) return true;
  const uint32_t alliance = self->GetAllianceIdValue();
  return alliance != 0 && alliance == other->GetAllianceIdValue();
}

// A one-province area whose neighbouring areas are all held by strangers: a pocket.
bool IsPocket(const Province& p) {
  const Area* area = p.area_object;
  if (!area || area->provinces.GetCount() >= 2) return false;
  for (auto* n = area->links.GetHead(); n; n = n->next) {
    const AreaLink* link = n->value;
    if (link && link->area && IsFriendOf(p.controller, link->area->GetController())) return false;
  }
  return true;
}

}  // namespace

FrontSector::FrontSector() {
  Reset();
  keptFlag = 0;
}

FrontSector::~FrontSector() = default;

void FrontSector::Reset() {
  defenders.RemoveAll();
  attackers.RemoveAll();
  neighbours.RemoveAll();
  for (int32_t& v : values) v = 0;
  flags[0] = flags[1] = 0;
  value = 0;
  mark = 0;
  first = second = 0;
  markA = markB = 0;
}

void FrontSector::AddNeighbour(FrontSector* sector) {
  if (sector && !neighbours.Contains(sector)) neighbours.AddTail(sector);
}

float FrontSector::GetDefenceStrength(int kind) const {
  const Province* p = GetProvince(province);
  if (!p) return 0.0f;
  float m = 1.0f;
  // The attackers' distinct provinces; a handful at most, counted in place as the odds are
  // asked for again and again while an attack is assembled.
  int32_t directions = 0;
  for (auto* n = attackers.GetHead(); n; n = n->next) {
    if (!n->value) continue;
    bool seen = false;
    for (auto* m = attackers.GetHead(); m != n && !seen; m = m->next)
      seen = m->value && m->value->location == n->value->location;
    if (!seen) ++directions;
  }
  if (!p->IsIsland()) {
    if (directions > 2) m = 1.0f + static_cast<float>(directions - 2) * GetMiscCombat(16);
    if (IsPocket(*p)) m *= 1.0f + GetMiscCombat(17);
  }
  int64_t k = 1;
  int64_t d = 0;
  int64_t c = 0;
  float s = 0.0f;
  // One holder within an HQ's reach is enough; the reach is looked up until one is found.
  bool inRange = false;
  for (auto* n = defenders.GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!u) continue;
    if (!inRange && u->IsInHQRange()) {
      inRange = true;
      k = static_cast<int64_t>(GetMiscCombat(38));
    }
    if (u->retreat) continue;
    d += static_cast<int64_t>(u->divisions.GetCount());
    c += u->GetLeader()->GetMaxDivisions();
    s += UnitValue(*u, kind, true, province, false);
  }
  float r = s * m;
  if (d > k * c) {
    const float f = static_cast<float>(d - k * c) / static_cast<float>(d);
    r -= f * r * 0.75f;
  }
  return r;
}

float FrontSector::GetAttackStrength(int kind) const {
  const Province* p = GetProvince(province);
  float s = 0.0f;
  for (auto* n = attackers.GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!u || u->retreat) continue;
    const uint32_t origin = u->location == province && u->prevprov != 0 ? u->prevprov : u->location;
    const bool crossing = p && p->IsAdjacentAcrossWater(static_cast<int32_t>(origin));
    s += UnitValue(*u, kind, false, province, crossing);
  }
  return s;
}
