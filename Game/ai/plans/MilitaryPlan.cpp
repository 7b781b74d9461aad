/*
 * Sets a plan's target after resetting its priority, and reports the target's id.
 */
#include "ai/plans/MilitaryPlan.h"

#include "world/Province.h"

void MilitaryPlan::SetTarget(Province* province, Area* area) {
  (void)area;
  ResetPriority();
  target = province;
}

int MilitaryPlan::GetTargetId() const { return target ? static_cast<int>(target->GetId()) : 0; }
