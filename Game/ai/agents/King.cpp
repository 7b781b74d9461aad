#include "ai/agents/King.h"

#include <algorithm>
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/AIMapMemory.h"
#include "ai/agents/AITransportMinister.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/CAIMinister.h"
#include "ai/agents/CAIPlan.h"
#include "ai/agents/ForeignMinister.h"
#include "ai/agents/ProductionAgent.h"
#include "ai/agents/Researcher.h"
#include "ai/agents/Trader.h"
#include "ai/plans/Front.h"
#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/PlayerTable.h"
#include "data/ScenarioHeader.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "platform/GameRandom.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// Activate subscribes to this list and Deactivate unsubscribes from the same one, so a kind added
// here is covered at both ends.
constexpr int kRouterKinds[] = {AIEventRouter::kWarStarted, AIEventRouter::kPeace,
                                AIEventRouter::kProvinceOwnerChanged, AIEventRouter::kProvinceControlChanged};

bool IsSavedGame() { return TheScenarioHeader && TheScenarioHeader->IsSavedGame(); }

// A unit so marked can still stand on the country's list, so the walks test for it before giving
// it orders or an agent.
bool MarkedForRemoval(const Unit& unit) { return unit.ignoreEvents || unit.deleteRequested; }

bool IsValidKind(int kind) { return kind >= 0 && kind < King::kRequestKinds; }

}  // namespace

King::~King() { DropRequests(); }

// The queues own their requests, while a plan keeps a second pointer in its requests slot; the
// request therefore lets go of its requester before it is deleted. Holders are plans and are
// merely taken off the list.
void King::DropRequests() {
  for (int kind = 0; kind < kRequestKinds; ++kind) {
    List<ResourceRequest*>& queue = requestQueues[kind];
    while (ListNode<ResourceRequest*>* n = queue.GetHead()) {
      ResourceRequest* request = n->value;
      queue.RemoveNode(n);
      if (request) request->DropRequester();
      delete request;
    }
    holders[kind].RemoveAll();
  }
}

int King::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_TICK_RESOURCE) {
    const auto* review = dynamic_cast<TickResourceEvent*>(event);
    // An event of another class counts as kind 1. The kind is unsigned, so the single upper bound
    // below is enough to keep it inside the queues.
    const uint32_t kind = review ? review->Record().requestKind : 1u;
    // Manpower and air units are reviewed too: nothing else ever serves such a request, and the
    // plan asking would wait for good.
    if (IsActive() && kind < static_cast<uint32_t>(kRequestKinds)) ReviewRequests(static_cast<int>(kind));
    return 3;
  }
  if (event && event->GetType() == CKQEVT_AI_TICK) {
    // An inactive King still logs and reschedules.
    const auto* tick = dynamic_cast<IntValueEvent*>(event);
    NotifyTick(tick ? static_cast<int>(tick->Record().value) : 0);
    return 3;
  }
  return CAIAgent::HandleEvent(event);
}

// ---- Life cycle

void King::Activate() {
  // These two come before the walk over the units, because each fleet there is offered to the
  // transport minister first and to the admiral second.
  EnsureTransportMinister();
  EnsureAdmiral();
  // The armies of a saved game keep the orders they were saved with: the first tick shares them
  // out, and until the clock has run the game saves as it was read.
  adoptingSavedArmies = IsSavedGame() ? 1 : 0;
  if (country)
    for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
      if (Unit* unit = n->deleted ? nullptr : n->value) {
        if (unit->IsLand())
          ReceiveArmy(static_cast<LandUnit*>(unit));
        else if (NavalUnit* fleet = unit->AsNavalUnit()) {
          if (!PassFleetToTransportMinister(fleet) && !PassFleetToAdmiral(fleet)) ReceiveFleet(fleet);
        } else if (AirUnit* air = unit->AsAirUnit()) {
          ReceiveAir(air);
        }
      }
  // The flag covers that walk alone: from here on ReceiveArmy cancels the missions of armies it
  // takes again.
  adoptingSavedArmies = 0;
  TakeProvinces();
  CAIAgent::Activate();
  CreateEconomyMinisters();
  if (country)
    for (ListNode<const void*>* n = country->tracked_objects.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) EnsureGeneral(TrackedArea(n->value));
  CreateGarrison();
  for (int kind : kRouterKinds) Subscribe(kind, false);
  // The first tick starts the chain; NotifyTick then schedules its own successor each time.
  ScheduleTickHours(1, 0);
}

