// An air unit's hourly mission step: the sortie's province chosen by a score over the
// target's area, the flight home when the mission may not act, and the end of a mission.
#include <cmath>

#include "country/Country.h"
#include "events/SessionState.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/MissionSteps.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/ProvinceImprovement.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

constexpr int32_t kHumanAreaFrom = 441;  // areas above it: a human player's raid picks at random

int32_t Draw(int32_t n) { return n > 0 ? platform::AuthorityRand() % n : 0; }

// Ends the mission through an issued order, while the assignments of MISSION_NONE early in
// ExecuteAirMission change only the local field.
void EndMission(Unit* unit) { unit->mission.IssueNoMission(unit); }

bool Bombards(const Unit& unit) { return !unit.currentCombat.IsNull(); }

// A bombing run is tracked in currentCombat apart from IsInCombat, so both have to be tested
// before the unit counts as free.
bool IsIdle(const Unit& unit) {
  return !unit.IsInCombat() && !Bombards(unit) && !unit.IsMoving() && !unit.retreat;
}

// Does nothing at the base or while the unit is busy, so calling it at each step does not restart
// a flight under way.
void FlyHome(Unit* unit) {
  if (unit->location != unit->base && IsIdle(*unit)) Mission::MoveTo(unit, unit->base);
}

// Winds up a sortie in two steps. Over its task's province the unit only has its task set to 0;
// the next step of ExecuteAirMission then finds an idle unit with task 0 away from its air base
// and sends it there. Anywhere else it flies home directly.
void TaskReset(Unit* unit) {
  Mission& m = unit->mission;
  // The task ends on every machine, not on this one alone: the mission steps run with authority.
  if (m.task == 1 && unit->location == m.location)
    PostSetTask(unit, 0, m.location);
  else
    FlyHome(unit);
}

// The base province when it has an air base; 0 otherwise.
uint32_t AirBaseProvince(const Unit& unit) {
  const Province* p = GetProvince(unit.base);
  return p && p->GetAirBase() ? unit.base : 0;
}

// A missing unit or one without an owner is never an enemy.
bool IsEnemy(const Unit& unit, const Unit* other) {
  return other && other->owner && unit.owner && other->owner->IsAtWarWith(unit.owner->GetIndex());
}

// Passes over deleted nodes and treats a province without a unit stack as empty. The next node is
// read after the callback returns, so the callback must not free the node it was called for.
template <typename F>
void ForEachUnitIn(Province& p, F&& f) {
  if (UnitStack* units = p.GetUnits())
    for (ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) f(*n->value);
}

// The range test guards the index into AreaProvinces. A null result means there are no candidates.
const List<Province*>* AreaOf(uint32_t province) {
  const Province* p = GetProvince(province);
  if (!p || p->area < 0 || p->area >= kAreaCount) return nullptr;
  return &AreaProvinces[p->area];
}

// The candidates of the target's area: on the map and out of bad flying weather.
template <typename F>
void ForEachCandidate(const Unit& unit, F&& f) {
  const List<Province*>* area = AreaOf(unit.mission.target);
  if (!area) return;
  for (ListNode<Province*>* n = area->GetHead(); n; n = n->next) {
    Province* p = n->deleted ? nullptr : n->value;
    if (p && !p->hidden && !Mission::IsStormWeather(p->GetId())) f(*p);
  }
}

// Keeps the highest offer; the test is strict, so the first of equal scores wins. The starting
// score is a floor: from 0, a province scoring 0 is never taken and the result stays 0, meaning no
// choice. A negative floor lets zero scores through.
struct Best {
  float score;
  uint32_t province = 0;
  void Offer(float s, uint32_t id) {
    if (s > score) {
      score = s;
      province = id;
    }
  }
};

// Chance weighs more than a few enemies: a draw of 0 to 4 plus 0.6 for each enemy air unit
// present. Three of them add 1.8, so with a draw of 2 the province scores 3.8, beating an empty
// one at 3 but not one at 4.
uint32_t ChooseAirSuperiority(Unit& unit) {
  Best best{0.0f};
  ForEachCandidate(unit, [&](Province& p) {
    if (!unit.CanEnterProvince(&p)) return;
    float score = static_cast<float>(Draw(5));
    ForEachUnitIn(p, [&](Unit& u) { score += u.IsAir() && IsEnemy(unit, &u) ? 0.6f : 0.0f; });
    // With a working radar station the province also counts enemy air units in neighbouring
    // provinces whose next step leads here, at 1.2 each, twice the weight of those already
    // present.
    if (p.GetImprovement(kRadarStation)->currentLevel > 0.0f && p.neighbours)
      for (int32_t i = 0; i < p.neighbour_count; ++i)
        if (Province* n = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)))
          ForEachUnitIn(*n, [&](Unit& u) {
            if (u.IsAir() && IsEnemy(unit, &u) && u.GetNextPathProvince() == p.GetId()) score += 1.2f;
          });
    best.Offer(score, p.GetId());
  });
  return best.province;
}

