/*
 * Decides whether an event that came over the network may be acted on, by matching its sender
 * against a fixed table of request kinds. An event is looked up by its type and the kind of its
 * receiver, and the row says who may send it and where the record names the country acting. That
 * party is resolved to one or two country indices and compared with the country the sending player
 * leads. Events from the host or this machine pass without the table, and an event with no row is
 * refused to others. The last functions log refusals and answer the same question for requests
 * raised locally.
 */
#include "rules/RequestSenders.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include "core/Identity.h"
#include "country/Country.h"
#include "data/Research.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/Convoy.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "world/Province.h"

namespace {

using R = RequestReceiver;
using S = RequestSenders;

// Must agree with the type number ReceiverKindOf sorts by and with the literal 3 in MessageSender
// and JoinGranter, because Leads compares an id of this type by its number alone.
constexpr uint16_t kCountryIdType = 3;
constexpr uint16_t kProvinceIdType = 4;

// Lets the table take the kind from the record's declaration: a uint32_t field is read as a bare
// country index, and a field of any other type must be a 6-byte id. Changing a field's type in a
// payload therefore changes how its row is read, with no edit to the table.
template <class F>
constexpr RecordField::Kind KindOf() {
  if constexpr (std::is_same_v<F, uint32_t>) {
    return RecordField::CountryIndex;
  } else {
    // Checks only the size, so a 6-byte field that is not an id would still compile and be read as
    // one.
    static_assert(sizeof(F) == 6, "an id field is 6 bytes");
    return RecordField::Id;
  }
}

// The field of a payload record, its kind told by its type.
#define QOR_FIELD(Record, field) \
  RecordField { KindOf<decltype(Record::field)>(), static_cast<uint16_t>(offsetof(Record, field)) }

// For a record whose country is given by position instead of by a named field. The index takes
// bytes 14 to 17, so the payload must hold at least 18 bytes for it to be read.
constexpr RecordField kIndexAt14{RecordField::CountryIndex, 14};
constexpr RecordField kIdAt14{RecordField::Id, 14};

// Builds a row for record P, whose size becomes the least payload the event must carry. speaksFor
// and orFor name alternative parties, one of which must be the sender's country. owned is an extra
// condition on top of them. Fields left out name nobody. Both function pointers stay null, so a
// row that has to compute a party is written out in braces instead.
template <class P>
constexpr RequestRow Row(uint16_t type, R receiver, S senders, RecordField speaksFor = {}, RecordField orFor = {},
                         RecordField owned = {}) {
  return {type, receiver, senders, static_cast<uint16_t>(sizeof(P)), speaksFor, orFor, owned, nullptr, nullptr};
}

// A player's own message: only its fixed part need be there, the session checks the rest.
constexpr RequestRow PlayerRow(uint16_t type, R receiver, size_t fixedSize) {
  // No party is filled in because IsSenderAllowed accepts a Player row before it looks at parties.
  // For chat the fixed size is the offset of the text, so a message with an empty or short text
  // still meets the minimum.
  return {type, receiver, S::Player, static_cast<uint16_t>(fixedSize), {}, {}, {}, nullptr, nullptr};
}

// A diplomatic message comes from its proposer, except the answer to a trade or a pact, which
// the addressed country gives.
TypedId MessageSender(const CKQEvent& event) {
  const auto* d = RecordOf<DiplomaticPayload>(&event);
  // The null id stands for no country, so without a readable record nobody but the host or this
  // machine gets the message through.
  if (!d) return kNullId;
  // Actions 18, 19 and 21 are the trade, non-aggression and DIP_OFFER_TA offers. For example,
  // action 18 with reply 2 (accepted) must come from the addressed country, while action 18 with
  // reply 0, or action 1 with any reply, must come from the proposer.
  const bool answer = d->reply != 0 && (d->action == 18 || d->action == 19 || d->action == 21);
  return TypedId(3, answer ? d->addressed : d->proposer);
}

// A join is asked by the joiner, or granted by the leader of the alliance it names.
TypedId JoinGranter(const CKQEvent& event) {
  const auto* r = RecordOf<AllianceMemberPayload>(&event);
  if (!r || r->alliance.IsNull()) return kNullId;
  // The cast gives null both for an alliance that is not found and for an id that belongs to
  // another class of object. Either way there is no granter, and only the requester named in the
  // row can carry the join.
  const auto* group = dynamic_cast<const CountryGroup*>(FindObject(r->alliance));
  // The record's country counts as granter only if it really leads the group now, so naming
  // oneself in the record is not enough. The member list is tested first, so the leader of an
  // empty group is never compared.
  return group && !group->GetMembers().IsEmpty() && group->GetLeader() == r->country ? TypedId(3, r->country)
                                                                                        : kNullId;
}

// The key is the pair of type and receiver kind, so one type may have two rows with different
// rules: CKQEVT_GET_TECH sent to the servers is open to the giver's leader, but sent to a country
// it is the host's alone. The first match wins, so a second row with the same pair would have no
// effect. A new request that players send needs a row here, with the payload struct the sender
// really posts, since its size is enforced.
constexpr RequestRow kRows[] = {
    // ---- The session: each player speaks for itself (its slot, its id, the objects it made).
    PlayerRow(APPMSG_CHATSTRING, R::Session, offsetof(ChatStringPayload, text)),
    PlayerRow(APPMSG_COUNTRY, R::Session, sizeof(AppmsgCountryPayload)),
    PlayerRow(CKQEVT_BOOTUP_READY, R::Session, sizeof(BootupReadyPayload)),
    PlayerRow(CKQEVT_PLAYER_START, R::Session, sizeof(BootupReadyPayload)),
    PlayerRow(CKQEVT_PAUSE, R::Session, sizeof(PausePayload)),
    PlayerRow(CKQEVT_UNPAUSE, R::Session, sizeof(PausePayload)),
    PlayerRow(CKQEVT_PAUSEADD, R::Session, sizeof(PausePayload)),
    PlayerRow(CKQEVT_PING, R::Session, sizeof(IntValuePayload)),
    PlayerRow(CKQEVT_I_WANT_SCENARIO, R::Session, sizeof(IntValuePayload)),
    PlayerRow(CKQEVT_PACKET_RECIVED, R::Session, sizeof(IntValuePayload)),
    PlayerRow(CKQEVT_KILL, R::Object, sizeof(OrderIdPayload)),

    // ---- The unit server and the combat server: the owner of the unit named (either side of
    // the battle named).
    Row<CombatUnitPayload>(CKQEVT_COMBAT_REMOVE_UNIT, R::Servers, S::HostOrLeader, QOR_FIELD(CombatUnitPayload, unit)),
    Row<CombatCreatePayload>(CKQEVT_COMBAT_ENDED, R::Servers, S::HostOrLeader, QOR_FIELD(CombatCreatePayload, battle)),
    Row<UnitPatrolPayload>(CKQEVT_UNIT_PATROL, R::Servers, S::HostOrLeader, QOR_FIELD(UnitPatrolPayload, unit)),
    Row<Size22Payload>(CKQEVT_UNITMOVECANCEL, R::Servers, S::HostOrLeader, QOR_FIELD(Size22Payload, unit)),
    Row<UnitOrderPayload>(CKQEVT_UNITMOVE_ADD_DEST, R::Servers, S::HostOrLeader, QOR_FIELD(UnitOrderPayload, unit)),
    Row<Size22Payload>(CKQEVT_GOTO_FRIENDLY_PROVINCE, R::Servers, S::HostOrLeader, QOR_FIELD(Size22Payload, unit)),
    Row<SetUnitControlPayload>(CKQEVT_SET_UNIT_CONTROL, R::Servers, S::HostOrLeader,
                               QOR_FIELD(SetUnitControlPayload, unit)),
    Row<RequestMergePayload>(CKQEVT_LOAD_ON_SHIP, R::Servers, S::HostOrLeader, QOR_FIELD(RequestMergePayload, unit)),
    Row<RequestMergePayload>(CKQEVT_LOAD_PARATROOPER, R::Servers, S::HostOrLeader,
                             QOR_FIELD(RequestMergePayload, unit)),
    Row<RequestMergePayload>(CKQEVT_UNLOAD_PARATROOPER, R::Servers, S::HostOrLeader,
                             QOR_FIELD(RequestMergePayload, unit)),
    // Convoys, units and the economy: the country named, or the owner of the convoy, unit,
    // order or project named.
    Row<ConvoyPayload>(CKQEVT_ADD_ESCORTS, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_ADD_TRANSPORTS, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_REM_ESCORTS, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_REM_TRANSPORTS, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_SET_START, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_SET_END, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_ADD_WAYPOINT, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_REM_WAYPOINT, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_REQ_PATH, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_TOGGLE_OIL, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_TOGGLE_METAL, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS, R::Servers, S::HostOrLeader,
                       QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_TOGGLE_ENERGY, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_TOGGLE_SUPPLIES, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<ConvoyPayload>(CKQEVT_CONVOY_CANCEL, R::Servers, S::HostOrLeader, QOR_FIELD(ConvoyPayload, convoy)),
    Row<Size22Payload>(CKQEVT_REQUEST_DISBAND_UNIT, R::Servers, S::HostOrLeader, QOR_FIELD(Size22Payload, unit)),
    Row<RequestMergePayload>(CKQEVT_REQUEST_MERGE, R::Servers, S::HostOrLeader, QOR_FIELD(RequestMergePayload, unit)),
    Row<TransferAllArmiesPayload>(CKQEVT_REQUEST_TRANSFER_OVERLOAD_FIX, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(TransferAllArmiesPayload, fromUnit)),
    Row<OrderIdPayload>(CKQEVT_REQUEST_CANCEL_CONSTRUCTION, R::Servers, S::HostOrLeader,
                        QOR_FIELD(OrderIdPayload, object)),
    Row<PolicyRequestPayload>(CKQEVT_REQ_CHANGE_POLICY, R::Servers, S::HostOrLeader,
                              QOR_FIELD(PolicyRequestPayload, requester)),
    Row<RequestInvestmentChangePayload>(CKQEVT_REQUEST_INVESTMENT_CHANGE, R::Servers, S::HostOrLeader,
                                        QOR_FIELD(RequestInvestmentChangePayload, requester)),
    Row<RequestSetMaintenancePayload>(CKQEVT_REQUEST_SET_MAINTENANCE, R::Servers, S::HostOrLeader,
                                      QOR_FIELD(RequestSetMaintenancePayload, country)),
    Row<StartDevelopmentPayload>(CKQEVT_START_DEVELOPMENT, R::Servers, S::HostOrLeader,
                                 QOR_FIELD(StartDevelopmentPayload, country)),
    Row<DeployDevelopmentPayload>(CKQEVT_DEPLOY_DEVELOPMENT, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DeployDevelopmentPayload, country)),
    Row<DeployDevelopmentPayload>(CKQEVT_DEPLOY_TO_POOL, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DeployDevelopmentPayload, country)),
    Row<OrderIdPayload>(CKQEVT_CANCEL_DEVELOPMENT, R::Servers, S::HostOrLeader, QOR_FIELD(OrderIdPayload, object)),
    Row<PrioDevelopmentPayload>(CKQEVT_PRIO_DEVELOPMENT, R::Servers, S::HostOrLeader,
                                QOR_FIELD(PrioDevelopmentPayload, order)),
    Row<PrioProjectPayload>(CKQEVT_PRIO_PROJECT, R::Servers, S::HostOrLeader, QOR_FIELD(PrioProjectPayload, country)),
    Row<StartProjectPayload>(CKQEVT_START_PROJECT, R::Servers, S::HostOrLeader,
                             QOR_FIELD(StartProjectPayload, country)),
    Row<OrderIdPayload>(CKQEVT_CANCEL_PROJECT, R::Servers, S::HostOrLeader, QOR_FIELD(OrderIdPayload, object)),
    Row<OrderIdPayload>(CKQEVT_PRIO_CONVOY, R::Servers, S::HostOrLeader, QOR_FIELD(OrderIdPayload, object)),
    // The leader server: the dead leader's country, the country asking, the leader arriving.
    Row<RequestReplacementLeaderPayload>(CKQEVT_REQUEST_REPLACEMENT_LEADER, R::Servers, S::HostOrLeader,
                                         QOR_FIELD(RequestReplacementLeaderPayload, country)),
    Row<RequestNewLeaderPayload>(CKQEVT_REQUEST_NEW_LEADER, R::Servers, S::HostOrLeader, kIndexAt14),
    Row<KillLeaderPayload>(CKQEVT_ARRIVE_LEADER, R::Servers, S::HostOrLeader, QOR_FIELD(KillLeaderPayload, leader)),

