// The unit's own state changes that every machine applies, and what every event ends in.
#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "world/PathSearch.h"
#include "world/PlayerMessage.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

// Days of the dropped unit's daily fuel and supply use that DropParatroopers moves into the
// province.
constexpr float kDropDays = 7.0f;
constexpr int32_t kOil = 0;
constexpr int32_t kSupplies = 5;
constexpr int32_t kAirMissionEnded = 104, kFleetMissionEnded = 105;
constexpr int32_t kUnitPanel = 5;

// Nodes marked deleted can still be linked, so the walk skips them as well as null entries. The
// next link is read after f returns, so f must not free the node.
template <typename F>
void ForEachDivision(const List<Division*>& divisions, F&& f) {
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

// Rebasing costs organisation: 0.9 of it, and over range the share the range covers.
void ChargeRebase(Unit& unit, uint32_t target) {
  float distance = 0.0f;
  if (unit.IsAir()) {
    distance = GetProvinceDistance(unit.base, target) * 100.0f;
  } else if (unit.IsNaval()) {
    const Province* from = ::GetProvince(unit.base);
    // A base without a province leaves the distance at 0, which counts as within range: only the
    // flat 0.9 is then charged. Land units return below and pay nothing.
    distance = from ? from->GetNavalDistance(target) * 100.0f : 0.0f;
  } else {
    return;
  }
  ForEachDivision(unit.divisions, [&](Division& d) {
    float range = 0.0f;
    if (const auto* wing = dynamic_cast<const AirWing*>(&d))
      range = wing->GetEffectiveRange();
    else if (const auto* ship = dynamic_cast<const Ship*>(&d))
      range = ship->GetRange();
    else
      return;
    // Organisation 80, range 500 and distance 1000 give a share of 0.5, so 80 * 0.9 * 0.5 = 36
    // remains. Testing the distance first also keeps a distance of 0 from reaching the division.
    // Each wing or ship is measured by its own range, so divisions of one unit can lose different
    // shares.
    const float share = distance <= range ? 1.0f : range / distance;
    d.SetOrganisation(d.GetOrganisation() * 0.9f * share);
  });
}

// An air group's or fleet's mission that ran out is reported when it gives way to none.
void ReportMissionEnd(const Unit& unit, uint32_t next) {
  // Reads the mission still stored in the unit, so the call has to come before mission.Set
  // overwrites it.
  const Mission& m = unit.mission;
  if (next != MISSION_NONE || m.type == MISSION_NONE || !unit.owner || !m.HasExpired()) return;
  if (!unit.owner->IsLocalPlayer() && !unit.owner->IsReportingToPlayer()) return;
  if (!unit.IsAir() && !unit.IsNaval()) return;
  const char* name = GetMissionName(m.type);
  NotifyPlayerMessage(unit.IsAir() ? kAirMissionEnded : kFleetMissionEnded, unit.owner->GetIndex(), "",
                      unit.GetName(), name ? name : "", *unit.GetTypedId(), kUnitPanel);
}

// Applies a mission record to the unit. The kind is checked before anything changes, so a refused
// record leaves the old mission, the organisation and the messages as they were.
void SetMission(Unit& unit, const SetMissionPayload& record) {
  uint32_t kind = record.mission;
  if (kind >= kMissionKindCount) {
    SaveDebugLog("Mission kind %u for unit %u refused\n", kind, unit.GetTypedId()->id);
    return;
  }
  // This gets the kind as it arrived, before the next line can turn it into none, so an attack on
  // the unit's own province does not report the old mission as ended.
  ReportMissionEnd(unit, kind);
  if (kind == MISSION_ATTACK && record.target == unit.location) kind = MISSION_NONE;
  // The cost falls when the order is applied, not on arrival, and is measured from the base the
  // unit has now.
  if (kind == MISSION_REBASE) ChargeRebase(unit, record.target);
  float percentage = 0.0f;
  // Copies the bytes as a float without numeric conversion: the bits 0x3F000000 become 0.5.
  std::memcpy(&percentage, &record.percentage, sizeof percentage);
  unit.mission.Set(kind, record.target, percentage, record.day != 0, record.night != 0, record.startDate,
                   record.endDate);
}

// The land unit leaves the air unit over its province; seven days of its fuel and supplies
// go into the province from the owner's stocks, where the owner may supply.
void DropParatroopers(AirUnit& carrier, const LoadOnShipPayload& record) {
  // A cargo id that finds nothing, or something other than a land unit, ends the drop before the
  // carrier is touched.
  Unit* dropped = dynamic_cast<Unit*>(FindObject(record.cargo));
  if (!dropped || !dropped->IsLand()) return;
  // Set on both sides of DropUnit, so the mark stands during the call and also after whatever the
  // call does to it.
  dropped->paratrooper = 1;
  carrier.DropUnit(dropped);
  dropped->paratrooper = 1;
  dropped->lastActivity = GetGameDate();
  // Wings able to transport lose all their organisation; escorts without transport capability keep
  // theirs.
  ForEachDivision(carrier.divisions, [](Division& d) {
    if (const auto* wing = dynamic_cast<const AirWing*>(&d); wing && wing->GetTransportCapability() > 0.0f)
      d.SetOrganisation(0.0f);
  });
  Province* p = carrier.GetProvince();
  Country* owner = carrier.owner;
  // The drop itself is done by now. These two returns skip only the stocks: they move when the
  // carrier's owner controls the province or its controller grants that owner military access.
  if (!p || !p->controller || !owner) return;
  if (p->controller != owner && !p->controller->HasMilitaryAccessTo(owner->GetIndex())) return;
  float fuel = 0.0f;
  float supplies = 0.0f;
  ForEachDivision(dropped->divisions, [&](const Division& d) {
    fuel += d.GetFuelUse();
    supplies += d.GetSupplyUse();
  });
  // Never more than the stock holds: a use of 2 a day asks for 14, a stock of 10 gives 10, and a
  // negative stock gives 0 instead of a negative amount.
  fuel = std::min(fuel * kDropDays, std::max(owner->GetStockpile(kOil), 0.0f));
  supplies = std::min(supplies * kDropDays, std::max(owner->GetStockpile(kSupplies), 0.0f));
  // What goes with the drop leaves the owner's stocks, as a landing's does.
  owner->AddToStockpile(kOil, -fuel);
  owner->AddToStockpile(kSupplies, -supplies);
  p->AddOilPool(fuel, false);
  p->AddSupplyPool(supplies);
}

// An idle unit of the same owner and kind that is neither leaving nor ignoring events. A null
// entry and the unit itself do not count.
bool CountsAsTwin(const Unit& self, const Unit* other) {
  return other && other != &self && other->owner == self.owner && !other->IsMoving() && !other->deleteRequested &&
         !other->ignoreEvents && other->IsLand() == self.IsLand() && other->IsNaval() == self.IsNaval() &&
         other->IsAir() == self.IsAir();
}

int CountTwins(const Unit& self, const List<Unit*>* units) {
  int count = 0;
  if (units)
    for (auto* n = units->GetHead(); n; n = n->next)
      if (!n->deleted && CountsAsTwin(self, n->value)) ++count;
  return count;
}

}  // namespace