void King::CreateEconomyMinisters() {
  // The minister gets its parent and its place among the children before it is activated. The
  // lambda returns the concrete type, so each result fits its own typed member.
  const auto attach = [this](auto* minister) {
    minister->SetParent(this);
    AddChild(minister);
    minister->Activate();
    return minister;
  };
  researcher = attach(new Researcher(this));
  airMarshal = attach(new AirMarshal(this));
  foreignMinister = attach(new ForeignMinister(this));
  productionAgent = attach(new ProductionAgent(this));
  trader = attach(new Trader(this));
}

// Clears the King's shortcuts to the child before the base class removes it, so none is left
// pointing at an agent that is gone. The transport minister has no line here because the King
// keeps its id, not a pointer.
void King::RemoveChild(CAIAgent* child) {
  if (Front* front = FindOwnFront(child)) fronts.Remove(front);
  if (child == researcher) researcher = nullptr;
  if (child == foreignMinister) foreignMinister = nullptr;
  if (child == productionAgent) productionAgent = nullptr;
  if (child == trader) trader = nullptr;
  if (child == airMarshal) airMarshal = nullptr;
  if (child == admiral) admiral = nullptr;
  if (child == garrison) garrison = nullptr;
  CAIAgent::RemoveChild(child);
}

void King::NotifyResearchCompleted() {
  if (IsActive() && researcher && researcher->IsActive()) researcher->ChooseResearch();
}

void King::TakeProvinces() {
  if (!country) return;
  for (ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n; n = n->next)
    if (Province* p = n->deleted ? nullptr : GetProvince(n->value)) {
      if (!provinces.Contains(p)) provinces.AddTail(p);
      AIMapMemory::Of(p).responsibleAgent = this;
      MarkNamedByProvince(p->GetId());
    }
}

// The router goes first, so no war or province notice reaches a King that is half taken down. The
// walk over the units also visits nodes marked deleted, since their units may still name an agent
// of this tree.
void King::Deactivate() {
  for (int kind : kRouterKinds) Unsubscribe(kind);
  DropTransportMinister();
  // Every child ends with a kill of its own (OnChildCanceled dismisses it).
  CAIAgent::Deactivate();
  generals.RemoveAll();
  // No unit of the country keeps naming an agent of this tree: they all go with their kills.
  if (country)
    for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
      if (n->value && n->value->GetAIAgent()) n->value->SetAIAgent(nullptr);
  armies.RemoveAll();
  fleets.RemoveAll();
  money = manpower = pool2 = pool3 = pool4 = 0.0f;
  countryValues.clear();
  // Its plans have ended with it: no request or holder entry outlives them.
  DropRequests();
  DropFronts();
}

// The node is taken out before Cancel, and the loop starts from the head each time, because the
// end of a front can come back through OnChildCanceled, which edits the same list.
void King::DropFronts() {
  while (ListNode<Front*>* n = fronts.GetHead()) {
    Front* front = n->value;
    fronts.RemoveNode(n);
    if (front && front->IsActive()) front->Cancel();
  }
}

void King::OnChildFinished(CAIAgent* child) {
  if (CAIMinister* minister = child ? child->AsMinister() : nullptr; minister && minister->IsGeneral())
    generals.Remove(minister);
  // No agent makes a fleet-building plan (plan type 8), so the King keeps no pointer to one
  // that an end here would have to clear.
  CAIAgent::OnChildFinished(child);
}

