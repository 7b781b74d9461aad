/*
 * Turns each overridden notification into a small comparable record appended to one list, so a
 * test can check which notices came, in what order and with which arguments. Unit notices go
 * through one private helper and keep the pointer; notices about countries and provinces go
 * through another, which first reduces them to plain numbers.
 */
#pragma once
// An agent as the state sees it (AIObject) that keeps every notice the router gives it, for the
// kinds it subscribed to; it leaves the router when it goes.
#include <initializer_list>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "world/Province.h"

// Equality compares all four fields, the unit by address and not by content. The pointer is not
// owned and may outlive its unit after a deletion notice, so compare it but don't dereference it
// then.
struct HeardNotice {
  uint32_t kind = 0;
  const Unit* unit = nullptr;
  uint32_t first = 0;
  uint32_t second = 0;
  bool operator==(const HeardNotice&) const = default;
};

class RecordingAgent : public AIObject {
 public:
  // An empty list subscribes to nothing; the notices can still be called directly.
  explicit RecordingAgent(std::initializer_list<int> kinds = {}, bool atFront = false) {
    for (int kind : kinds) AIEventRouter::Subscribe(kind, this, atFront);
  }
  // Without this the router would be left holding a pointer to a destroyed agent.
  ~RecordingAgent() override { AIEventRouter::Forget(this); }

  std::vector<HeardNotice> heard;

  void NotifyArmyArrived(LandUnit* u) override { Keep(0, u); }
  void NotifyFleetArrived(NavalUnit* u) override { Keep(1, u); }
  void NotifyAirArrived(AirUnit* u) override { Keep(2, u); }
  void NotifyArmyStopped(LandUnit* u) override { Keep(3, u); }
  void NotifyFleetStopped(NavalUnit* u) override { Keep(4, u); }
  void NotifyAirStopped(AirUnit* u) override { Keep(5, u); }
  void NotifyArmyFinished(LandUnit* u) override { Keep(6, u); }
  void NotifyFleetFinished(NavalUnit* u) override { Keep(7, u); }
  void NotifyAirFinished(AirUnit* u) override { Keep(8, u); }
  void NotifyArmyDeleted(LandUnit* u) override { Keep(9, u); }
  void NotifyFleetDeleted(NavalUnit* u) override { Keep(10, u); }
  void NotifyAirDeleted(AirUnit* u) override { Keep(11, u); }
  void NotifyArmyCombatStarted(LandUnit* u) override { Keep(15, u); }
  void NotifyFleetCombatStarted(NavalUnit* u) override { Keep(16, u); }
  void NotifyAirCombatStarted(AirUnit* u) override { Keep(17, u); }
  void NotifyArmyCombatEnded(LandUnit* u) override { Keep(18, u); }
  void NotifyFleetCombatEnded(NavalUnit* u) override { Keep(19, u); }
  void NotifyAirCombatEnded(AirUnit* u) override { Keep(20, u); }
  // The combat itself is dropped; the outcome goes into first, a negative one wrapping to a large
  // unsigned value.
  void NotifyCombatOutcome(Unit* u, Combat*, int outcome) override {
    heard.push_back({21, u, static_cast<uint32_t>(outcome), 0});
  }
  void NotifyPeace(Country* a, Country* b) override { Values(22, Index(a), Index(b)); }
  void NotifyWar(Country* a, Country* b) override { Values(23, Index(a), Index(b)); }
  void NotifyProvinceControlChanged(Country* c, Province* p) override { Values(25, Index(c), Id(p)); }
  void NotifyProvinceOwnerChanged(Country* c, Province* p) override { Values(26, Index(c), Id(p)); }
  void NotifyRevolt(Province* p) override { Values(27, 0, Id(p)); }
  void NotifyJoinedAlliance(uint32_t a, uint32_t b) override { Values(29, a, b); }
  void NotifyLeaderActivated(Country* c, int category) override {
    Values(35, Index(c), static_cast<uint32_t>(category));
  }
  void NotifyConvoyAttacked(Country* c, Province* p) override { Values(36, Index(c), Id(p)); }

 private:
  void Keep(uint32_t kind, const Unit* u) { heard.push_back({kind, u, 0, 0}); }
  // War between countries of index 3 and 7 is kept as {23, nullptr, 3, 7}.
  void Values(uint32_t kind, uint32_t a, uint32_t b) { heard.push_back({kind, nullptr, a, b}); }
  // Null gives 0, so a record can't tell a missing country from one whose index is 0.
  static uint32_t Index(const Country* c) { return c ? c->GetIndex() : 0; }
  static uint32_t Id(const Province* p) { return p ? p->GetTypedId()->id : 0; }
};
