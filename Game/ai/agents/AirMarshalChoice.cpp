// The air marshal's choice of plans and its view of threatened bases.
#include "ai/agents/AirMarshal.h"
#include "ai/plans/AirPlan.h"
#include "military/Unit.h"

AirPlan* AirMarshal::FindBestPlan(AirTaskForce& taskForce) {
  const AirUnit* unit = taskForce.GetUnit();
  AirPlan* mission = unit && !unit->divisions.IsEmpty() ? CreateMissionPlan(taskForce) : nullptr;
  AirPlan* base = CreateBasePlan(taskForce);
  if (!mission) return base;
  if (!base) return mission;
  // A tie goes to the base plan.
  if (mission->Evaluate() > base->Evaluate()) {
    delete base;
    return mission;
  }
  delete mission;
  return base;
}

// PENDING(air plans): the threat to each air base.
void AirMarshal::AssessAirBases() {}

// PENDING(air plans): mission prototypes valued at the bases and sampled targets.
AirPlan* AirMarshal::CreateMissionPlan(AirTaskForce&) { return nullptr; }

// PENDING(air plans): idle, reorganising and airborne prototypes valued at the bases.
AirPlan* AirMarshal::CreateBasePlan(AirTaskForce&) { return nullptr; }
