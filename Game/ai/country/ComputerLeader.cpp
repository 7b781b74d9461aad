#include "ai/ComputerLeader.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "ai/agents/AirMarshal.h"
#include "ai/agents/ForeignMinister.h"
#include "ai/agents/King.h"
#include "ai/agents/ProductionAgent.h"
#include "ai/plans/AirMissionWeights.h"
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

// Each country's computer controller, by index: Of finds it without asking the country's kind.
ComputerLeader* Leaders[kCountryCount] = {};

}  // namespace

ComputerLeader::ComputerLeader(Country& country) : CountryController(country) {
  if (const uint32_t index = country.GetIndex(); index < static_cast<uint32_t>(kCountryCount)) Leaders[index] = this;
  // Only the machine with authority runs agents.
  if (!IsAuthority()) return;
  king = new King(&country);
  king->AssignNewId();
}

ComputerLeader::~ComputerLeader() {
  delete king;
  if (const uint32_t index = GetCountry().GetIndex(); index < static_cast<uint32_t>(kCountryCount) && Leaders[index] == this)
    Leaders[index] = nullptr;
}

ComputerLeader* ComputerLeader::Of(const Country* country) {
  if (!country) return nullptr;
  const uint32_t index = country->GetIndex();
  ComputerLeader* leader = index < static_cast<uint32_t>(kCountryCount) ? Leaders[index] : nullptr;
  return leader && &leader->GetCountry() == country ? leader : nullptr;
}

AIObject* ComputerLeader::GetKingAgent() const { return king; }

bool ComputerLeader::HasActiveKing() const { return king && king->IsActive(); }

bool ComputerLeader::Accepts(int32_t chance) { return static_cast<int32_t>(platform::AuthorityRand() % 100) < chance; }

void ComputerLeader::Detach() {
  // The canceled King posts its own kill; the event processor deletes it.
  if (King* gone = king) {
    king = nullptr;
    gone->Cancel();
  }
  for (ListNode<Unit*>* n = GetCountry().units.GetHead(); n; n = n->next)
    if (n->value) n->value->SetAIAgent(nullptr);
}

void ComputerLeader::OnSeriesFinished() {
  if (!IsAuthority() || !GetCountry().IsComputerLed() || !HasActiveKing()) return;
  if (ProductionAgent* agent = king->GetProductionAgent(); agent && agent->IsActive()) {
    agent->Evaluate();
    agent->BuildUnits();
  }
}

int ComputerLeader::Start() {
  if (king) king->Activate();
  return 0;
}

void ComputerLeader::Destroy() {
  if (king) {
    DestroyAgents(*king);
    king->Deactivate();
    delete king;
    king = nullptr;
  }
  for (ListNode<Unit*>* n = GetCountry().units.GetHead(); n; n = n->next)
    if (Unit* unit = n->value) {
      unit->ClearWatchingAgents();
      unit->SetAIAgent(nullptr);
    }
}

void ComputerLeader::OnManpowerAdded(float added) {
  if (HasActiveKing()) king->AddManpower(added);
}

void ComputerLeader::OnTrackedObjectAdded(const void* object) {
  if (HasActiveKing() && object) king->OnAreaAdded(TrackedArea(object));
}

void ComputerLeader::OnTrackedObjectRemoved(const void* object) {
  if (king && object) king->OnAreaRemoved(TrackedArea(object));
}

void ComputerLeader::OnUnitDeleted(const TypedId& id) {
  if (king)
    if (auto* unit = dynamic_cast<Unit*>(FindObject(id))) {
      if (NavalUnit* fleet = unit->AsNavalUnit())
        king->GetFleets()->Remove(fleet);
      else if (unit->IsLand())
        king->GetArmies()->Remove(static_cast<LandUnit*>(unit));
      else if (AirUnit* air = unit->AsAirUnit())
        king->GetAirUnits()->Remove(air);
    }
}

