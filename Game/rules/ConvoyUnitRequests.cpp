// The game receiver's own requests: convoys, disbanding and merging units, and cancelling a
// construction order.
#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "rules/RequestHelpers.h"
#include "rules/RuleRequests.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

Convoy* FindConvoy(const TypedId& id) { return AsConvoy(FindObject(id)); }
// The cast gives null both for an id that finds nothing and for an object that is not a unit, so
// callers need a single test.
Unit* FindUnit(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }
TypedId CountryId(uint32_t index) { return TypedId(3, index); }

// The answer to a convoy request: the request's type, convoy and value, to the receiver.
void AnswerConvoy(uint16_t type, const TypedId& receiver, const Convoy& convoy, uint32_t value) {
  // The answer repeats the request's own type. Nothing is changed on the convoy here; the change
  // is left to the receiver of the event.
  auto* answer = new ConvoyEvent(type, receiver);
  answer->Record().convoy = *convoy.GetTypedId();
  answer->Record().value = value;
  ExecEventNetLocal(answer);
}

// Id 0 and kProvinceCount itself are both refused, so a route value must lie in 1..kProvinceCount
// - 1.
bool IsProvinceId(uint32_t id) { return id >= 1 && id < kProvinceCount; }

void AnswerRoute(Convoy& convoy) {
  Province* start = convoy.GetStartProvinceRecord();
  Province* end = convoy.GetEndProvinceRecord();
  // A convoy lacking either end, or one whose ends no path joins, gets no answer at all; its
  // present route is not touched.
  if (!start || !end) return;
  ConvoyPathStrategy strategy(convoy.country);
  if (!PathFinder::FindPath(strategy, nullptr, start, end)) return;
  // The start province goes in first, followed by the strategy's list in its own order. The event
  // carries province ids as 16-bit numbers.
  std::vector<uint16_t> ids{static_cast<uint16_t>(start->GetId())};
  for (const ListNode<Province*>* n = strategy.GetHead(); n; n = n->next)
    if (n->value) ids.push_back(static_cast<uint16_t>(n->value->GetId()));
  ExecEventNetLocal(new ConvoyPathEvent(*convoy.GetTypedId(), 1, ids));
}

void Disband(const Unit& unit) {
  // The unit's owner is read without a test, so callers must have checked it. The request case
  // does so directly, Merge through its comparison of the two owners.
  auto* answer = new EventSize22(CKQEVT_DISBAND_UNIT, CountryId(unit.owner->GetIndex()));
  answer->Record().unit = *unit.GetTypedId();
  answer->Record().leaderGoes = 1;
  answer->Record().convert = 0;
  ExecEventNetLocal(answer);
}

// One event for everything of a kind, leaders or armies depending on the type; it is addressed to
// the country that owns the merged unit.
void Transfer(uint16_t type, const Unit& merged, const Unit& stays) {
  auto* answer = new TransferAllArmiesEvent(type, CountryId(merged.owner->GetIndex()));
  answer->Record().fromUnit = *merged.GetTypedId();
  answer->Record().toUnit = *stays.GetTypedId();
  answer->Record().value26 = 0;
  ExecEventNetLocal(answer);
}

int Merge(const RequestMergePayload& p) {
  // Both units must exist, differ, be out of combat and share one owner. Merging a unit with
  // itself would end in disbanding the very unit that should stay.
  Unit* stays = FindUnit(p.unit);
  Unit* merged = FindUnit(p.otherUnit);
  if (!stays || !merged || stays == merged || stays->IsInCombat() || merged->IsInCombat()) return 0;
  if (!stays->owner || stays->owner != merged->owner) return 0;
  // A unit already marked for deletion gives 3, the one result other than 0 that this handler can
  // return.
  if (stays->deleteRequested || merged->deleteRequested) return 3;
  const TypedId owner = CountryId(merged->owner->GetIndex());
  // The additions take the divisions out of the list: while it is walked they only mark them.
  merged->divisions.Lock();
  for (ListNode<Division*>* n = merged->divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) PostAddDivision(owner, *stays->GetTypedId(), n->value);
  merged->divisions.Unlock();
  // Leaders and armies are sent after the division list is unlocked and before the disbanding,
  // because both events name the merged unit as their source.
  Transfer(CKQEVT_TRANSFER_ALL_LEADERS, *merged, *stays);
  Transfer(CKQEVT_TRANSFER_ALL_ARMIES, *merged, *stays);
  // This has to come last: whatever should survive must have been handed to the staying unit
  // first.
  Disband(*merged);
  return 0;
}

}  // namespace

