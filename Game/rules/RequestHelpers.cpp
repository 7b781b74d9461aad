#include "rules/RequestHelpers.h"

#include <algorithm>
#include <cstring>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "world/LocalPlayerSide.h"

namespace {

// A null pointer becomes kNullId, so the helpers below can take a missing object without a test of
// their own. The reference points into the object itself, so it is good only while the object
// lives.
const TypedId& IdOf(const Unit* unit) { return unit ? *unit->GetTypedId() : kNullId; }
const TypedId& IdOf(const Division* division) { return division ? *division->GetTypedId() : kNullId; }

// Loading and unloading share this record; the event type alone tells the direction. Both
// parameters are Unit pointers, so swapping carrier and cargo would still compile.
void PostCarry(uint16_t type, Unit* carrier, Unit* cargo) {
  auto* event = new LoadOnShipEvent(type, kUnitServerId);
  event->Record().cargo = IdOf(cargo);
  event->Record().carrier = IdOf(carrier);
  PostEventByAuthority(event);
}

// What goes into holder depends on the type: the unit for an added division, the division itself
// for a removed one, the parent division for an added brigade.
int RunAddDivision(uint16_t type, const TypedId& self, const TypedId& id14, const TypedId& id20, uint16_t word26) {
  auto* event = new AddDivisionEvent(type, self);
  event->Record().holder = id14;
  event->Record().division = id20;
  event->Record().province = word26;
  event->Record().days = 0xFFFFFFFF;
  return ExecEventNetLocal(event);
}

// Both cancel helpers come through here with value 0. PostPrioConvoy fills the same event class
// itself because it runs through the NetLocal form.
int RunOrderId(uint16_t type, const TypedId& receiver, const TypedId& object, uint32_t value) {
  auto* event = new OrderIdEvent(type, receiver);
  event->Record().object = object;
  event->Record().value = value;
  return ExecEventByAuthority(event);
}

}  // namespace

// Does nothing when there is no local player side.
void ShowRequestMessage(const char* textKey) {
  if (LocalPlayerSide* side = GetLocalPlayerSide()) side->ShowRequestMessage(textKey);
}

void PostLoadOnShipInto(Unit* fleet, Unit* army) { PostCarry(CKQEVT_LOAD_ON_SHIP, fleet, army); }

void PostLoadParatroopersInto(Unit* airUnit, Unit* landUnit) {
  PostCarry(CKQEVT_LOAD_PARATROOPER, airUnit, landUnit);
}

// One event for each land unit carried, so three of them give three events. Deleted nodes can
// still be in the list and must be skipped.
void PostUnloadParatroopers(AirUnit* airUnit) {
  if (!airUnit) return;
  for (ListNode<Unit*>* n = airUnit->carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) PostCarry(CKQEVT_UNLOAD_PARATROOPER, airUnit, n->value);
}

void PostDisbandUnitRequest(Unit* unit) {
  auto* event = new EventSize22(CKQEVT_REQUEST_DISBAND_UNIT, kAllServersId);
  event->Record().unit = IdOf(unit);
  event->Record().leaderGoes = 1;
  event->Record().convert = 0;
  PostEventNetLocal(event);
}

void PostUnitDeleteEverywhere(const Unit& unit, uint16_t type) {
  if (!unit.owner) return;
  auto* event = new EventSize22(type, *unit.owner->GetTypedId());
  event->Record().unit = IdOf(&unit);
  event->Record().leaderGoes = 1;
  PostEventNetLocal(event);
}

// The three bytes land in divisionType, brigadeType and model, in that order; all have the same
// type, so a mix-up in a call goes unnoticed by the compiler.
int PostCreateDivision(const TypedId& self, const TypedId& division, uint8_t byte20, uint8_t byte21,
                       uint8_t byte22, const char* name) {
  auto* event = new CreateDivisionEvent(CKQEVT_CREATE_DIVISION, self);
  event->Record().division = division;
  event->Record().divisionType = byte20;
  event->Record().brigadeType = byte21;
  event->Record().model = byte22;
  StoreBoundedText(event->Record().name, name);
  return ExecEventNetLocal(event);
}

int PostAddDivision(const TypedId& self, const TypedId& unit, Division* division) {
  return RunAddDivision(CKQEVT_ADD_DIVISION, self, unit, IdOf(division), 0);
}

// For callers that hold only the division's id and not the object.
int PostAddDivisionById(const TypedId& self, const TypedId& unit, const TypedId& division) {
  return RunAddDivision(CKQEVT_ADD_DIVISION, self, unit, division, 0);
}

int PostAddDivisionToUnit(const TypedId& self, Unit* unit, Division* division) {
  return PostAddDivision(self, IdOf(unit), division);
}

// The division's id fills both holder and division, and the value travels in the province field,
// which the other callers leave at 0.
int PostRemoveDivision(const TypedId& self, Division* division, uint16_t value) {
  return RunAddDivision(CKQEVT_REMOVE_DIVISION, self, IdOf(division), IdOf(division), value);
}

int PostAddBrigade(const TypedId& self, const TypedId& division, Division* brigade) {
  return RunAddDivision(CKQEVT_ADD_BRIGADE, self, division, IdOf(brigade), 0);
}

// Takes no parent division: the holder is an id from NewTypedId().
int PostRemoveBrigade(const TypedId& self, Division* division) {
  return RunAddDivision(CKQEVT_REMOVE_BRIGADE, self, NewTypedId(), IdOf(division), 0);
}

