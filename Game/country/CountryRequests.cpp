// The request helpers that a country calls on its own behalf.
#include <algorithm>
#include <cstring>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "rules/Peace.h"
#include "rules/RequestHelpers.h"
#include "rules/TradeRecord.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {

// A null unit becomes the null id, so the helpers below can fill an event without checking the
// pointer first.
const TypedId& IdOf(const Unit* unit) { return unit ? *unit->GetTypedId() : kNullId; }

// The first unit of the stack that passes the test and is neither moving nor fighting.
template <class Test>
Unit* FindCarrier(UnitStack* stack, Test test) {
  // Callers pass null when there is no province, port or stack, and get the same answer as for a
  // stack without a fitting unit.
  if (!stack) return nullptr;
  for (ListNode<Unit*>* n = stack->GetHead(); n; n = n->next) {
    Unit* u = n->value;
    if (n->deleted || !u) continue;
    // The caller's test runs first and the state of the unit after it. The first match wins; there
    // is no search for the carrier with the best fit.
    if (test(u) && u->movePath.IsEmpty() && u->battles.IsEmpty()) return u;
  }
  return nullptr;
}

// Gives the null id for a missing country and for one without an alliance. Callers that must not
// send a null alliance check for it themselves.
TypedId AllianceIdOf(const Country* country) {
  return country && country->alliance ? *country->alliance->GetTypedId() : kNullId;
}

// Common body of the three unit switches further down. They differ only in the event type; the
// event goes to the country itself, and neither the new state nor the old one is sent along.
int PostUnitFlags(uint16_t type, const TypedId& self, Unit* unit) {
  auto* event = new EventSize22(type, self);
  event->Record().unit = IdOf(unit);
  event->Record().leaderGoes = 1;
  event->Record().convert = 0;
  return ExecEventNetLocal(event);
}

// The army, air and fleet events are separate classes whose records share these field names, which
// is why this is a template. The name is copied into the record's own bounded field rather than
// kept as a pointer.
template <class E>
int RunCreateUnit(uint16_t type, const TypedId& self, const TypedId& unit, uint32_t province, const TypedId& leader,
                  const char* name, bool queued) {
  auto* event = new E(type, self);
  event->Record().provinceId = province;
  event->Record().id18 = kNullId;
  event->Record().unit = unit;
  event->Record().leader = leader;
  StoreBoundedText(event->Record().name, name);
  // Run directly, the event yields a result for the caller. A queued one has none yet, so 0 is
  // returned and says nothing about success.
  if (!queued) return ExecEventNetLocal(event);
  PostEventNetLocal(event);
  return 0;
}

// Fills the one record that all alliance requests share. What country and requester mean depends
// on the request, so the wrappers below settle which side goes where.
int RunAllianceMember(uint16_t type, uint32_t country, const TypedId& alliance, uint32_t requester, uint8_t flag) {
  auto* event = new AllianceMemberEvent(type, kDiplomacyReceiverId);
  event->Record().country = country;
  event->Record().alliance = alliance;
  event->Record().requester = requester;
  event->Record().flag = flag;
  return ExecEventByAuthority(event);
}

// The offering country comes first in all three annexation requests, also when the other side
// answers. Swapping the arguments in an answer would turn the offer round.
int RunAnnexation(uint16_t type, uint32_t offerer, uint32_t other) {
  auto* event = new ReqOfferAnnexationEvent(type, kDiplomacyReceiverId);
  event->Record().offerer = offerer;
  event->Record().other = other;
  return ExecEventByAuthority(event);
}

// Values travel by position: values[0] is supplies and values[5] is money. A change in the order
// of the trade record must be followed here, since nothing checks it.
void FillTrade(EventDiplomatic& event, const TradeRecord& record) {
  std::memcpy(event.Record().tradeAmounts, record.amounts, sizeof record.amounts);
  DiplomaticPayload& p = event.Record();
  p.supplies = record.values[0];
  p.oil = record.values[1];
  p.energy = record.values[2];
  p.rareMaterials = record.values[3];
  p.metal = record.values[4];
  p.money = record.values[5];
  // The record's one flag goes into both flag bytes: the trade recurs for both sides.
  p.proposerRecurring = record.flag;
  p.addressedRecurring = record.flag;
}

// The caller passes from and to as they stood in the proposal, so proposal, acceptance and refusal
// of one trade name the same pair in the same order.
int RunTrade(uint32_t action, uint32_t reply, uint32_t from, uint32_t to, const TradeRecord& record) {
  auto* event = new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, action, reply, from, to, 0, kNullId);
  FillTrade(*event, record);
  return ExecEventByAuthority(event);
}

