/*
 * Ties an air unit to one base for the life of a plan and supplies the steps the kinds share.
 * SetTaskForce names the unit and base before Activate, which enters the plan at the base and
 * starts the hourly ticks. Each tick opens with BeginTick, then ReachBase brings the unit in, and
 * Deactivate leaves the base and hands the units to the parent. The idle kind stops at arrival,
 * while the reorganising kind goes on to split its unit by planned task force.
 */
#include "ai/plans/AirPlan.h"

#include "ai/plans/AirPlanRules.h"
#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

void AirPlan::SetTaskForce(const AirTaskForce& record, AirBase* base) {
  taskForce = record;
  airBase = base;
}

// Builds the record again from the same unit, so nothing worked out under the former types is
// kept.
void AirPlan::RefreshTaskForce() { taskForce = AirTaskForce(taskForce.GetUnit()); }

bool AirPlan::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  AddUnit(air);
  return true;
}

// Passes over null entries and those marked deleted, whereas BeginTick looks at the head entry
// alone.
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
  unit->mission.IssueOrder(unit, MISSION_REBASE, airBase->province, 0.0f, 1, 1, GameDate(), GameDate(), 1);
}

void AirPlan::Deactivate() {
  if (airBase) airBase->RemovePlan(this);
  // The parent adopts each unit, which takes it out of the list; one it refuses is let go.
  while (ListNode<AirUnit*>* n = airUnits.GetHead()) {
    // Each pass must take the head out or the loop would not end. Adoption normally does so; a
    // null entry, a missing parent, a refusal or a head still in place falls through to
    // RemoveNode. The unit is read first because its node may be gone after the handover.
    AirUnit* unit = n->value;
    if (!unit || !parent || !HandOverUnit(parent, unit) || airUnits.GetHead() == n) airUnits.RemoveNode(n);
  }
  CAIPlan::Deactivate();
}

void AirPlan::Activate() {
  if (airBase) {
    airBase->AddPlan(this);
    // The base's province by the location it carries, when it holds this very base there.
    if (Province* home = ::GetProvince(airBase->province); home && home->GetImprovement(kAirBase) == airBase)
      MarkNamedByProvince(airBase->province);
    else
      MarkNamedByAnyProvince();
  }
  // Set even without a base: BeginTick then finds no base province and cancels the plan.
  ScheduleTickHours(1, 0);
  CAIPlan::Activate();
}

Province* AirPlan::GetBaseProvince() const { return airBase ? ::GetProvince(airBase->province) : nullptr; }

// Measured from where the unit stands now. A missing unit, base or province gives 1.0, which
// leaves the plan's worth unscaled.
float AirPlan::GetProximity() const {
  const Province* base = GetBaseProvince();
  const AirUnit* unit = const_cast<AirTaskForce&>(taskForce).GetUnit();
  const Province* at = unit ? ::GetProvince(unit->location) : nullptr;
  if (!base || !at) return 1.0f;
  return AirPlanRules::GetProximity(AirPlanRules::GetMapDistance(*base, *at));
}

float AirPlan::GetPlanLoad() const { return airBase ? static_cast<float>(airBase->GetPlanLoad()) : 0.0f; }

// A unit can belong to the base while standing elsewhere. Mission plans accept that and pass
// false; idling and reorganising pass true and wait until it is there.
bool AirPlan::IsUnitAtBase(const AirUnit* unit, bool inProvince) const {
  if (!unit || !airBase || unit->GetAirBase() != airBase) return false;
  return !inProvince || unit->location == airBase->province;
}

bool AirPlan::ReachBase(uint32_t& state, bool inProvince) {
  if (IsUnitAtBase(GetFirstUnit(), inProvince)) return true;
  // The order is given once, on leaving state 0. Later ticks come in with state 1 and only test
  // for arrival.
  if (state == 0) {
    ReturnToBase();
    state = 1;
  }
  return false;
}

AirUnit* AirPlan::BeginTick() {
  if (airUnits.IsEmpty()) {
    Cancel();
    return nullptr;
  }
  // A null first entry could never be commanded again: the plan ends rather than hold on.
  AirUnit* unit = airUnits.GetHead()->value;
  if (!unit) {
    Cancel();
    return nullptr;
  }
  // Tested before the pending plan, so a unit in battle keeps this plan until the fight is over,
  // even when another is waiting to replace it.
  if (unit->IsInCombat()) {
    ScheduleTickHours(1, 0);
    return nullptr;
  }
  if (unit->GetPendingPlan()) {
    Cancel();
    return nullptr;
  }
  const Province* base = GetBaseProvince();
  Country* controller = base ? base->controller : nullptr;
  // The base must be held by the unit's owner or by a country whose flag 37 is set for that owner.
  // A base that passes to anyone else ends the plan at the next tick.
  const bool welcome = controller == unit->owner ||
                       (controller && unit->owner && controller->GetRelationFlag37(unit->owner->GetIndex()));
  if (!base || !welcome) {
    Cancel();
    return nullptr;
  }
  return unit;
}

// The caller keeps the result in a local, so the sample lives until the tick returns. It is opened
// before BeginTick and so has to check for an empty list itself.
std::optional<ProfileSample> AirPlan::OpenTickSample(int32_t tag) const {
  const AirUnit* unit = airUnits.IsEmpty() ? nullptr : airUnits.GetHead()->value;
  if (!unit) return std::nullopt;
  return std::optional<ProfileSample>(std::in_place, tag, unit, unit->owner);
}