    // ---- Diplomacy: the acting country of each request; a pair request from either party.
    {CKQEVT_DIPLOMATIC_EVENT, R::Servers, S::HostOrLeader, sizeof(DiplomaticPayload), {}, {}, {}, &MessageSender,
     nullptr},
    Row<GetTechPayload>(CKQEVT_GET_TECH, R::Servers, S::HostOrLeader, QOR_FIELD(GetTechPayload, giver)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_GUARANTEE, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_INSULT, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_CLAIM_THRONE, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_OFFER_MILITARY_ACCESS, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_ACCEPT_MILITARY_ACCESS, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_DECLINE_MILITARY_ACCESS, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_CANCEL_MILITARY_ACCESS, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_REVOKE_MILITARY_ACCESS, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_REQ_WARNING, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(CKQEVT_LIBERATE_VASSAL, R::Servers, S::HostOrLeader,
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<ReqOfferAnnexationPayload>(CKQEVT_REQ_OFFER_ANNEXATION, R::Servers, S::HostOrLeader,
                                   QOR_FIELD(ReqOfferAnnexationPayload, offerer)),
    Row<ReqOfferAnnexationPayload>(CKQEVT_REQ_SET_ANNEXATION, R::Servers, S::HostOrLeader,
                                   QOR_FIELD(ReqOfferAnnexationPayload, other)),
    Row<ReqOfferAnnexationPayload>(CKQEVT_REQ_DECLINE_ANNEXATION, R::Servers, S::HostOrLeader,
                                   QOR_FIELD(ReqOfferAnnexationPayload, other)),
    Row<AllianceMemberPayload>(CKQEVT_REQ_DESTROY_ALLIANCE, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, requester)),
    {CKQEVT_REQ_JOIN_ALLIANCE, R::Servers, S::HostOrLeader, sizeof(AllianceMemberPayload),
     QOR_FIELD(AllianceMemberPayload, requester), {}, {}, nullptr, &JoinGranter},
    Row<AllianceMemberPayload>(CKQEVT_REQ_LEAVE_ALLIANCE, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, requester)),
    Row<AllianceMemberPayload>(CKQEVT_REQ_INVITE_ALLIANCE, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, requester)),
    Row<AllianceMemberPayload>(CKQEVT_REQ_ASKJOIN_ALLIANCE, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, country)),
    Row<AllianceMemberPayload>(CKQEVT_REQ_BANNED_FROM_ALLIANCE, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, requester)),
    Row<AllianceMemberPayload>(CKQEVT_REQ_DECLINE_ALLIANCE_OFFER, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, requester)),
    Row<AllianceMemberPayload>(CKQEVT_REQ_DECLINE_ALLIANCE_JOIN, R::Servers, S::HostOrLeader,
                               QOR_FIELD(AllianceMemberPayload, requester)),
    Row<SetupWarPayload>(CKQEVT_REQ_SETUP_WAR, R::Servers, S::HostOrLeader, QOR_FIELD(SetupWarPayload, requester)),
    Row<RequestSplitWarPayload>(CKQEVT_REQUEST_SPLIT_WAR, R::Servers, S::HostOrLeader,
                                QOR_FIELD(RequestSplitWarPayload, attacker),
                                QOR_FIELD(RequestSplitWarPayload, defender)),
    Row<OfferPeacePayload>(CKQEVT_REQ_ACCEPT_PEACE, R::Servers, S::HostOrLeader,
                           QOR_FIELD(OfferPeacePayload, requester)),
    Row<OfferPeacePayload>(CKQEVT_REQ_DECLINE_PEACE, R::Servers, S::HostOrLeader,
                           QOR_FIELD(OfferPeacePayload, requester)),
    Row<ReqCreatePeaceOfferPayload>(CKQEVT_REQ_CREATE_PEACE_OFFER, R::Servers, S::HostOrLeader,
                                    QOR_FIELD(ReqCreatePeaceOfferPayload, from)),
    // Espionage missions: the acting country.
    Row<DiplomaticRequestPayload>(443, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(444, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(445, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<Type446Payload>(446, R::Servers, S::HostOrLeader, QOR_FIELD(Type446Payload, requester)),
    Row<DiplomaticRequestPayload>(447, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(448, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(449, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(450, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(451, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(452, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<DiplomaticRequestPayload>(454, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<Type455Payload>(455, R::Servers, S::HostOrLeader, QOR_FIELD(Type455Payload, requester)),
    Row<DiplomaticRequestPayload>(456, R::Servers, S::HostOrLeader, QOR_FIELD(DiplomaticRequestPayload, requester)),

    // ---- A player's own country: new units and divisions, leaders, convoys, the unit panel's
    // commands; a unit such a command names must be the country's.
    Row<RedeployUnitPayload>(CKQEVT_REDEPLOY_UNIT, R::Country, S::HostOrLeader),
    Row<RenameObjectPayload>(CKQEVT_RENAME_OBJECT, R::Country, S::HostOrLeader, {}, {},
                             QOR_FIELD(RenameObjectPayload, object)),
    Row<CreateArmyPayload>(CKQEVT_CREATE_ARMY, R::Country, S::HostOrLeader),
    Row<CreateAirPayload>(CKQEVT_CREATE_AIR, R::Country, S::HostOrLeader),
    Row<CreateArmyOnFleetPayload>(CKQEVT_CREATE_ARMY_ON_FLEET, R::Country, S::HostOrLeader),
    Row<CreateFleetPayload>(CKQEVT_CREATE_FLEET, R::Country, S::HostOrLeader),
    Row<CreateDivisionPayload>(CKQEVT_CREATE_DIVISION, R::Country, S::HostOrLeader),
    Row<AddDivisionPayload>(CKQEVT_ADD_DIVISION, R::Country, S::HostOrLeader),
    Row<KillDivisionPayload>(CKQEVT_KILL_DIVISION, R::Country, S::HostOrLeader),
    Row<AddDivisionPayload>(CKQEVT_REMOVE_DIVISION, R::Country, S::HostOrLeader),
    Row<AddDivisionPayload>(CKQEVT_ADD_BRIGADE, R::Country, S::HostOrLeader),
    Row<AddDivisionPayload>(CKQEVT_REMOVE_BRIGADE, R::Country, S::HostOrLeader),
    Row<CreateConvoyPayload>(CKQEVT_CREATE_CONVOY, R::Country, S::HostOrLeader),
    Row<SetSendDatePayload>(CKQEVT_SET_SEND_DATE, R::Country, S::HostOrLeader),
    Row<CreateAlliancePayload>(CKQEVT_CREATE_ALLIANCE, R::Country, S::HostOrLeader, {}, {},
                               QOR_FIELD(CreateAlliancePayload, founder)),
    Row<SendToConvoysPayload>(CKQEVT_SEND_TO_CONVOYS, R::Country, S::HostOrLeader),
    Row<OrderIdPayload>(CKQEVT_ACTIVATE_TEAM, R::Country, S::HostOrLeader),
    // A doctrine the player gives up.
    Row<IntValuePayload>(CKQEVT_REMOVE_TECH, R::Country, S::HostOrLeader),
    Row<Size26Payload>(CKQEVT_REPLACE_LEADER, R::Country, S::HostOrLeader),
    Row<PromoteLeaderPayload>(CKQEVT_PROMOTE_LEADER, R::Country, S::HostOrLeader),
    Row<SuppliesPayload>(CKQEVT_SUPPLIES, R::Country, S::HostOrLeader),
    Row<SuppliesPayload>(CKQEVT_OIL, R::Country, S::HostOrLeader),
    Row<DiplomaticRequestPayload>(CKQEVT_MERGE_TRADE, R::Country, S::HostOrLeader, {}, {},
                                  QOR_FIELD(DiplomaticRequestPayload, requester)),
    Row<Size22Payload>(CKQEVT_PRIO_UNIT, R::Country, S::HostOrLeader, {}, {}, QOR_FIELD(Size22Payload, unit)),
    Row<Size22Payload>(CKQEVT_CAN_REINFORCE_UNIT, R::Country, S::HostOrLeader, {}, {},
                       QOR_FIELD(Size22Payload, unit)),
    Row<Size22Payload>(CKQEVT_CAN_UPGRADE_UNIT, R::Country, S::HostOrLeader, {}, {}, QOR_FIELD(Size22Payload, unit)),
    Row<Size22Payload>(CKQEVT_START_OFFENSIVE, R::Country, S::HostOrLeader, {}, {}, QOR_FIELD(Size22Payload, unit)),
    // A replaced minister and its price in dissent: the player's machine runs both at once
    // and sends them on.
    Row<MinisterPayload>(CKQEVT_CHANGE_MINISTER, R::Country, S::HostOrLeader),
    Row<DissentPayload>(CKQEVT_DISSENT, R::Country, S::HostOrLeader),
    // The player's refusal of expeditionary forces from another country, run everywhere at once.
    Row<DiplomaticRequestPayload>(CKQEVT_REFUSE_EXP_FORCES, R::Country, S::HostOrLeader),
    // What the servers, the daily update and scripted effects send a country: the host's
    // alone. (Any type without a row is; these are named for the requests they answer.)
    Row<PolicyRequestPayload>(CKQEVT_EXEC_CHANGE_POLICY, R::Country, S::HostOnly),
    Row<ChangeModifierPayload>(CKQEVT_CHANGE_MODIFIER, R::Country, S::HostOnly),
    Row<DiplomaticRequestPayload>(CKQEVT_EXEC_INSULT, R::Country, S::HostOnly),
    Row<DiplomaticRequestPayload>(CKQEVT_EXEC_CLAIM_THRONE, R::Country, S::HostOnly),
    Row<DiplomaticRequestPayload>(CKQEVT_EXEC_WARNING, R::Country, S::HostOnly),
    Row<GetTechPayload>(CKQEVT_GET_TECH, R::Country, S::HostOnly),
    Row<PurgePayload>(CKQEVT_PURGE, R::Country, S::HostOnly),
    Row<DissentPayload>(CKQEVT_NUKEDISSENT, R::Country, S::HostOnly),
    Row<OrderIdPayload>(CKQEVT_SET_LAST_TARGET, R::Object, S::HostOnly),

    // ---- Orders to a unit, and a division's own commands: the host, or the owner's leader.
    Row<UnitPatrolPayload>(CKQEVT_UNIT_PATROL, R::Object, S::HostOrLeader),
    Row<SimplePayload>(CKQEVT_UNIT_RETREAT_NOW, R::Object, S::HostOrLeader),
    Row<Size22Payload>(CKQEVT_UNITMOVECANCEL, R::Object, S::HostOrLeader),
    Row<SetRetreatMoralePayload>(CKQEVT_SET_RETREAT_MORALE, R::Object, S::HostOrLeader),
    Row<ProvincePayload>(CKQEVT_SET_IN_PROVINCE, R::Object, S::HostOrLeader),
    Row<SetTaskPayload>(CKQEVT_SET_TASK, R::Object, S::HostOrLeader),
    Row<SetMissionPayload>(CKQEVT_SET_MISSION, R::Object, S::HostOrLeader),
    Row<SetUnitControlPayload>(CKQEVT_SET_ORIGINAL_OWNER, R::Object, S::HostOrLeader),
    Row<LoadOnShipPayload>(CKQEVT_LOAD_ON_SHIP, R::Object, S::HostOrLeader),
    Row<LoadOnShipPayload>(CKQEVT_LOAD_PARATROOPER, R::Object, S::HostOrLeader),
    Row<LoadOnShipPayload>(CKQEVT_UNLOAD_PARATROOPER, R::Object, S::HostOrLeader),
    // The synchronised arrival of an order: the player's machine posts it to every machine.
    Row<UnitmovedatePayload>(CKQEVT_UNITMOVEDATE, R::Object, S::HostOrLeader),
    Row<RenameObjectPayload>(CKQEVT_RENAME_OBJECT, R::Object, S::HostOrLeader),
    Row<SimplePayload>(CKQEVT_LOAD_NUKE, R::Object, S::HostOrLeader),
    Row<SimplePayload>(CKQEVT_UNLOAD_NUKE, R::Object, S::HostOrLeader),

    // ---- A scripted event's choice: the player leading the country it was offered to.
    Row<SetEventselectionPayload>(CKQEVT_SET_EVENTSELECTION, R::ScriptedEvent, S::HostOrLeader,
                                  QOR_FIELD(SetEventselectionPayload, country)),
};

#undef QOR_FIELD

// What may speak for a country: the answer for one party.
enum class Lead { Yes, No, Unknown };

// The countries an id stands for: the country itself, or the owner of the object (both sides
// of a battle). Unknown when no such object exists (yet).
int32_t CountriesOf(const TypedId& id, int32_t (&out)[2], bool& found) {
  // found tells a missing object apart from one that simply has no country. A null id keeps it
  // true and returns 0, which Leads turns into a firm No instead of Unknown.
  found = true;
  if (id.IsNull()) return 0;
  // A country id is taken at its number without a lookup, so it is always found. No range check is
  // needed for the comparison: a number that is not a real country matches no led country.
  if (id.type == kCountryIdType) {
    out[0] = static_cast<int32_t>(id.id);
    return 1;
  }
  // An object without an owner yields -1. That can never equal the sender's country, because
  // IsSenderAllowed turns away a negative led index before it calls Leads.
  const auto index = [](const Country* c) { return c ? static_cast<int32_t>(c->GetIndex()) : -1; };
  // Provinces are looked up through GetProvince and not through FindObject. For a missing province
  // the return value is still 1, with -1 stored, but Leads tests found before it reads the array.
  if (id.type == kProvinceIdType) {
    const Province* p = GetProvince(id.id);
    out[0] = p ? index(p->owner) : -1;
    found = p != nullptr;
    return 1;
  }
  RegisteredObject* object = FindObject(id);
  if (!object) {
    // The object may be one whose creating event has not run yet, so this is reported separately
    // and the caller decides whether it counts as a refusal.
    found = false;
    return 0;
  }
  // The object's class decides whose it is, not the type number in its id. A class that countries
  // can own must be added to this chain before a row may name it as a party; until then it falls
  // to the last branch and nobody but the host or this machine can act for it.
  if (const auto* unit = dynamic_cast<const Unit*>(object)) out[0] = index(unit->owner);
  else if (const auto* division = dynamic_cast<const Division*>(object)) out[0] = index(division->owner);
  else if (const auto* convoy = dynamic_cast<const Convoy*>(object)) out[0] = index(convoy->GetOwner());
  else if (const auto* order = dynamic_cast<const Development*>(object)) out[0] = index(order->owner);
  else if (const auto* project = dynamic_cast<const ResearchProject*>(object)) out[0] = index(project->country);
  else if (const auto* leader = dynamic_cast<const Leader*>(object)) out[0] = static_cast<int32_t>(leader->countryIndex);
  else if (const auto* battle = dynamic_cast<const Combat*>(object)) {
    // A battle is the one case that fills both slots, so the leader of either side may speak for
    // it.
    out[0] = index(battle->attacker->GetCountry());
    out[1] = index(battle->defender->GetCountry());
    return 2;
  } else {
    return 0;  // nothing a country owns
  }
  return 1;
}

// Answers whether the country led is among those the id stands for. For a battle between countries
// 5 and 9, a player leading 9 gets Yes on the second entry and a player leading 7 gets No. led
// must not be negative, since -1 in the array means no owner.
Lead Leads(int32_t led, const TypedId& id, bool objectsKnown) {
  int32_t countries[2] = {-1, -1};
  bool found = true;
  const int32_t n = CountriesOf(id, countries, found);
  // objectsKnown is false when the event may name an object that is still to be created; a missing
  // object is then undecided instead of refused. Unknown arises nowhere else, so with objectsKnown
  // true every answer is Yes or No.
  if (!found) return objectsKnown ? Lead::No : Lead::Unknown;
  for (int32_t i = 0; i < n; ++i)
    if (countries[i] == led) return Lead::Yes;
  return Lead::No;
}

// The receiver itself when the row names no party: a country, or an object's owner.
TypedId FirstParty(const CKQEvent& event, const RequestRow& row) {
  // The order matters: a computed party beats a field of the record, and a field beats the
  // receiver. Only country and object rows fall back on the receiver, so an order sent to a unit
  // is judged by that unit's owner. A server row that names no party would end with the null id
  // and refuse every player.
  if (row.partyOf) return row.partyOf(event);
  if (row.speaksFor.kind != RecordField::None) return ReadRecordField(event, row.speaksFor);
  if (row.receiver == R::Country || row.receiver == R::Object) return event.GetReceiver();
  return kNullId;
}

// In the table only the join row computes a second party and only the split-war row names one by
// field. For the other rows the empty field reads as the null id, which Leads answers with No, so
// the first party alone decides.
TypedId SecondParty(const CKQEvent& event, const RequestRow& row) {
  if (row.otherPartyOf) return row.otherPartyOf(event);
  return ReadRecordField(event, row.orFor);
}

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and nobody has to
// free it.
std::span<const RequestRow> RequestRows() { return kRows; }

// Returns null when the pair has no row, which IsSenderAllowed treats as a refusal for anyone but
// the host or this machine. The row returned belongs to the static table.
const RequestRow* FindRequestRow(uint16_t type, RequestReceiver receiver) {
  for (const RequestRow& row : kRows)
    if (row.type == type && row.receiver == receiver) return &row;
  return nullptr;
}

RequestReceiver ReceiverKindOf(const TypedId& receiver) {
  // The broadcast id is compared whole, while the other tests look at the type number only.
  if (receiver == kBroadcastId || receiver.type == 1 || receiver.type == 8) return R::Session;
  if (receiver.type == 2) return R::Servers;
  if (receiver.type == kCountryIdType) return R::Country;
  // No row of the table has a province as its receiver, so an event addressed to one passes only
  // from the host or this machine.
  if (receiver.type == kProvinceIdType) return R::Province;
  if (receiver.type == 7) return R::ScriptedEvent;
  // Every remaining type number lands here, the null id's included if it is none of those above.
  // Whether such an object exists is settled later, in CountriesOf.
  return R::Object;
}

// Turns either kind of field into an id, so the rest of the check handles one form: a stored index
// 7 becomes the country id 3.7. The null id is returned for an empty field, a missing payload or
// one too short.
TypedId ReadRecordField(const CKQEvent& event, RecordField field) {
  const size_t width = field.kind == RecordField::CountryIndex ? sizeof(uint32_t) : sizeof(TypedId);
  // The last byte needed is checked against the payload's capacity, not just the offset. An index
  // at offset 14 needs 14 + 4 = 18 bytes, so a 17-byte payload yields the null id.
  if (field.kind == RecordField::None || !event.GetPayload() || event.GetPayloadCapacity() < field.offset + width)
    return kNullId;
  // Packed records put a field at any offset: copied out, never read in place.
  const auto* at = reinterpret_cast<const uint8_t*>(event.GetPayload()) + field.offset;
  if (field.kind == RecordField::CountryIndex) {
    uint32_t index = 0;
    std::memcpy(&index, at, sizeof index);
    return TypedId(kCountryIdType, index);
  }
  TypedId id;
  std::memcpy(&id, at, sizeof id);
  return id;
}

bool IsSenderAllowed(const CKQEvent& event, bool objectsKnown) {
  // Comes before the lookup so that the host and this machine can send types that have no row, and
  // HostOnly ones too.
  if (IsFromHostOrLocal(event)) return true;
  const RequestRow* row = FindRequestRow(event.GetType(), ReceiverKindOf(event.GetReceiver()));
  // The size is tested before any party is worked out, because the party functions and fields read
  // from the record.
  if (!row || event.GetPayloadCapacity() < row->recordSize) return false;
  // A Player row passes without the sender leading any country. Whether the slot or id inside the
  // message is the sender's own is not examined here.
  if (row->senders == S::Player) return true;
  // The host has already returned above, so a HostOnly row always ends in a refusal at this point.
  if (row->senders != S::HostOrLeader) return false;
  const int32_t led = CountryLedBy(event.fromPlayer);
  // A player who leads no country must stop here. Otherwise a led index of -1 would equal the -1
  // that CountriesOf stores for an object without an owner, and the player could command it.
  if (led < 0) return false;
  const Lead first = Leads(led, FirstParty(event, *row), objectsKnown);
  // The second party is looked up only when the first did not already settle the matter.
  const Lead second = first == Lead::Yes ? Lead::Yes : Leads(led, SecondParty(event, *row), objectsKnown);
  // With neither party confirmed, the event passes only if one of them could not be found yet,
  // which needs objectsKnown to be false. This return skips the test of the owned object below.
  if (first != Lead::Yes && second != Lead::Yes) return first == Lead::Unknown || second == Lead::Unknown;
  // What the record names for the country must be the country's: a unit not made yet is left
  // to the processing, where it must exist.
  const TypedId owned = ReadRecordField(event, row->owned);
  // A row without an owned field, or a record that leaves it null, passes. Otherwise the object
  // must belong to the led country: a player leading 5 who sends CKQEVT_PRIO_UNIT to country 5 is
  // refused if the unit named belongs to 9.
  return owned.IsNull() || Leads(led, owned, objectsKnown) != Lead::No;
}

bool AcceptReceivedEvent(const CKQEvent& event) {
  if (IsSenderAllowed(event)) return true;
  // The player number goes in twice: first to tell the log whom the refusal concerns, then as an
  // argument of the message. The arguments must stay in the order of the format's placeholders.
  NetworkRefusals().RefuseFrom(event.fromPlayer,
                               "Event %d (%s) from player %u to %d.%d refused: the sender may not send it\n",
                               event.GetType(), event.GetName(), event.fromPlayer, event.GetReceiver().type,
                               static_cast<int>(event.GetReceiver().id));
  return false;
}

// Player number 0 marks an event raised on this machine, and MayRequestFor draws the same line. An
// event from a remote host counts as foreign here, although IsSenderAllowed lets it through.
bool IsFromAnotherMachine(const CKQEvent& event) { return event.fromPlayer != 0; }

// For refusals found while a request is being processed, after its sender was accepted. It always
// returns false, so a check can log and refuse in a single return statement. why is printed as a
// string and must not be null.
bool RefuseRequest(const CKQEvent& event, const char* why) {
  NetworkRefusals().RefuseFrom(event.fromPlayer, "Event %d (%s) from player %u refused: %s\n",
                               event.GetType(), event.GetName(), event.fromPlayer, why);
  return false;
}

bool MayAskFor(uint32_t countryIndex) {
  // Guards the table read below. The index is unsigned, so a -1 passed in becomes 4294967295 and
  // is refused as well.
  if (countryIndex >= static_cast<uint32_t>(kCountryCount)) return false;
  const uint32_t controller = CountryControllerTable[countryIndex];
  if (controller == 1) return true;
  // Controller value 1 was accepted above on any machine, and 2 is refused on any machine. Other
  // values, such as 0, pass only where IsAuthority() holds, so a machine without authority cannot
  // ask for those countries.
  return controller != 2 && IsAuthority();
}

bool MayRequestFor(const CKQEvent& event, uint32_t countryIndex) {
  // IsSenderAllowed lets local events through at once, so a request raised here needs the
  // controller check instead. For an event from another machine countryIndex is ignored: the party
  // comes from the event's own record or receiver.
  return event.fromPlayer != 0 ? IsSenderAllowed(event) : MayAskFor(countryIndex);
}
