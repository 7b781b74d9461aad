#include "ai/agents/King.h"

#include "ai/agents/CAIPlan.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/ScenarioHeader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "world/Province.h"

namespace {

constexpr int kRouterKinds[] = {AIEventRouter::kWarStarted, AIEventRouter::kPeace,
                                AIEventRouter::kProvinceOwnerChanged, AIEventRouter::kProvinceControlChanged};

}  // namespace

King::~King() {
  for (ListNode<Province*>* n = provinces.GetHead(); n; n = n->next)
    if (n->value && n->value->responsibleAgent == this) n->value->responsibleAgent = nullptr;
}

void King::Activate() {
  AdoptOrphanUnits();
  if (country)
    for (ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n; n = n->next)
      if (Province* p = n->deleted ? nullptr : GetProvince(n->value)) {
        provinces.AddTail(p);
        p->responsibleAgent = this;
      }
  CAIAgent::Activate();
  for (int kind : kRouterKinds) Subscribe(kind, false);
  ScheduleTickHours(1, 0);
}

void King::Deactivate() {
  for (int kind : kRouterKinds) Unsubscribe(kind);
  CAIAgent::Deactivate();
  if (country)
    for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
      if (n->value && n->value->GetAIAgent() == this) n->value->SetAIAgent(nullptr);
  armies.RemoveAll();
  fleets.RemoveAll();
  for (float& pool : pools) pool = 0.0f;
}

void King::NotifyTick(int) {
  TraceTick("king");
  if (IsActive()) AdoptOrphanUnits();
  // PENDING(king): the fronts, invasions, requests and the force pool.
  const bool hurry = (TheScenarioHeader && TheScenarioHeader->combat) || (country && country->IsAtWar());
  ScheduleTick(hurry ? 1 : platform::GameRand() % 7 + 1, 0);
}

void King::NotifyProvinceOwnerChanged(Country* previousOwner, Province* province) {
  if (!IsActive() || !province) return;
  if (province->owner && province->owner == country) {
    provinces.AddTail(province);
    province->responsibleAgent = this;
  } else if (previousOwner && previousOwner == country) {
    provinces.Remove(province);
    if (province->responsibleAgent == this) province->responsibleAgent = nullptr;
  }
}

void King::AddManpower(float amount) {
  pools[1] += amount;
  if (country && pools[1] > country->manpower + 0.0001f) pools[1] = country->manpower;
}

bool King::ReceiveArmy(LandUnit* army) {
  if (!army || army->ignoreEvents) return false;
  AddUnit(army);
  return true;
}

bool King::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  AddUnit(air);
  return true;
}

bool King::ReceiveFleet(NavalUnit* fleet) {
  if (!fleet) return false;
  AddUnit(fleet);
  return true;
}

void King::RemovePlan(CAIPlan* plan) {
  if (!plan) return;
  plan->requests.fill(nullptr);
}

void King::AdoptOrphanUnits() {
  if (!country) return;
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || unit->ignoreEvents || unit->GetAIAgent()) continue;
    AddUnit(unit);
  }
}
