#include "rules/UnitServer.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "world/PathSearch.h"
#include "world/Province.h"

UnitServer* TheUnitServer = nullptr;

namespace {

constexpr uint32_t kMissionSupportAttack = 4;
// PostStep addresses its timed events to this id.
constexpr TypedId kUnitServerId{2, 3};

// Gives null for an object of another kind as well, so the callers' null tests also cover an id
// that does not name a unit.
Unit* FindUnit(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

// The search rules of the unit's kind.
bool HasGarrison(const Unit* unit) { return unit->IsLand() && unit->GetMobilityClass() == 2; }

void ExecUnitEvent(uint16_t type, Unit* unit) {
  auto* event = new EventSize22(type, *unit->GetTypedId());
  event->Record().unit = *unit->GetTypedId();
  event->Record().leaderGoes = 1;
  ExecEventNetLocal(event);
}

void DeleteUnitEverywhere(Unit* unit, uint16_t type) { PostUnitDeleteEverywhere(*unit, type); }

// A null carrier id stands for a plain move by land, sea or air; otherwise it names the ship or
// fleet the unit boards or leaves.
void ExecMove(Unit* unit, uint32_t province, const TypedId& carrier) {
  auto* move = new UnitAddDestinationEvent(CKQEVT_UNITMOVE, *unit->GetTypedId());
  move->Record().province = static_cast<uint16_t>(province);
  move->Record().carrier = Opaque6::From(carrier);
  ExecEventNetLocal(move);
}

// A fleet of the owner in the province with room for the whole unit.
Unit* FindFleetFor(Province& p, const Unit* unit) {
  UnitStack* units = p.GetUnits();
  if (!units) return nullptr;
  // Takes the first fleet that fits, which is enough to tell whether boarding is possible;
  // BoardFleet then chooses among them.
  for (auto* n = units->GetHead(); n; n = n->next)
    if (NavalUnit* fleet = n->deleted || !n->value ? nullptr : n->value->AsNavalUnit())
      if (fleet->owner == unit->owner && fleet->GetFreeTransportRoom() >= unit->GetTransportWeight()) return fleet;
  return nullptr;
}

// Where a carried unit is: its carrier's province.
Province* CarrierProvince(const Unit* unit) {
  const Unit* carrier = unit->GetCarrier();
  return carrier ? carrier->GetProvince() : nullptr;
}

// The province a step starts from: the one named, or the carrier's for a carried unit.
Province* StepStart(const Unit* unit, uint32_t from) { return from >= 1 ? GetProvince(from) : CarrierProvince(unit); }

// The step's dates stored and sent to the other machines (the server has set them itself).
void SendStepDates(Unit* unit, const GameDate& departure, const GameDate& arrival) {
  unit->departureDate = departure;
  unit->movetime = arrival;
  auto* dates = new UnitmovedateEvent(CKQEVT_UNITMOVEDATE, *unit->GetTypedId());
  dates->Record().departure = departure;
  dates->Record().arrival = arrival;
  ExecEventNetOnly(dates);
}

void PostStep(Unit* unit, uint32_t province, const GameDate& date) {
  auto* step = new UnitServerUpdateEvent(CKQEVT_UNITSERVERUPDATE, kUnitServerId);
  step->Record().unit = *unit->GetTypedId();
  step->Record().province = static_cast<uint16_t>(province);
  // Overwrites the pointer without looking at it, so an earlier step must have fired or been
  // disarmed first. Otherwise two steps would be queued and only the later one could still be
  // stopped.
  unit->pendingStep = step;
  PostEventLocalAt(step, date);
}

void LeaveOtherBattles(Unit* unit) {
  // Withdrawing may change the unit's list of battles, so the search starts afresh each time. The
  // count bounds the rounds should a withdrawal leave the list as it was: 3 battles allow at most
  // 4.
  for (uint32_t left = unit->battles.GetCount() + 1; left > 0; --left) {
    Combat* found = nullptr;
    for (auto* n = unit->battles.GetHead(); n && !found; n = n->next)
      if (Combat* battle = FindCombat(n->value); battle && battle->province != unit->location) found = battle;
    if (!found) return;
    WithdrawFromBattle(*found, unit);
  }
}

}  // namespace

int UnitServer::HandleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  switch (type) {
    case CKQEVT_TIMER_MONTH:
      return 0;
    case CKQEVT_UNIT_PATROL: {
      const auto* record = RecordOf<UnitPatrolPayload>(event);
      const TypedId id = record ? record->unit.AsTypedId() : kNullId;
      Unit* unit = record ? FindUnit(id) : nullptr;
      if (!unit) return 3;
      // The request is not passed on itself: a new event addressed to the unit carries its
      // contents to all machines.
      auto* answer = new UnitPatrolEvent(CKQEVT_UNIT_PATROL, id);
      answer->Record().unit = record->unit;
      answer->Record().patrol = record->patrol;
      ExecEventNetLocal(answer);
      return 3;
    }
    case CKQEVT_UNITMOVE_ADD_DEST: {
      const auto* record = RecordOf<UnitOrderPayload>(event);
      if (!record) return 0;
      return SetDestination(FindUnit(record->unit), record->destination, record->replace, record->startDate, 0);
    }
    case CKQEVT_GOTO_FRIENDLY_PROVINCE:
      return CheckUnitMayStay(event);
    case CKQEVT_UNITSERVERUPDATE:
      return MoveStep(event);
    case CKQEVT_SET_UNIT_CONTROL: {
      const auto* record = RecordOf<SetUnitControlPayload>(event);
      Unit* unit = record ? FindUnit(record->unit) : nullptr;
      Country* taker = record ? GetCountryByIndex(static_cast<int32_t>(record->country)) : nullptr;
      // Lent only to another country in play.
      if (!unit || !unit->owner || !taker || taker == unit->owner) {
        NetworkRefusals().RefuseFrom(event->fromPlayer,
                                     "Unit control request dropped: no such unit or country\n");
        return 3;
      }
      auto* switchSide = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *taker->GetTypedId());
      switchSide->Record().unit = record->unit;
      switchSide->Record().leaderGoes = 1;
      // Read before the switch is executed, because the answer must name the country that gave the
      // unit away and the owner may be another one afterwards.
      const uint32_t ownerIndex = unit->owner->GetIndex();
      ExecEventNetLocal(switchSide);
      auto* answer = new SetUnitControlEvent(CKQEVT_SET_UNIT_CONTROL, record->unit);
      answer->Record().unit = record->unit;
      answer->Record().country = ownerIndex;
      answer->Record().flag = record->flag;
      ExecEventNetLocal(answer);
      return 3;
    }
    default:
      break;
  }
  // Relies on these event types being numbered in one run and sharing a payload; a type put
  // between them with another payload would be misread here.
  if (type >= CKQEVT_LOAD_ON_SHIP && type <= CKQEVT_UNLOAD_PARATROOPER) {
    const auto* record = RecordOf<RequestMergePayload>(event);
    if (!record || !FindUnit(record->unit) || !FindObject(record->otherUnit)) return 0;
    auto* answer = new RequestMergeEvent(type, record->otherUnit);
    answer->Record().unit = record->unit;
    answer->Record().otherUnit = record->otherUnit;
    ExecEventNetLocal(answer);
  }
  return 0;
}