// Packs the type fields into bytes, so each keeps only its low eight bits; a value of -1 becomes
// 0xFF. Without brigades the last four bytes stay 0.
std::array<uint8_t, 6> Bytes26(const Development& o, bool withBrigades) {
  std::array<uint8_t, 6> b{static_cast<uint8_t>(o.type), static_cast<uint8_t>(o.extra), 0, 0, 0, 0};
  if (withBrigades)
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(o.extras[i]);
  return b;
}

// Laid out alongside Bytes26: bytes 0 and 1 hold the models for the type and extra there, and
// bytes 2 to 5 those for the four extras. The seventh byte is the size and is sent with or without
// brigades.
std::array<uint8_t, 7> Bytes74(const Development& o, bool withBrigades) {
  std::array<uint8_t, 7> b{static_cast<uint8_t>(o.model), static_cast<uint8_t>(o.brigadeModel), 0, 0, 0, 0, o.size};
  if (withBrigades)
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(o.brigadeModels[i]);
  return b;
}

// Copies the bit pattern of the float instead of converting its value: 1.0f gives 0x3F800000,
// where a cast would give 1 and lose fractions. The copy by memcpy also avoids reading a float
// through an integer pointer.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Every kind of order ends here. The callers patch the two byte arrays beforehand, and kind tells
// the receiver how to read them; days are sent as an integer, cost and manpower as float bits.
int RunDevelopment(const TypedId& self, const Development& o, const std::array<uint8_t, 6>& b26, uint16_t word32,
                   const char* name, const std::array<uint8_t, 7>& b74, uint32_t kind) {
  return ExecEventByAuthority(new StartDevelopmentEvent(CKQEVT_START_DEVELOPMENT, kEconomyReceiverId, self,
                                                        *o.GetTypedId(), b26, word32, name, b74,
                                                        static_cast<uint32_t>(o.days), Bits(o.cost),
                                                        Bits(o.manpower), kind));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Units, transports and divisions

Unit* Country::PostLoadOnShip(Unit* army) {
  // With a null army, or a province without a port, the stack handed to FindCarrier is null. The
  // test is then never run, so it may use army without checking it.
  Province* province = army ? army->GetProvince() : nullptr;
  Unit* fleet = FindCarrier(province && province->GetPort() ? &province->GetPort()->units : nullptr, [army](Unit* u) {
    return u->IsNaval() && u->AsNavalUnit()->CanEmbark(army);
  });
  if (!fleet) {
    // Only the local player is told; for other countries the null result is the whole answer.
    if (IsLocalPlayer()) ShowRequestMessage("NOTENOUGHROOM");
    return nullptr;
  }
  // The fleet is returned once the request has been posted, so the caller learns which carrier was
  // chosen, not that the army is already aboard.
  PostLoadOnShipInto(fleet, army);
  return fleet;
}

Unit* Country::PostLoadParatroopers(Unit* landUnit) {
  // Works like PostLoadOnShip, but searches the units at the land unit's own location for an air
  // unit with room. An air unit that is moving or fighting is passed over by FindCarrier.
  Unit* air = FindCarrier(landUnit ? landUnit->GetLocationUnits() : nullptr, [landUnit](Unit* u) {
    return u->IsAir() && u->AsAirUnit()->HasRoomFor(landUnit);
  });
  if (!air) {
    if (IsLocalPlayer()) ShowRequestMessage("NOTENOUGHROOM");
    return nullptr;
  }
  PostLoadParatroopersInto(air, landUnit);
  return air;
}

// The result is true when the request was turned down and false when it was posted. Don't read it
// as success.
bool Country::PostSetUnitControl(Unit* unit, Country* newController) {
  // Handing a unit to a country this one is at war with is refused before any event is made. A
  // null controller, or this country itself, skips the test.
  if (newController && newController != this && IsAtWarWith(newController->GetIndex())) return true;
  auto* event = new SetUnitControlEvent(CKQEVT_SET_UNIT_CONTROL, kUnitServerId);
  event->Record().unit = IdOf(unit);
  // No new controller is sent as country 0. The flag 0 marks a handover, where
  // PostReturnUnitControl sends 1.
  event->Record().country = newController ? newController->GetIndex() : 0;
  event->Record().flag = 0;
  PostEventByAuthority(event);
  return false;
}

// Uses the same event as PostSetUnitControl with this country's own index and flag 1. It has no
// war test and gives back the result of the event.
int Country::PostReturnUnitControl(Unit* unit) {
  auto* event = new SetUnitControlEvent(CKQEVT_SET_UNIT_CONTROL, kUnitServerId);
  event->Record().unit = IdOf(unit);
  event->Record().country = GetIndex();
  event->Record().flag = 1;
  return ExecEventByAuthority(event);
}

bool Country::PostRedeployUnit(Unit* unit, uint16_t province) {
  // The unit is tested but the target province isn't looked at here. False means nothing was
  // posted.
  if (!CanStationUnit(unit)) return false;
  auto* event = new RedeployUnitEvent(CKQEVT_REDEPLOY_UNIT, typedId);
  event->Record().unit = IdOf(unit);
  event->Record().destination = province;
  PostEventNetLocal(event);
  return true;
}

// The first unit of the list is the one the others join: units A, B and C give the requests A with
// B and A with C. A list of one unit posts nothing.
void Country::PostMergeRequest(const List<Unit*>& list) {
  ListNode<Unit*>* first = list.GetHead();
  if (!first) return;
  for (ListNode<Unit*>* n = first->next; n; n = n->next) {
    // A unit that isn't this country's ends the whole run. Requests already sent for units before
    // it stay in force.
    if (!units.Contains(n->value)) return;
    auto* event = new RequestMergeEvent(CKQEVT_REQUEST_MERGE, kAllServersId);
    event->Record().unit = IdOf(first->value);
    event->Record().otherUnit = IdOf(n->value);
    ExecEventByAuthority(event);
  }
}

// The price is charged once for the whole list, supplies first and then oil, and only then does
// each unit get its start event.
void Country::PostStartOffensive(const List<Unit*>& list) {
  auto* supplies = new SuppliesEvent(CKQEVT_SUPPLIES, typedId);
  // The amount is negated before its bits are packed, so a need of 12.5 is sent as -12.5 and takes
  // from the stock. Negating after Bits would spoil the pattern.
  supplies->Record().amount = Bits(-GetSupplyNeed(list));
  supplies->Record().province = 0xFFFFFFFF;
  PostEventNetLocal(supplies);
  auto* oil = new SuppliesEvent(CKQEVT_OIL, typedId);
  oil->Record().amount = Bits(-GetFuelNeed(list));
  oil->Record().province = 0xFFFFFFFF;
  PostEventNetLocal(oil);
  for (ListNode<Unit*>* n = list.GetHead(); n; n = n->next) {
    // Deleted entries get no start event. The needs above were worked out from the whole list by
    // GetSupplyNeed and GetFuelNeed.
    if (n->deleted) continue;
    auto* start = new EventSize22(CKQEVT_START_OFFENSIVE, typedId);
    start->Record().unit = IdOf(n->value);
    start->Record().leaderGoes = 1;
    start->Record().convert = 0;
    PostEventNetLocal(start);
  }
}

int Country::PostPrioUnit(Unit* unit) { return PostUnitFlags(CKQEVT_PRIO_UNIT, typedId, unit); }
int Country::PostCanUpgradeUnit(Unit* unit) { return PostUnitFlags(CKQEVT_CAN_UPGRADE_UNIT, typedId, unit); }
int Country::PostCanReinforceUnit(Unit* unit) { return PostUnitFlags(CKQEVT_CAN_REINFORCE_UNIT, typedId, unit); }

int Country::PostCreateArmy(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name,
                            bool queued) {
  return RunCreateUnit<CreateArmyEvent>(CKQEVT_CREATE_ARMY, typedId, unit, province, leader, name, queued);
}
int Country::PostCreateAir(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name,
                           bool queued) {
  return RunCreateUnit<CreateAirEvent>(CKQEVT_CREATE_AIR, typedId, unit, province, leader, name, queued);
}
int Country::PostCreateFleet(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name,
                             bool queued) {
  return RunCreateUnit<CreateFleetEvent>(CKQEVT_CREATE_FLEET, typedId, unit, province, leader, name, queued);
}

// ---------------------------------------------------------------------------------------
// Economy, production, research and cabinet

int Country::PostChangePolicyRequest(uint32_t slider, uint32_t value) {
  return ExecEventByAuthority(
      new EventPolicyRequest(CKQEVT_REQ_CHANGE_POLICY, kEconomyReceiverId, slider, value, GetIndex(), 0));
}

// The arguments come in the order consumer, supply, production, reinforcement and upgrading; b and
// c change places when the record is filled. Callers must not swap them beforehand.
void Country::PostInvestmentChangeRequest(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
  auto* event = new RequestInvestmentChangeEvent(CKQEVT_REQUEST_INVESTMENT_CHANGE, kEconomyReceiverId);
  event->Record().requester = GetIndex();
  // The receiver reads the second and third shares swapped.
  event->Record().consumer = a;
  event->Record().production = c;
  event->Record().supply = b;
  event->Record().reinforcement = d;
  event->Record().upgrading = e;
  PostEventByAuthority(event);
}

// Sends the order with its four further brigades and their models. Type, extra and both main
// models travel in either variant.
int Country::PostStartDevelopment(const Development& o) {
  return RunDevelopment(typedId, o, Bytes26(o, true), o.province, o.name, Bytes74(o, true), kOrderUnit);
}

// Same unit order as PostStartDevelopment, but the four further brigade slots go out as 0,
// whatever the development holds in them.
int Country::PostStartDevelopmentOrder(const Development& o) {
  return RunDevelopment(typedId, o, Bytes26(o, false), o.province, o.name, Bytes74(o, false), kOrderUnit);
}

// Reuses the unit layout for a brigade alone: the type byte is overwritten with 0xFF while the
// extra stays in the second byte. Both model bytes carry brigadeModel, not the models stored in
// the development.
int Country::PostStartBrigadeDevelopment(const Development& o, uint8_t brigadeModel) {
  auto b26 = Bytes26(o, false);
  b26[0] = 0xFF;
  auto b74 = Bytes74(o, false);
  b74[0] = b74[1] = brigadeModel;
  return RunDevelopment(typedId, o, b26, o.province, o.name, b74, kOrderBrigade);
}

// A building has no brigade and no model, so the extra is cleared and both model bytes are set to
// 0xFF. The type byte stays, and the name is sent empty.
int Country::PostStartBuildingDevelopment(const Development& o) {
  auto b26 = Bytes26(o, false);
  b26[1] = 0;
  auto b74 = Bytes74(o, false);
  b74[0] = b74[1] = 0xFF;
  // The series count travels; an order of none builds one.
  b74[6] = std::max<uint8_t>(o.size, 1);
  return RunDevelopment(typedId, o, b26, o.province, "", b74, kOrderBuilding);
}

// Like a building order, but the province is sent as 0 and the size goes out as it stands, without
// the lift to 1.
int Country::PostStartConvoyDevelopment(const Development& o) {
  auto b26 = Bytes26(o, false);
  b26[1] = 0;
  auto b74 = Bytes74(o, false);
  b74[0] = b74[1] = 0xFF;
  return RunDevelopment(typedId, o, b26, 0, "", b74, kOrderConvoy);
}

int Country::PostDeployDevelopment(const Development& o, uint32_t province, Unit* target, const TypedId& division) {
  const TypedId divisionId = division.IsNull() ? NewTypedId() : division;
  const TypedId unitId = target ? *target->GetTypedId() : NewTypedId();
  // The day's production on the host places finished parts where the others place them.
  return ExecEventByAuthorityInTurn(new DeployDevelopmentEvent(CKQEVT_DEPLOY_DEVELOPMENT, kEconomyReceiverId, typedId,
                                                         *o.GetTypedId(), divisionId, unitId, province));
}

int Country::PostDeployToPool(const Development& o) {
  // Made by the day's production on the host: the pool takes the division where the others
  // take it, after the day's hour, not within it.
  return ExecEventByAuthorityInTurn(new DeployDevelopmentEvent(CKQEVT_DEPLOY_TO_POOL, kEconomyReceiverId, typedId,
                                                         *o.GetTypedId(), NewTypedId(), kNullId,
                                                         GetSupplyCapital()));
}

int Country::PostPrioProject(const TypedId& project) {
  auto* event = new PrioProjectEvent(CKQEVT_PRIO_PROJECT, kEconomyReceiverId);
  event->Record().country = typedId;
  event->Record().project = project;
  return ExecEventByAuthority(event);
}

// The id for the project is made here and travels with the request, between the technology and the
// team. The order of the constructor's arguments differs from that of this method.
int Country::PostStartProject(const TypedId& team, const TypedId& technology) {
  return ExecEventByAuthority(
      new StartProjectEvent(CKQEVT_START_PROJECT, kEconomyReceiverId, typedId, technology, NewTypedId(), team));
}

int Country::PostActivateTeam(const TypedId& team, uint32_t value) {
  auto* event = new OrderIdEvent(CKQEVT_ACTIVATE_TEAM, typedId);
  event->Record().object = team;
  event->Record().value = value;
  return ExecEventNetLocal(event);
}

// Sends two events that share the convoy's id. The creation has to go first, because the path
// request names the convoy by that id alone.
void Country::PostCreateConvoy(const TypedId& convoy, uint32_t startProvince, uint32_t endProvince,
                               uint32_t value1, uint32_t value2, uint8_t flag) {
  auto* create = new CreateConvoyEvent(CKQEVT_CREATE_CONVOY, typedId);
  create->Record().convoy = convoy;
  // The unnamed pair is value1 for the escorts and value2 for the transports; mixing them up would
  // compile without complaint.
  create->Record().escorts = value1;
  create->Record().transports = value2;
  create->Record().startProvince = startProvince;
  create->Record().endProvince = endProvince;
  create->Record().flag = flag;
  PostEventNetLocal(create);
  auto* path = new ConvoyEvent(CKQEVT_CONVOY_REQ_PATH, kAllServersId);
  path->Record().convoy = convoy;
  path->Record().value = 1;
  PostEventByAuthority(path);
}

int Country::PostChangeMinister(uint32_t position, const TypedId& minister, uint8_t flag) {
  return ExecEventNetLocal(new EventMinister(CKQEVT_CHANGE_MINISTER, typedId, position, minister, flag));
}

// Posts the event without waiting for a result and fixes the flag at 1, where PostChangeMinister
// leaves the flag to its caller.
void Country::PostAddMinister(uint32_t position, const TypedId& minister) {
  PostEventNetLocal(new EventMinister(CKQEVT_ADD_MINISTER, typedId, position, minister, 1));
}

int Country::PostPastElection(uint32_t value) {
  auto* event = new IntValueEvent(CKQEVT_PAST_ELECTION, typedId);
  event->Record().value = value;
  return ExecEventNetLocal(event);
}

// ---------------------------------------------------------------------------------------
// Diplomacy

int Country::PostDiplomaticAction(uint32_t action, uint32_t reply, uint32_t target, uint32_t valueA,
                                  uint32_t valueB, const TypedId& object) {
  // Actions with a request of their own are passed on to it and return its result. The rest fall
  // through to the general diplomatic event at the end, where reply and object are used.
  switch (action) {
    case DIP_DECLARE_WAR:
      return PostSetupWarRequest(target);
    case DIP_OFFER_ALLIANCE:
      // Two countries that already share an alliance need no new one, so nothing is sent. The 0
      // returned is the same value as for a posted event.
      if (relations.GetCommonAlliance(target)) return 0;
      // Here the two values get their meaning: valueA is cut to one byte, so 256 would arrive as
      // 0, and valueB is passed on whole.
      return PostCreateAlliance(target, static_cast<uint8_t>(valueA), valueB);
    // Without the alliance these name there is nothing to ask for.
    case DIP_BRING_TO_ALLIANCE:
      return alliance ? PostInviteAllianceRequest(AllianceIdOf(this), target) : 0;
    case DIP_JOIN_ALLIANCE: {
      const Country* other = GetCountryByIndex(static_cast<int32_t>(target));
      // The alliance asked for is the other country's, not this one's. An unknown target or one
      // without an alliance sends nothing.
      return other && other->alliance ? PostAskJoinAllianceRequest(AllianceIdOf(other)) : 0;
    }
    case DIP_LEAVE_ALLIANCE:
      return alliance ? PostLeaveAllianceRequest(AllianceIdOf(this), 0) : 0;
    case DIP_BAN_FROM_ALLIANCE:
      return alliance ? PostBanFromAllianceRequest(AllianceIdOf(this), target) : 0;
    case DIP_ASK_FOR_MILITARY_ACCESS:
      return PostOfferMilitaryAccessRequest(target);
    default:
      break;
  }
  // An offer of non-aggression gets a new id, so any object passed in is ignored for that action.
  // All other actions here send the caller's object.
  const TypedId objectId = action == DIP_OFFER_NON_AGGRESSION ? NewTypedId() : object;
  PostEventByAuthority(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, action, reply,
                                           GetIndex(), target, 0, objectId));
  return 0;
}