// A front and the transport minister are handled apart because each has its own record to clear,
// in fronts or transportMinisterId; all paths that have a child end in ReleaseChild.
void King::OnChildCanceled(CAIAgent* child) {
  // A front that ends is let go for good: its kill follows.
  if (child && child->IsFront()) {
    if (Front* front = FindOwnFront(child)) fronts.Remove(front);
    ReleaseChild(child);
    return;
  }
  if (child && *child->GetTypedId() == transportMinisterId) {
    transportMinisterId = kNullId;
    ReleaseChild(child);
    return;
  }
  // Any other canceled child is let go for good as well: nothing else would ever delete it.
  if (CAIMinister* minister = child ? child->AsMinister() : nullptr; minister && minister->IsGeneral())
    generals.Remove(minister);
  ReleaseChild(child);
}

// ---- The tick

float King::PoolOfKind(int kind) const {
  switch (kind) {
    case ResourceRequest::kMoney: return money;
    case ResourceRequest::kManpower: return manpower;
    case ResourceRequest::kPool2: return pool2;
    case ResourceRequest::kPool3: return pool3;
    // Any other kind reads pool4; RequestPool has already turned away kinds outside kMoney to
    // kPool4.
    default: return pool4;
  }
}

bool King::IsMilitaryControlled() const { return country && country->IsUnderPlayerMilitaryControl(); }

void King::NotifyTick(int) {
  TraceTick("king");
  if (IsActive()) {
    EnsureTransportMinister();
    TidyCountryValues();
    AdoptOrphanUnits();
    RecallStrandedUnits();
    for (int kind = 0; kind < kRequestKinds; ++kind) ScheduleReviewIfQueued(kind);
    Recount();
    if (!IsMilitaryControlled()) {
      // The garrison gives up what the wars running at the start need; the fronts below take it.
      if (replayedWar && garrison) garrison->ReleaseUnits(true);
      replayedWar = 0;
      TakeBackExpeditionaryUnits();
      RebuildFronts();
      DeployToFronts();
      TurnOverUnits();
      PlanInvasion();
      ReturnAlliedProvinces();
    } else {
      DeployForcePool();
    }
  }
  const bool hurry = (TheScenarioHeader && TheScenarioHeader->combat) || (country && country->IsAtWar());
  ScheduleTick(hurry ? 1 : platform::AuthorityRand() % 7 + 1, 0);
}

// Drops the values of countries that no longer exist or that are at war with this one, allied to
// it or guaranteed by it. GetCountryValue then answers -1 for them.
void King::TidyCountryValues() {
  std::erase_if(countryValues, [this](const CountryValue& entry) {
    const Country* other = entry.country < static_cast<uint32_t>(kCountryCount) ? CountryTable[entry.country] : nullptr;
    if (!other || !country) return true;
    const Relation& relation = country->relations.Get(entry.country);
    return relation.war != 0 || relation.allied != 0 || country->relations.IsGuaranteeing(entry.country);
  });
}

void King::AdoptOrphanUnits() {
  if (!country) return;
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || MarkedForRemoval(*unit)) continue;
    if (unit->IsLand()) {
      if (!unit->GetAIAgent()) ReceiveArmy(static_cast<LandUnit*>(unit));
    } else if (NavalUnit* fleet = unit->AsNavalUnit()) {
      // Besides fleets with no agent, those the King holds himself are offered again once they
      // have transports or ships, because ReceiveFleet may have kept them while they were empty or
      // the King was inactive.
      if (!unit->GetAIAgent() ||
          (unit->GetAIAgent() == this && (fleet->CountTransports() > 0 || !fleet->divisions.IsEmpty())))
        ReceiveFleet(fleet);
    } else if (AirUnit* air = unit->AsAirUnit()) {
      if (!unit->GetAIAgent()) ReceiveAir(air);
    }
  }
}

// Works in peace alone. An exiled unit that stands still is sent to the capital, or disbanded if
// no land path leads there; without a port in any owned province, idle fleets are disbanded too.
void King::RecallStrandedUnits() {
  if (!country || country->IsAtWar()) return;
  bool hasPort = false;
  for (ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n && !hasPort; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value)) hasPort = p->GetPort() != nullptr;
  Province* capital = GetProvince(country->GetCapital());
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || MarkedForRemoval(*unit)) continue;
    if (unit->isExiled && !unit->IsMoving()) {
      LandPathStrategy path;
      if (!capital || !PathFinder::FindPath(path, unit, unit->GetProvince(), capital)) {
        PostDisbandUnitRequest(unit);
        // The walk ends with the first disbanding, so at most one unit goes per tick and the
        // others are looked at again on the next.
        return;
      }
      ExecMoveOrder(unit, country->GetCapital(), 0, GetGameDate(), true);
    }
    if (!hasPort && unit->AsNavalUnit() && !unit->IsMoving()) {
      PostDisbandUnitRequest(unit);
      return;
    }
  }
}

