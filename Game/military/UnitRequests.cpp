/*
 * Answers, for an event that may have come from another machine, which payload record it must
 * carry, who may send it and which country, unit or battle it speaks for. The answers sit in one
 * constant table, filled at compile time by small row builders that share a few sender rules. A
 * builder takes the record type and, for the servers' rows, the field to read, and stores the
 * address of a reader function that runs later on the actual event. Lookup goes by type and
 * receiver together. The sender check for units then applies the row found to the event and to the
 * owner index its caller supplies.
 */
#include "military/UnitRequests.h"

#include <cstring>
#include <iterator>

#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/CountryGroup.h"

namespace {

// The two overloads let Named read a field of either id type: the compiler picks one from the
// field's declared type, so a row names the field and nothing more.
inline TypedId AsId(const TypedId& id) { return id; }
inline TypedId AsId(const Opaque6& id) { return id.AsTypedId(); }

// The field is a template argument, so each record and field pair becomes a plain function of its
// own. That is what lets its address sit in a constexpr row as an ordinary function pointer, with
// no captured state.
template <class P, auto Field>
TypedId Named(const CKQEvent& event) {
  const P* record = RecordOf<P>(&event);
  // The test has to come before the field access, since applying a member pointer to a null record
  // is undefined. The null id then stands for a request that names nothing.
  return record ? AsId(record->*Field) : kNullId;
}

using R = UnitRequestReceiver;
using S = UnitRequestSenders;

// The row has no reader because the unit that receives the event is itself the object concerned:
// IsUnitEventSenderAllowed takes the owner's index as an argument instead of reading it from the
// record.
template <class P>
constexpr UnitRequestRow ToUnit(uint16_t type, S senders) {
  return {type, R::Unit, senders, sizeof(P), nullptr, false, nullptr};
}

// The sender rule is fixed to OwnerLeader for these rows. The battle argument goes into
// namesBattle and tells the user of the row that the id read is a battle and not something with a
// single owner; in the table below only CKQEVT_COMBAT_ENDED sets it.
template <class P, auto Field>
constexpr UnitRequestRow ToServers(uint16_t type, bool battle = false) {
  return {type, R::Servers, S::OwnerLeader, sizeof(P), &Named<P, Field>, battle, nullptr};
}

// A request that names its country by index: the country's id (3, index).
template <class P, auto Field>
TypedId NamedCountry(const CKQEvent& event) {
  const P* record = RecordOf<P>(&event);
  if (!record) return kNullId;
  // Packed records put the index at any offset: copied out, never read in place.
  uint32_t index = 0;
  // Four bytes are copied whatever type the field is declared with, so a field used here must be
  // at least four bytes wide. A narrower one would mix the bytes that follow it into the index.
  std::memcpy(&index, static_cast<const void*>(&(record->*Field)), sizeof index);
  // An index of 7 in the record becomes the id (3, 7). Returning a TypedId, as Named does, lets
  // both kinds of reader share the one pointer type in the row.
  return TypedId(3, index);
}

// Builds the same row as ToServers without the battle option, for records that hold a bare country
// number where the others hold a typed id.
template <class P, auto Field>
constexpr UnitRequestRow ByCountryIndex(uint16_t type) {
  return {type, R::Servers, S::OwnerLeader, sizeof(P), &NamedCountry<P, Field>, false, nullptr};
}

// Diplomacy and espionage requests: the sender must lead the acting country they name.
// Either party of the pair may ask.
template <class P, auto First, auto Second>
constexpr UnitRequestRow ByEitherCountry(uint16_t type) {
  // Both readers run on the same record. In a split war request the attacker is matched through
  // named and the defender through alsoNamed, so each can be compared with the sender separately.
  return {type, R::Servers, S::OwnerLeader, sizeof(P), &NamedCountry<P, First>, false, &NamedCountry<P, Second>};
}

// A diplomatic message comes from its proposer, except the answer to a trade or a pact, which
// the addressed country gives.
TypedId MessageSender(const CKQEvent& event) {
  // The acting country depends on the contents of the message, so no single field can be given to
  // ByCountryIndex; the row for CKQEVT_DIPLOMATIC_EVENT is written out by hand to use this reader.
  const auto* d = RecordOf<DiplomaticPayload>(&event);
  if (!d) return kNullId;
  // Both conditions are needed. A reply of 1 with action 18 yields the addressed country; a reply
  // of 1 with action 20, or a reply of 0 with action 18, yields the proposer.
  const bool answer = d->reply != 0 && (d->action == 18 || d->action == 19 || d->action == 21);
  return TypedId(3, answer ? d->addressed : d->proposer);
}

// A join is asked by the joiner, or granted by the leader of the alliance it names.
TypedId JoinGranter(const CKQEvent& event) {
  // Serves as the second reader of the CKQEVT_REQ_JOIN_ALLIANCE row. The requester is read by the
  // first one, so a null id from here only rules out the grant by a leader and leaves the joiner's
  // own request possible.
  const auto* r = RecordOf<AllianceMemberPayload>(&event);
  if (!r || r->alliance.IsNull()) return kNullId;
  // The id comes from the payload and may belong to an object of another class, or to none. The
  // dynamic_cast turns both cases into null, which the next test handles.
  const auto* group = dynamic_cast<const CountryGroup*>(FindObject(r->alliance));
  // The member list is checked before the leader is asked for, so an empty group never gets as far
  // as GetLeader. If country 5 leads the alliance, a record naming 5 gives (3, 5), while one
  // naming 8 gives the null id.
  return group && !group->GetMembers().IsEmpty() && group->GetLeader() == r->country ? TypedId(3, r->country)
                                                                                        : kNullId;
}

// A type may have two rows, one for each receiver, and their records can differ:
// CKQEVT_LOAD_ON_SHIP carries a RequestMergePayload to the servers and a LoadOnShipPayload to the
// unit. The pair of type and receiver must stay unique, because the lookup returns the first match
// and a later duplicate would have no effect. The builders take the record size and the reader
// from the same type; in a row written by hand the two must be kept in step, or the size check
// would vouch for a different record than the one read.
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
    // Convoy, unit and economy requests: the sender must lead the country named, or the owner
    // of the convoy, unit, order or project named.
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_ADD_ESCORTS),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_ADD_TRANSPORTS),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_REM_ESCORTS),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_REM_TRANSPORTS),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_SET_START),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_SET_END),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_ADD_WAYPOINT),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_REM_WAYPOINT),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_REQ_PATH),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_TOGGLE_OIL),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_TOGGLE_METAL),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_TOGGLE_ENERGY),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_TOGGLE_SUPPLIES),
    ToServers<ConvoyPayload, &ConvoyPayload::convoy>(CKQEVT_CONVOY_CANCEL),
    ToServers<Size22Payload, &Size22Payload::unit>(CKQEVT_REQUEST_DISBAND_UNIT),
    ToServers<RequestMergePayload, &RequestMergePayload::unit>(CKQEVT_REQUEST_MERGE),
    ToServers<TransferAllArmiesPayload, &TransferAllArmiesPayload::fromUnit>(CKQEVT_REQUEST_TRANSFER_OVERLOAD_FIX),
    ToServers<OrderIdPayload, &OrderIdPayload::object>(CKQEVT_REQUEST_CANCEL_CONSTRUCTION),
    ByCountryIndex<PolicyRequestPayload, &PolicyRequestPayload::requester>(CKQEVT_REQ_CHANGE_POLICY),
    ByCountryIndex<RequestInvestmentChangePayload, &RequestInvestmentChangePayload::requester>(
        CKQEVT_REQUEST_INVESTMENT_CHANGE),
    ByCountryIndex<RequestSetMaintenancePayload, &RequestSetMaintenancePayload::country>(CKQEVT_REQUEST_SET_MAINTENANCE),
    ToServers<StartDevelopmentPayload, &StartDevelopmentPayload::country>(CKQEVT_START_DEVELOPMENT),
    ToServers<DeployDevelopmentPayload, &DeployDevelopmentPayload::country>(CKQEVT_DEPLOY_DEVELOPMENT),
    ToServers<DeployDevelopmentPayload, &DeployDevelopmentPayload::country>(CKQEVT_DEPLOY_TO_POOL),
    ToServers<OrderIdPayload, &OrderIdPayload::object>(CKQEVT_CANCEL_DEVELOPMENT),
    ToServers<PrioDevelopmentPayload, &PrioDevelopmentPayload::order>(CKQEVT_PRIO_DEVELOPMENT),
    ToServers<PrioProjectPayload, &PrioProjectPayload::country>(CKQEVT_PRIO_PROJECT),
    ToServers<StartProjectPayload, &StartProjectPayload::country>(CKQEVT_START_PROJECT),
    ToServers<OrderIdPayload, &OrderIdPayload::object>(CKQEVT_CANCEL_PROJECT),
    ToServers<OrderIdPayload, &OrderIdPayload::object>(CKQEVT_PRIO_CONVOY),

    // Diplomacy: the acting country of each request.
    {CKQEVT_DIPLOMATIC_EVENT, R::Servers, S::OwnerLeader, sizeof(DiplomaticPayload), &MessageSender, false, nullptr},
    ByCountryIndex<GetTechPayload, &GetTechPayload::giver>(CKQEVT_GET_TECH),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_GUARANTEE),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_INSULT),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_CLAIM_THRONE),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_OFFER_MILITARY_ACCESS),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_ACCEPT_MILITARY_ACCESS),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_DECLINE_MILITARY_ACCESS),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_CANCEL_MILITARY_ACCESS),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_REVOKE_MILITARY_ACCESS),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_REQ_WARNING),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(CKQEVT_LIBERATE_VASSAL),
    ByCountryIndex<ReqOfferAnnexationPayload, &ReqOfferAnnexationPayload::offerer>(CKQEVT_REQ_OFFER_ANNEXATION),
    ByCountryIndex<ReqOfferAnnexationPayload, &ReqOfferAnnexationPayload::other>(CKQEVT_REQ_SET_ANNEXATION),
    ByCountryIndex<ReqOfferAnnexationPayload, &ReqOfferAnnexationPayload::other>(CKQEVT_REQ_DECLINE_ANNEXATION),
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::requester>(CKQEVT_REQ_DESTROY_ALLIANCE),
    {CKQEVT_REQ_JOIN_ALLIANCE, R::Servers, S::OwnerLeader, sizeof(AllianceMemberPayload),
     &NamedCountry<AllianceMemberPayload, &AllianceMemberPayload::requester>, false, &JoinGranter},
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::requester>(CKQEVT_REQ_LEAVE_ALLIANCE),
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::requester>(CKQEVT_REQ_INVITE_ALLIANCE),
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::country>(CKQEVT_REQ_ASKJOIN_ALLIANCE),
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::requester>(CKQEVT_REQ_BANNED_FROM_ALLIANCE),
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::requester>(CKQEVT_REQ_DECLINE_ALLIANCE_OFFER),
    ByCountryIndex<AllianceMemberPayload, &AllianceMemberPayload::requester>(CKQEVT_REQ_DECLINE_ALLIANCE_JOIN),
    ByCountryIndex<SetupWarPayload, &SetupWarPayload::requester>(CKQEVT_REQ_SETUP_WAR),
    ByEitherCountry<RequestSplitWarPayload, &RequestSplitWarPayload::attacker, &RequestSplitWarPayload::defender>(
        CKQEVT_REQUEST_SPLIT_WAR),
    ByCountryIndex<OfferPeacePayload, &OfferPeacePayload::requester>(CKQEVT_REQ_ACCEPT_PEACE),
    ByCountryIndex<OfferPeacePayload, &OfferPeacePayload::requester>(CKQEVT_REQ_DECLINE_PEACE),
    ByCountryIndex<ReqCreatePeaceOfferPayload, &ReqCreatePeaceOfferPayload::from>(CKQEVT_REQ_CREATE_PEACE_OFFER),
    // Espionage: the acting country.
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(443),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(444),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(445),
    ByCountryIndex<Type446Payload, &Type446Payload::requester>(446),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(447),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(448),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(449),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(450),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(451),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(452),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(454),
    ByCountryIndex<Type455Payload, &Type455Payload::requester>(455),
    ByCountryIndex<DiplomaticRequestPayload, &DiplomaticRequestPayload::requester>(456),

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
    // The synchronised arrival of an order: the player's machine posts it to every machine.
    ToUnit<UnitmovedatePayload>(CKQEVT_UNITMOVEDATE, S::HostOrLeader),
    // The servers' answers: only from the machine that runs them.
    ToUnit<UnitAddDestinationPayload>(CKQEVT_UNITMOVE, S::HostOnly),
    ToUnit<UnitmovepathPayload>(CKQEVT_UNITMOVEPATH, S::HostOnly),
    ToUnit<UnitFinishPayload>(CKQEVT_UNIT_FINISH, S::HostOnly),
    ToUnit<SetUnitControlPayload>(CKQEVT_SET_UNIT_CONTROL, S::HostOnly),
    ToUnit<IntValuePayload>(CKQEVT_GAIN_UNIT_EXP, S::HostOnly),
};

}  // namespace

