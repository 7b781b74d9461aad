// What the path search asks of a unit: speed, movement rights, enemies and supply.
#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "world/PathSearch.h"
#include "world/Province.h"

float Unit::GetSpeed(Province*) const {
  // The slowest division's pace; each kind answers with its own terms (LandUnit::GetSpeed).
  float slowest = 0.0f;
  bool any = false;
  for (auto* n = divisions.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const float s = n->value->GetMaxSpeed();
    if (!any || s < slowest) slowest = s;
    any = true;
  }
  return any && slowest > 1.0f ? slowest : 1.0f;
}

bool Unit::CanEnterProvince(const Province* p) const {
  if (!p || !owner) return false;
  // A garrison on the map holds its ground; carried, or at sea, the rules below decide. A
  // locked division holds the unit anywhere. One walk asks both.
  const bool holdsGround = location != 0 && p->IsLand();
  for (auto* n = divisions.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    if (n->value->locked || (holdsGround && n->value->type == kGarrison)) return false;
  }
  const uint32_t ownerIndex = owner->GetIndex();
  const Country* holder = p->controller;
  // A fleet's answer does not depend on friendly territory: asked first, it spares the walk
  // over the province's units (the path search asks this at every step).
  const bool naval = IsNaval();
  if (naval || IsFriendlyTerritory(p)) {
    if (!naval) return true;
    if (p->IsCanalClosedTo(owner)) return false;
    if (!p->GetPort() || !p->owner) return true;
    if (!holder) return false;
    if (holder == owner || owner->relations.HasAccess(holder->GetIndex())) return true;
    const auto& entry = holder->relations.Get(ownerIndex);
    return entry.allied != 0 || entry.coBelligerent != 0;
  }
  if (holder) {
    if (isExiled && holder->relations.Get(ownerIndex).allied) return true;
    if (IsAir() && owner->IsAtWarWith(holder->GetIndex())) return true;
  }
  if (!holder) return true;
  if (p->owner == owner) return true;
  if (!holder->IsAtWarWith(ownerIndex)) {
    const Province* here = GetProvince();
    return here && here->controller == holder;
  }
  if (p->owner && p->owner->IsAtWarWith(ownerIndex)) return true;
  if (holder->GetIndex() != kRebelCountry) return true;
  // Rebels in a province of a country at peace with the owner: only its alliance may pass.
  const uint32_t alliance = owner->GetAllianceIdValue();
  return alliance != 0 && p->owner && alliance == p->owner->GetAllianceIdValue();
}

bool Unit::CanEnterProvinceId(uint32_t provinceId) const { return CanEnterProvince(::GetProvince(provinceId)); }

bool Unit::IsEnemyOf(const Unit* other) const {
  if (!other || !owner || !other->owner) return false;
  const Country* home = GetController();
  const Country* otherHome = other->GetController();
  if (owner->IsAtWarWith(other->owner->GetIndex())) return true;
  if (otherHome && otherHome != other->owner && otherHome->IsAtWarWith(owner->GetIndex())) return true;
  if (home && home != owner && home->IsAtWarWith(other->owner->GetIndex())) return true;
  return home && otherHome && home != owner && otherHome != other->owner && otherHome->IsAtWarWith(home->GetIndex());
}

bool Unit::IsEnemyTerritory(const Province* p) const {
  return p && p->IsLand() && p->controller && owner && owner->IsAtWarWith(p->controller->GetIndex());
}

bool Unit::IsValidDestination(uint32_t provinceId) const {
  const Province* p = ::GetProvince(provinceId);
  if (!p || provinceId == 0 || !owner) return false;
  // In battle the unit's kind says where it may break off to.
  if (IsInCombat()) return CanMoveTo(provinceId);
  const bool hostileHolder = p->controller && owner->IsAtWarWith(p->controller->GetIndex());
  if (IsNaval()) {
    if (p->IsSea()) return true;
    if (p->coastal && p->GetPort() && p->controller == owner) return true;
    if (CanEnterProvince(p)) return true;
    return p->GetPort() && hostileHolder;
  }
  if (IsAir()) return CanEnterProvince(p);
  if (p->IsSea()) return false;
  if (location == 0) {
    // Carried: by air it goes nowhere of its own; aboard a fleet, where the fleet may land it.
    const auto* fleet = dynamic_cast<const NavalUnit*>(GetCarrier());
    return fleet && fleet->CanUnloadInto(p);
  }
  return IsFriendlyTerritory(p) || hostileHolder;
}

bool Unit::HasHostileArmyIn(Province* province) const {
  if (!province || !owner || !province->GetUnits()) return false;
  for (auto* n = province->GetUnits()->GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!n->deleted && u && u->IsLand() && !u->retreat && u->owner && u->owner->IsAtWarWith(owner->GetIndex()))
      return true;
  }
  return false;
}

bool Unit::HasUnsuppliedDivision() const {
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->outOfSupply) return true;
  return false;
}

bool Unit::CanReach(uint32_t provinceId) {
  if (!IsValidDestination(provinceId) || divisions.IsEmpty()) return false;
  if (provinceId == location) return true;
  Province* goal = ::GetProvince(provinceId);
  Province* start = GetProvince();
  auto found = [&](PathStrategy&& strategy) {
    return start && PathFinder::FindPath(strategy, this, start, goal) && !strategy.IsEmpty();
  };
  const bool hostileHolder = goal->controller && owner->IsAtWarWith(goal->controller->GetIndex());
  if (IsNaval()) return found(NavalPathStrategy());
  if (IsAir()) {
    bool rockets = false;
    for (auto* n = divisions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsRocket()) rockets = true;
    if (rockets && (!goal->IsLand() || !hostileHolder)) return false;
    return found(AirPathStrategy());
  }
  if (location == 0 && GetCarrierFleet()) {
    // An enemy shore only on a beach, once the owner may land on one.
    return !hostileHolder || (goal->beaches != 0 && owner->enabled_tasks[MISSION_AMPHIBIOUS_ASSAULT] != 0);
  }
  if (hostileHolder && IsInCombat()) return false;
  bool heldDown = false;
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && (n->value->locked || n->value->type == kGarrison)) heldDown = true;
  if (!heldDown) {
    if (start && start->area_object && start->area_object == goal->area_object) return true;
    if (found(LandPathStrategy())) return true;
  }
  // What cannot walk there goes by rail, once the owner may redeploy strategically.
  return owner->enabled_tasks[MISSION_STRAT_REDEPLOY] != 0 && HasRedeploymentPath(provinceId);
}

bool Unit::HasRedeploymentPath(uint32_t provinceId) {
  Province* start = GetProvince();
  Province* goal = ::GetProvince(provinceId);
  if (!start || !goal) return false;
  auto strategy = MakeUnitPathStrategy(this);
  if (!strategy) return false;
  // Searched as if carried: a garrison's hold on its ground does not bind a journey by rail.
  const uint32_t at = location;
  location = 0;
  const bool found = PathFinder::FindPath(*strategy, this, start, goal);
  location = at;
  return found;
}

GameDate Unit::GetNextActionDate() const {
  GameDate next = lastActivity;
  next.AddHours(static_cast<int>(TheGlobals ? TheGlobals->GetMiscCombat(40) : 0.0f));
  return next;
}