// Refreshes the list of lent units and both totals. Lent units enter the division total by
// transport weight: 20 divisions of its own and a lent weight of 3 make 23. expeditionaryWeight
// must therefore be set before the sum. Without a country the list is emptied and the totals stay
// as they were.
void King::Recount() {
  expeditionaryUnits.RemoveAll();
  if (!country) return;
  country->GatherExpeditionaryUnits(expeditionaryUnits);
  UnitList lent;
  for (ListNode<Unit*>* n = expeditionaryUnits.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) lent.AddTail(n->value);
  expeditionaryWeight = static_cast<int32_t>(lent.GetTotalTransportWeight());
  UnitList own;
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) own.AddTail(n->value);
  landDivisionTotal = own.CountLandDivisions(true) + expeditionaryWeight;
}

// The military is in a player's hands: ready divisions of the force pool go on the map.
void King::DeployForcePool() {
  if (!country) return;
  const GameDate today = GetGameDate();
  const uint32_t capital = country->GetSupplyCapital();
  const CountryArea* capitalArea = country->GetCapitalArea();
  const Province* hub = capitalArea ? GetProvince(static_cast<uint32_t>(capitalArea->hub)) : nullptr;
  // Walk a copy: the additions take divisions out of the pool.
  List<Division*> ready;
  for (ListNode<Division*>* n = country->division_pool.GetHead(); n; n = n->next)
    if (Division* d = n->deleted ? nullptr : n->value;
        d && !d->date.IsAfter(today) && !d->locked && d->type != kNoDivisionType)
      ready.AddTail(d);
  for (ListNode<Division*>* n = ready.GetHead(); n; n = n->next) {
    Division* division = n->value;
    // The id is made beforehand so that the new unit can be looked up by it after the post. If no
    // unit is found, nothing is added and the division is left in the pool for a later tick. Ships
    // need a port at the capital area's hub; without one they are passed over.
    const TypedId id = NewTypedId();
    if (division->IsArmy())
      country->PostCreateArmy(id, capital, kNullId, "");
    else if (division->IsAirWing())
      country->PostCreateAir(id, capital, kNullId, "");
    else if (division->IsShip() && hub && hub->GetPort())
      country->PostCreateFleet(id, hub->GetId(), kNullId, "");
    else
      continue;
    // The computer opponent's log line of the deployment is discarded, so none is written.
    if (dynamic_cast<Unit*>(FindObject(id))) PostAddDivision(*country->GetTypedId(), id, division);
  }
}

void King::ReturnAlliedProvinces() {
  if (!country || !country->IsAtWar()) return;
  // Ids are gathered first and the events run afterwards, so no control change takes place while
  // the area and province lists are being walked.
  List<uint32_t> collected;
  // The country's control areas, skipping those next to a front.
  for (const ListNode<const void*>* a = country->tracked_objects.GetHead(); a; a = a->next) {
    const auto* area = static_cast<const CountryArea*>(a->deleted ? nullptr : a->value);
    if (!area || area->GetController() != country) continue;
    // A single linked area that borders a war enemy is enough to hold back all the provinces of
    // this one.
    bool front = false;
    for (const ListNode<AreaLink*>* l = area->links.GetHead(); l && !front; l = l->next)
      front = !l->deleted && l->value && l->value->area && l->value->area->BordersWarEnemy();
    if (front) continue;
    for (const ListNode<Province*>* p = area->provinces.GetHead(); p; p = p->next)
      if (const Province* province = p->deleted ? nullptr : p->value;
          province && province->controller == country && province->owner && province->owner != country &&
          country->IsAlliedWith(province->owner->GetIndex()))
        collected.AddTail(province->GetId());
  }
  for (ListNode<uint32_t>* n = collected.GetHead(); n; n = n->next)
    if (const Province* province = GetProvince(n->value); province && province->owner) {
      // The event is addressed to the owner, who thereby takes back control of a province this
      // country merely held for an ally.
      auto* change = new ProvinceEvent(CKQEVT_PROVCHANGECONTROL, *province->owner->GetTypedId());
      change->Record().provinceId = n->value;
      change->Record().peaceful = 0;
      ExecEventNetLocal(change);
    }
}

