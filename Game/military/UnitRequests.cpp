#include "military/UnitRequests.h"

#include <iterator>

#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"

namespace {

inline TypedId AsId(const TypedId& id) { return id; }
inline TypedId AsId(const Opaque6& id) { return id.AsTypedId(); }

template <class P, auto Field>
TypedId Named(const CKQEvent& event) {
  const P* record = RecordOf<P>(&event);
  return record ? AsId(record->*Field) : kNullId;
}

using R = UnitRequestReceiver;
using S = UnitRequestSenders;

template <class P>
constexpr UnitRequestRow ToUnit(uint16_t type, S senders) {
  return {type, R::Unit, senders, sizeof(P), nullptr, false};
}

template <class P, auto Field>
constexpr UnitRequestRow ToServers(uint16_t type, bool battle = false) {
  return {type, R::Servers, S::OwnerLeader, sizeof(P), &Named<P, Field>, battle};
}

constexpr UnitRequestRow kRows[] = {
    // Requests to the unit server and the combat server: the sender must lead the owner of
    // what they name.
    ToServers<CombatUnitPayload, &CombatUnitPayload::unit>(CKQEVT_COMBAT_REMOVE_UNIT),
    ToServers<CombatCreatePayload, &CombatCreatePayload::battle>(CKQEVT_COMBAT_ENDED, true),
    ToServers<UnitPatrolPayload, &UnitPatrolPayload::unit>(CKQEVT_UNIT_PATROL),
    ToServers<Size22Payload, &Size22Payload::unit>(CKQEVT_UNITMOVECANCEL),
    ToServers<UnitOrderPayload, &UnitOrderPayload::unit>(CKQEVT_UNITMOVE_ADD_DEST),
    ToServers<Size22Payload, &Size22Payload::unit>(CKQEVT_GOTO_FRIENDLY_PROVINCE),
    ToServers<SetUnitControlPayload, &SetUnitControlPayload::unit>(CKQEVT_SET_UNIT_CONTROL),
    ToServers<RequestMergePayload, &RequestMergePayload::unit>(CKQEVT_LOAD_ON_SHIP),
    ToServers<RequestMergePayload, &RequestMergePayload::unit>(CKQEVT_LOAD_PARATROOPER),
    ToServers<RequestMergePayload, &RequestMergePayload::unit>(CKQEVT_UNLOAD_PARATROOPER),

    // Orders to the unit: the host, or the player leading its owner.
    ToUnit<UnitPatrolPayload>(CKQEVT_UNIT_PATROL, S::HostOrLeader),
    ToUnit<SimplePayload>(CKQEVT_UNIT_RETREAT_NOW, S::HostOrLeader),
    ToUnit<Size22Payload>(CKQEVT_UNITMOVECANCEL, S::HostOrLeader),
    ToUnit<SetRetreatMoralePayload>(CKQEVT_SET_RETREAT_MORALE, S::HostOrLeader),
    ToUnit<ProvincePayload>(CKQEVT_SET_IN_PROVINCE, S::HostOrLeader),
    ToUnit<SetTaskPayload>(CKQEVT_SET_TASK, S::HostOrLeader),
    ToUnit<SetMissionPayload>(CKQEVT_SET_MISSION, S::HostOrLeader),
    ToUnit<SetUnitControlPayload>(CKQEVT_SET_ORIGINAL_OWNER, S::HostOrLeader),
    ToUnit<LoadOnShipPayload>(CKQEVT_LOAD_ON_SHIP, S::HostOrLeader),
    ToUnit<LoadOnShipPayload>(CKQEVT_LOAD_PARATROOPER, S::HostOrLeader),
    ToUnit<LoadOnShipPayload>(CKQEVT_UNLOAD_PARATROOPER, S::HostOrLeader),
    // The servers' answers: only from the machine that runs them.
    ToUnit<UnitAddDestinationPayload>(CKQEVT_UNITMOVE, S::HostOnly),
    ToUnit<UnitmovedatePayload>(CKQEVT_UNITMOVEDATE, S::HostOnly),
    ToUnit<UnitmovepathPayload>(CKQEVT_UNITMOVEPATH, S::HostOnly),
    ToUnit<UnitFinishPayload>(CKQEVT_UNIT_FINISH, S::HostOnly),
    ToUnit<SetUnitControlPayload>(CKQEVT_SET_UNIT_CONTROL, S::HostOnly),
    ToUnit<IntValuePayload>(CKQEVT_GAIN_UNIT_EXP, S::HostOnly),
};

}  // namespace

const UnitRequestRow* FindUnitRequest(uint16_t type, UnitRequestReceiver receiver) {
  for (const UnitRequestRow& row : kRows)
    if (row.type == type && row.receiver == receiver) return &row;
  return nullptr;
}

bool IsUnitEventSenderAllowed(const CKQEvent& event, uint32_t ownerIndex) {
  if (event.fromPlayer == 0) return true;
  const UnitRequestRow* row = FindUnitRequest(event.GetType(), UnitRequestReceiver::Unit);
  if (!row || event.GetPayloadCapacity() < row->recordSize) return false;
  if (IsFromHostOrLocal(event)) return true;
  return row->senders == UnitRequestSenders::HostOrLeader &&
         CountryLedBy(event.fromPlayer) == static_cast<int32_t>(ownerIndex);
}