// Assuming control goes out with the reply set to accepted from the start, not as a proposal. The
// refusal below differs in that one word only.
void Country::PostAssumeMilitaryControl(uint32_t target) {
  PostDiplomaticAction(DIP_ASSUME_MILITARY_CONTROL, kDiplomaticAccepted, target, 0, 0, kNullId);
}
void Country::PostAssumeMilitaryControlRefusal(uint32_t target) {
  PostDiplomaticAction(DIP_ASSUME_MILITARY_CONTROL, kDiplomaticRefused, target, 0, 0, kNullId);
}
void Country::PostCancelMilitaryControl(uint32_t target) {
  PostDiplomaticAction(DIP_CANCEL_MILITARY_CONTROL, kDiplomaticAccepted, target, 0, 0, kNullId);
}
// This is the answer to a demand, given by the country that is asked: the argument is the
// demanding country, and this country is the sender.
void Country::PostDemandTerritory(uint32_t demanding) {
  PostDiplomaticAction(DIP_DEMAND_TERRITORY, kDiplomaticAccepted, demanding, 0, 0, kNullId);
}
void Country::PostDemandTerritoryRefusal(uint32_t demanding) {
  PostDiplomaticAction(DIP_DEMAND_TERRITORY, kDiplomaticRefused, demanding, 0, 0, kNullId);
}