// ---- Replanning

void King::NotifyArmyCombatEnded(LandUnit* army) {
  // An army that is free after combat may satisfy a waiting request, so the armies are reviewed,
  // provided it is the King's own and not a minister's.
  if (army && army->GetAIAgent() == this && army->IsAvailableToAI()) ScheduleReview(ResourceRequest::kArmies);
}

void King::NotifyFleetCombatEnded(NavalUnit* fleet) {
  if (fleet && fleet->GetAIAgent() == this && fleet->IsAvailableToAI()) ScheduleReview(ResourceRequest::kFleets);
}

void King::NotifyProvinceOwnerChanged(Country* previousOwner, Province* province) {
  if (!IsActive() || !province) return;
  if (province->owner && province->owner == country) {
    if (!provinces.Contains(province)) provinces.AddTail(province);
    AIMapMemory::Of(province).responsibleAgent = this;
    MarkNamedByProvince(province->GetId());
  } else if (previousOwner && previousOwner == country) {
    provinces.Remove(province);
    if (AIProvinceMemory& m = AIMapMemory::Of(province); m.responsibleAgent == this) m.responsibleAgent = nullptr;
  }
}

void King::NotifyProvinceControlChanged(Country* changed, Province* province) {
  if (IsMilitaryControlled() || !IsActive() || !province) return;
  // Goes on when this country now controls the province or when it is the country passed in the
  // notice; other changes of control are ignored.
  if (province->controller != country && changed != country) return;
  // One busy front is enough to put the replanning off. Nothing is queued for later, because the
  // regular tick rebuilds the fronts anyway.
  for (ListNode<Front*>* n = fronts.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsBusy()) return;
  Recount();
  RebuildFronts();
  DeployToFronts();
}

void King::NotifyWar(Country* a, Country* b) {
  if ((a != country && b != country) || IsMilitaryControlled()) return;
  if (AIEventRouter::IsReplayingWars() && IsSavedGame()) {
    replayedWar = 1;
    return;
  }
  if (garrison) garrison->ReleaseUnits(true);
  if (!IsActive()) return;
  // A country born of a civil war keeps the fronts it was given.
  if (auto* self = ComputerLeader::Of(country); self && self->civilWarPending)
    self->civilWarPending = 0;
  else
    RebuildFronts();
  DeployToFronts();
}

void King::NotifyPeace(Country* a, Country* b) {
  // One peace among several wars changes nothing here: the fronts are rebuilt when the last war is
  // over.
  if (!IsActive() || (a != country && b != country) || !country || country->IsAtWar()) return;
  RebuildFronts();
  Recount();
  DeployToFronts();
}

// ---- Pools

void King::AddMoney(float amount) {
  money += amount;
  ScheduleReviewIfQueued(ResourceRequest::kMoney);
}

void King::AddManpower(float amount) {
  manpower += amount;
  // The pool may not exceed the country's own manpower: with 50 there, 48 + 5 = 53 is cut to 50.
  // The 0.0001 lets tiny float differences pass.
  if (country && manpower > country->manpower + 0.0001f) manpower = country->manpower;
  ScheduleReviewIfQueued(ResourceRequest::kManpower);
}

void King::AddPool2(float amount) {
  pool2 += amount;
  ScheduleReviewIfQueued(ResourceRequest::kPool2);
}

void King::AddPool3(float amount) {
  pool3 += amount;
  ScheduleReviewIfQueued(ResourceRequest::kPool3);
}

void King::AddPool4(float amount) {
  pool4 += amount;
  ScheduleReviewIfQueued(ResourceRequest::kPool4);
}

