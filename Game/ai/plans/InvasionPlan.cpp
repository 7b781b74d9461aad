#include "ai/plans/InvasionPlan.h"

AIInvasion::~AIInvasion() = default;
void AIInvasion::NotifyTick(int param) { (void)param; }
void AIInvasion::NotifyArmyArrived(LandUnit* army) { (void)army; }
void AIInvasion::NotifyArmyCombatStarted(LandUnit* army) { (void)army; }
void AIInvasion::NotifyProvinceControlChanged(Country* c, Province* p) {
  (void)c;
  (void)p;
}
void AIInvasion::Deactivate() { AIAttack::Deactivate(); }
void AIInvasion::Activate() { AIAttack::Activate(); }
void AIInvasion::Finish() { MilitaryPlan::Finish(); }
void AIInvasion::Cancel() { MilitaryPlan::Cancel(); }
int AIInvasion::OrderUnitMove(Unit* unit, Province* p, int stopShort) {
  return CAIAgent::OrderUnitMove(unit, p, stopShort);
}
void AIInvasion::OnChildCanceled(CAIAgent* child) {
  ReleaseChild(child);
  childCanceled = 1;
}
bool AIInvasion::ReceiveArmy(LandUnit* army) {
  (void)army;
  return false;
}
void AIInvasion::ReleaseArmy(LandUnit* army) { armies.Remove(army); }
MilitaryPlan* AIInvasion::Clone(CAIAgent* owner) { return new AIInvasion(owner); }
void AIInvasion::SetTarget(Province* p, Area* area) { MilitaryPlan::SetTarget(p, area); }
float AIInvasion::ComputeWantedPower() { return wantedPower; }
Province* AIInvasion::ChooseGatheringProvince(Unit* unit) {
  (void)unit;
  return target;
}
bool AIInvasion::IsTargetSecured() { return false; }
bool AIInvasion::CanAdvanceInto(Province* p) {
  (void)p;
  return false;
}
void AIInvasion::RequestPower() {}
bool AIInvasion::IsLandRouteOpen(Unit* unit, Province* d) {
  (void)unit;
  (void)d;
  return false;
}
int AIInvasion::MoveOrShip(Unit* unit, Province* d) {
  (void)unit;
  (void)d;
  return 3;
}
King* AIInvasion::GetKing() { return nullptr; }
