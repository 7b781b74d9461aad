#include "ai/plans/InvasionPlan.h"

#include <algorithm>

#include "ai/agents/King.h"
#include "ai/plans/AITransport.h"
#include "ai/plans/Front.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

const InvasionPrefs& PrefsOf(const Country* country) {
  static const InvasionPrefs defaults;
  return country && country->ai_preferences ? country->ai_preferences->invasion : defaults;
}

// trunc(random x 5 + 1) from a preference file; beyond the generator's range the remainder
// is the draw itself, so a larger divisor changes nothing.
int RandomDivisor(float random) {
  const double divisor = static_cast<double>(random) * 5.0 + 1.0;
  // The negated test also catches NaN. A result of 0 tells SetTarget to skip the draw: random -0.1
  // gives 0.5 and so 0, while 0.5 gives 3.5 and so a divisor of 3.
  if (!(divisor >= 1.0)) return 0;
  return static_cast<int>(std::min(divisor, 65536.0));
}

}  // namespace

AIInvasion::~AIInvasion() = default;

King* AIInvasion::GetKing() { return dynamic_cast<King*>(GetOwner()); }

MilitaryPlan* AIInvasion::Clone(CAIAgent* owner) { return new AIInvasion(owner); }

void AIInvasion::SetTarget(Province* p, Area* area) {
  if (!p || !country || !p->coastal || p->controller == country || p->beaches == 0) {
    priority = -1.0f;
    return;
  }
  MilitaryPlan::SetTarget(p, area);
  const InvasionPrefs& prefs = PrefsOf(country);
  float s = prefs.base * 500.0f;
  if (const int divisor = RandomDivisor(prefs.random); divisor >= 1) s += static_cast<float>(platform::AuthorityRand() % divisor);
  s -= p->GetCoastalFortLevel() * prefs.coastal;
  s += static_cast<float>(p->beaches) * prefs.beach * 3.0f;
  s -= 2.0f * GetProvinceDistance(p->GetId(), country->GetCapital()) * prefs.distance;
  if (p->controller && p->controller->controlled_provinces.GetCount() < 2) s += prefs.pocket;
  if (p->IsIsland()) s += prefs.island;
  s -= static_cast<float>(CountEnemyDivisionsIn(p) / 2) * prefs.enemy;
  s -= static_cast<float>(CountEnemyDivisionsAround(p) / 5) * prefs.adjacentenemy;
  s += static_cast<float>(prefs.GetTargetValue(static_cast<int32_t>(p->GetId())));
  if (s < 0.0f) {
    priority = -1.0f;
    return;
  }
  priority = s + 135.0f;
  if (King* king = GetKing(); king && king->GetFronts().GetCount() < 3) priority += 100.0f;
}

// Example: 4 enemy divisions in the target give 5; with 3 more around it and an area of four
// provinces that becomes 8, then 10. With 12 transports the cap is 12 * 66 / 100 = 7, so 7 is
// wanted. The floor of 1 comes last, so a country without transports still asks for one.
float AIInvasion::ComputeWantedPower() {
  int w = CountEnemyDivisionsIn(target) + 1;
  const int32_t provinces = target && target->area_object ? static_cast<int32_t>(target->area_object->provinces.GetCount()) : 0;
  if (provinces > 1) w += CountEnemyDivisionsAround(target);
  if (provinces > 3) w = std::max(w + 2, 6);
  w = std::min(w, CountCountryTransports(country) * 66 / 100);
  w = std::max(w, 1);
  wantedPower = static_cast<float>(w);
  return wantedPower;
}

Province* AIInvasion::ChooseGatheringProvince(Unit* unit) {
  if (!unit || !target) return target;
  Province* own = unit->GetProvince();
  if (!own) return target;
  Province* reference = FindGatheringReference(unit, own, 0.0f);
  List<Province*> ports;
  // Only ports of the army's own area are offered; without an area object the list stays empty and
  // PickGatheringProvince has to choose from the reference and the army's own province.
  if (own->area_object)
    for (const ListNode<Province*>* n = own->area_object->provinces.GetHead(); n; n = n->next)
      if (Province* p = n->deleted ? nullptr : n->value; p && p->GetPort()) ports.AddTail(p);
  return PickGatheringProvince(reference, ports, own);
}