int ComputerLeader::AnswerDiplomaticMessage(CKQEvent* event, int result) {
  Country& self = GetCountry();
  const auto* d = RecordOf<DiplomaticPayload>(event);
  // Only proposals are answered, and only those of a country that exists.
  if (!d || d->reply != 0 || !IsExistingCountry(d->proposer) || d->proposer == self.GetIndex()) return result;
  const uint32_t proposer = d->proposer;
  switch (d->action) {
    case kAssumeMilitaryControl:
      if (CountryTable[proposer]->GetIC() > self.GetIC())
        self.PostAssumeMilitaryControl(proposer);
      else
        self.PostAssumeMilitaryControlRefusal(proposer);
      break;
    case kDemandTerritory:
      if (Accepts(self.EvaluateTerritoryDemand(proposer)))
        self.PostDemandTerritory(proposer);
      else
        self.PostDemandTerritoryRefusal(proposer);
      break;
    case kTrade:
    case kTradeAgreement: {
      // Both kinds are answered as a trade; without a foreign minister to weigh it, declined.
      const TradeRecord terms = TradeAnswerTerms(*d);
      if (!HasFiniteTerms(terms)) break;
      ForeignMinister* minister = HasActiveKing() ? king->GetForeignMinister() : nullptr;
      if (minister && minister->IsActive() && minister->EvaluateDealOffer(proposer, DealOfProposal(*d)))
        self.PostTradeAcceptance(proposer, terms);
      else
        self.PostTradeRefusal(proposer, terms);
      break;
    }
    case kNonAggression:
      if (Accepts(self.EvaluateNonAggressionOffer(proposer)))
        self.PostDiplomaticEvent(proposer);
      else
        self.PostNonAggressionRefusal(proposer);
      break;
    default:
      break;
  }
  return result;
}

void ComputerLeader::AnswerMilitaryAccess(CKQEvent* event) {
  Country& self = GetCountry();
  const auto* r = RecordOf<DiplomaticRequestPayload>(event);
  if (r && HasActiveKing() && IsExistingCountry(r->requester) && r->requester != self.GetIndex()) {
    if (Accepts(self.EvaluateMilitaryAccessRequest(r->requester)))
      self.PostAcceptMilitaryAccessRequest(r->requester);
    else
      self.PostDeclineMilitaryAccessRequest(r->requester);
  }
}

int ComputerLeader::AnswerPeace(CKQEvent* event, int result) {
  const auto* r = RecordOf<OfferPeacePayload>(event);
  if (!r || !HasActiveKing() || !IsExistingCountry(r->requester)) return result;
  // An offer gone before it is weighed, or no minister to weigh it: declined.
  ForeignMinister* minister = king->GetForeignMinister();
  if (minister && minister->IsActive() && minister->EvaluatePeaceOffer(r->requester, r->offer))
    GetCountry().PostAcceptPeaceRequest(r->requester, r->offer);
  else
    GetCountry().PostDeclinePeaceRequest(r->requester, r->offer);
  return result;
}

void ComputerLeader::AnswerAllianceInvitation(CKQEvent* event) {
  Country& self = GetCountry();
  const auto* r = RecordOf<AllianceMemberPayload>(event);
  if (r && HasActiveKing() && IsExistingCountry(r->requester)) {
    const bool exists = dynamic_cast<CountryGroup*>(FindObject(r->alliance)) != nullptr;
    if (exists && Accepts(self.EvaluateAllianceOffer(r->requester)))
      self.PostJoinAllianceRequest(r->alliance, r->requester);
    else
      self.PostDeclineAllianceOfferRequest(r->alliance, r->requester);
  }
}

void ComputerLeader::AnswerJoinRequest(CKQEvent* event) {
  Country& self = GetCountry();
  const auto* r = RecordOf<AllianceMemberPayload>(event);
  if (r && HasActiveKing() && IsExistingCountry(r->requester)) {
    const bool exists = dynamic_cast<CountryGroup*>(FindObject(r->alliance)) != nullptr;
    if (exists && Accepts(self.EvaluateJoinRequest(r->requester)))
      self.PostAcceptJoinAllianceRequest(r->alliance, r->requester);
    else
      self.PostDeclineAllianceJoinRequest(r->alliance, r->requester);
  }
}

// ---- The air marshal

::AirMarshal* ComputerLeader::GetAirMarshal() const {
  ::AirMarshal* marshal = king ? king->GetAirMarshal() : nullptr;
  return marshal && marshal->IsActive() ? marshal : nullptr;
}

void ComputerLeader::UpdateAirOob() {
  if (::AirMarshal* marshal = GetAirMarshal()) marshal->UpdateAirOob();
}

void ComputerLeader::OnDivisionAdded() {
  if (IsAuthority() && GetCountry().IsComputerLed()) UpdateAirOob();
}

float ComputerLeader::WeighAirMission(WeighedMission mission, float value, uint32_t province) const {
  return ::WeighAirMission(GetAirMarshal(), mission, value, province);
}

bool ComputerLeader::GetAirSupremacyBonus(uint32_t province, AirValueBonus& bonus) const {
  return ::GetAirSupremacyBonus(GetAirMarshal(), province, bonus);
}
