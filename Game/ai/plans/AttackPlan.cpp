#include "ai/plans/AttackPlan.h"

void AIAttack::NotifyTick(int param) { (void)param; }
void AIAttack::NotifyPeace(Country* a, Country* b) {
  (void)a;
  (void)b;
}
void AIAttack::Deactivate() { CAIAgent::Deactivate(); }
void AIAttack::Activate() { MilitaryPlan::Activate(); }
bool AIAttack::Review() { return false; }
float AIAttack::GetRequiredPower() { return 1.0f; }
float AIAttack::UpdatePower() { return currentPower; }
float AIAttack::GetOwnPower() { return 0.0f; }
float AIAttack::ComputeWantedPower() { return wantedPower; }
Province* AIAttack::ChooseGatheringProvince(Unit* unit) {
  (void)unit;
  return target;
}
bool AIAttack::IsReady() { return true; }
bool AIAttack::IsTargetSecured() { return false; }
void AIAttack::Engage() { engaged = 1; }
void AIAttack::UpdateState() {}
int AIAttack::CountEnemyDivisions(const Province* province) const {
  (void)province;
  return 0;
}