// More than a query: asking it also refreshes lastActivity for an air unit in battle.
bool Unit::TakesEvents() {
  if (ignoreEvents) return false;
  if (IsAir() && IsInCombat()) lastActivity = GetGameDate();
  return true;
}

// Cases that return are finished here and bypass FinishEvent. Cases that break, and types not
// listed, go through it and so also reach the move hook. A new case has to choose between the two.
int Unit::HandleStateEvent(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_TIMER_HOUR:
      return OnTimerHour(event);
    case CKQEVT_TIMER_TICK_LOOP:
      return OnTimerTickLoop(event);
    case CKQEVT_UNIT_RETREAT_NOW:
      ShowRetreatFlag();
      break;
    case CKQEVT_SET_RETREAT_MORALE:
      // The float lies directly behind the payload header. A payload too short for both leaves
      // morale unchanged.
      if (event->GetPayloadCapacity() >= sizeof(EventPayload) + sizeof(float))
        std::memcpy(&morale, reinterpret_cast<const uint8_t*>(event->GetPayload()) + sizeof(EventPayload),
                    sizeof morale);
      return 3;
    case CKQEVT_SET_IN_PROVINCE:
      return SetInProvince(event);
    case CKQEVT_UNIT_FINISH: {
      const auto* record = RecordOf<UnitFinishPayload>(event);
      // Done before the authority test, so the hook is reset on every machine; what follows runs
      // on the authority alone, in a running game.
      ResetMoveHook();
      if (!IsGameRunning() || !IsAuthority()) return 3;
      CheckProvinceOccupation(this, location);
      // The flag is read again after each step, so a unit marked in between gets neither the
      // notice nor the disbanding.
      if (!ignoreEvents) {
        if (IsLand())
          AIEventRouter::NotifyArmyFinished(this);
        else if (IsNaval())
          AIEventRouter::NotifyFleetFinished(this);
        else
          AIEventRouter::NotifyAirFinished(this);
      }
      if (!ignoreEvents && record && record->builtByFactory == 0 && owner && !owner->IsComputerControlled())
        DisbandIfRedundant();
      return 3;
    }
    case CKQEVT_SET_TASK:
      if (const auto* record = RecordOf<SetTaskPayload>(event)) mission.SetTask(record->task, record->province);
      return 3;
    case CKQEVT_SET_MISSION:
      if (const auto* record = RecordOf<SetMissionPayload>(event)) SetMission(*this, *record);
      return 3;
    case CKQEVT_SET_ORIGINAL_OWNER:
      if (const auto* record = RecordOf<SetUnitControlPayload>(event))
        if (record->country < static_cast<uint32_t>(kCountryCount) && CountryTable[record->country])
          control = record->country;
      break;
    case CKQEVT_LOAD_ON_SHIP:
      if (NavalUnit* fleet = AsNavalUnit())
        if (const auto* record = RecordOf<LoadOnShipPayload>(event))
          if (auto* army = dynamic_cast<LandUnit*>(FindObject(record->cargo))) fleet->LoadUnit(army);
      break;
    case CKQEVT_LOAD_PARATROOPER:
      if (AirUnit* plane = AsAirUnit())
        if (const auto* record = RecordOf<LoadOnShipPayload>(event))
          if (auto* army = dynamic_cast<LandUnit*>(FindObject(record->cargo))) plane->LoadUnit(army);
      break;
    case CKQEVT_UNLOAD_PARATROOPER:
      if (AirUnit* carrier = AsAirUnit())
        if (const auto* record = RecordOf<LoadOnShipPayload>(event)) DropParatroopers(*carrier, *record);
      break;
    case CKQEVT_GAIN_UNIT_EXP:
      if (const auto* record = RecordOf<IntValuePayload>(event)) GainBattleExperience(record->value);
      return 3;
    default:
      break;
  }
  return FinishEvent(event);
}

