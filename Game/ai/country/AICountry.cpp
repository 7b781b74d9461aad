#include "ai/AICountry.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "ai/agents/AirMarshal.h"
#include "ai/agents/ForeignMinister.h"
#include "ai/agents/King.h"
#include "ai/agents/ProductionAgent.h"
#include "core/Identity.h"
#include "country/Deal.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/TradeRecord.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kAssumeMilitaryControl = 11;
constexpr uint32_t kDemandTerritory = 17;
constexpr uint32_t kTrade = 18;
constexpr uint32_t kNonAggression = 19;
constexpr uint32_t kTradeAgreement = 21;

// A proposal names a country of the table that exists.
bool IsExistingCountry(uint32_t index) { return index < static_cast<uint32_t>(kCountryCount) && CountryTable[index]; }

bool IsFiniteAmount(uint32_t bits) {
  return std::isfinite(std::bit_cast<float>(bits));
}

bool HasFiniteTerms(const TradeRecord& terms) {
  for (uint32_t value : terms.values)
    if (!IsFiniteAmount(value)) return false;
  return true;
}

// Every agent under the parent, deepest first. A plan left to its parent's cancel would only
// be dismissed, waiting for a kill that the cleared scheduler never runs.
void DestroyAgents(King& king, CAIAgent& parent) {
  // The head is fetched afresh on each pass, so RemoveChild must take it out or the loop would not
  // end.
  while (ListNode<CAIAgent*>* n = parent.GetChildren().GetHead()) {
    CAIAgent* child = n->value;
    parent.RemoveChild(child);
    if (!child) continue;
    DestroyAgents(king, *child);
    child->Cancel();
    // Its open requests die with it: the King's queues must not keep naming it.
    if (CAIPlan* plan = child->AsPlan()) king.ReleaseRequests(plan);
    delete child;
  }
}

void DestroyAgents(King& king) { DestroyAgents(king, king); }

}  // namespace

AICountry::AICountry(uint32_t index) : Country(index) {
  // Only the machine with authority runs agents.
  if (!IsAuthority()) return;
  king = new King(this);
  king->AssignNewId();
}

// DetachAI and DestroyAI leave the pointer null, and deleting null does nothing, so a King given
// up earlier is not deleted twice.
AICountry::~AICountry() { delete king; }

AIObject* AICountry::GetKingAgent() const { return king; }

bool AICountry::HasActiveKing() const { return king && king->IsActive(); }

bool AICountry::Accepts(int32_t chance) { return static_cast<int32_t>(platform::AuthorityRand() % 100) < chance; }

void AICountry::DetachAI() {
  // The canceled King posts its own kill; the event processor deletes it.
  if (King* gone = king) {
    // Cleared before the cancel, so that whatever the cancel sets off finds no King here.
    king = nullptr;
    gone->Cancel();
  }
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (n->value) n->value->SetAIAgent(nullptr);
}

void AICountry::OnSeriesFinished() {
  if (!IsAuthority() || !IsComputerLed() || !HasActiveKing()) return;
  if (ProductionAgent* agent = king->GetProductionAgent(); agent && agent->IsActive()) {
    agent->Evaluate();
    agent->BuildUnits();
  }
}

int AICountry::StartAI() {
  if (king) king->Activate();
  return Country::StartAI();
}

void AICountry::DestroyAI() {
  if (king) {
    // The agents go before the King, because DestroyAgents calls ReleaseRequests on him for the
    // plans it deletes.
    DestroyAgents(*king);
    king->Deactivate();
    delete king;
    king = nullptr;
  }
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (Unit* unit = n->value) {
      // The agents are gone by now, so a unit still naming one as its agent or watcher would hold
      // a dangling pointer.
      unit->ClearWatchingAgents();
      unit->SetAIAgent(nullptr);
    }
}

void AICountry::AddManpower(float amount) {
  const float before = manpower;
  Country::AddManpower(amount);
  // The King is told the measured gain, not the amount passed in: when manpower goes from 10 to 14
  // he gets 4. A loss or an unchanged total is not passed on.
  if (HasActiveKing() && manpower > before) king->AddManpower(manpower - before);
}

void AICountry::AddTrackedObject(const void* object) {
  Country::AddTrackedObject(object);
  if (HasActiveKing() && object) king->OnAreaAdded(TrackedArea(object));
}

void AICountry::RemoveTrackedObject(const void* object) {
  Country::RemoveTrackedObject(object);
  // Unlike an added area, a removed one is reported to an inactive King too.
  if (king && object) king->OnAreaRemoved(TrackedArea(object));
}