void King::ScheduleReviewIfQueued(int kind) {
  if (IsActive() && !requestQueues[kind].IsEmpty()) ScheduleReview(kind);
}

void King::ScheduleReview(int kind) {
  // One event per kind is enough, however many callers ask within the hour. ReviewRequests clears
  // the flag when that event arrives.
  if (!IsValidKind(kind) || reviewPending[kind]) return;
  reviewPending[kind] = 1;
  auto* review = new TickResourceEvent(CKQEVT_TICK_RESOURCE, *GetTypedId());
  review->Record().requestKind = static_cast<uint32_t>(kind);
  GameDate due = GetGameDate();
  due.AddHours(1);
  PostEventLocalAt(review, due);
}

// ---- Units

bool King::IsResponsibleForLand(Province* province) const { return province && AIMapMemory::Of(province).responsibleAgent == this; }

// Returns false when the army is null or marked for removal, and true once the King has it.
// Cancelling a mission is skipped under a player's military control, for an army guarding where it
// stands, and while Activate takes over a saved game.
bool King::ReceiveArmy(LandUnit* army) {
  if (!army || MarkedForRemoval(*army)) return false;
  // Its mission is cancelled; one without a mission sends nothing over the network. Anti-partisan
  // duty where it stands is the garrison's standing order: it stays, so a reloaded game keeps it.
  const bool guarding = army->mission.type == MISSION_ANTI_PARTISAN && army->mission.target == army->location;
  if (!IsMilitaryControlled() && army->mission.type != MISSION_NONE && !guarding && !adoptingSavedArmies)
    army->mission.IssueNoMission(army);
  AddUnit(army);
  // The mark is tested a second time because the mission order and AddUnit run in between and may
  // set it.
  if (MarkedForRemoval(*army)) {
    ReleaseArmy(army);
    return false;
  }
  // An army aboard a carrier is also reported to the transport minister, since it cannot be used
  // on land yet.
  if (army->GetCarrier())
    if (AIObject* minister = GetTransportMinister(); minister && minister->IsActive()) minister->ReceiveArmy(army);
  if (IsActive()) ScheduleReview(ResourceRequest::kArmies);
  return true;
}

bool King::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  // The air marshal takes air units whenever there is one; the King's own list and the review are
  // for the time without him.
  if (airMarshal) return airMarshal->ReceiveAir(air);
  AddUnit(air);
  if (IsActive()) ScheduleReview(ResourceRequest::kAirUnits);
  return true;
}

bool King::ReceiveFleet(NavalUnit* fleet) {
  if (!fleet) return false;
  // A fleet with neither transports nor ships stays with the King.
  if (!IsActive() || (!PassFleetToTransportMinister(fleet) && !PassFleetToAdmiral(fleet))) AddUnit(fleet);
  if (IsActive()) ScheduleReview(ResourceRequest::kFleets);
  return true;
}

// ---- Requests

ResourceRequest* King::OpenRequest(int kind, CAIPlan* plan, bool& created) {
  // A plan has at most one open request per kind, kept in its requests slot. created tells the
  // caller whether the request still has to be queued or is waiting already and just grows.
  created = false;
  if (!plan || !IsValidKind(kind)) return nullptr;
  if (ResourceRequest* open = plan->requests[kind]) return open;
  ResourceRequest* request = ResourceRequest::Create(plan, kind);
  plan->requests[kind] = request;
  created = true;
  return request;
}

void King::RequestPool(int kind, CAIPlan* plan, float amount) {
  if (kind < ResourceRequest::kMoney || kind > ResourceRequest::kPool4) return;
  bool created = false;
  ResourceRequest* request = OpenRequest(kind, plan, created);
  if (!request) return;
  if (created) {
    // A review is worth its event only if the pool covers the amount, or if money could be taken
    // from a holder. With 30 in pool2 and 50 asked, the request waits until AddPool2 schedules a
    // review.
    bool review = amount <= PoolOfKind(kind);
    if (kind == ResourceRequest::kMoney && !holders[kind].IsEmpty()) review = true;
    EnqueueRequest(kind, request, review);
  }
  // The amount can follow the queueing because a review runs an hour later at the earliest.
  request->AddAmount(amount);
}

