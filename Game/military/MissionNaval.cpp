// A fleet's hourly mission step: rebases and transports finished, worn-down or expired
// fleets sent home, and the sea province each searching mission sails to.
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Convoy.h"
#include "world/Geography.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {

// Runs one step of a fleet's mission. ExecuteNavalMission first settles what is over, namely a
// rebase that has arrived, a transport without armies aboard or an expired order, and only then
// acts by mission type. Searching missions pass through ChooseSeaProvince, which rates the
// provinces of the target's area or region with Score and returns the winner. Progress is read
// from the fleet's own mission, location and base, so a journey in several legs continues at the
// next call from where the fleet then stands. Move orders need authority, while arrived rebases
// and emptied transports are closed without it.
constexpr int32_t kMissionFinishedMessage = 105;
constexpr int32_t kFleetPanel = 5;

int32_t Draw(int32_t n) { return platform::AuthorityRand() % n; }

bool IsIdle(const Unit& unit) { return !unit.IsInCombat() && !unit.IsMoving() && !unit.retreat; }

void EndMission(Unit* unit) { unit->mission.IssueNoMission(unit); }

// Orders the move but does not end the mission, so a recovered fleet can act on it again. A fleet
// that is fighting, moving or retreating is left alone.
void ReturnHome(Unit* unit) {
  if (unit->location != unit->base && IsIdle(*unit) && unit->currentCombat.IsNull())
    Mission::MoveTo(unit, unit->base);
}

bool AtWarWith(const Country* a, uint32_t b) { return a && a->IsAtWarWith(b); }

int32_t Score(const Unit& fleet, uint32_t kind, const Province& p) {
  const Country* owner = fleet.owner;
  int32_t score = 0;
  switch (kind) {
    case MISSION_CONVOY_RAIDING:
      // Without enemy convoys a province gets 1 to 8. One enemy country adds 20 to 29, so such a
      // province beats every empty one.
      score = Draw(8) + 1;
      for (const ListNode<uint32_t>* c = p.convoy_countries.GetHead(); c; c = c->next)
        if (!c->deleted && AtWarWith(owner, c->value)) score += Draw(10) + 20;
      break;
    case MISSION_ASW:
      // The fleet owner's convoys add 25 to 44 and those of a country it has access to 20 to 29,
      // so the ranges overlap and its own are favoured without being certain to win.
      score = Draw(3) + 1;
      for (const ListNode<uint32_t>* c = p.convoy_countries.GetHead(); c; c = c->next) {
        if (c->deleted || !owner) continue;
        if (c->value == owner->GetIndex())
          score += Draw(20) + 25;
        else if (owner->HasMilitaryAccessTo(c->value))
          score += Draw(10) + 20;
      }
      break;
    case MISSION_NAVAL_INTERDICTION:
      // An enemy fleet adds a single point to a base of 1 to 8, so chance can still prefer an
      // empty province to one holding three enemies, which scores 4 to 11.
      score = Draw(8) + 1;
      if (const UnitStack* units = const_cast<Province&>(p).GetUnits())
        for (const ListNode<Unit*>* u = units->GetHead(); u; u = u->next)
          if (!u->deleted && u->value && u->value->IsNaval() && u->value->owner && owner &&
              u->value->owner->IsAtWarWith(owner->GetIndex()))
            ++score;
      break;
    default:
      score = Draw(10) + 1;
      break;
  }
  return score;
}

// The candidate with the strictly highest score; ties keep the earlier one. 0 for none.
uint32_t ChooseSeaProvince(const Unit& fleet, uint32_t kind) {
  const Province* target = GetProvince(fleet.mission.target);
  if (!target) return 0;
  // Patrols range over the target's whole region, the other searches over its area. The index is
  // checked against the matching count before it selects a list.
  const bool byRegion = kind == MISSION_NAVAL_COMBAT_PATROL;
  const int32_t index = byRegion ? target->region : target->area;
  if (index < 0 || index >= (byRegion ? kRegionCount : kAreaCount)) return 0;
  const List<Province*>& candidates = byRegion ? RegionProvinces[index] : AreaProvinces[index];
  // Scores start at 1, so the first visible candidate already beats this and 0 is returned only
  // when no candidate is left.
  int32_t best = 0;
  uint32_t chosen = 0;
  for (const ListNode<Province*>* n = candidates.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : n->value;
    if (!p || p->hidden) continue;
    const int32_t score = Score(fleet, kind, *p);
    if (score > best) {
      best = score;
      chosen = p->GetId();
    }
  }
  return chosen;
}

bool WornDown(const Unit& fleet) { return fleet.mission.IsBelowThreshold(&fleet); }

}  // namespace

