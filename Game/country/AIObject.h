#pragma once
// What the model's state knows of a computer opponent's agent: an identified receiver woken by
// its tick event and told the happenings the router publishes. Units, provinces and air bases
// hold agents only as this type; the agents themselves live above the state.
#include <cstdint>

#include "core/Identity.h"

class AirUnit;
class Combat;
class Country;
class LandUnit;
class NavalUnit;
class Province;
class Unit;

class AIObject : public IdentifiedObject {
 public:
  AIObject() = default;
  ~AIObject() override = default;

  // The tick event calls NotifyTick with its value while the object is active; every tick is
  // consumed. Any other event is not handled.
  int HandleEvent(CKQEvent* event) override;
  virtual bool IsActive() const { return true; }
  virtual void NotifyTick(int param) { (void)param; }

  // The router's notices, one per kind of happening.
  virtual void NotifyArmyArrived(LandUnit*) {}
  virtual void NotifyFleetArrived(NavalUnit*) {}
  virtual void NotifyArmyStopped(LandUnit*) {}
  virtual void NotifyFleetStopped(NavalUnit*) {}
  virtual void NotifyArmyFinished(LandUnit*) {}
  virtual void NotifyFleetFinished(NavalUnit*) {}
  virtual void NotifyArmyDeleted(LandUnit*) {}
  virtual void NotifyFleetDeleted(NavalUnit*) {}
  virtual void NotifyAirArrived(AirUnit*) {}
  virtual void NotifyAirStopped(AirUnit*) {}
  virtual void NotifyAirFinished(AirUnit*) {}
  virtual void NotifyAirDeleted(AirUnit*) {}
  virtual void NotifyArmySpare(LandUnit*) {}
  virtual void NotifyFleetSpare(NavalUnit*) {}
  virtual void NotifyAirSpare(AirUnit*) {}
  virtual void NotifyArmyCombatStarted(LandUnit*) {}
  virtual void NotifyFleetCombatStarted(NavalUnit*) {}
  virtual void NotifyAirCombatStarted(AirUnit*) {}
  virtual void NotifyArmyCombatEnded(LandUnit*) {}
  virtual void NotifyFleetCombatEnded(NavalUnit*) {}
  virtual void NotifyAirCombatEnded(AirUnit*) {}
  virtual void NotifyCombatOutcome(Unit*, Combat*, int outcome) { (void)outcome; }
  virtual void NotifySpareFour(uint32_t, uint32_t, uint32_t, uint32_t) {}
  virtual void NotifyProvinceControlChanged(Country*, Province*) {}
  virtual void NotifyProvinceOwnerChanged(Country* previousOwner, Province*) { (void)previousOwner; }
  virtual void NotifyRevolt(Province*) {}
  virtual void NotifyConvoyAttacked(Country* convoyOwner, Province*) { (void)convoyOwner; }
  virtual void NotifySpareA(uint32_t, uint32_t) {}
  virtual void NotifyPeace(Country*, Country*) {}
  virtual void NotifyWar(Country*, Country*) {}
  virtual void NotifyJoinedAlliance(uint32_t, uint32_t) {}
  virtual void NotifySpareB(uint32_t, uint32_t) {}
  virtual void NotifySpareC(uint32_t, uint32_t) {}
  virtual void NotifySpareD(uint32_t, uint32_t) {}
  virtual void NotifySpareE(uint32_t, uint32_t) {}
  virtual void NotifySpareF(uint32_t, uint32_t) {}
  virtual void NotifyLeaderActivated(Country*, int leaderCategory) { (void)leaderCategory; }
  // Told to a country's top agent on the machine with authority when one of its research
  // projects is completed.
  virtual void NotifyResearchCompleted() {}

  // What the state asks of the agent that commands or watches a unit. An offer of a unit is
  // refused unless the agent keeps a group of its kind; a release tells it the unit has gone.
  virtual bool ReceiveArmy(LandUnit*) { return false; }
  virtual void ReleaseArmy(LandUnit*) {}
  virtual bool ReceiveAir(AirUnit*) { return false; }
  virtual void ReleaseAir(AirUnit*) {}
  virtual bool ReceiveFleet(NavalUnit*) { return false; }
  virtual void ReleaseFleet(NavalUnit*) {}
  // The offer and the release by the unit's kind: army, air unit or fleet.
  bool ReceiveUnit(Unit* unit);
  void ReleaseUnit(Unit* unit);
  // Drops the unit from the units it watches; the unit's own list is not touched.
  virtual void UnwatchUnit(Unit*) {}
  // Asked of a unit's agent in battle: true when it wants its side to pull out.
  virtual bool Review() { return false; }
  // The wings of the air unit an air plan commands; 0 for anything else.
  virtual int32_t GetAirWingCount() const { return 0; }

 private:
  friend class AIEventRouter;
  // The router's live entries of this agent: most agents (plans) never subscribe, and the end
  // of one that has none left need not walk every kind's list.
  uint32_t routerEntries = 0;
};