// Weighs divisions on the target and its land neighbours. A target without a controller is secured
// at once, one held by an enemy never is.
bool AIInvasion::IsTargetSecured() {
  if (!target || !country) return false;
  if (!target->controller) return true;
  if (country->IsAtWarWith(target->controller->GetIndex())) return false;
  int balance = 0;
  auto countUnits = [&](Province* p) {
    UnitStack* units = p->GetUnits();
    if (!units) return;
    for (const ListNode<Unit*>* n = units->GetHead(); n; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      if (!u || u->ignoreEvents || !u->owner) continue;
      const int divisions = static_cast<int>(u->divisions.GetCount());
      // Every owner not at war with the country counts on its side, neutrals included.
      balance += country->IsAtWarWith(u->owner->GetIndex()) ? -divisions : divisions;
    }
  };
  countUnits(target);
  for (int32_t i = 0; i < target->neighbour_count; ++i) {
    Province* p = GetProvince(static_cast<uint32_t>(target->neighbours[i].id));
    if (!p || p->IsSea() || !p->controller) continue;
    // An enemy-held neighbour weighs as three divisions even when it stands empty, and its units
    // are counted on top.
    if (country->IsAtWarWith(p->controller->GetIndex())) balance -= 3;
    countUnits(p);
  }
  // Six friendly divisions and one empty enemy neighbour leave 6 - 3 = 3, which is enough; five
  // leave 2, which is enough only on an island.
  return (target->IsIsland() && balance > 0) || balance > 2;
}

bool AIInvasion::CanAdvanceInto(Province* p) {
  return p && !p->IsSea() && country && country->CanEnterProvince(p, 0) && platform::AuthorityRand() % 100 < 40;
}

bool AIInvasion::IsLandRouteOpen(Unit* unit, Province* destination) {
  if (!unit || !destination || !country) return false;
  if (destination->area_object && destination->area_object == country->GetCapitalArea()) return true;
  Province* from = unit->GetProvince();
  // A unit already standing without infrastructure passes with no path search, whereas such a
  // province on a searched path closes the route.
  if (from && from->HasNoInfrastructure()) return true;
  if (!from) return false;
  LandPathStrategy path;
  if (!PathFinder::FindPath(path, unit, from, destination)) return false;
  if (path.ContainsProvinceWithoutInfrastructure()) return false;
  // A province nobody holds bars no one's way.
  for (const ListNode<Province*>* n = path.GetHead(); n; n = n->next) {
    const Province* p = n->value;
    if (!p || !p->controller || p->controller == country) continue;
    if (!country->HasMilitaryAccessTo(p->controller->GetIndex()) && !SameAlliance(country, p->controller)) return false;
  }
  return true;
}

int AIInvasion::MoveOrShip(Unit* unit, Province* destination) {
  if (!unit || !destination) return 3;
  // Any answer but 0 to the move order falls through to shipping, so an open route alone does not
  // settle the matter. Units that are not land units cannot be shipped and get 3.
  if (IsLandRouteOpen(unit, destination) && CAIAgent::OrderUnitMove(unit, destination, 0) == 0) return 0;
  return unit->IsLand() ? ShipArmyTo(static_cast<LandUnit*>(unit), destination) : 3;
}

int AIInvasion::OrderUnitMove(Unit* unit, Province* p, int stopShort) {
  if (unit && unit->IsNaval()) return CAIAgent::OrderUnitMove(unit, p, stopShort);
  return MoveOrShip(unit, p);
}

bool AIInvasion::ReceiveArmy(LandUnit* army) {
  if (!army || army->ignoreEvents || !IsActive() || canceled || finished) return false;
  if (army->retreat) return false;
  // An army already standing on the target is only adopted; it is neither merged nor given an
  // order.
  if (target && army->location == target->GetId()) {
    AddUnit(army);
    return true;
  }
  // Chosen before AddUnit, because the test relies on the list still being empty: the first army
  // fixes the gathering port for those that follow.
  if (armies.IsEmpty() && children.IsEmpty()) gatheringProvince = ChooseGatheringProvince(army);
  AddUnit(army);
  // The id is copied because the merge may dissolve this army into another. The pointer is used
  // again only if FindOwnUnit still finds the id.
  const TypedId id = *army->GetTypedId();
  MergeUnitsInto(army, &armies);
  if (!FindOwnUnit(id)) return true;
  Province* destination = target;
  if (state == kGathering && gatheringProvince && army->location != gatheringProvince->GetId())
    destination = gatheringProvince;
  MoveOrShip(army, destination);
  return true;
}

void AIInvasion::ReleaseArmy(LandUnit* army) {
  armies.Remove(army);
  if (IsActive() && !finished && !canceled) {
    UpdatePower();
    RequestPower();
  }
}