// The proposal takes its action from the record, while both answers below are fixed to DIP_TRADE.
// This country is the sender here and the addressee there.
int Country::PostDiplomaticMessage(uint32_t addressed, const TradeRecord& record) {
  return RunTrade(record.action, kDiplomaticProposal, GetIndex(), addressed, record);
}
// The proposer stays in the first place although this country is the one posting. The trade's
// amounts therefore keep the sides they had in the proposal.
int Country::PostTradeAcceptance(uint32_t proposer, const TradeRecord& record) {
  return RunTrade(DIP_TRADE, kDiplomaticAccepted, proposer, GetIndex(), record);
}
int Country::PostTradeRefusal(uint32_t proposer, const TradeRecord& record) {
  return RunTrade(DIP_TRADE, kDiplomaticRefused, proposer, GetIndex(), record);
}

// Despite its general name this accepts an offer of non-aggression. The proposer stays in first
// place, and a new id goes with the acceptance.
int Country::PostDiplomaticEvent(uint32_t proposer) {
  return ExecEventByAuthority(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId,
                                                  DIP_OFFER_NON_AGGRESSION, kDiplomaticAccepted, proposer,
                                                  GetIndex(), 0, NewTypedId()));
}

// Mirrors the acceptance above, but with the null id, since a refusal creates nothing that would
// need one.
int Country::PostNonAggressionRefusal(uint32_t proposer) {
  return ExecEventByAuthority(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId,
                                                  DIP_OFFER_NON_AGGRESSION, kDiplomaticRefused, proposer,
                                                  GetIndex(), 0, kNullId));
}

