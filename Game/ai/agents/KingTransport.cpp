// The King's side of sea transport: its transport minister, the passage of single armies, the
// strength estimates the invasions read, and the invasion log.
#include <algorithm>
#include <cmath>

#include "ai/agents/AITransportMinister.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/King.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr int32_t kMilitiaType = 11;

// Strength in division equivalents; garrisons count half where they stand in the target and
// nothing elsewhere, militia half.
float UnitStrength(const Unit& unit, bool inTarget) {
  float sum = 0.0f;
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next) {
    const Division* d = n->deleted ? nullptr : n->value;
    // Locked divisions add nothing to the estimate.
    if (!d || d->locked) continue;
    // Strength is a percentage, so a division at 80 counts 0.8. A full garrison in the target then
    // counts 0.5.
    float s = d->strength * 0.01f;
    if (d->type == kGarrison) s = inTarget ? s * 0.5f : 0.0f;
    if (d->type == kMilitiaType) s *= 0.5f;
    sum += s;
  }
  return sum;
}

// Calls f for each live unit in the province. A null province or one without a unit stack is
// simply an empty walk.
template <class F>
void ForUnitsIn(const Province* p, F f) {
  auto* units = p ? const_cast<Province*>(p)->GetUnits() : nullptr;
  if (!units) return;
  for (ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
    if (Unit* u = n->deleted ? nullptr : n->value) f(*u);
}

bool AtWar(const Country* a, const Country* b) { return a && b && a->IsAtWarWith(b->GetIndex()); }

// Sums just land units whose owner the country is at war with; inTarget decides whether garrisons
// count.
float EnemyStrength(const Country* self, const Province* p, bool inTarget) {
  float sum = 0.0f;
  ForUnitsIn(p, [&](const Unit& u) {
    if (u.IsLand() && AtWar(self, u.owner)) sum += UnitStrength(u, inTarget);
  });
  return sum;
}

int LandDivisions(const Province* p) {
  int sum = 0;
  ForUnitsIn(p, [&](const Unit& u) {
    if (u.IsLand()) sum += static_cast<int>(u.divisions.GetCount());
  });
  return sum;
}

// A weight between 0 and 1: full up to a distance of 5, then 5 / d, so 0.25 at 20. A distance of 0
// or less gives 1, which also avoids the division.
float Nearness(const Province* a, const Province* b) {
  const float d = GetProvinceDistance(a->GetId(), b->GetId());
  return d > 0.0f ? std::min(1.0f, 5.0f / d) : 1.0f;
}

// True when a land province of the area borders p by a link of a kind other than 4.
bool HasLandLinkInto(const Province* p, const Area* area) {
  for (int32_t i = 0; i < p->neighbour_count; ++i) {
    const Province* n = GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
    if (n && n->IsLand() && n->area_object == area && p->neighbours[i].kind != 4) return true;
  }
  return false;
}

}  // namespace

AITransportMinister* King::GetTransportMinister() const {
  if (transportMinisterId == kNullId) return nullptr;
  IdentifiedObject* found = FindReceiver(transportMinisterId);
  // The lookup by id is made on each call, and just the cast is remembered. Both the id and the
  // pointer must match: the pointer changes when the lookup no longer finds the same object, and
  // the id tells apart a new object at an old address.
  if (found != transportMinisterFound || transportMinisterId != transportMinisterFoundId) {
    transportMinisterFound = found;
    transportMinisterFoundId = transportMinisterId;
    transportMinisterCast = dynamic_cast<AITransportMinister*>(found);
  }
  return transportMinisterCast;
}

void King::EnsureTransportMinister() {
  AITransportMinister* old = GetTransportMinister();
  if (old && old->IsActive()) return;
  auto* minister = new AITransportMinister(this);
  minister->SetParent(this);
  AddChild(minister);
  minister->Activate();
  // The id moves to the new minister before the old one hands back its units, so a call to
  // GetTransportMinister during the hand-back already finds the new one.
  transportMinisterId = *minister->GetTypedId();
  if (old) {
    old->HandBackUnits();
    ReleaseChild(old);
  }
}