void AIInvasion::RequestPower() {
  if (!IsActive()) return;
  const float missing = wantedPower - currentPower;
  if (ResourceRequest* open = requests[ResourceRequest::kArmies]) {
    // A gap of 1 or less closes an open request, though without one any gap above 0 opens a new
    // one. Wanting 7 with 4 in hand sets the open request to 3; with 6 in hand it is cleared.
    if (missing <= 1.0f)
      open->Clear();
    else
      open->SetAmount(missing);
  } else if (missing > 0.0f) {
    if (King* king = GetKing()) king->RequestArmies(this, missing, target, 0);
  }
  if (missing > 0.0f && country) {
    // Units neither in this plan nor watched by it. The counts are made signed first, so the
    // difference may fall below zero instead of wrapping round.
    const int32_t spare = static_cast<int32_t>(country->units.GetCount()) - static_cast<int32_t>(armies.GetCount()) -
                          static_cast<int32_t>(GetWatchedUnits().GetCount());
    if (spare < 1) UnwatchAllUnits();
  }
}

void AIInvasion::Activate() {
  // Read before the base call, so that activating a running plan again does not raise the King's
  // count twice; Deactivate tests the state before its base call for the same reason.
  const bool wasActive = IsActive();
  AIAttack::Activate();
  if (!wasActive)
    if (King* king = GetKing()) king->AddRunningInvasions(1);
  childCanceled = 0;
}

void AIInvasion::Deactivate() {
  // Counted out once, however often the plan is ended.
  if (IsActive())
    if (King* king = GetKing()) king->AddRunningInvasions(-1);
  AIAttack::Deactivate();
}

void AIInvasion::Finish() { MilitaryPlan::Finish(); }

void AIInvasion::Cancel() { MilitaryPlan::Cancel(); }

void AIInvasion::OnChildCanceled(CAIAgent* child) {
  ReleaseChild(child);
  childCanceled = 1;
}

void AIInvasion::NotifyProvinceControlChanged(Country* previous, Province* p) {
  (void)previous;
  // A change of controller alone does not end the plan; it is canceled only when the country may
  // no longer enter the target.
  if (IsActive() && p && p == target && country && !country->CanEnterProvince(p, 0)) Cancel();
}

void AIInvasion::NotifyTick(int param) {
  (void)param;
  if (!IsActive() || !target || !country) return;
  UpdatePower();
  if (target->controller == country) {
    Finish();
    return;
  }
  if (childCanceled) {
    Cancel();
    return;
  }
  if (GetOwnPower() > static_cast<float>(CountCountryTransports(country))) {
    Cancel();
    return;
  }
  King* king = GetKing();
  if (!PrefsOf(country).ignore && king) {
    const CountryArea* home = country->GetCapitalArea();
    int onHome = 0;
    for (const ListNode<Front*>* n = king->GetFronts().GetHead(); n; n = n->next)
      if (const Front* front = n->deleted ? nullptr : n->value; front && home && front->GetArea() == home) ++onHome;
    if (onHome > 1) {
      Cancel();
      return;
    }
  }
  if (king && king->GetRunningInvasions() > 4) {
    Cancel();
    return;
  }
  UpdatePower();
  UpdateState();
  const int r = platform::AuthorityRand();
  ScheduleTickHours(engaged ? r % 5 + 1 : r % 7 + 3, 0);
  if (IsReady()) Engage();
  AIAttack::NotifyTick(kTickRescheduled);
}

void AIInvasion::NotifyArmyArrived(LandUnit* army) {
  // Reacts only to an army whose prevprov is the target, so that a secured target can be exchanged
  // for the province where the army now stands.
  if (!IsActive() || !army || !target || army->prevprov != target->GetId() || !IsTargetSecured()) return;
  engaged = 0;
  if (army->location != 0 && CanAdvanceInto(army->GetProvince())) {
    // Set directly, since SetTarget would rate the province anew and could overwrite the running
    // plan's priority.
    target = army->GetProvince();
    Engage();
    return;
  }
  if (!ContinuesAfterSuccess()) Finish();
}

void AIInvasion::NotifyArmyCombatStarted(LandUnit* army) {
  if (!IsActive() || !army || !target) return;
  if (IsTargetSecured()) {
    if (!ContinuesAfterSuccess()) Finish();
    return;
  }
  // An army caught in battle away from the target is given back to the owner, and the power it
  // took along is requested again.
  if (army->location != target->GetId()) {
    HandOverUnit(GetOwner(), army);
    UpdatePower();
    RequestPower();
    return;
  }
  if (!engaged) Engage();
}