// The King's lists are cleaned after the base call, and only if the id still leads to a unit then.
// The base result is returned either way.
int AICountry::DeleteUnit(const TypedId& id) {
  const int result = Country::DeleteUnit(id);
  if (king)
    if (auto* unit = dynamic_cast<Unit*>(FindObject(id))) {
      if (NavalUnit* fleet = unit->AsNavalUnit())
        king->GetFleets()->Remove(fleet);
      else if (unit->IsLand())
        king->GetArmies()->Remove(static_cast<LandUnit*>(unit));
      else if (AirUnit* air = unit->AsAirUnit())
        king->GetAirUnits()->Remove(air);
    }
  return result;
}

int AICountry::OnDiplomaticEvent(CKQEvent* event) {
  const int result = Country::OnDiplomaticEvent(event);
  const auto* d = RecordOf<DiplomaticPayload>(event);
  // Only proposals are answered, and only those of a country that exists.
  if (!d || d->reply != 0 || !IsExistingCountry(d->proposer) || d->proposer == GetIndex()) return result;
  const uint32_t proposer = d->proposer;
  switch (d->action) {
    case kAssumeMilitaryControl:
      // Control is yielded only to a country with strictly more IC: against an own 50, a proposer
      // with 51 is accepted and one with 50 refused.
      if (CountryTable[proposer]->GetIC() > GetIC())
        PostAssumeMilitaryControl(proposer);
      else
        PostAssumeMilitaryControlRefusal(proposer);
      break;
    case kDemandTerritory:
      // The evaluation gives a percentage, not a verdict, so the same demand can be accepted once
      // and refused the next time.
      if (Accepts(EvaluateTerritoryDemand(proposer)))
        PostDemandTerritory(proposer);
      else
        PostDemandTerritoryRefusal(proposer);
      break;
    case kTrade:
    case kTradeAgreement: {
      // Both kinds are answered as a trade; without a foreign minister to weigh it, declined.
      const TradeRecord terms = TradeAnswerTerms(*d);
      // A NaN or infinite amount ends the case with no answer, neither acceptance nor refusal.
      if (!HasFiniteTerms(terms)) break;
      ForeignMinister* minister = HasActiveKing() ? king->GetForeignMinister() : nullptr;
      if (minister && minister->IsActive() && minister->EvaluateDealOffer(proposer, DealOfProposal(*d)))
        PostTradeAcceptance(proposer, terms);
      else
        PostTradeRefusal(proposer, terms);
      break;
    }
    case kNonAggression:
      if (Accepts(EvaluateNonAggressionOffer(proposer)))
        PostDiplomaticEvent(proposer);
      else
        PostNonAggressionRefusal(proposer);
      break;
    default:
      break;
  }
  return result;
}

// The answer is posted before the base handler runs, the reverse of OnDiplomaticEvent. A request
// left unanswered still reaches the base.
int AICountry::OnExecOfferMilitaryAccess(CKQEvent* event) {
  const auto* r = RecordOf<DiplomaticRequestPayload>(event);
  if (r && HasActiveKing() && IsExistingCountry(r->requester) && r->requester != GetIndex()) {
    if (Accepts(EvaluateMilitaryAccessRequest(r->requester)))
      PostAcceptMilitaryAccessRequest(r->requester);
    else
      PostDeclineMilitaryAccessRequest(r->requester);
  }
  return Country::OnExecOfferMilitaryAccess(event);
}

int AICountry::OnOfferPeace(CKQEvent* event) {
  const int result = Country::OnOfferPeace(event);
  const auto* r = RecordOf<OfferPeacePayload>(event);
  // Without an active King nothing is posted; past this line one answer goes out, acceptance or
  // decline.
  if (!r || !HasActiveKing() || !IsExistingCountry(r->requester)) return result;
  // An offer gone before it is weighed, or no minister to weigh it: declined.
  ForeignMinister* minister = king->GetForeignMinister();
  if (minister && minister->IsActive() && minister->EvaluatePeaceOffer(r->requester, r->offer))
    PostAcceptPeaceRequest(r->requester, r->offer);
  else
    PostDeclinePeaceRequest(r->requester, r->offer);
  return result;
}