int Country::PostRefuseExpeditionaryForces(uint32_t other) {
  // The check must come before the lookup in dont_want_exp_forces below. An index out of range
  // sends nothing and returns 0.
  if (other >= static_cast<uint32_t>(kCountryCount)) return 0;
  auto* event = new EventDiplomaticRequest(CKQEVT_REFUSE_EXP_FORCES, typedId);
  event->Record().target = other;
  event->Record().requester = GetIndex();
  // A toggle: the flag sent is the opposite of the present setting, so 0 sends 1 and anything else
  // sends 0. The array itself isn't touched here.
  event->Record().firstFlag = dont_want_exp_forces[other] == 0 ? 1 : 0;
  return ExecEventNetLocal(event);
}

int Country::PostSetupWarRequest(uint32_t target) {
  return ExecEventByAuthority(new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId,
                                                kNullId, GetIndex(), target, 0));
}

// Two steps tied together by one id: the alliance is created with this country in it, then the
// target is invited into it. The creation must run first, or the invitation would name an alliance
// nobody knows.
int Country::PostCreateAlliance(uint32_t target, uint8_t byteValue, uint32_t value) {
  const TypedId id = NewTypedId();
  ExecEventNetLocal(
      new CreateAllianceEvent(CKQEVT_CREATE_ALLIANCE, typedId, id, GetIndex(), GetGameDate(), byteValue, value));
  // Only the invitation's result is returned; that of the creation is dropped.
  return PostInviteAllianceRequest(id, target);
}