// The pointer returned leads into the constant table, so it stays valid for the whole run and the
// caller must not free it.
const UnitRequestRow* FindUnitRequest(uint16_t type, UnitRequestReceiver receiver) {
  // Matching the type alone would hand a unit the servers' row, which stands earlier in the table,
  // along with a sender rule and possibly a record size meant for another receiver.
  for (const UnitRequestRow& row : kRows)
    if (row.type == type && row.receiver == receiver) return &row;
  return nullptr;
}

// The order of the tests matters: events of this machine, then the row and the size, then the
// host, and last the leader. Each step settles the cases that the next one need not consider.
bool IsUnitEventSenderAllowed(const CKQEvent& event, uint32_t ownerIndex) {
  // Leaving before the lookup means that events raised on this machine need neither a row nor a
  // minimum payload.
  if (event.fromPlayer == 0) return true;
  const UnitRequestRow* row = FindUnitRequest(event.GetType(), UnitRequestReceiver::Unit);
  // This comes before the host test, so the host too is refused when it sends a type without a row
  // or a block shorter than the record. A longer block passes.
  if (!row || event.GetPayloadCapacity() < row->recordSize) return false;
  // Being the host satisfies both sender rules that the unit rows use, so the row's senders need
  // to be looked at only for other machines.
  if (IsFromHostOrLocal(event)) return true;
  // With owner index 12, the player leading country 12 may send CKQEVT_UNIT_PATROL. The same
  // player is refused for CKQEVT_UNITMOVE, whose row is HostOnly.
  return row->senders == UnitRequestSenders::HostOrLeader &&
         CountryLedBy(event.fromPlayer) == static_cast<int32_t>(ownerIndex);
}
