// Orders become events: the mission on every machine, then a stop or a move that the unit
// server (on the machine with authority) plans and carries out.
#include <cstring>

#include "core/Log.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/RequestSenders.h"
#include "world/Province.h"

namespace {

// The kinds that only record the mission: the hourly step acts on them later.
bool RecordsOnly(uint32_t kind) {
  return kind == 0 || (kind >= 3 && kind <= 17) || (kind >= 19 && kind <= 24) || kind == 27;
}

// The machine with authority orders any unit (its rules and the computer's); a client only
// the units of the country its player leads.
bool MayCommand(const Unit* unit) {
  if (IsAuthority()) return true;
  return unit->owner && MayAskFor(unit->owner->GetIndex());
}

}  // namespace

void ExecMoveOrder(Unit* unit, uint32_t province, uint8_t replace, const GameDate& start, bool byAuthority) {
  auto* order = new UnitOrderEvent(CKQEVT_UNITMOVE_ADD_DEST, kUnitServerId);
  order->Record().unit = *unit->GetTypedId();
  order->Record().destination = static_cast<uint16_t>(province);
  order->Record().replace = replace;
  order->Record().startDate = start;
  if (byAuthority)
    ExecEventByAuthority(order);
  else
    ExecEvent(order);
}

void PostSetTask(Unit* unit, uint32_t task, uint32_t province) {
  if (!unit) return;
  auto* event = new SetTaskEvent(CKQEVT_SET_TASK, *unit->GetTypedId());
  event->Record().task = static_cast<uint16_t>(task);
  event->Record().province = static_cast<uint16_t>(province);
  ExecEventNetLocal(event);
}

void Mission::IssueOrder(Unit* unit, uint32_t kind, uint32_t newTarget, float newPercentage, uint8_t byDay,
                         uint8_t byNight, const GameDate& start, const GameDate& end, uint8_t replace) {
  if (!unit || kind >= kMissionKindCount) return;
  if (!MayCommand(unit)) {
    SaveDebugLog("Order %u for unit %u refused: this machine does not command it\n", kind, unit->GetTypedId()->id);
    return;
  }
  const uint32_t oldKind = type;
  const uint32_t oldTarget = target;
  auto* set = new SetMissionEvent(CKQEVT_SET_MISSION, *unit->GetTypedId());
  set->Record().mission = static_cast<uint16_t>(kind);
  set->Record().target = static_cast<uint16_t>(newTarget);
  set->Record().unit = *unit->GetTypedId();
  std::memcpy(&set->Record().percentage, &newPercentage, sizeof newPercentage);
  set->Record().day = byDay;
  set->Record().night = byNight;
  set->Record().startDate = start;
  set->Record().endDate = end;
  ExecEventNetLocal(set);
  // The unit's handler keeps an attack on its own province as no mission: nothing to move.
  if (kind == MISSION_ATTACK && newTarget == unit->location) kind = MISSION_NONE;

  const bool attackLater = kind == MISSION_ATTACK && start.IsAfter(GetGameDate());
  if (RecordsOnly(kind) || attackLater) {
    if (unit->IsMoving() && (kind == MISSION_NONE || kind != oldKind || newTarget != oldTarget))
      ExecMoveOrder(unit, unit->location, 1, GameDate(), true);
    return;
  }
  uint32_t moveTo = newTarget;
  if (kind == MISSION_AMPHIBIOUS_ASSAULT) {
    const Province* p = ::GetProvince(newTarget);
    moveTo = p ? static_cast<uint32_t>(p->port_sea_zone) : 0;
    if (moveTo == 0) return;  // no sea off its coast: nowhere to sail
  }
  PostSetTask(unit, 1, moveTo);
  ExecMoveOrder(unit, moveTo, replace, start, true);
}

void Mission::IssueNoMission(Unit* unit) {
  if (unit) IssueOrder(unit, MISSION_NONE, unit->location, 0.0f, 1, 1, GameDate(), GameDate(), 1);
}

void Mission::MoveTo(Unit* unit, uint32_t province) {
  if (!unit) return;
  PostSetTask(unit, 1, province);
  ExecMoveOrder(unit, province, 1, GameDate(), false);
}

void Mission::CancelMove(Unit* unit) {
  if (!unit) return;
  PostSetTask(unit, 0, unit->location);
  auto* cancel = new EventSize22(CKQEVT_UNITMOVECANCEL, *unit->GetTypedId());
  cancel->Record().unit = *unit->GetTypedId();
  cancel->Record().leaderGoes = 1;
  cancel->Record().convert = 0;
  ExecEventNetLocal(cancel);
}

void Mission::ReturnToBase(Unit* unit) {
  if (!unit || unit->base == 0 || unit->base == unit->location) return;
  if (unit->IsMoving() || unit->IsInCombat() || unit->retreat) return;
  MoveTo(unit, unit->base);
}