int Country::PostInviteAllianceRequest(const TypedId& id, uint32_t target) {
  return RunAllianceMember(CKQEVT_REQ_INVITE_ALLIANCE, target, id, GetIndex(), 0);
}
// This country stands in both places, as the one to be taken in and as the one asking.
int Country::PostAskJoinAllianceRequest(const TypedId& id) {
  return RunAllianceMember(CKQEVT_REQ_ASKJOIN_ALLIANCE, GetIndex(), id, GetIndex(), 0);
}
// These two carry no country at 14: the alliance, the requester and the flag.
int Country::PostLeaveAllianceRequest(const TypedId& id, uint8_t flag) {
  return RunAllianceMember(CKQEVT_REQ_LEAVE_ALLIANCE, 0, id, GetIndex(), flag);
}
int Country::PostDestroyAllianceRequest(const TypedId& id, uint8_t flag) {
  return RunAllianceMember(CKQEVT_REQ_DESTROY_ALLIANCE, 0, id, GetIndex(), flag);
}
int Country::PostBanFromAllianceRequest(const TypedId& id, uint32_t target) {
  return RunAllianceMember(CKQEVT_REQ_BANNED_FROM_ALLIANCE, target, id, GetIndex(), 0);
}
// Answers an invitation. The inviting country goes into the country field and this one, the
// newcomer, into the requester field.
int Country::PostJoinAllianceRequest(const TypedId& id, uint32_t inviting) {
  return RunAllianceMember(CKQEVT_REQ_JOIN_ALLIANCE, inviting, id, GetIndex(), 0);
}
// Answers a request to join with the same event as above, so the fields are filled from the other
// side: this country admits and the asking one is the newcomer. If A admits B, both methods send
// country A and requester B.
int Country::PostAcceptJoinAllianceRequest(const TypedId& id, uint32_t asking) {
  return RunAllianceMember(CKQEVT_REQ_JOIN_ALLIANCE, GetIndex(), id, asking, 0);
}
int Country::PostDeclineAllianceOfferRequest(const TypedId& id, uint32_t inviting) {
  return RunAllianceMember(CKQEVT_REQ_DECLINE_ALLIANCE_OFFER, inviting, id, GetIndex(), 0);
}
int Country::PostDeclineAllianceJoinRequest(const TypedId& id, uint32_t asking) {
  return RunAllianceMember(CKQEVT_REQ_DECLINE_ALLIANCE_JOIN, asking, id, GetIndex(), 0);
}

