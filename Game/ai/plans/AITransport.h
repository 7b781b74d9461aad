#pragma once
// The plan that carries one army to a province across the sea: it marches the army to the
// coast, asks the King for ships, sails them to the embarkation point, loads the army, sails
// to the unload point and lands it. All its orders are events.
#include <cstdint>
#include <memory>

#include "ai/plans/MilitaryPlan.h"
#include "core/List.h"

class Country;
class TransportPath;

// The transport ships of all the country's fleets.
int32_t CountCountryTransports(const Country* country);

class AITransport : public MilitaryPlan {
 public:
  explicit AITransport(CAIAgent* owner);
  ~AITransport() override;

  int GetPlanType() const override { return 6; }
  void NotifyTick(int param) override;
  void NotifyArmyArrived(LandUnit* army) override;
  void NotifyFleetArrived(NavalUnit* fleet) override;
  void Finish() override;
  void Cancel() override;
  bool HasArmyWork() const override { return true; }
  bool HasFleetWork() const override { return true; }
  List<LandUnit*>* GetArmies() override { return &armies; }
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override;
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override { fleets.Remove(fleet); }

  // Priority 1.0 with a path found, -1.0 when the country lacks the transport ships, the army
  // aboard a fleet of another agent, or no path leads to the target.
  void Init(LandUnit* army, int targetProvince);
  void Start(LandUnit* army);
  TransportPath* GetPath() const { return path.get(); }
  Province* GetWaypoint() const { return waypoint; }
  bool IsLoading() const { return loading != 0; }

 private:
  void LoadArmy();
  void MoveToUnloadPoint();
  void StartUnloading();
  void ScheduleNext(int spread, int least);
  // The plan's fleets that still exist, in list order.
  void OrderFleetsTo(uint32_t province);

  int targetId = 0;
  List<LandUnit*> armies;   // not owned
  List<NavalUnit*> fleets;  // not owned
  std::unique_ptr<TransportPath> path;
  Province* waypoint = nullptr;
  uint8_t loading = 1;
};