void King::RequestUnits(int kind, CAIPlan* plan, float amount, int32_t transports, Province* target,
                        uint32_t extra) {
  bool created = false;
  ResourceRequest* request = OpenRequest(kind, plan, created);
  if (!request) return;
  if (created) {
    request->SetAmount(amount);
    request->target = target;
    request->extra = extra;
    if (kind == ResourceRequest::kFleets) request->transports = transports;
    EnqueueRequest(kind, request, true);
    return;
  }
  // A repeated request adds its amount but keeps the first target and extra: 3 divisions and then
  // 2 make one request for 5 at the first target.
  request->AddAmount(amount);
  if (kind == ResourceRequest::kFleets) request->transports += transports;
}

void King::RequestArmies(CAIPlan* plan, float divisions, Province* target, uint32_t extra) {
  RequestUnits(ResourceRequest::kArmies, plan, divisions, 0, target, extra);
}

void King::RequestAirUnits(CAIPlan* plan, float amount, Province* target, uint32_t extra) {
  RequestUnits(ResourceRequest::kAirUnits, plan, amount, 0, target, extra);
}

void King::RequestFleets(CAIPlan* plan, float amount, int32_t transports, Province* target, uint32_t extra) {
  RequestUnits(ResourceRequest::kFleets, plan, amount, transports, target, extra);
}

void King::RequestPlace(int kind, CAIPlan* plan, Province* target) {
  bool created = false;
  ResourceRequest* request = OpenRequest(kind, plan, created);
  if (!request) return;
  if (created) EnqueueRequest(kind, request, true);
  // Unlike RequestUnits, a repeated call moves the request to the new target, and the amount
  // counts the calls.
  request->AddAmount(1.0f);
  request->target = target;
}

// Keeps the queue from highest to lowest priority, with equals in order of arrival: a new 5 in 9,
// 5, 2 goes in front of the 2. Requests whose plan is gone are passed over, as they have no
// priority to compare.
void King::EnqueueRequest(int kind, ResourceRequest* request, bool review) {
  List<ResourceRequest*>& queue = requestQueues[kind];
  const float priority = request->GetRequesterPriority();
  ListNode<ResourceRequest*>* before = nullptr;
  for (ListNode<ResourceRequest*>* n = queue.GetHead(); n && !before; n = n->next)
    if (n->value && n->value->requester && n->value->GetRequesterPriority() < priority) before = n;
  if (before)
    queue.InsertBefore(request, before);
  else
    queue.AddTail(request);
  if (review) ScheduleReview(kind);
}

// Holders run the other way, lowest root priority first, so ReviewRequests takes from the weakest
// plan before the stronger ones. A plan is listed once per kind.
void King::AddHolder(int kind, CAIPlan* plan) {
  if (!plan || !IsValidKind(kind) || holders[kind].Contains(plan)) return;
  const float priority = plan->GetRoot()->GetPriority();
  for (ListNode<CAIPlan*>* n = holders[kind].GetHead(); n; n = n->next)
    if (n->value && n->value->GetRoot()->GetPriority() > priority) {
      holders[kind].InsertBefore(plan, n);
      return;
    }
  holders[kind].AddTail(plan);
}

void King::ReleaseRequests(CAIPlan* plan) {
  if (!plan || !IsActive()) return;
  for (int kind = 0; kind < kRequestKinds; ++kind) {
    for (ListNode<CAIPlan*>* n = holders[kind].GetHead(); n; n = n->next)
      if (n->value == plan) {
        // During a reallocation ReviewRequests is standing on a node of this list, so the entry is
        // blanked and swept out there later; removing it here would break that walk.
        if (reallocating)
          n->value = nullptr;
        else
          holders[kind].RemoveNode(n);
        break;
      }
    if (ResourceRequest* request = plan->requests[kind]) {
      // The request is emptied and cut off from its plan but stays in the queue;
      // DeleteDeadRequests frees it at the next review of its kind.
      request->Clear();
      request->DropRequester();
    }
  }
}