void King::DropTransportMinister() {
  AITransportMinister* minister = GetTransportMinister();
  // Cleared before Cancel, so whatever asks for the minister while it shuts down gets null. The
  // child link is cut before the delete for the same reason: the King must not keep a pointer to
  // it.
  transportMinisterId = kNullId;
  if (!minister) return;
  RemoveChild(minister);
  minister->Cancel();
  delete minister;
}

bool King::PassFleetToTransportMinister(NavalUnit* fleet) {
  AITransportMinister* minister = GetTransportMinister();
  // Takes fleets with at least one transport; PassFleetToAdmiral takes those with none, so no
  // fleet fits both.
  if (!minister || !minister->IsActive() || !fleet || fleet->CountTransports() < 1) return false;
  return minister->ReceiveFleet(fleet);
}

// Returns 0 when the minister takes the army, 1 when it is already there, 2 when the minister
// cannot carry it to the province, and 3 when there is no active minister, no available army or a
// refusal. The army's target fields are written just after the checks have passed.
int King::ShipUnitTo(LandUnit* army, int province, bool invasion) {
  AITransportMinister* minister = GetTransportMinister();
  if (!minister || !minister->IsActive() || !army) return 3;
  if (army->location == static_cast<uint32_t>(province)) return 1;
  if (!army->IsAvailableToAI()) return 3;
  if (!minister->CanTransport(army, province)) return 2;
  army->invasionTarget = province;
  army->invasion = invasion ? 1 : 0;
  return minister->ReceiveArmy(army) ? 0 : 3;
}

// Takes the larger of two sums: a, the target's area and the hostile areas linked to it, less
// friendly help f; and b, the target with its direct neighbours. With 1.5 in the target, 2 next to
// it in the same area and 1 next to it in another, a starts at 3 + 2 = 5 and b is 6. The target
// itself counts double in both.
int King::EstimateEnemyStrength(Province* target) {
  if (!target || !country) return 1;
  const Area* area = target->area_object;
  const float here = EnemyStrength(country, target, true);
  float a = 2.0f * here;
  float b = 2.0f * here;
  float f = 0.0f;
  for (int32_t i = 0; i < target->neighbour_count; ++i) {
    const Province* n = GetProvince(static_cast<uint32_t>(target->neighbours[i].id));
    if (!n || !n->IsLand()) continue;
    const float e = EnemyStrength(country, n, false);
    b += e;
    if (n->area_object == area) a += e;
  }
  if (area) {
    for (const ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next) {
      const Province* p = n->deleted ? nullptr : n->value;
      // The adjacent provinces were added at full weight in the loop above; this skips them so
      // they are not counted twice.
      if (!p || p == target || target->IsAdjacentTo(static_cast<int32_t>(p->GetId()))) continue;
      // A strength of 6 at distance 10 adds 6 * 0.5 / 3 = 1.
      a += EnemyStrength(country, p, false) * Nearness(target, p) / 3.0f;
    }
    for (const ListNode<AreaLink*>* l = area->links.GetHead(); l; l = l->next) {
      const Area* other = !l->deleted && l->value ? l->value->area : nullptr;
      const Country* holder = other ? other->GetController() : nullptr;
      if (!holder) continue;
      // Friendly means held by the country itself or by someone at war with the target's
      // controller.
      const bool friendly = holder == country || AtWar(holder, target->controller);
      for (const ListNode<Province*>* n = other->provinces.GetHead(); n; n = n->next) {
        const Province* p = n->deleted ? nullptr : n->value;
        if (!p) continue;
        if (friendly) {
          // Help must be able to march in, so a land link into the area is required. It is counted
          // in whole divisions, not strength: 4 divisions at distance 10 take off 4 * 0.5 * 0.5 =
          // 1.
          if (HasLandLinkInto(p, area)) f += static_cast<float>(LandDivisions(p)) * Nearness(target, p) * 0.5f;
        } else if (AtWar(holder, country)) {
          float s = 0.0f;
          // Counts land units of any owner in the hostile area, unlike EnemyStrength; garrisons
          // there still add nothing.
          ForUnitsIn(p, [&](const Unit& u) {
            if (u.IsLand()) s += UnitStrength(u, false);
          });
          a += s * Nearness(target, p) * 0.25f;
        }
      }
    }
  }
  // Friendly help lowers the first sum alone, so the estimate cannot fall below what stands in and
  // right next to the target.
  int n = std::max(static_cast<int>(std::lround(a - f)), static_cast<int>(std::lround(b)));
  // The result is 1 for an empty coast and otherwise at least 3; 2 does not occur. Null input also
  // gives 1.
  if (n == 1 || n == 2) n = 3;
  return std::max(n, 1);
}