int Country::PostOfferAnnexationRequest(uint32_t target) {
  return RunAnnexation(CKQEVT_REQ_OFFER_ANNEXATION, GetIndex(), target);
}
// Accepts an offer: the offering country stays first and this country second, as in the offer
// itself.
int Country::PostSetAnnexationRequest(uint32_t offering) {
  return RunAnnexation(CKQEVT_REQ_SET_ANNEXATION, offering, GetIndex());
}
int Country::PostDeclineAnnexationRequest(uint32_t offering) {
  return RunAnnexation(CKQEVT_REQ_DECLINE_ANNEXATION, offering, GetIndex());
}

// Common body of the simple requests below, which differ only in type and target. The first flag
// is fixed at 1 and the others at 0; PostLiberateVassal fills the same record itself because it
// needs flags of its own.
int Country::PostDiplomaticRequest(uint16_t type, uint32_t target) {
  auto* event = new EventDiplomaticRequest(type, kDiplomacyReceiverId);
  event->Record().target = target;
  event->Record().requester = GetIndex();
  event->Record().firstFlag = 1;
  event->Record().secondFlag = 0;
  event->Record().thirdFlag = 0;
  return ExecEventByAuthority(event);
}

int Country::PostInsultRequest(uint32_t t) { return PostDiplomaticRequest(CKQEVT_REQ_INSULT, t); }
int Country::PostWarningRequest(uint32_t t) { return PostDiplomaticRequest(CKQEVT_REQ_WARNING, t); }
int Country::PostGuaranteeRequest(uint32_t t) { return PostDiplomaticRequest(CKQEVT_REQ_GUARANTEE, t); }
int Country::PostClaimThroneRequest(uint32_t t) { return PostDiplomaticRequest(CKQEVT_REQ_CLAIM_THRONE, t); }
int Country::PostOfferMilitaryAccessRequest(uint32_t t) {
  return PostDiplomaticRequest(CKQEVT_REQ_OFFER_MILITARY_ACCESS, t);
}
int Country::PostAcceptMilitaryAccessRequest(uint32_t t) {
  return PostDiplomaticRequest(CKQEVT_REQ_ACCEPT_MILITARY_ACCESS, t);
}
int Country::PostDeclineMilitaryAccessRequest(uint32_t t) {
  return PostDiplomaticRequest(CKQEVT_REQ_DECLINE_MILITARY_ACCESS, t);
}
int Country::PostCancelMilitaryAccessRequest(uint32_t t) {
  return PostDiplomaticRequest(CKQEVT_REQ_CANCEL_MILITARY_ACCESS, t);
}
int Country::PostRevokeMilitaryAccessRequest(uint32_t t) {
  return PostDiplomaticRequest(CKQEVT_REQ_REVOKE_MILITARY_ACCESS, t);
}