void UnitServer::OnWarStateChanged(Country& country) {
  if (!IsAuthority()) return;
  // The routes were searched under the war state that was: each unit of the country walking
  // on the map has its way to the same destination planned again.
  std::vector<TypedId> moving;
  for (const ListNode<Unit*>* n = country.units.GetHead(); n; n = n->next) {
    const Unit* unit = n->deleted ? nullptr : n->value;
    if (unit && unit->owner == &country && unit->IsMoving() && unit->location != 0 && !unit->retreat &&
        !unit->IsInCombat() && unit->currentCombat.IsNull() && !unit->deleteRequested && !unit->ignoreEvents)
      moving.push_back(*unit->GetTypedId());
  }
  for (const TypedId& id : moving)
    if (Unit* unit = FindUnit(id); unit && unit->IsMoving())
      SetDestination(unit, unit->GetDestination(), 1, GameDate(), 0);
}

int32_t UnitServer::SetDestination(Unit* unit, uint32_t target, uint8_t replace, const GameDate& start,
                                   uint8_t force) {
  if (!unit) return 0;
  // A unit in the middle of a retreat takes no new orders, and -1 tells CancelMove so. The force
  // flag lifts this for air units only.
  if ((!force || !unit->IsAir()) && unit->IsMoving() && unit->retreat) return -1;
  if (DebugFlag)
    SaveDebugLog("UnitServer: Destination (%u) for Unit. (loc = %u, combat = %u, retreating = %s\n", target,
                 unit->location, unit->battles.GetCount(), unit->retreat ? "yes" : "no");
  // A stop order: the unit stays where it stands.
  if (replace == 1 && target == unit->location && unit->IsMoving()) {
    // A land unit that stops while it fights calls off its attacks on other provinces; a battle
    // where it stands goes on.
    if (unit->IsLand() && !unit->battles.IsEmpty()) {
      DisarmPendingStep(unit);
      const uint32_t fallBack = unit->GetRetreatProvince(false);
      // The ids are gathered first because a retreat request can change the unit's list. Each
      // battle is then looked up again, as an earlier request may have ended it.
      std::vector<TypedId> attacked;
      for (auto* n = unit->battles.GetHead(); n; n = n->next)
        if (Combat* b = FindCombat(n->value); b && b->province != unit->location && b->IsAttacker(unit))
          attacked.push_back(n->value);
      for (const TypedId& id : attacked)
        if (Combat* b = FindCombat(id)) b->attacker->RequestRetreat(unit, fallBack);
      // Sent directly, since CancelMove would leave the path of a land unit in battle as it is.
      ExecUnitEvent(CKQEVT_UNITMOVECANCEL, unit);
      return 0;
    }
    CancelMove(unit);
    return 0;
  }
  // Leaving battles: not before the battle has fought its minimum phases.
  if (!unit->battles.IsEmpty()) {
    // One battle short of its minimum phases is enough to drop the whole order.
    for (auto* n = unit->battles.GetHead(); n; n = n->next)
      if (Combat* b = FindCombat(n->value); b && b->phase < b->GetMinPhasesBeforeRetreat()) return 0;
    bool leftOwn = false;
    // Leaves battles from the head of the list. The one in the unit's own province is left only as
    // the last remaining: met earlier, it ends the loop, and what is left waits until the path has
    // been sent. The count keeps the loop finite if a withdrawal does not shorten the list.
    for (uint32_t left = unit->battles.GetCount() + 1; left > 0 && !unit->battles.IsEmpty(); --left) {
      Combat* b = FindCombat(unit->battles.GetHead()->value);
      if (!b) {
        // The battle behind this id no longer exists; its entry would otherwise stay at the head
        // and block the rest.
        unit->battles.RemoveNode(unit->battles.GetHead());
        continue;
      }
      if (b->province == unit->location) {
        if (unit->battles.GetCount() != 1) break;
        leftOwn = true;
      }
      WithdrawFromBattle(*b, unit);
    }
    if (leftOwn) ExecUnitEvent(CKQEVT_UNIT_RETREAT_NOW, unit);
  }
  Province* p = GetProvince(target);
  if (!p || target == 0) return 0;
  // A fleet under new orders takes its armies along: their own moves end.
  if (NavalUnit* fleet = unit->AsNavalUnit()) {
    // Copied out first, because cancelling a move executes an event that might touch the list
    // being walked.
    std::vector<Unit*> armies;
    for (auto* n = fleet->carried.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsLand()) armies.push_back(n->value);
    for (Unit* army : armies) CancelMove(army);
  }
  // Land units enter the sea only to board: the province must have a shore and a fleet with space
  // for the whole unit.
  if (unit->IsLand() && p->terrain == kTerrainOcean && (!p->shore || !FindFleetFor(*p, unit))) return 0;
  // An order that adds to the path starts at its end. For a unit in 10 on its way to 12 and a
  // target of 15, replace 0 searches from 12 and replace 1 from 10.
  uint32_t from = unit->IsMoving() && replace == 0 ? unit->GetDestination() : unit->location;
  if (from == 0) {
    // Carried: the way starts where the carrier is going.
    const Unit* carrier = unit->GetCarrier();
    if (!carrier) return 0;
    from = carrier->GetDestination();
  }
  Province* startProvince = GetProvince(from);
  if (!startProvince) return 0;
  auto strategy = MakeUnitPathStrategy(unit);
  PathFinder::FindPath(*strategy, unit, startProvince, p);
  // The search leaves its path in the strategy itself; an empty one means the target cannot be
  // reached. Below this point ids has a first element.
  if (strategy->IsEmpty()) {
    DebugTrace("UnitServer: No path in pathfind!\n");
    return 0;
  }
  DebugTrace("UnitServer: Found a path of length %u.\n", strategy->GetCount());
  std::vector<uint16_t> ids;
  for (auto* n = strategy->GetHead(); n; n = n->next) ids.push_back(static_cast<uint16_t>(n->value->GetId()));
  // Noted before the path event is executed, because that event makes the unit a moving one.
  bool firstStep = !unit->IsMoving();
  // A new path that begins with the province already being walked to keeps the running step and
  // its hours: from 11, 12 to 11, 14 nothing restarts. From 11, 12 to 13, 14 the old step is
  // disarmed and a new one is scheduled.
  if (!firstStep && replace == 1 && unit->movePath.GetHead()->value != ids.front()) {
    DisarmPendingStep(unit);
    firstStep = true;
  }
  ExecEventNetLocal(new UnitmovepathEvent(*unit->GetTypedId(), replace, ids));
  // Counts on the path event having taken effect already: movePath is read back from the unit, not
  // from ids.
  if (firstStep && unit->IsMoving()) ScheduleMove(unit, unit->location, unit->movePath.GetHead()->value, start);
  if (!unit->battles.IsEmpty()) {
    // Reached with battles that the withdrawal above left over. The unit is taken out of its
    // current battle on the side it fights for, then out of those in other provinces.
    if (Combat* current = GetCurrentBattle(unit)) IssueCombatRemoveUnit(*current, unit, current->IsAttacker(unit));
    LeaveOtherBattles(unit);
  }
  return 0;
}

