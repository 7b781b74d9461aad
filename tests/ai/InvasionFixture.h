#pragma once
// ThreeCountryMap at war with a coast: sea 10 washes the computer's port 1 and the player's
// province 5; the player's island 9 lies in sea 10 alone. Plans are probes that let a test set
// the state the ticks would have reached.
#include <memory>
#include <set>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/agents/Agent.h"
#include "ai/plans/InvasionPlan.h"
#include "core/Identity.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "military/DivisionTypes.h"
#include "support/RecordingSink.h"

class InvasionProbe : public AIInvasion {
 public:
  using AIInvasion::AIInvasion;
  void Set(uint32_t newState, Province* gathering, float wanted, float current) {
    state = newState;
    gatheringProvince = gathering;
    wantedPower = wanted;
    currentPower = current;
  }
  void Aim(Province* p) { target = p; }
};

class InvasionFixture : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    computer->relations.Get(6).war = player->relations.Get(4).war = 1;
    Land(9, player);
    GetProvince(10)->terrain = kTerrainOcean;
    for (uint32_t id : {1u, 5u, 9u}) Connect(id, 10);
    GetProvince(1)->CreatePort();
    for (uint32_t id : {5u, 9u}) GetProvince(id)->beaches = 1;
  }
  void TearDown() override {
    candidate.reset();
    // Ended plans (and their sea transports) were dismissed and wait for kill events that are
    // never run here: they are deleted as the event processor would.
    for (InvasionProbe* plan : running)
      if (plan->IsActive()) plan->Cancel();
    std::set<CAIAgent*> killed(running.begin(), running.end());
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_KILL)
        if (auto* agent = dynamic_cast<CAIAgent*>(FindReceiver(e->GetReceiver()))) killed.insert(agent);
    });
    for (CAIAgent* agent : killed) delete agent;
    general.reset();
    ThreeCountryMap::TearDown();
  }
  // A running plan aimed at the province, run by an agent as a General runs it.
  InvasionProbe* Running(uint32_t targetId) {
    if (!general) general = std::make_unique<Agent>(king);
    auto* plan = new InvasionProbe(king);
    plan->SetParent(general.get());
    general->AddChild(plan);
    plan->Aim(GetProvince(targetId));
    plan->Activate();
    running.push_back(plan);
    return plan;
  }
  // An unattached candidate, as a General keeps one.
  InvasionProbe* Candidate() {
    candidate = std::make_unique<InvasionProbe>(king);
    return candidate.get();
  }
  NavalUnit* Transports(int ships) {
    auto* fleet = new NavalUnit(kNullId, computer);
    for (int i = 0; i < ships; ++i) {
      auto* d = new Ship(kNullId, computer);
      d->type = kTransport;
      d->unit = fleet;
      fleet->divisions.AddTail(d);
    }
    fleet->PlaceIn(10);
    computer->units.AddTail(fleet);
    return fleet;
  }
  InvasionPrefs& Prefs() { return computer->ai_preferences->invasion; }

  // The province the last move order of the unit leads to; 0 without one.
  static uint32_t LastStep(const RecordingSink& sink, const Unit* unit) {
    uint32_t step = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_UNITMOVE_ADD_DEST && e.Id(14) == *unit->GetTypedId()) step = e.At<uint16_t>(20);
    return step;
  }

  std::unique_ptr<Agent> general;
  std::unique_ptr<InvasionProbe> candidate;
  std::vector<InvasionProbe*> running;
};