void AirPlan::LogBaseValue(float value) const {
  const Province* base = GetBaseProvince();
  AILog("Plan: %s\tAirbase: %s\tValue: %0.2f", GetName(), base ? base->GetName() : "", static_cast<double>(value));
}

// ---- Idle

void AirIdlePlan::Activate() {
  state = 0;
  AirPlan::Activate();
}

float AirIdlePlan::Evaluate() {
  return AirPlanRules::GetIdleValue(GetPlanLoad(), GetProximity());
}

// After arrival nothing more is ordered. The ticks go on so that BeginTick can still end the plan
// when the base or the unit is lost.
void AirIdlePlan::NotifyTick(int param) {
  (void)param;
  AirUnit* unit = BeginTick();
  if (!unit) return;
  switch (state) {
    case 0:
    case 1:
      if (ReachBase(state, true)) state = 2;
      break;
    default:
      break;
  }
  ScheduleTickHours(1, 0);
}

// ---- Reorganise

void AirReorganizePlan::Activate() {
  state = 0;
  AirPlan::Activate();
}

float AirReorganizePlan::Evaluate() {
  AirUnit* unit = taskForce.GetUnit();
  if (unit && !unit->divisions.IsEmpty()) {
    Division* first = unit->divisions.GetHead()->value;
    AirWing* wing = first && first->IsAirWing() ? static_cast<AirWing*>(first) : nullptr;
    if (!wing) return 0.0f;
    PlannedTaskForce* planned = wing->GetPlannedTaskForce();
    if (!planned) return 0.0f;
    // Only the first wing is asked. If its planned task force has a home unit at another base,
    // reorganising here is worth 0, which leaves that base as the place to do it. With no home
    // unit yet, any base will do.
    if (Unit* home = planned->FindHomeUnit(); home && home->AsAirUnit() && home->AsAirUnit()->GetAirBase() != airBase)
      return 0.0f;
  }
  return AirPlanRules::GetReorganizeValue(taskForce.GetPotentialValue(), taskForce.GetValue(),
                                          GetPlanLoad(), GetProximity());
}

void AirReorganizePlan::NotifyTick(int param) {
  (void)param;
  const std::optional<ProfileSample> sample = OpenTickSample(1238);
  AirUnit* unit = BeginTick();
  if (!unit) return;
  switch (state) {
    case 0:
    case 1:
      if (ReachBase(state, true)) {
        Reorganize();
        state = 4;
      }
      break;
    case 2:
      Reorganize();
      state = 4;
      break;
    case 4: {
      // A new record each hour, so the test sees the wings the unit has now. The plan ends once
      // they are homogeneous.
      AirTaskForce record(unit);
      if (record.IsHomogeneous()) {
        Cancel();
        ScheduleTickHours(1, 0);
        return;
      }
      for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next) {
        Division* d = n->value;
        if (d && d->IsAirWing())
          if (PlannedTaskForce* planned = static_cast<AirWing*>(d)->GetPlannedTaskForce()) planned->FindHomeUnit();
      }
      break;
    }
    default:
      break;
  }
  ScheduleTickHours(1, 0);
}

// Take a unit with wings A, B and C, where A's home is this unit, B's home is another unit in the
// same province and C has none. A stays, B joins its home and C gets a new unit. A wing without a
// planned task force stays too.
void AirReorganizePlan::Reorganize() {
  AirUnit* unit = taskForce.GetUnit();
  if (!unit || !country) return;
  // Moving divisions changes the unit's list: walk a copy.
  List<Division*> copy;
  for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next) copy.AddTail(n->value);
  for (ListNode<Division*>* n = copy.GetHead(); n; n = n->next) {
    Division* d = n->value;
    if (!d || !d->IsAirWing()) continue;
    PlannedTaskForce* planned = static_cast<AirWing*>(d)->GetPlannedTaskForce();
    if (!planned) continue;
    Unit* home = planned->FindHomeUnit();
    if (home && home->location == unit->location) {
      if (home != unit) PostAddDivisionToUnit(*country->GetTypedId(), home, d);
      continue;
    }
    // The id is made first so that the unit can be looked up right after the request. If no air
    // unit is found under it, the wing stays where it is.
    const TypedId id = NewTypedId();
    country->PostCreateAir(id, unit->location, TypedId(), "");
    Unit* created = dynamic_cast<Unit*>(FindObject(id));
    AirUnit* fresh = created ? created->AsAirUnit() : nullptr;
    if (!fresh) continue;
    PostAddDivisionToUnit(*country->GetTypedId(), fresh, d);
    auto* plan = new AirReorganizePlan(GetOwner());
    AirBase* base = fresh->GetAirBase() ? fresh->GetAirBase() : airBase;
    plan->SetTaskForce(AirTaskForce(fresh), base);
    delete fresh->GetPendingPlan();
    fresh->SetPendingPlan(plan);
    if (parent) HandOverUnit(parent, fresh);
  }
  // Every wing may have moved out, and an empty unit is disbanded.
  if (unit->divisions.IsEmpty()) PostDisbandUnitRequest(unit);
}