void UnitServer::ScheduleMove(Unit* unit, uint32_t from, uint32_t to, const GameDate& start) {
  // A carried unit has no province of its own, so its step is measured from its carrier's.
  Province* fromProvince = StepStart(unit, from);
  const int32_t t = GetUnitStepHours(unit, fromProvince ? fromProvince->GetId() : from, to);
  DebugTrace("UnitServer: movetime %d\n", t);
  GameDate departure = GetGameDate();
  // A start later than now delays the step, an earlier one is ignored. With a start 5 hours ahead
  // and a step of 12 hours, the unit arrives in 17.
  if (start.IsAfter(departure)) departure = start;
  GameDate arrival = departure;
  arrival.AddHours(t);
  SendStepDates(unit, departure, arrival);
  DebugTrace("UnitServer: Scheduling move for #%u to %u (date %d-%d-%d)\n", unit->GetTypedId()->id, to,
             arrival.year, arrival.month, arrival.day);
  PostStep(unit, to, arrival);
}

int UnitServer::MoveStep(CKQEvent* event) {
  const auto* record = RecordOf<UnitServerUpdatePayload>(event);
  Unit* unit = record ? FindUnit(record->unit) : nullptr;
  if (!unit) return 0;
  // This event has fired, so the pointer to it must go before anything below disarms a step or
  // queues the next.
  unit->pendingStep = nullptr;
  Province* p = GetProvince(record->province);
  if (!p) return 0;
  if (unit->IsLand()) {
    if (unit->HasHostileArmyIn(p)) {
      if (unit->retreat) {
        // Its step is spent: it keeps no path while its deletion waits.
        ExecUnitEvent(CKQEVT_UNITMOVECANCEL, unit);
        DeleteUnitEverywhere(unit, CKQEVT_UNITDELETE);
      } else {
        // The way is blocked: the same step is tried again every hour, with path and location
        // unchanged, until the hostile army is gone or the order changes.
        GameDate later = GetGameDate();
        later.AddHours(1);
        PostStep(unit, record->province, later);
      }
      return 0;
    }
    // A unit supporting an attack does not follow into the province, unless it is retreating.
    if (unit->mission.type == kMissionSupportAttack && !unit->retreat) {
      CancelMove(unit);
      return 0;
    }
  } else if (!unit->battles.IsEmpty()) {
    CancelMove(unit);
    return 0;
  }
  DebugTrace("UnitServer: Move update for Unit #%u (%s) to Prov %u.\n", unit->GetTypedId()->id, unit->GetName(),
             static_cast<uint32_t>(record->province));
  // Asked again on arrival, because the right to enter may have changed since the step was
  // scheduled.
  if (!unit->CanEnterProvince(p)) {
    CancelMove(unit);
    return 0;
  }
  // The province being entered is still at the head of the path, so the next one is at index 1.
  // The unit's location has not changed yet either, which is why the new step starts from the
  // event's province: with a path of 11, 12 it runs from 11 to 12.
  if (unit->movePath.GetCount() >= 2) {
    DebugTrace("UnitServer: %u more provinces to go...\n", unit->movePath.GetCount() - 1);
    ScheduleMove(unit, record->province, unit->movePath.GetAt(1), GameDate());
  } else {
    DebugTrace("UnitServer: Unit #%u arrived at its destination (Prov %u)!\n", unit->GetTypedId()->id,
               static_cast<uint32_t>(record->province));
  }
  // The fleet may have sailed or filled up during the step, so space for the whole unit is looked
  // for again.
  if (p->terrain == kTerrainOcean && unit->IsLand()) {
    if (FindFleetFor(*p, unit) && p->GetUnits())
      BoardFleet(*p->GetUnits(), unit);
    else
      CancelMove(unit);
    return 0;
  }
  // Only a unit at location 0 is aboard something; the cases below tell a landing from a fleet and
  // a start from a carrier by this pointer.
  Unit* carrier = unit->location == 0 ? unit->GetCarrier() : nullptr;
  NavalUnit* fleet = carrier ? carrier->AsNavalUnit() : nullptr;
  if (unit->IsLand() && p->IsLand() && fleet) {
    // A landing: only where the fleet may put its armies ashore.
    if (fleet->CanUnloadInto(p))
      ExecMove(unit, record->province, *fleet->GetTypedId());
    else
      CancelMove(unit);
    return 0;
  }
  if (unit->IsAir() && carrier) {
    // Off the carrier's deck, not onto it again.
    if (record->province == carrier->location)
      CancelMove(unit);
    else
      ExecMove(unit, record->province, *carrier->GetTypedId());
    return 0;
  }
  ExecMove(unit, record->province, kNullId);
  return 0;
}