void Mission::ExecuteNavalMission(Unit* unit) {
  NavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
  if (!fleet) return;
  Mission& m = fleet->mission;
  // Must come before the authority check, because the new base is recorded on this step wherever
  // it runs.
  if (m.type == MISSION_REBASE && fleet->location == m.target) {
    m.type = MISSION_NONE;
    fleet->base = m.target;
    return;
  }
  // An emptied transport keeps its mission until it is back at base; the step that finds it there
  // clears the type.
  if ((m.type == MISSION_AMPHIBIOUS_ASSAULT || m.type == MISSION_SEA_TRANSPORT) && !fleet->HasCarriedLandUnits()) {
    if (fleet->location != fleet->base) {
      if (IsAuthority()) MoveTo(fleet, fleet->base);
      return;
    }
    // Kept because the type is cleared before the message looks up the mission's name.
    const uint32_t kind = m.type;
    m.type = MISSION_NONE;
    if (kind == MISSION_SEA_TRANSPORT && fleet->owner &&
        (fleet->owner->IsLocalPlayer() || fleet->owner->IsReportingToPlayer())) {
      const char* name = GetMissionName(kind);
      NotifyPlayerMessage(kMissionFinishedMessage, fleet->owner->GetIndex(), "", fleet->GetName(), name ? name : "",
                          *fleet->GetTypedId(), kFleetPanel);
    }
    return;
  }
  if (!IsAuthority()) return;
  // A year of 0 means no end date. Kinds numbered above MISSION_REBASE first sail to base and end
  // on a later step there; the others end at once.
  if (m.type != MISSION_NONE && m.enddate.year != 0 && GetGameDate().IsAfter(m.enddate)) {
    if (fleet->location != fleet->base && !fleet->IsMoving() && m.type > MISSION_REBASE)
      MoveTo(fleet, fleet->base);
    else
      EndMission(fleet);
    return;
  }
  const Province* target = GetProvince(m.target);
  const uint32_t seaZone = target ? static_cast<uint32_t>(target->port_sea_zone) : 0;
  switch (m.type) {
    case MISSION_ATTACK:
      if (GetGameDate().IsNotBefore(m.startdate) && IsIdle(*fleet)) MoveTo(fleet, m.target);
      if (fleet->location == m.target) EndMission(fleet);
      break;
    case MISSION_REBASE: {
      // Without this a fleet on its way from the old base to the target would be turned back,
      // since its location no longer equals its base.
      if (fleet->IsMoving()) break;
      // A rebase goes by way of the old base while that still has a naval base. With the fleet at
      // 3, base 7 and target 9, it sails 3 to 7, then 7 to 9, and the check at the top then makes
      // 9 the base.
      const Province* home = GetProvince(fleet->base);
      if (fleet->location != fleet->base && home && home->GetNavalBase())
        MoveTo(fleet, fleet->base);
      else
        MoveTo(fleet, m.target);
      break;
    }
    case MISSION_CONVOY_RAIDING:
    case MISSION_ASW:
    case MISSION_NAVAL_INTERDICTION:
    case MISSION_NAVAL_COMBAT_PATROL:
      if (m.IsActiveNow(fleet)) {
        if (const uint32_t chosen = ChooseSeaProvince(*fleet, m.type)) MoveTo(fleet, chosen);
      } else if (m.task == 1 && fleet->location == m.location) {
        // IsActiveNow also fails for reasons such as the hour of day, so wear is asked separately
        // below: a fleet merely waiting for night is not sent home.
        PostSetTask(fleet, 0, m.location);
      } else if (WornDown(*fleet)) {
        ReturnHome(fleet);
      }
      break;
    case MISSION_SHORE_BOMBARDMENT:
      if (m.IsActiveNow(fleet)) {
        if (seaZone) MoveTo(fleet, seaZone);
      } else if (WornDown(*fleet)) {
        ReturnHome(fleet);
      }
      break;
    case MISSION_AMPHIBIOUS_ASSAULT:
      if (!m.IsActiveNow(fleet)) {
        if (WornDown(*fleet)) ReturnHome(fleet);
        break;
      }
      // Armies are ordered ashore only from the sea zone of the target's port. Until then the
      // fleet sails there, provided the zone is known and land units are aboard.
      if (fleet->location != seaZone) {
        if (seaZone && fleet->HasCarriedLandUnits()) MoveTo(fleet, seaZone);
        break;
      }
      for (ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next) {
        Unit* army = n->deleted ? nullptr : n->value;
        if (!army || !army->IsLand() || army->retreat) continue;
        if (GetGameDate().IsNotBefore(army->GetNextActionDate()) && !army->IsMoving()) MoveTo(army, m.target);
      }
      break;
    case MISSION_SEA_TRANSPORT:
      // Sails to the target itself, not its sea zone: arriving in a port lands the armies through
      // NavalUnit::ArriveInProvince, and the next step then finds the fleet empty and sends it
      // home.
      if (m.IsActiveNow(fleet) && fleet->HasCarriedLandUnits())
        MoveTo(fleet, m.target);
      else if (WornDown(*fleet))
        ReturnHome(fleet);
      break;
    case MISSION_NAVAL_PORT_STRIKE:
    case MISSION_NAVAL_AIRBASE_STRIKE:
      // Checked before activity, so the strike ends as soon as the target's controller is no
      // longer an enemy, even outside its hours.
      if (target && target->controller && fleet->owner && !target->controller->IsAtWarWith(fleet->owner->GetIndex())) {
        EndMission(fleet);
      } else if (m.IsActiveNow(fleet)) {
        if (seaZone) MoveTo(fleet, seaZone);
      } else if (WornDown(*fleet)) {
        ReturnHome(fleet);
      }
      break;
    default:
      break;
  }
}