// Both sides of the battle are searched because the caller does not say on which one the enemy
// stands. Only land battles count.
bool IsEngagedWithFriend(const Unit& enemy, const Country& owner) {
  for (const ListNode<TypedId>* n = enemy.battles.GetHead(); n; n = n->next) {
    const Combat* battle = n->deleted ? nullptr : FindCombat(n->value);
    if (battle && battle->kind == kLandCombat &&
        (SideHasFriend(*battle->attacker, owner) || SideHasFriend(*battle->defender, owner)))
      return true;
  }
  return false;
}

// Favours enemies already fighting a friend. With a strength of 40, an engaged province scores 10
// plus a draw of 0 to 40 plus 1, so 11 to 51, and larger forces tend to win. An unengaged one
// scores 1/40, or 0.025, so there the weakest force wins. The low floor lets a province without
// enemies, at 0, be chosen when nothing scores higher.
uint32_t ChooseGroundTarget(Unit& unit) {
  Best best{-999999.0f};
  ForEachCandidate(unit, [&](Province& p) {
    float strength = 0.0f;
    bool engaged = false;
    ForEachUnitIn(p, [&](Unit& u) {
      if (!u.IsLand() || !IsEnemy(unit, &u)) return;
      strength += u.GetTotalStrength();
      engaged = engaged || IsEngagedWithFriend(u, *unit.owner);
    });
    float score = 0.0f;
    if (engaged)
      score = 0.25f * strength + static_cast<float>(Draw(static_cast<int32_t>(strength) + 1)) + 1.0f;
    else if (strength > 0.0f)
      score = 1.0f / strength;
    best.Offer(score, p.GetId());
  });
  return best.province;
}

float StrikeValue(Unit& unit, uint32_t kind, uint32_t province) {
  // The province's table pair belongs to the computer opponent; the unit's own statistics
  // are what the state knows of it.
  CombatValue own = unit.GetCombatStats();
  CombatValue enemy;
  Country& owner = *unit.owner;
  // The default stands for kind 14: ChooseStrike is called only for kinds 11 to 14.
  switch (kind) {
    case 11: return owner.GetStrategicStrikeValue(own, enemy, province);
    case 12: return owner.GetLogisticalStrikeValue(own, enemy, province);
    case 13: return owner.GetRunwayCrateringValue(own, enemy, province);
    default: return owner.GetInstallationStrikeValue(own, enemy, province);
  }
}

bool IsStrikeCandidate(const Unit& unit, uint32_t kind, const Province& p) {
  if (!p.controller || !p.controller->IsAtWarWith(unit.owner->GetIndex())) return false;
  if (kind == 13 && !p.GetAirBase()) return false;
  if (kind == 14) {
    // The four levels are added together, so two half levels reach the required 1.
    const float levels = p.GetImprovement(kAntiAir)->baseLevel + p.GetImprovement(kRadarStation)->baseLevel +
                         p.GetImprovement(kNuclearReactor)->baseLevel + p.GetImprovement(kRocketTest)->baseLevel;
    if (levels < 1.0f) return false;
  }
  return true;
}

uint32_t ChooseStrike(Unit& unit, uint32_t kind) {
  Best best{0.0f};
  ForEachCandidate(unit, [&](Province& p) {
    if (IsStrikeCandidate(unit, kind, p)) best.Offer(StrikeValue(unit, kind, p.GetId()), p.GetId());
  });
  if (best.province) return best.province;
  // Nothing worth it: a province drawn from the area's list.
  const List<Province*>* area = AreaOf(unit.mission.target);
  if (!area) return 0;
  // r runs from 0 to the count less one, and the walk covers the first r entries. With r at 3,
  // kind 11 looks at the third entry alone and gives up if it is no candidate, while the other
  // kinds take the first candidate among the three. With r at 0 the result is 0.
  const int32_t r = Draw(static_cast<int32_t>(area->GetCount()));
  int32_t i = 0;
  for (const ListNode<Province*>* n = area->GetHead(); n && i < r; n = n->next, ++i) {
    const Province* p = n->deleted ? nullptr : n->value;
    const bool candidate = p && !p->hidden && !Mission::IsStormWeather(p->GetId()) && IsStrikeCandidate(unit, kind, *p);
    if (kind == 11) {
      if (i == r - 1) return candidate ? p->GetId() : 0;
    } else if (candidate) {
      return p->GetId();
    }
  }
  return 0;
}