void UnitServer::BoardFleet(UnitStack& units, Unit* unit) {
  NavalUnit* best = nullptr;
  for (auto* n = units.GetHead(); n; n = n->next) {
    NavalUnit* fleet = n->deleted || !n->value ? nullptr : n->value->AsNavalUnit();
    if (!fleet || fleet->owner != unit->owner) continue;
    // The fleet with the most free space wins, and of equals the first in the stack. MoveStep has
    // already found one that takes the whole unit, so the winner does too.
    if (!best || fleet->GetFreeTransportRoom() > best->GetFreeTransportRoom()) best = fleet;
  }
  if (best && best->GetFreeTransportRoom() > 0) ExecMove(unit, best->location, *best->GetTypedId());
}

void UnitServer::CancelMove(Unit* unit) {
  if (!unit) return;
  if (!unit->retreat) {
    // A land unit in battle keeps its path, unless it is aboard a carrier; fleets and air units
    // are stopped even while they fight.
    if (unit->IsMoving() && (unit->battles.IsEmpty() || !unit->IsLand() || unit->location == 0)) {
      DebugTrace("UnitServer: CancelMove for Unit #%u (%s) on server.\n", unit->GetTypedId()->id, unit->GetName());
      ExecUnitEvent(CKQEVT_UNITMOVECANCEL, unit);
    }
    return;
  }
  DebugTrace("UnitServer: CancelMove for Retreating Unit #%u (%s) on server.\n", unit->GetTypedId()->id,
             unit->GetName());
  // A retreating unit cannot just halt: it is sent to another province instead, and with nowhere
  // to go it is deleted.
  const uint32_t fallBack = unit->GetRetreatProvince(false);
  if (fallBack == 0) {
    DeleteUnitEverywhere(unit, CKQEVT_UNITDELETE);
    return;
  }
  // The -1 comes when the unit is still moving in retreat. For a fleet that means deletion, while
  // a land unit simply carries on; an air unit is let through by the force flag.
  if (SetDestination(unit, fallBack, 1, GameDate(), 1) == -1 && unit->IsNaval())
    DeleteUnitEverywhere(unit, CKQEVT_UNITDELETE);
}