// Last step of the events that HandleStateEvent does not finish itself. The hook's result is
// returned unchanged, even when the air group is given up below.
int Unit::FinishEvent(CKQEvent* event) {
  if (IsInCombat()) lastCombatDate = GetGameDate();
  // The current move hook (idle, walking or in battle) takes steps, paths and cancels.
  const int result = CallMoveHook(event);
  // An air group whose base fell to its home country's enemy is lost.
  // The unit's own fields first: only an air group at its base asks further.
  if (result == 0 && location != 0 && location == base && !ignoreEvents && !deleteRequested && owner &&
      !IsInCombat() && IsAir() && IsAuthority()) {
    const Province* p = GetProvince();
    const Country* home = GetController();
    // The enemy is judged by the unit's controller, which can differ from its owner.
    if (p && p->controller && home && p->controller->IsAtWarWith(home->GetIndex())) {
      // Set before posting: the condition above then fails for later events, so the loss is posted
      // once.
      deleteRequested = 1;
      auto* loss = new EventSize22(CKQEVT_UNITDELETE, *owner->GetTypedId());
      loss->Record().unit = *GetTypedId();
      loss->Record().leaderGoes = 1;
      loss->Record().convert = 0;
      PostEventNetLocal(loss);
    }
  }
  return result;
}

// Asks for the unit to be disbanded when an idle twin stands in the same province, and tells
// whether it did. Nothing happens off the authority, without an owner or while the province has
// combat.
bool Unit::DisbandIfRedundant() {
  if (!IsAuthority() || !owner) return false;
  Province* p = GetProvince();
  if (!p || p->HasCombat()) return false;
  // A unit that has asked to go counts as nobody's twin, so of two idle twins one stays.
  int twins = CountTwins(*this, p->GetUnits());
  // Fleets in a land province may be listed under its port, so both lists are counted.
  if (IsNaval() && !p->IsSea() && p->GetPort()) twins += CountTwins(*this, &p->GetPort()->units);
  if (twins == 0) return false;
  deleteRequested = 1;
  PostDisbandUnitRequest(this);
  return true;
}