// The killer's id has three forms. A ship is named by its own id, and any other division by its
// owner, so one owned by country 12 gives TypedId(3, 12), with 0 in place of a missing owner.
// Without a killer the flag chooses between kNullId and TypedId(0, 3).
int PostKillDivision(const TypedId& self, Division* division, Division* killer, uint8_t flag) {
  TypedId killerId = flag ? kNullId : TypedId(0, 3);
  if (killer) {
    if (killer->IsShip())
      killerId = *killer->GetTypedId();
    else
      killerId = TypedId(3, killer->owner ? killer->owner->GetIndex() : 0);
  }
  auto* event = new KillDivisionEvent(CKQEVT_KILL_DIVISION, self);
  event->Record().division = IdOf(division);
  event->Record().killer = killerId;
  event->Record().flag = flag;
  return ExecEventNetLocal(event);
}

int PostSendToConvoys(const TypedId& self, Division* division) {
  auto* event = new SendToConvoysEvent(CKQEVT_SEND_TO_CONVOYS, self);
  event->Record().division = IdOf(division);
  return ExecEventNetLocal(event);
}

int PostPromoteLeader(const TypedId& self, Leader* leader, uint8_t value) {
  auto* event = new PromoteLeaderEvent(CKQEVT_PROMOTE_LEADER, self);
  event->Record().leader = leader ? *leader->GetTypedId() : kNullId;
  event->Record().value = value;
  return ExecEventNetLocal(event);
}

void PostReplaceLeader(const TypedId& self, const TypedId& unit, const TypedId& leader) {
  auto* event = new EventSize26(CKQEVT_REPLACE_LEADER, self);
  event->Record().unit = unit;
  event->Record().leader = leader;
  PostEventNetLocal(event);
}

// The choice is carried by the event type, so no record needs filling.
int PostGodMode(const TypedId& self, uint8_t on) {
  return ExecEventNetLocal(new SimpleEvent(on ? CKQEVT_ENABLE_GODMODE : CKQEVT_DISABLE_GODMODE, self));
}

// The send date is set first and its answer dropped; the given event runs after it. With a null
// event the date is still set and the answer is 0.
int PostWithSendDate(const TypedId& self, CKQEvent* event, uint32_t value) {
  GameDate date = GetGameDate();
  date += GameDate(0, 7, 0, 0);
  ExecEventNetLocal(new SetSendDateEvent(CKQEVT_SET_SEND_DATE, self, value, date));
  return event ? ExecEventNetLocal(event) : 0;
}

// The division is the receiver here, not a field of a record.
int PostLoadNuke(Division* division) { return ExecEventNetLocal(new SimpleEvent(CKQEVT_LOAD_NUKE, IdOf(division))); }

int PostUnloadNuke(Division* division) {
  return ExecEventNetLocal(new SimpleEvent(CKQEVT_UNLOAD_NUKE, IdOf(division)));
}

int PostPrioDevelopment(const TypedId& order, uint32_t value) {
  auto* event = new PrioDevelopmentEvent(CKQEVT_PRIO_DEVELOPMENT, kEconomyReceiverId);
  event->Record().order = order;
  event->Record().value = value;
  return ExecEventByAuthority(event);
}

int PostCancelDevelopment(const TypedId& order) {
  return RunOrderId(CKQEVT_CANCEL_DEVELOPMENT, kEconomyReceiverId, order, 0);
}

// The level has to fit one byte, so it is clamped to 1..255: 0 becomes 1, and 300 becomes 255
// where a bare cast would give 44. The kind is cast without a clamp and keeps just its low eight
// bits.
int PostStartDevelopmentRequest(const TypedId& country, const TypedId& order, uint32_t kind, uint16_t province,
                                int32_t level, uint32_t days, float cost, float manpower) {
  const auto size = static_cast<uint8_t>(std::clamp(level, 1, 255));
  uint32_t costBits = 0, manpowerBits = 0;
  // The floats travel as their bit patterns in 32-bit fields: 1.5 goes as 0x3FC00000, where a
  // plain conversion would cut it to 1. The reader has to copy the bits back the same way.
  std::memcpy(&costBits, &cost, sizeof costBits);
  std::memcpy(&manpowerBits, &manpower, sizeof manpowerBits);
  return ExecEventByAuthority(new StartDevelopmentEvent(CKQEVT_START_DEVELOPMENT, kEconomyReceiverId, country, order,
                                                        static_cast<uint8_t>(kind), 0, province, "", 0xFF, 0xFF, size,
                                                        days, costBits, manpowerBits, kOrderBuilding));
}

int PostCancelProject(const TypedId& project) {
  return RunOrderId(CKQEVT_CANCEL_PROJECT, kEconomyReceiverId, project, 0);
}

int PostPrioConvoy(const TypedId& object) {
  auto* event = new OrderIdEvent(CKQEVT_PRIO_CONVOY, kEconomyReceiverId);
  event->Record().object = object;
  return ExecEventNetLocal(event);
}

int PostCancelConstructionRequest(const TypedId& construction) {
  auto* event = new OrderIdEvent(CKQEVT_REQUEST_CANCEL_CONSTRUCTION, kAllServersId);
  event->Record().object = construction;
  return ExecEventNetLocal(event);
}

// Runs at most ten events: a count of 25 gives 10 and -3 gives none. Each pass needs a new event,
// since the last one was given away. The answer is the number run, not what the events returned.
int PostRepeatedEvent(int32_t count, const TypedId& receiver, uint16_t type) {
  const int32_t n = std::clamp(count, 0, 10);
  for (int32_t i = 0; i < n; ++i) ExecEventNetLocal(new SimpleEvent(type, receiver));
  return n;
}