int HandleConvoyAndUnitRequest(CKQEvent* event) {
  // Requests are decided only where the authority lies; elsewhere they are ignored with 0.
  if (!event || !IsAuthority()) return 0;
  const uint16_t type = event->GetType();
  // The convoy requests all name their convoy first, in the convoy's record.
  const EventTypeInfo* info = GetEventTypeInfo(type);
  // The record is read as a ConvoyPayload only when the catalogue gives that payload for the type.
  // For other events p and convoy stay null, and a convoy that is not null implies that p is valid
  // too.
  const bool convoyRecord = info && info->payloadRecord && *info->payloadRecord == typeid(ConvoyPayload);
  const auto* p = convoyRecord ? RecordOf<ConvoyPayload>(event) : nullptr;
  Convoy* convoy = p ? FindConvoy(p->convoy) : nullptr;
  switch (type) {
    case CKQEVT_ADD_ESCORTS:
    case CKQEVT_ADD_TRANSPORTS:
    case CKQEVT_REM_ESCORTS:
    case CKQEVT_REM_TRANSPORTS: {
      Country* owner = convoy ? convoy->GetOwner() : nullptr;
      if (!owner) return 0;
      // Counts are whole ships; the pools are truncated towards zero.
      const int64_t n = static_cast<int32_t>(p->value);
      // The value is read back as signed, so 0xFFFFFFFF means -1 and is refused instead of passing
      // as a huge count.
      if (n < 0) return 0;
      // Adding draws on the owner's pool, removing on the convoy's own ships. A pool of 4.9
      // escorts counts as 4: a request for 4 passes and one for 5 is dropped.
      const int64_t held = type == CKQEVT_ADD_ESCORTS      ? static_cast<int64_t>(owner->escorts)
                           : type == CKQEVT_ADD_TRANSPORTS ? static_cast<int64_t>(owner->transports)
                           : type == CKQEVT_REM_ESCORTS    ? convoy->escorts
                                                           : convoy->transports;
      if (held >= n) AnswerConvoy(type, *convoy->GetTypedId(), *convoy, p->value);
      return 0;
    }
    case CKQEVT_CONVOY_SET_START:
    case CKQEVT_CONVOY_SET_END:
    case CKQEVT_CONVOY_ADD_WAYPOINT:
    case CKQEVT_CONVOY_REM_WAYPOINT:
    case CKQEVT_CONVOY_TOGGLE_OIL:
    case CKQEVT_CONVOY_TOGGLE_METAL:
    case CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS:
    case CKQEVT_CONVOY_TOGGLE_ENERGY:
    case CKQEVT_CONVOY_TOGGLE_SUPPLIES: {
      // Only for a convoy that exists, and a route only through provinces of the map.
      if (!convoy) return 0;
      // The comparison relies on the order of the type numbers: the four route types must not lie
      // above CKQEVT_CONVOY_REM_WAYPOINT, and the cargo toggles must. The value of a toggle is
      // passed on unchecked.
      if (type <= CKQEVT_CONVOY_REM_WAYPOINT && !IsProvinceId(p->value)) return 0;
      AnswerConvoy(type, *convoy->GetTypedId(), *convoy, p->value);
      return 0;
    }
    case CKQEVT_CONVOY_CANCEL: {
      // Unlike the other convoy answers, this one is addressed to the convoy's country and not to
      // the convoy itself.
      if (convoy) AnswerConvoy(type, CountryId(convoy->country), *convoy, p->value);
      return 0;
    }
    case CKQEVT_CONVOY_REQ_PATH:
      if (convoy) AnswerRoute(*convoy);
      return 0;
    case CKQEVT_REQUEST_DISBAND_UNIT: {
      const auto* request = RecordOf<Size22Payload>(event);
      const Unit* unit = request ? FindUnit(request->unit) : nullptr;
      if (unit && unit->owner && !unit->IsInCombat()) Disband(*unit);
      return 0;
    }
    case CKQEVT_REQUEST_MERGE: {
      const auto* request = RecordOf<RequestMergePayload>(event);
      return request ? Merge(*request) : 0;
    }
    case CKQEVT_REQUEST_TRANSFER_OVERLOAD_FIX:
      // Taken and left without effect: what it should achieve is not settled.
      return 0;
    case CKQEVT_REQUEST_CANCEL_CONSTRUCTION: {
      const auto* request = RecordOf<OrderIdPayload>(event);
      const auto* order = request ? dynamic_cast<const Development*>(FindObject(request->object)) : nullptr;
      // An order without an owner has no country to address, so the request ends here.
      if (!order || !order->owner) return 0;
      // The order is not removed here; the event names it to the owning country.
      auto* answer = new OrderIdEvent(CKQEVT_CANCEL_CONSTRUCTION, CountryId(order->owner->GetIndex()));
      answer->Record().object = *order->GetTypedId();
      answer->Record().value = 0;
      ExecEventNetLocal(answer);
      return 0;
    }
    default:
      return 0;
  }
}