int AICountry::OnExecInviteAlliance(CKQEvent* event) {
  const auto* r = RecordOf<AllianceMemberPayload>(event);
  if (r && HasActiveKing() && IsExistingCountry(r->requester)) {
    // An id that leads to nothing, or to an object of another kind, counts as no alliance: the
    // offer is declined without evaluating it or spending a random draw.
    const bool exists = dynamic_cast<CountryGroup*>(FindObject(r->alliance)) != nullptr;
    if (exists && Accepts(EvaluateAllianceOffer(r->requester)))
      PostJoinAllianceRequest(r->alliance, r->requester);
    else
      PostDeclineAllianceOfferRequest(r->alliance, r->requester);
  }
  return Country::OnExecInviteAlliance(event);
}

int AICountry::OnExecAskJoinAlliance(CKQEvent* event) {
  const auto* r = RecordOf<AllianceMemberPayload>(event);
  if (r && HasActiveKing() && IsExistingCountry(r->requester)) {
    const bool exists = dynamic_cast<CountryGroup*>(FindObject(r->alliance)) != nullptr;
    if (exists && Accepts(EvaluateJoinRequest(r->requester)))
      PostAcceptJoinAllianceRequest(r->alliance, r->requester);
    else
      PostDeclineAllianceJoinRequest(r->alliance, r->requester);
  }
  return Country::OnExecAskJoinAlliance(event);
}

// ---- The air marshal

::AirMarshal* AICountry::GetAirMarshal() const {
  ::AirMarshal* marshal = king ? king->GetAirMarshal() : nullptr;
  // An inactive marshal is given as null, so callers get by with a single test.
  return marshal && marshal->IsActive() ? marshal : nullptr;
}

void AICountry::UpdateAirOob() {
  if (::AirMarshal* marshal = GetAirMarshal()) marshal->UpdateAirOob();
}

int AICountry::OnAddDivision(CKQEvent* event) {
  const int result = Country::OnAddDivision(event);
  if (IsAuthority() && IsComputerLed()) UpdateAirOob();
  return result;
}

float AICountry::GetAirSuperiorityValue(CombatValue& own, CombatValue& enemy, uint32_t province) {
  const float value = Country::GetAirSuperiorityValue(own, enemy, province);
  const ::AirMarshal* marshal = GetAirMarshal();
  if (!marshal) return value;
  const ::AirMarshal::Bonus bonus = marshal->GetAirSupremacyBonus(province);
  // The addend comes on top unscaled: a value of 10 with factor 1.5 and addend 2 gives 17.
  return value * bonus.factor + bonus.addend;
}

// Adds count draws to the running sum, fetching the terms and the bonus once for the whole batch.
// The bonus applies per draw, so with count 3 the addend goes in three times.
float AICountry::AddAirSuperiorityValues(float sum, const CombatValue& own, const CombatValue& enemy,
                                         uint32_t province, int32_t count) {
  const ::AirMarshal* marshal = GetAirMarshal();
  if (!marshal) return Country::AddAirSuperiorityValues(sum, own, enemy, province, count);
  const ::AirMarshal::Bonus bonus = marshal->GetAirSupremacyBonus(province);
  const AirSuperiorityTerms terms = GetAirSuperiorityTerms(own, enemy, province);
  for (int32_t i = 0; i < count; ++i) sum += DrawAirSuperiorityValue(terms) * bonus.factor + bonus.addend;
  return sum;
}

float AICountry::GetInterdictionValue(CombatValue& own, CombatValue& enemy, uint32_t province) {
  const float value = Country::GetInterdictionValue(own, enemy, province);
  const ::AirMarshal* marshal = GetAirMarshal();
  if (!marshal) return value;
  // With an active marshal, a value of 8 becomes 16 in a priority province and 4 elsewhere;
  // without one it stays 8.
  return marshal->IsPriorityProvince(province) ? value * 2.0f : value * 0.5f;
}

float AICountry::GetLogisticalStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province) {
  const float value = Country::GetLogisticalStrikeValue(own, enemy, province);
  const ::AirMarshal* marshal = GetAirMarshal();
  // Other provinces keep the plain value; they are not marked down as in GetInterdictionValue.
  return marshal && marshal->IsPriorityProvince(province) ? value * 10.0f : value;
}

float AICountry::GetNavalStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province) {
  const float value = Country::GetNavalStrikeValue(own, enemy, province);
  const ::AirMarshal* marshal = GetAirMarshal();
  const Province* p = GetProvince(province);
  if (!marshal || !p || !p->IsSea()) return value;
  const ::AirMarshal::Bonus bonus = marshal->GetNavalStrikeBonus(province);
  return value * bonus.factor + bonus.addend;
}
