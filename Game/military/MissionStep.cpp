// The hourly mission step: whether the mission may act now, the dispatch by unit kind, and
// the land missions.
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/MissionSteps.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/UnitServer.h"
#include "world/Province.h"

namespace {

constexpr float kReserveCallShare = 0.4f;

// The kinds that act only while the owner is at war with somebody.
bool NeedsWar(uint32_t kind) {
  return kind == 8 || (kind >= 11 && kind <= 16) || (kind >= 19 && kind <= 23) || kind == 25 || kind == 27;
}

bool IsIdle(const Unit& unit) { return !unit.IsInCombat() && !unit.IsMoving() && !unit.retreat; }

void EndMission(Unit* unit) { unit->mission.IssueNoMission(unit); }

template <typename F>
void ForEachBattle(const Province* p, F&& f) {
  if (!p || !p->combats) return;
  for (ListNode<Combat*>* n = p->combats->GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

bool HasBattle(const Province* p) { return p && p->HasCombat(); }

// The last land battle of the target where a friend fights on the side.
const Combat* LastFriendlyBattle(const Province* target, const Country& owner, bool attacking) {
  const Combat* found = nullptr;
  ForEachBattle(target, [&](const Combat& battle) {
    if (battle.kind == kLandCombat && SideHasFriend(attacking ? *battle.attacker : *battle.defender, owner))
      found = &battle;
  });
  return found;
}

void Support(Unit* unit, const Province* target, bool attacking) {
  Mission& m = unit->mission;
  if (IsIdle(*unit)) {
    if (const Combat* battle = LastFriendlyBattle(target, *unit->owner, attacking))
      Mission::MoveTo(unit, battle->province);
    else if (!attacking)
      return;
  } else if (unit->IsMoving() && !unit->retreat) {
    if (m.location == m.target && !HasBattle(target)) Mission::CancelMove(unit);
    if (!attacking) return;
  } else if (!attacking) {
    if (target && target->controller && target->controller->IsAtWarWith(unit->owner->GetIndex())) EndMission(unit);
    return;
  }
  if (attacking && target && target->controller && !target->controller->IsAtWarWith(unit->owner->GetIndex()))
    EndMission(unit);
}

void Reserves(Unit* unit, const Province* target) {
  Mission& m = unit->mission;
  if (IsIdle(*unit)) {
    if (unit->location != m.target) {
      if (!HasBattle(unit->GetProvince())) Mission::MoveTo(unit, m.target);
      return;
    }
    if (!target || !target->neighbours) return;
    const Combat* chosen = nullptr;
    for (int32_t i = 0; i < target->neighbour_count; ++i) {
      const Province* n = GetProvince(static_cast<uint32_t>(target->neighbours[i].id));
      if (!n || n->IsSea()) continue;
      ForEachBattle(n, [&](const Combat& battle) {
        if (battle.kind != kLandCombat) return;
        const bool attacks = battle.attacker->ContainsOwner(unit->owner);
        if (!attacks && !battle.defender->ContainsOwner(unit->owner)) return;
        const float share = attacks ? battle.GetAttackerShare() : 1.0f - battle.GetAttackerShare();
        if (share < kReserveCallShare) chosen = &battle;
      });
    }
    if (chosen) Mission::MoveTo(unit, chosen->province);
  } else if (unit->IsMoving() && !unit->retreat) {
    if (m.location != m.target && !HasBattle(GetProvince(m.location))) Mission::CancelMove(unit);
  }
}

void AntiPartisan(Unit* unit) {
  if (unit->IsInCombat()) return;
  Mission& m = unit->mission;
  if (unit->IsMoving()) {
    if (unit->location == m.target) Mission::MoveTo(unit, unit->location);
    return;
  }
  const Province* here = unit->GetProvince();
  // With no rebel unit alive there is none beside it to hunt.
  if (here && here->neighbours && Unit::GetRebelUnitCount() > 0)
    for (int32_t i = 0; i < here->neighbour_count; ++i) {
      Province* n = GetProvince(static_cast<uint32_t>(here->neighbours[i].id));
      if (!n || n->IsSea() || !n->GetUnits()) continue;
      for (ListNode<Unit*>* u = n->GetUnits()->GetHead(); u; u = u->next)
        if (!u->deleted && u->value && u->value->owner && u->value->owner->GetIndex() == kRebelCountry) {
          Mission::MoveTo(unit, n->GetId());
          return;
        }
    }
  if (unit->location != m.target) Mission::MoveTo(unit, m.target);
}

// The land missions once authority, owner and retreat have been asked.
void RunLandMission(Unit* unit) {
  Mission& m = unit->mission;
  const Province* target = GetProvince(m.target);
  switch (m.type) {
    case MISSION_ATTACK:
      if (GetGameDate().IsNotBefore(m.startdate) && IsIdle(*unit)) Mission::MoveTo(unit, m.target);
      if (unit->location == m.target) EndMission(unit);
      break;
    case MISSION_SUPPORT_ATTACK:
      Support(unit, target, true);
      break;
    case MISSION_SUPPORT_DEFENSE:
      Support(unit, target, false);
      break;
    case MISSION_RESERVES:
      Reserves(unit, target);
      break;
    case MISSION_ANTI_PARTISAN:
      AntiPartisan(unit);
      break;
    default:
      break;
  }
}

}  // namespace

bool SideHasFriend(const CombatSide& side, const Country& owner) {
  const uint32_t alliance = owner.GetAllianceIdValue();
  for (uint32_t c : side.countries) {
    if (c == owner.GetIndex()) return true;
    const Country* other = c < static_cast<uint32_t>(kCountryCount) ? CountryTable[c] : nullptr;
    if (alliance != 0 && other && other->GetAllianceIdValue() == alliance) return true;
  }
  return false;
}

bool Mission::IsStormWeather(uint32_t province) {
  const Province* p = GetProvince(province);
  return p && (p->weather == 4 || p->weather == 5);
}

bool Mission::IsActiveNow(Unit* unit) const {
  if (!unit) return false;
  const GameDate now = GetGameDate();
  if (NeedsWar(type) && !(unit->owner && unit->owner->IsAtWar())) return false;
  if (type == MISSION_NONE || startdate.IsNotBefore(now)) return false;
  if (enddate.year != 0 && now.IsAfter(enddate)) return false;
  // The cheap refusals first: the travel time below is a path search.
  if (unit->divisions.IsEmpty()) return false;
  if (unit->IsAir() && unit->IsOutOfFuel()) return false;
  if (IsBelowThreshold(unit)) return false;
  if (unit->IsAir() && IsStormWeather(unit->location)) return false;
  const Province* p = GetProvince(target);
  if (!p || (day && night)) return true;
  if (!day && !night) return false;
  // Day or night is judged at the target when the unit would get there.
  GameDate moment = now;
  if (unit->location != target && !unit->IsLand())
    moment.AddHours(UnitServer::GetMoveTime(unit, unit->location, target));
  return p->IsDaylight(moment) == (day != 0);
}

void Mission::Execute(Unit* unit) {
  if (!unit || unit->IsInCombat() || unit->retreat) return;
  if (unit->IsMoving() && unit->mission.type != MISSION_SUPPORT_ATTACK) return;
  if (!IsAuthority()) return;
  // The authority is known here: a land unit, not retreating, goes straight to its mission.
  // A unit is of one kind only: the first that answers decides.
  if (unit->IsLand()) {
    if (unit->owner) RunLandMission(unit);
  } else if (unit->IsAir()) {
    ExecuteAirMission(unit);
  } else if (unit->IsNaval()) {
    ExecuteNavalMission(unit);
  }
}

void Mission::ExecuteNow(Unit* unit) {
  if (!unit) return;
  // A unit is of one kind only: the first that answers decides.
  if (unit->IsLand())
    ExecuteLandMission(unit);
  else if (unit->IsAir())
    ExecuteAirMission(unit);
  else if (unit->IsNaval())
    ExecuteNavalMission(unit);
}

void Mission::ExecuteLandMission(Unit* unit) {
  if (!unit || !IsAuthority() || !unit->owner) return;
  if (unit->retreat) {
    EndMission(unit);
    return;
  }
  RunLandMission(unit);
}
