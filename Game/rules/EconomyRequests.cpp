// The economy server: a player's economic decisions, checked on the machine with authority
// and carried out on every machine by the executing event.
#include <cstring>

#include "country/Country.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "rules/OrderTerms.h"
#include "rules/RequestSenders.h"
#include "rules/RuleRequests.h"
#include "world/Province.h"

namespace {

// Type 3 marks a country in a TypedId, so index 7 becomes (3, 7).
TypedId CountryId(uint32_t index) { return TypedId(3, index); }

// The request's payload, unchanged, as an undated event of the type to the receiver.
template <class E>
void AnswerWithCopy(const CKQEvent& request, const TypedId& receiver, uint16_t type) {
  // The copy brings the request's header along, so type, stamp and receiver must all be
  // overwritten before it is executed.
  auto* answer = new E(request);
  answer->Record().header.type = type;
  answer->Record().header.stamp = GameDate();
  answer->Record().header.receiver = receiver;
  // The test is made at compile time, so records without a name field compile too. The last byte
  // is overwritten whatever it held: a field of 32 bytes keeps at most 31 characters.
  if constexpr (requires { answer->Record().name; })
    // The name fills its field at most, and ends inside it.
    answer->Record().name[sizeof answer->Record().name - 1] = '\0';
  ExecEventNetLocal(answer);
}

// For requests whose answer has the same type; only the receiver and the stamp change.
template <class E>
void AnswerWithCopy(const CKQEvent& request, const TypedId& receiver) {
  AnswerWithCopy<E>(request, receiver, request.GetType());
}

// Builds the answer afresh from the object's id, so nothing else in the request reaches the
// handlers; value is always 0.
void AnswerOrderId(uint16_t type, const TypedId& receiver, const TypedId& object) {
  auto* answer = new OrderIdEvent(type, receiver);
  answer->Record().object = object;
  answer->Record().value = 0;
  ExecEventNetLocal(answer);
}

Country* CountryOf(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// Unless force is set, the country's own slider rule must allow the new value. The answer goes to
// the requesting country under the executing type, with force handed on.
void ChangePolicy(const CKQEvent& event) {
  const auto* p = RecordOf<PolicyRequestPayload>(&event);
  Country* country = p ? CountryOf(p->requester) : nullptr;
  if (!country) return;
  if (!p->force &&
      !country->IsDomesticSliderValueAllowed(static_cast<int32_t>(p->slider), static_cast<int32_t>(p->newValue)))
    return;
  ExecEventNetLocal(new EventPolicyRequest(CKQEVT_EXEC_CHANGE_POLICY, CountryId(p->requester), p->slider,
                                           p->newValue, p->requester, p->force));
}

// Both the technology and the team must be found, the team must have no project yet, and the
// country must exist; otherwise the request is dropped silently.
void StartProject(const CKQEvent& event) {
  const auto* p = RecordOf<StartProjectPayload>(&event);
  if (!p || p->country.type != 3) return;
  auto* technology = dynamic_cast<TechApplication*>(FindReceiver(p->technology));
  const auto* team = dynamic_cast<const TechTeam*>(FindObject(p->team));
  Country* country = CountryOf(p->country.id);
  if (!technology || !team || team->project || !country) return;
  // Zero means the country may research it; any other result drops the request.
  if (technology->CheckResearchable(country) != 0) return;
  AnswerWithCopy<StartProjectEvent>(event, p->country);
}

// Only the production screen keeps a reactor order within the free allowance; a request from
// elsewhere may not grow the reactor past it either.
bool ExceedsReactorAllowance(const StartDevelopmentPayload& p) {
  constexpr uint32_t kBuildingOrder = 2;
  // The limit concerns reactor building orders alone; orders of another kind or type, or without a
  // country, are left to the other tests.
  if (p.orderKind != kBuildingOrder || p.type != kNuclearReactor || p.country.type != 3) return false;
  const Country* country = CountryOf(p.country.id);
  // A size of 0 counts as 1. With an allowance of 2, an order of 2 passes and one of 3 is too
  // large; with an allowance of 0, even size 0 is.
  return country && static_cast<int32_t>(p.size > 0 ? p.size : 1) > country->GetFreeReactorAllowance();
}

// Another machine's order: its terms are the country's own, computed here, and it is one the
// country's screens would place.
bool MayPlaceOrder(const CKQEvent& event, const StartDevelopmentPayload& p) {
  // Requests made on this machine skip the tests below.
  if (!IsFromAnotherMachine(event)) return true;
  const Country* country = p.country.type == 3 ? CountryOf(p.country.id) : nullptr;
  if (!country) return RefuseRequest(event, "an order for no country");
  // OrderRefusal gives the reason as text, or null when the order may be placed.
  if (const char* why = OrderRefusal(*country, p)) return RefuseRequest(event, why);
  return true;
}

// Another machine's placement of a finished part: the country's own order, into its own unit
// or division, and a building where its deploy panel lets it place one.
bool MayPlaceFinishedPart(const CKQEvent& event, const DeployDevelopmentPayload& p) {
  if (!IsFromAnotherMachine(event)) return true;
  const Country* country = p.country.type == 3 ? CountryOf(p.country.id) : nullptr;
  const auto* order = dynamic_cast<const Development*>(FindObject(p.order));
  // The order must belong to the very country the request names, since the answer is sent to that
  // country.
  if (!country || !order || order->owner != country)
    return RefuseRequest(event, "an order not the country's");
  // A part going to the pool has no unit, division or province to check.
  if (event.GetType() == CKQEVT_DEPLOY_TO_POOL) return true;
  const auto* unit = dynamic_cast<const Unit*>(FindObject(p.unit));
  const auto* division = dynamic_cast<const Division*>(FindObject(p.division));
  // An id that finds no unit or division does not refuse the request, as a part need not go into
  // both; one that is found must be the country's.
  if ((unit && unit->owner != country) || (division && division->owner != country))
    return RefuseRequest(event, "a unit not the country's");
  // Asked only for orders that are built in a province; units carry no such condition.
  if (order->IsProvinceDevelopment() && !country->CanBuildInProvince(order, p.provinceId, nullptr))
    return RefuseRequest(event, "a building the country may not place there");
  return true;
}

}  // namespace

// Returns 0 whatever happens, and does nothing off the authority. Each case checks its request
// and, if it passes, executes an answer addressed to the country or object concerned; types not
// listed are ignored.
int HandleEconomyRequest(CKQEvent* event) {
  if (!event || !IsAuthority()) return 0;
  switch (event->GetType()) {
    case CKQEVT_REQ_CHANGE_POLICY:
      ChangePolicy(*event);
      break;
    case CKQEVT_REQUEST_INVESTMENT_CHANGE:
      // The record is read here for the receiver and to confirm the payload; the answer is copied
      // from the event itself, with the request type replaced by the executing one.
      if (const auto* p = RecordOf<RequestInvestmentChangePayload>(event))
        AnswerWithCopy<RequestInvestmentChangeEvent>(*event, CountryId(p->requester), CKQEVT_INVESTMENT_CHANGE);
      break;
    case CKQEVT_REQUEST_SET_MAINTENANCE:
      if (const auto* p = RecordOf<RequestSetMaintenancePayload>(event))
        AnswerWithCopy<RequestSetMaintenanceEvent>(*event, CountryId(p->country), CKQEVT_SET_MAINTENANCE);
      break;
    case CKQEVT_START_DEVELOPMENT:
      // The order of the tests matters: the record must exist before the others read it. The
      // reactor limit holds for every request, MayPlaceOrder only for those of another machine.
      if (const auto* p = RecordOf<StartDevelopmentPayload>(event);
          p && !ExceedsReactorAllowance(*p) && MayPlaceOrder(*event, *p))
        AnswerWithCopy<StartDevelopmentEvent>(*event, p->country);
      break;
    case CKQEVT_DEPLOY_DEVELOPMENT:
    case CKQEVT_DEPLOY_TO_POOL:
      // Both types share this case, and the answer keeps the request's type, so a part sent to the
      // pool still goes there.
      if (const auto* p = RecordOf<DeployDevelopmentPayload>(event); p && MayPlaceFinishedPart(*event, *p))
        AnswerWithCopy<DeployDevelopmentEvent>(*event, p->country);
      break;
    case CKQEVT_CANCEL_DEVELOPMENT:
      if (const auto* p = RecordOf<OrderIdPayload>(event)) {
        const auto* order = dynamic_cast<const Development*>(FindObject(p->object));
        // The receiver is taken from the order's owner, so the country is known even though the
        // request names only the order. An order already gone gets no answer.
        if (order && order->owner) AnswerOrderId(CKQEVT_CANCEL_DEVELOPMENT, CountryId(order->owner->GetIndex()), p->object);
      }
      break;
    case CKQEVT_PRIO_DEVELOPMENT:
      if (const auto* p = RecordOf<PrioDevelopmentPayload>(event)) {
        const auto* order = dynamic_cast<const Development*>(FindObject(p->order));
        if (!order || !order->owner) break;
        // Only the order and its new value are carried over; the receiver is again the order's
        // owner.
        auto* answer = new PrioDevelopmentEvent(CKQEVT_PRIO_DEVELOPMENT, CountryId(order->owner->GetIndex()));
        answer->Record().order = p->order;
        answer->Record().value = p->value;
        ExecEventNetLocal(answer);
      }
      break;
    case CKQEVT_PRIO_PROJECT:
      if (const auto* p = RecordOf<PrioProjectPayload>(event)) AnswerWithCopy<PrioProjectEvent>(*event, p->country);
      break;
    case CKQEVT_START_PROJECT:
      StartProject(*event);
      break;
    case CKQEVT_CANCEL_PROJECT:
      if (const auto* p = RecordOf<OrderIdPayload>(event)) {
        const auto* project = dynamic_cast<const ResearchProject*>(FindObject(p->object));
        // As with orders, the project itself tells which country receives the answer.
        if (project && project->country)
          AnswerOrderId(CKQEVT_CANCEL_PROJECT, CountryId(project->country->GetIndex()), p->object);
      }
      break;
    case CKQEVT_PRIO_CONVOY:
      if (const auto* p = RecordOf<OrderIdPayload>(event))
        if (dynamic_cast<Convoy*>(FindObject(p->object)))
          AnswerOrderId(CKQEVT_PRIO_CONVOY, p->object, p->object);
      break;
    default:
      break;
  }
  return 0;
}