// Serves one kind's queue from the highest priority down. Unit requests are met from the country;
// pool requests draw on the King's own pool first and then on weaker holders. Dead requests are
// deleted after the walk, not during it, so that the saved next node stays valid.
void King::ReviewRequests(int kind) {
  if (!IsValidKind(kind)) return;
  // Cleared before the work starts, so that a review asked for while this one runs gets an event
  // of its own.
  reviewPending[kind] = 0;
  List<ResourceRequest*>& queue = requestQueues[kind];
  for (ListNode<ResourceRequest*>* n = queue.GetHead(); n;) {
    ListNode<ResourceRequest*>* next = n->next;
    ResourceRequest* request = n->value;
    n = next;
    if (!request || request->IsSatisfied() || !request->requester) continue;
    if (request->IsUnitRequest()) {
      request->FulfilFromCountry(*this);
      continue;
    }
    request->TakeFrom(*this, *this);
    if (request->IsSatisfied() || !request->requester) continue;
    reallocating = 1;
    for (ListNode<CAIPlan*>* h = holders[kind].GetHead(); h && !request->IsSatisfied() && request->requester;
         h = h->next) {
      CAIPlan* holder = h->value;
      if (!holder) continue;
      // A holder must be weaker by more than 0.1 to lose anything: against a request of 5.0, one
      // at 4.8 gives, while one at 4.95 reaches 5.05 and ends the walk. Ending it is right because
      // later holders are at least as strong.
      if (holder->GetRoot()->GetPriority() + 0.1f >= request->GetRequesterPriority()) break;
      request->TakeFrom(*this, *holder);
    }
    // Sweeps out the entries that ReleaseRequests blanked, now that no walk stands on them.
    for (ListNode<CAIPlan*>* h = holders[kind].GetHead(); h;) {
      ListNode<CAIPlan*>* following = h->next;
      if (!h->value) holders[kind].RemoveNode(h);
      h = following;
    }
    reallocating = 0;
  }
  DeleteDeadRequests(kind);
  if (kind == ResourceRequest::kArmies) {
    // Offering moves armies out of the list (and a merge may delete one): offer a copy by id,
    // each looked up again and still the King's when asked.
    std::vector<TypedId> own;
    for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) own.push_back(*n->value->GetTypedId());
    for (const TypedId& id : own)
      if (auto* army = dynamic_cast<LandUnit*>(FindObject(id)); army && armies.Contains(army))
        OfferArmyToGenerals(army);
  } else if (kind == ResourceRequest::kFleets) {
    // Fleets are copied by id for the same reason as the armies, and those not available to the AI
    // or due for deletion are left out beforehand.
    std::vector<TypedId> own;
    for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsAvailableToAI() && !n->value->deleteRequested)
        own.push_back(*n->value->GetTypedId());
    for (const TypedId& id : own)
      if (auto* fleet = dynamic_cast<NavalUnit*>(dynamic_cast<Unit*>(FindObject(id))); fleet && fleets.Contains(fleet))
        PassFleetToAdmiral(fleet);
  }
}

void King::DeleteDeadRequests(int kind) {
  List<ResourceRequest*>& queue = requestQueues[kind];
  for (ListNode<ResourceRequest*>* n = queue.GetHead(); n;) {
    ListNode<ResourceRequest*>* next = n->next;
    ResourceRequest* request = n->value;
    if (!request || request->IsSatisfied() || !request->requester) {
      queue.RemoveNode(n);
      if (request) request->DropRequester();
      delete request;
    }
    n = next;
  }
}

// ---- Country values

void King::SetCountryValue(uint32_t index, float value) {
  // Overwrites an existing entry, so a country has one value and GetCountryValue's first match is
  // the current one.
  for (CountryValue& entry : countryValues)
    if (entry.country == index) {
      entry.value = value;
      return;
    }
  countryValues.push_back({index, value});
}

void King::RemoveCountryValue(uint32_t index) {
  std::erase_if(countryValues, [index](const CountryValue& entry) { return entry.country == index; });
}

float King::GetCountryValue(uint32_t index) const {
  for (const CountryValue& entry : countryValues)
    if (entry.country == index) return entry.value;
  // Stands for no entry, so a stored value of -1 could not be told apart from a missing one.
  return -1.0f;
}
