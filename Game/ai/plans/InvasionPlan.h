#pragma once
// The landing from the sea on one enemy coastal province: rated as a candidate by the General,
// cloned when accepted, it asks the King for divisions, gathers its armies in a port of their
// area, ships them across through sea-transport child plans when no land route is open, and
// finishes once the landing province is secure.
#include "ai/plans/AttackPlan.h"
#include "core/List.h"

class Area;
class King;
class LandUnit;
class Province;
class Unit;

class AIInvasion : public AIAttack {
 public:
  explicit AIInvasion(CAIAgent* owner) : AIAttack(owner) {}
  ~AIInvasion() override;

  int GetPlanType() const override { return 16; }
  void NotifyTick(int param) override;
  void NotifyArmyArrived(LandUnit* army) override;
  void NotifyArmyCombatStarted(LandUnit* army) override;
  void NotifyArmyCombatEnded(LandUnit*) override {}
  void NotifyProvinceControlChanged(Country* country, Province* province) override;
  void Deactivate() override;
  void Activate() override;
  void Finish() override;
  void Cancel() override;
  // Fleets as any agent's; armies and air units by land when a route is open, else by sea.
  int OrderUnitMove(Unit* unit, Province* target, int stopShort) override;
  // A failed sea transport cancels the invasion on its next tick.
  void OnChildCanceled(CAIAgent* child) override;
  bool HasArmyWork() const override { return IsActive(); }
  List<LandUnit*>* GetArmies() override { return &armies; }
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override;

  // A new candidate of the same kind for the owner, in its initial state.
  MilitaryPlan* Clone(CAIAgent* owner) override;
  // Rates the province as a landing: the priority, or -1.0 when it is no candidate.
  void SetTarget(Province* province, Area* area) override;

  float ComputeWantedPower() override;
  // A port of the army's area; the target itself without an army.
  Province* ChooseGatheringProvince(Unit* unit) override;
  bool IsTargetSecured() override;
  bool CanAdvanceInto(Province* province) override;
  bool ContinuesAfterSuccess() override { return false; }
  void RequestPower() override;
  List<LandUnit*>* GetUnits() override { return &armies; }

  // Whether the army can march to the destination: no test needed, or a land path through
  // provinces with infrastructure whose controllers let it pass.
  bool IsLandRouteOpen(Unit* unit, Province* destination);
  // The land move when the route is open and can be ordered, else the sea transport; the unit
  // actions' answer (0 ordered or started, 1 already there, 2 refused, 3 unit not usable).
  int MoveOrShip(Unit* unit, Province* destination);

  bool HasChildCanceled() const { return childCanceled != 0; }

 private:
  King* GetKing();

  List<LandUnit*> armies;  // not owned
  uint8_t childCanceled = 0;
};