// Divisions the area lacks against one and a half times the enemy next door; a negative result is
// a surplus. With 4 hostile and 3 own divisions it is 6 - 3 = 3. An area without a controller has
// no enemies here, as AtWar is false for null.
int King::GetAreaLandBalance(const Area* area) {
  if (!area) return 0;
  const Country* holder = area->GetController();
  int enemy = 0;
  for (const ListNode<AreaLink*>* l = area->links.GetHead(); l; l = l->next) {
    const Area* other = !l->deleted && l->value ? l->value->area : nullptr;
    if (!other || !AtWar(other->GetController(), holder)) continue;
    for (const ListNode<Province*>* n = other->provinces.GetHead(); n; n = n->next)
      if (!n->deleted) enemy += LandDivisions(n->value);
  }
  int own = 0;
  for (const ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next)
    if (!n->deleted) own += LandDivisions(n->value);
  // Armies with the transport minister count for the area they are bound for.
  if (const AITransportMinister* minister = GetTransportMinister())
    for (const ListNode<LandUnit*>* n = const_cast<AITransportMinister*>(minister)->GetArmies()->GetHead(); n;
         n = n->next)
      if (const LandUnit* army = n->deleted ? nullptr : n->value; army && army->invasionTarget > 0)
        if (const Province* p = GetProvince(static_cast<uint32_t>(army->invasionTarget)); p && p->area_object == area)
          own += static_cast<int>(army->divisions.GetCount());
  if (holder)
    for (const ListNode<Unit*>* n = holder->units.GetHead(); n; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      if (!u || !u->IsLand() || !u->IsMoving()) continue;
      const Province* to = GetProvince(u->GetDestination());
      const Province* at = u->GetProvince();
      // Just units coming from outside are added; those moving within the area were counted where
      // they stand.
      if (to && to->area_object == area && (!at || at->area_object != area))
        own += static_cast<int>(u->divisions.GetCount());
    }
  return static_cast<int>(std::lround(1.5f * static_cast<float>(enemy) - static_cast<float>(own)));
}

void King::LogInvasion(const char* text) { InvasionLog(GetGameDate(), text); }

NavalUnit* King::ProvideEscortFleet(int seaProvince) {
  // Null means no escort: no active admiral, or no sea province given.
  if (!admiral || !admiral->IsActive() || seaProvince <= 0) return nullptr;
  return admiral->FindEscortFleet(static_cast<uint32_t>(seaProvince));
}

void King::EnsureAdmiral() {
  if (admiral && admiral->IsActive()) return;
  auto* made = new Admiral(this);
  made->SetParent(this);
  AddChild(made);
  made->Activate();
  // Set last, so while the new admiral activates the King does not yet pass fleets to it.
  admiral = made;
}

bool King::PassFleetToAdmiral(NavalUnit* fleet) {
  // An empty fleet has no transports either, so it needs its own test to be kept out.
  if (!admiral || !admiral->IsActive() || !fleet || fleet->divisions.IsEmpty() || fleet->CountTransports() > 0)
    return false;
  return admiral->ReceiveFleet(fleet);
}

void King::OnSeaAreaChanged(CountryArea* area, SeaArea* sea, bool bordering) {
  (void)bordering;
  // Either kind of change to the sea area leads to the same fleet review, so the bordering flag is
  // not read.
  if (area && sea) ScheduleReviewIfQueued(ResourceRequest::kFleets);
}