int32_t UnitServer::GetMoveTime(Unit* unit, uint32_t from, uint32_t to) {
  if (!unit) return 1;
  // An army aboard a fleet sets out from where the fleet is.
  if (unit->IsLand())
    if (const Unit* carrier = unit->GetCarrier(); carrier && carrier->IsNaval()) from = carrier->location;
  // A fixed time for this kind of unit, whatever the distance, so the hours are not worked out at
  // all.
  if (HasGarrison(unit)) return kGarrisonMoveTime;
  const int32_t t = GetUnitStepHours(unit, from, to);
  DebugTrace("UnitServer: movetime %d\n", t);
  return t;
}

// Rebuilds a unit's interrupted step from its stored target and the hours already spent. Nothing
// is changed before a path has been found, so false leaves the unit as it was.
bool UnitServer::ResumeMoveStep(Unit* unit) {
  if (!unit) return false;
  Province* start = StepStart(unit, unit->location);
  Province* goal = GetProvince(unit->stepTarget);
  if (!start || !goal || unit->stepTarget == 0) return false;
  auto strategy = MakeUnitPathStrategy(unit);
  PathFinder::FindPath(*strategy, unit, start, goal);
  if (strategy->IsEmpty()) return false;
  std::vector<uint16_t> ids;
  for (auto* n = strategy->GetHead(); n; n = n->next) ids.push_back(static_cast<uint16_t>(n->value->GetId()));
  // One step stays queued for the unit: the one resumed.
  DisarmPendingStep(unit);
  ExecEventNetLocal(new UnitmovepathEvent(*unit->GetTypedId(), 1, ids));
  // Timed over the whole way found from start to target, and never less than an hour.
  int32_t t = strategy->GetTravelTime(unit, start, goal);
  if (t < 1) t = 1;
  // The hours already walked count; an overdue step (99999 hours) is due at once.
  GameDate departure = GetGameDate();
  // The departure is set back by the hours walked: 30 of 48 hours done gives an arrival 18 hours
  // from now.
  departure.AddHours(-static_cast<int32_t>(unit->stepHours));
  GameDate arrival = departure;
  arrival.AddHours(t);
  SendStepDates(unit, departure, arrival);
  PostStep(unit, unit->stepTarget, arrival);
  return true;
}

void UnitServer::DisarmPendingStep(Unit* unit) {
  if (unit) unit->DisarmPendingStep();
}

int UnitServer::CheckUnitMayStay(CKQEvent* event) {
  const auto* record = RecordOf<Size22Payload>(event);
  Unit* unit = record ? FindUnit(record->unit) : nullptr;
  // A unit that may still enter the province it stands in is left alone.
  if (!unit || unit->CanEnterProvince(unit->GetProvince())) return 0;
  // The divisions go to their home country's pool; the empty unit is then disbanded.
  if (Country* home = unit->GetController()) {
    // Collected first, so that the removals cannot disturb the walk over the unit's divisions.
    std::vector<Division*> leaving;
    for (auto* n = unit->divisions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) leaving.push_back(n->value);
    for (Division* division : leaving) {
      division->reinforcing = 0;
      PostRemoveDivision(*home->GetTypedId(), division, 0);
    }
  }
  // Posted after the removals, so that the divisions are sent to the pool ahead of the order that
  // ends their unit.
  DeleteUnitEverywhere(unit, CKQEVT_DISBAND_UNIT);
  return 0;
}