// The limit is exclusive: area 442 is the first that qualifies.
bool HumanRaidsAnywhere(const Unit& unit, const Province& p) {
  return p.area > kHumanAreaFrom && unit.owner && !unit.owner->IsComputerControlled();
}

// Friends add weight only where there is already something to strike. Two enemy fleets with two
// allied ones score 2 + 1.5 = 3.5 and beat three enemies alone at 3. The human bonus of 1 to 5
// counts as enemies, so it can draw the strike to empty sea.
uint32_t ChooseNavalStrike(Unit& unit) {
  Best best{0.0f};
  const uint32_t alliance = unit.owner->GetAllianceIdValue();
  ForEachCandidate(unit, [&](Province& p) {
    if (!p.IsSea()) return;
    float enemies = 0.0f, friends = 0.0f;
    ForEachUnitIn(p, [&](Unit& u) {
      if (!u.IsNaval() || &u == &unit) return;
      if (IsEnemy(unit, &u))
        enemies += 1.0f;
      else if (u.owner && u.owner->GetAllianceIdValue() == alliance)
        friends += 0.75f;
    });
    if (HumanRaidsAnywhere(unit, p)) enemies += static_cast<float>(Draw(5) + 1);
    best.Offer(enemies > 0.0f ? enemies + friends : 0.0f, p.GetId());
  });
  return best.province;
}

// Each country at war with the owner whose convoys pass here adds 20 to 29. Two of them, at least
// 40, always outrank one, at most 29 plus the human bonus of 5.
uint32_t ChooseConvoyRaid(Unit& unit) {
  Best best{0.0f};
  ForEachCandidate(unit, [&](Province& p) {
    float score = 0.0f;
    for (const ListNode<uint32_t>* c = p.convoy_countries.GetHead(); c; c = c->next)
      if (!c->deleted && unit.owner->IsAtWarWith(c->value)) score += static_cast<float>(Draw(10) + 20);
    if (HumanRaidsAnywhere(unit, p)) score += static_cast<float>(Draw(5) + 1);
    best.Offer(score, p.GetId());
  });
  return best.province;
}

// True as well when no wing can carry anything. The margin of 0.01 keeps float rounding from
// holding back a wing that is practically at its maximum.
bool TransportWingsFull(const Unit& unit) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next) {
    const auto* wing = n->deleted ? nullptr : dynamic_cast<const AirWing*>(n->value);
    if (wing && wing->GetTransportCapability() > 0.0f && wing->GetMaxOrganisation() - wing->organisation > 0.01f)
      return false;
  }
  return true;
}

bool CarriesNuke(const Unit& unit) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->CarriesNuke()) return true;
  return false;
}

// A target without a controller is not at war, so a port strike against it ends.
bool TargetAtWar(const Unit& unit, const Province* target) {
  return target && target->controller && target->controller->IsAtWarWith(unit.owner->GetIndex());
}

}  // namespace

