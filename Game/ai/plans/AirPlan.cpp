#include "ai/plans/AirPlan.h"

#include "core/GameDate.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"

void AirPlan::SetTaskForce(const AirTaskForce& record, AirBase* base) {
  taskForce = record;
  airBase = base;
}

void AirPlan::RefreshTaskForce() { taskForce = AirTaskForce(taskForce.GetUnit()); }

bool AirPlan::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  AddUnit(air);
  return true;
}

AirUnit* AirPlan::GetFirstUnit() const {
  for (const ListNode<AirUnit*>* n = airUnits.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return n->value;
  return nullptr;
}

int32_t AirPlan::GetWingCount() const {
  const AirUnit* unit = GetFirstUnit();
  return unit ? static_cast<int32_t>(unit->divisions.GetCount()) : 0;
}

void AirPlan::ReturnToBase() {
  AirUnit* unit = GetFirstUnit();
  if (!unit || !airBase) return;
  constexpr uint32_t kRebase = 2;
  unit->mission.IssueOrder(unit, kRebase, airBase->province, 0.0f, 1, 1, GameDate(), GameDate(), 1);
}
