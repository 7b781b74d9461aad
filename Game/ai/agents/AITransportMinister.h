#pragma once
// The King's sea-transport and invasion planner: it gathers each invasion's armies at their
// staging port, collects transports there, launches the landing, ships ordinary transports
// from coast to coast, and gives back what it cannot use. Pickup and staging records live for
// one update; their storage is kept.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/agents/CAIPlan.h"
#include "ai/agents/UnitRoster.h"

class Area;
class Country;

class AITransportMinister : public CAIPlan {
 public:
  struct PickupPoint {
    int32_t province = 0;
    int32_t transports = 0;
    int32_t divisions = 0;
  };
  struct StagingGroup {
    int32_t staging = 0;
    int32_t atStaging = 0;
    int32_t assigned = 0;
    int32_t inPort = 0;
    int32_t coming = 0;
    int32_t target = 0;
    NavalUnit* escort = nullptr;
  };

  explicit AITransportMinister(CAIAgent* owner) : CAIPlan(owner) {}

  int GetPlanType() const override { return 6; }
  bool IsMilitaryPlan() const override { return true; }
  bool IsTransportMinister() const override { return true; }
  const char* GetName() const override { return "TransportMinister"; }
  void Activate() override;
  void Deactivate() override;
  void NotifyTick(int param) override;
  void NotifyArmyArrived(LandUnit* army) override;
  void NotifyFleetArrived(NavalUnit* fleet) override;
  void OnChildFinished(CAIAgent*) override {}
  void OnChildCanceled(CAIAgent*) override {}
  bool HasArmyWork() const override { return true; }
  bool HasFleetWork() const override { return true; }
  List<LandUnit*>* GetArmies() override { return &armies; }
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override;
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override;

  void Update();
  bool CanTransport(LandUnit* army, int province);
  bool HasArmyTargeting(int province) const;
  bool HasArmyTargetingArea(const Area* area) const;
  int GetStagingGroupCount() const { return static_cast<int>(groups.size()); }
  bool IsStagingProvince(int province) const;
  void HandBackUnits();
  // A fleet of its own that no army of its waits for: idle, empty, in no battle and no escort,
  // while the minister has no army in its charge.
  bool CanSpareFleet(const NavalUnit* fleet) const;

  // The first open-sea neighbour outside the lake; 0 for a sea province or none.
  static int GetSeaZone(int province);
  static int GetArmyGoal(const LandUnit& army);
  // Gives the army back to the King (target, staging and invasion cleared).
  void Release(LandUnit* army);
  // A new fleet at the fleet's place takes n transports and n × escorts / transports of the
  // rest (computed before dividing, so a small share still takes its escorts).
  NavalUnit* SplitFleet(NavalUnit* fleet, int n);
  LandUnit* CreateArmy(uint32_t province, Country* controller);
  void LaunchInvasion(StagingGroup& group);
  int FindNavalBase(NavalUnit* fleet);
  int FindHomePort();
  bool ShouldReturnToBase(NavalUnit* fleet);

  const std::vector<StagingGroup>& GetStagingGroups() const { return groups; }
  const std::vector<PickupPoint>& GetPickupPoints() const { return pickups; }
  // The landing provinces held by an enemy army, gathered since the last update.
  const std::vector<int32_t>& GetContestedLandings() const { return hostileGoals; }

 private:
  void RunStagingGroup(StagingGroup& group);
  void AbortGroup(StagingGroup& group, const char* text);
  void RunArmyRequest(LandUnit* army);
  void Embark(LandUnit* army);
  int SendFleet(NavalUnit* fleet, int province);
  void MergeFleets(NavalUnit* fleet);
  PickupPoint& PickupAt(int province);
  bool IsEscort(const NavalUnit* fleet) const;
  bool ArmyMovingTo(int province, const LandUnit* except) const;
  void MoveDivisions(LandUnit* from, Unit* into, int keep);
  void Log(const std::string& text);

  std::vector<PickupPoint> pickups;
  std::vector<StagingGroup> groups;
  List<LandUnit*> armies;   // not owned
  List<NavalUnit*> fleets;  // not owned
  List<NavalUnit*> escorts; // not owned
  std::vector<int32_t> hostileGoals;
  NavalUnitRoster navalUnits;  // the update looks among them for fleets of its own outside its lists
};