// Runs in a fixed order: endings that need no order sent, the authority test, an idle unit brought
// into line with its task, the end date, and last the choice made by kind. Most of these steps
// return, so a later one can rely on the earlier ones not having applied.
void Mission::ExecuteAirMission(Unit* unit) {
  AirUnit* group = unit ? unit->AsAirUnit() : nullptr;
  if (!group || !group->owner) return;
  Mission& m = group->mission;
  // 0 when the base has no air base, which switches off the flights guarded by airBase below.
  const uint32_t airBase = AirBaseProvince(*group);
  if (m.type == MISSION_REBASE && group->location == m.target) {
    m.type = MISSION_NONE;
    return;
  }
  if (m.type == MISSION_AIRBORNE_ASSAULT && group->carried.IsEmpty()) {
    m.type = MISSION_NONE;
    if (IsAuthority()) MoveTo(group, group->base);
    return;
  }
  // An assault does not leave the base with tired transports: it is cancelled rather than kept
  // waiting for their organisation to recover.
  if (m.type == MISSION_AIRBORNE_ASSAULT && airBase && group->location == airBase && !TransportWingsFull(*group)) {
    m.type = MISSION_NONE;
    return;
  }
  // From here on the step issues orders, which only the machine with authority may do.
  if (!IsAuthority()) return;
  if (m.type == MISSION_STRAT_REDEPLOY) {
    group->owner->PostRedeployUnit(group, static_cast<uint16_t>(m.target));
    return;
  }
  // With task 0 an idle unit away from its air base goes there first and chooses nothing this
  // time. With task 1 a worn unit goes home, and one that is not at the task's province gets its
  // move again.
  if (IsIdle(*group)) {
    if (m.task == 0) {
      if (airBase && group->location != airBase) {
        MoveTo(group, airBase);
        return;
      }
    } else if (m.task == 1) {
      if (m.IsBelowThreshold(group)) {
        FlyHome(group);
      } else if (group->location != m.location) {
        ExecMoveOrder(group, m.location, 1, GameDate(), false);
      } else if (m.type == MISSION_NONE && airBase && group->location != airBase) {
        MoveTo(group, airBase);
        return;
      }
    }
  }
  // A unit standing away from its base is sent home first and keeps its mission until a later
  // step. At the base, or already moving, it loses the mission at once.
  if (m.type != MISSION_NONE && m.enddate.year != 0 && GetGameDate().IsAfter(m.enddate)) {
    if (group->location != group->base && !group->IsMoving())
      MoveTo(group, group->base);
    else
      EndMission(group);
    return;
  }
  const Province* target = GetProvince(m.target);
  const bool active = m.IsActiveNow(group);
  const bool bombards = Bombards(*group);
  switch (m.type) {
    case MISSION_AIR_SUPERIORITY:
      if (!active) TaskReset(group);
      else if (const uint32_t chosen = ChooseAirSuperiority(*group)) MoveTo(group, chosen);
      break;
    case MISSION_GROUND_ATTACK:
    case MISSION_INTERDICTION:
      // A unit in the middle of a bombing run keeps its place; a new target is chosen only once
      // the run is over.
      if (!active) TaskReset(group);
      else if (!bombards)
        if (const uint32_t chosen = ChooseGroundTarget(*group)) MoveTo(group, chosen);
      break;
    case 11:
    case 12:
    case 13:
    case MISSION_INSTALLATION_STRIKE:
      if (!active) TaskReset(group);
      else if (!bombards)
        if (const uint32_t chosen = ChooseStrike(*group, m.type)) MoveTo(group, chosen);
      break;
    case MISSION_NAVAL_STRIKE:
      if (!active) FlyHome(group);
      else if (!bombards)
        if (const uint32_t chosen = ChooseNavalStrike(*group)) MoveTo(group, chosen);
      break;
    case MISSION_PORT_STRIKE:
      if (!active) {
        // A fit unit already over its port waits there through inactive hours instead of flying
        // back and forth.
        if (m.IsBelowThreshold(group) || group->location != m.target) FlyHome(group);
      } else if (!TargetAtWar(*group, target)) {
        EndMission(group);
      } else if (!bombards) {
        MoveTo(group, m.target);
      }
      break;
    case MISSION_CONVOY_AIR_RAIDING:
      if (!active) {
        // Through inactive hours the raiders stay out, and only a worn unit goes home.
        if (m.IsBelowThreshold(group)) FlyHome(group);
      } else if (!bombards) {
        if (const uint32_t chosen = ChooseConvoyRaid(*group))
          MoveTo(group, chosen);
        else
          FlyHome(group);
      }
      break;
    case MISSION_AIR_SUPPLY: {
      if (!active) {
        if (!group->IsMoving()) ReturnToBase(group);
        break;
      }
      // Supplies are not flown to an enemy: once the target's controller is at war with the owner,
      // the mission ends.
      if (TargetAtWar(*group, target)) {
        EndMission(group);
        break;
      }
      const Province* link = target ? GetProvince(static_cast<uint32_t>(std::max(target->GetSupplyLinkId(), 0))) : nullptr;
      // Enough is stocked when the pool exceeds seven times today's delivery: with 100 delivered,
      // flights pause above 700. The mission stays, so they resume when the pool drops.
      if (link && link->supplypool > 7.0f * link->supply_delivered_today) break;
      bool flyable = false;
      // One candidate with flying weather anywhere in the target's area is enough; the target
      // itself need not be clear.
      ForEachCandidate(*group, [&](Province&) { flyable = true; });
      if (flyable)
        MoveTo(group, m.target);
      else
        ReturnToBase(group);
      break;
    }
    case MISSION_AIRBORNE_ASSAULT:
      if (!group->carried.IsEmpty())
        MoveTo(group, m.target);
      else
        EndMission(group);
      break;
    case MISSION_NUKE:
      // Peace with the controller calls the strike off, while a target without a controller does
      // not.
      if (target && target->controller && !TargetAtWar(*group, target)) {
        EndMission(group);
        break;
      }
      if (!bombards && group->location != m.target && !group->IsMoving()) MoveTo(group, m.target);
      // Tested after the move as well, so the mission ends once no division carries a bomb any
      // more.
      if (!CarriesNuke(*group)) EndMission(group);
      break;
    case MISSION_NONE:
      if (m.task == 0 && airBase && group->location != airBase) MoveTo(group, airBase);
      break;
    default:
      break;
  }
}

void Mission::Perform(Unit* unit) {
  // The authority test comes before the call because ExecuteAirMission can end a mission before it
  // makes its own.
  if (unit && unit->IsAir() && IsAuthority()) ExecuteAirMission(unit);
}