int Country::PostLiberateVassal(uint32_t target, uint8_t byte22, uint8_t byte23, uint8_t byte24) {
  auto* event = new EventDiplomaticRequest(CKQEVT_LIBERATE_VASSAL, kDiplomacyReceiverId);
  event->Record().target = target;
  event->Record().requester = GetIndex();
  event->Record().firstFlag = byte22;
  event->Record().secondFlag = byte23;
  event->Record().thirdFlag = byte24;
  return ExecEventByAuthority(event);
}

// Rebuilds the draft offer as a request: the provinces are filtered, the terms copied, and the two
// separate-peace flags worked out anew from the war's sides. The draft is only read.
int Country::PostPeaceOfferRequest(const Peace& offer) {
  auto* war = dynamic_cast<War*>(FindObject(offer.war));
  // The id may name an object that has gone or is no war; the cast then gives null and nothing is
  // sent.
  if (!war) return 0;

  std::vector<uint32_t> provinces;
  std::vector<uint32_t> owners;
  // The count is capped by the size of the arrays, so a larger provinceCount can't read past them.
  for (uint32_t i = 0; i < offer.provinceCount && i < Peace::kMaxProvinces; ++i) {
    // Only a computer's offer is filtered. What a human player has put together goes out as it is,
    // province by province.
    if (IsComputerControlled()) {
      const Province* p = GetProvince(offer.provinces[i]);
      const Country* holder = p ? p->controller : nullptr;
      const uint32_t holderIndex = holder ? holder->GetIndex() : 0;
      // A province stays in the offer when its owner still holds it or when its holder is the
      // country meant to get it. If A owns it and B holds it, giving it to B is kept and giving it
      // to C is dropped.
      const bool held = p && (holder == p->owner || holderIndex == offer.newOwners[i]);
      if (!held) continue;
    }
    // The two lists must grow together, since the province and its new owner are matched by
    // position.
    provinces.push_back(offer.provinces[i]);
    owners.push_back(offer.newOwners[i]);
  }

  auto* event = new ReqCreatePeaceOfferEvent(CKQEVT_REQ_CREATE_PEACE_OFFER, kDiplomacyReceiverId, NewTypedId(),
                                             offer.war, GetIndex(), offer.to, provinces, owners);
  ReqCreatePeaceOfferPayload& p = event->Record();
  p.offerType = offer.type;
  p.furtherWord = offer.furtherWord;
  p.demanding = offer.demanding;
  p.value = offer.value;
  p.worth = offer.worth;
  p.annexation = offer.annexation;
  p.puppet = offer.puppet;
  p.access = offer.access;
  p.disarm = offer.disarm;

  CountryGroup* own = war->GetAttackers();
  CountryGroup* other = war->GetDefenders();
  // The sides are taken as attackers and defenders first and exchanged unless this country is
  // among the attackers. From here on own means the proposing side, whichever side of the war that
  // is.
  if (!own || !own->IsMember(GetIndex())) std::swap(own, other);
  uint8_t ownFlag = offer.seperateFrom;
  uint8_t otherFlag = offer.seperateTo;
  // A side with a single member has nobody to make a separate peace from, so its flag is cleared
  // whatever the draft says.
  if (own && own->GetMembers().GetCount() <= 1) ownFlag = 0;
  if (other && other->GetMembers().GetCount() <= 1) otherFlag = 0;
  // This must come after the clearing above, because it has the last word: a country that doesn't
  // lead its side can speak only for itself. In a side of three led by another country, a draft
  // flag of 0 is sent as 1.
  if (own && own->GetLeader() != GetIndex()) ownFlag = 1;
  if (other && other->GetLeader() != offer.to) otherFlag = 1;
  p.seperateFrom = ownFlag;
  p.seperateTo = otherFlag;
  return ExecEventByAuthority(event);
}

// The offer is named by its id alone; its terms aren't sent again. This country is the one
// answering, and the proposer is added to the record separately.
int Country::PostAcceptPeaceRequest(uint32_t proposer, const TypedId& offer) {
  auto* event = new OfferPeaceEvent(CKQEVT_REQ_ACCEPT_PEACE, kDiplomacyReceiverId, offer, GetIndex());
  event->Record().proposer = proposer;
  return ExecEventByAuthority(event);
}

int Country::PostDeclinePeaceRequest(uint32_t proposer, const TypedId& offer) {
  auto* event = new OfferPeaceEvent(CKQEVT_REQ_DECLINE_PEACE, kDiplomacyReceiverId, offer, GetIndex());
  event->Record().proposer = proposer;
  return ExecEventByAuthority(event);
}
