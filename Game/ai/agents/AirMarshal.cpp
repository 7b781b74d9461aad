#include "ai/agents/AirMarshal.h"

#include <vector>

#include "ai/agents/AITransportMinister.h"
#include "ai/agents/AIWorkStatistics.h"
#include "ai/agents/King.h"
#include "ai/plans/AirMissionPlan.h"
#include "ai/plans/AirPlan.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "core/Log.h"
#include "country/AirMarshalPrefs.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {

int32_t g_liveMarshals = 0;

// Days since year 0, hours left out.
int DayNumber(const GameDate& date) { return date.day + 30 * (date.month + 12 * date.year); }

// A unit's current and pending plans are only ever set to air plans (StartPlan, Replan, the
// reorganising split), and a deleted agent is cleared from every unit: no cast by name needed.
AirPlan* PlanOf(AIObject* object) { return static_cast<AirPlan*>(object); }

bool HasDivisions(const Unit& unit) { return !unit.divisions.IsEmpty(); }

}  // namespace

AirMarshal::AirMarshal(CAIAgent* king) : CAIMinister(king) { ++g_liveMarshals; }

AirMarshal::~AirMarshal() {
  for (ListNode<AirborneRequest*>* n = airborneRequests.GetHead(); n; n = n->next) delete n->value;
  for (ListNode<ProvinceBonus*>* n = airSupremacyBonuses.GetHead(); n; n = n->next) delete n->value;
  for (ListNode<ProvinceBonus*>* n = navalStrikeBonuses.GetHead(); n; n = n->next) delete n->value;
  // The count of reserved strikes is program-wide: the game that made it is over once no
  // marshal is left.
  if (--g_liveMarshals == 0) AirNukeStrikePlan::ResetReservedNukeCount();
}

// ---- Life cycle

void AirMarshal::Activate() {
  optimiser = std::make_unique<AirOobOptimiser>(country);
  quietOptimiserChanges = 0;
  optimiser->Compute(country);
  CAIAgent::Activate();
  ScheduleTickHours(1, 0);
}

void AirMarshal::Deactivate() {
  optimiser.reset();
  quietOptimiserChanges = 0;
  for (ListNode<AirborneRequest*>* n = airborneRequests.GetHead(); n; n = n->next) {
    if (!n->value) continue;
    if (n->value->plan) SendRequestPlanHome(n->value->plan);
    delete n->value;
  }
  airborneRequests.RemoveAll();
  for (ListNode<ProvinceBonus*>* n = airSupremacyBonuses.GetHead(); n; n = n->next) delete n->value;
  airSupremacyBonuses.RemoveAll();
  for (ListNode<ProvinceBonus*>* n = navalStrikeBonuses.GetHead(); n; n = n->next) delete n->value;
  navalStrikeBonuses.RemoveAll();
  bonusRecords = 0;
  std::vector<CAIAgent*> plans;
  for (ListNode<CAIAgent*>* n = children.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) plans.push_back(n->value);
  for (CAIAgent* plan : plans) RemoveChild(plan);
  CAIAgent::Deactivate();
  for (CAIAgent* plan : plans) {
    if (plan->IsActive()) plan->Cancel();
    delete plan;
  }
  DropWaitingPlans();
}

void AirMarshal::DropWaitingPlans() {
  if (!country) return;
  // A waiting plan names the King as its owner: a marshal started later must not start it.
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next) {
    AirUnit* air = !n->deleted && n->value ? n->value->AsAirUnit() : nullptr;
    if (!air || !air->GetPendingPlan()) continue;
    AIObject* waiting = air->GetPendingPlan();
    air->SetPendingPlan(nullptr);
    delete waiting;
  }
}

bool AirMarshal::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  AddUnit(air);
  return true;
}

// ---- The tick

void AirMarshal::NotifyTick(int) {
  ProfileSample sample(264, nullptr, country);
  TraceTick("airmarshal");
  if (!country) return;
  // Under a player's military control the marshal gives no orders but keeps its hour, so it
  // takes up the air force again once control comes back.
  if (country->IsUnderPlayerMilitaryControl()) {
    ScheduleTickHours(1, 0);
    return;
  }
  UpdateAirOob();
  if (firstTick) {
    ScheduleTickHours(1, 0);
    firstTick = 0;
    return;
  }
  AssessAirBases();
  // Most countries have no air unit at all: nothing to take over, value or re-plan.
  const bool anyAir = HasAirUnits();
  if (anyAir) TakeOverKingsAirUnits();
  // Most marshals hold no unit of their own between hours: nothing to deploy, nothing to lock.
  const bool holding = !airUnits.IsEmpty();
  if (holding) airUnits.Lock();
  if (holding || anyAir || MayValueMissions()) UpdateProvinceTables();
  if (holding) {
    Deploy();
    airUnits.Unlock();
  }
  // Deploying gives no orders: the country's list is as it was.
  if (anyAir) Replan();
  // Every marshal's every hour: the line is made only for a listener.
  if (IsAILogHeard()) AILog("AirMarshal::NotifyTick for %s used %d ticks.", country->GetName(), 0);
  ScheduleTickHours(1, 0);
}

bool AirMarshal::HasAirUnits() {
  const uint64_t version = country->units.GetVersion();
  if (version == emptyUnitsVersion) return false;
  const bool any = !roster.Of(*country).empty();
  emptyUnitsVersion = any ? 0 : version;
  return any;
}

void AirMarshal::TakeOverKingsAirUnits() {
  // Taking a unit over changes no country's list of units.
  for (AirUnit* air : roster.Of(*country)) {
    const AIObject* held = air->GetAIAgent();
    // Held by the marshal or by the plan it started for the unit: no King.
    if (held == this || (held && held == air->GetCurrentPlan())) continue;
    const auto* agent = dynamic_cast<const CAIAgent*>(held);
    if (agent && agent->IsKing()) ReceiveAir(air);
  }
}

void AirMarshal::StartPlan(AirPlan* plan, AirUnit* unit) {
  plan->LogValue();
  plan->SetParent(this);
  plan->Activate();
  AddChild(plan);
  plan->ReceiveAir(unit);
  unit->SetPendingPlan(nullptr);
  unit->SetCurrentPlan(plan);
}

void AirMarshal::Deploy() {
  for (ListNode<AirUnit*>* n = airUnits.GetHead(); n; n = n->next) {
    AirUnit* unit = n->deleted ? nullptr : n->value;
    if (!unit || !HasDivisions(*unit) || unit->IsBusy()) continue;
    AirTaskForce taskForce(unit);
    const int id = static_cast<int>(unit->GetTypedId()->id);
    AirPlan* plan = PlanOf(unit->GetPendingPlan());
    if (plan) {
      AILog("AirMarshal sets a precalculated optimal plan for (%d:%s):", id, unit->GetName());
    } else {
      plan = FindBestPlan(taskForce);
      if (!plan) {
        AILog("AirMarshal UNABLE TO DEPLOY (%d:%s):", id, unit->GetName());
        continue;
      }
      AILog("AirMarshal sets a new optimal plan for (%d:%s):", id, unit->GetName());
    }
    StartPlan(plan, unit);
  }
}

int32_t AirMarshal::GetUsualInterval(const AirPlan& plan) {
  return plan.GetPlanType() == kIdlePlanType ? kIdleInterval : kDefaultInterval;
}

int32_t AirMarshal::GetReplanInterval(const AirUnit& unit) {
  AirPlan* plan = PlanOf(unit.GetCurrentPlan());
  if (!plan) return kDefaultInterval;
  return plan->Evaluate() < 10.0f ? kWeakInterval : GetUsualInterval(*plan);
}

bool AirMarshal::IsReplanDue(const GameDate& date, uint32_t unitId, int32_t interval) {
  if (interval <= 0) return true;
  const uint32_t hours = static_cast<uint32_t>(date.ToHours()) + unitId;
  return hours % static_cast<uint32_t>(interval) == 0;
}

bool AirMarshal::IsReplanDue(const GameDate& date, AirUnit& unit) {
  const uint32_t unitId = unit.GetTypedId()->id;
  AirPlan* plan = PlanOf(unit.GetCurrentPlan());
  if (!plan) return IsReplanDue(date, unitId, kDefaultInterval);
  const int32_t usual = GetUsualInterval(*plan);
  // A weak plan's interval divides the default one and is a multiple of the idle one: on
  // most hours both give the same answer and the plan's worth is not needed.
  const bool usualDue = IsReplanDue(date, unitId, usual);
  if (usualDue == IsReplanDue(date, unitId, kWeakInterval)) {
    plan->SkipEvaluate(unit);
    return usualDue;
  }
  return IsReplanDue(date, unitId, plan->Evaluate() < 10.0f ? kWeakInterval : usual);
}

void AirMarshal::Replan() {
  const GameDate now = GetGameDate();
  // The tick built the tables before deploying, and neither deploying nor choosing plans
  // changes what they are made of (fronts, landings, bonuses): they serve every unit.
  // Choosing plans gives no orders: no unit joins or leaves the country's list meanwhile.
  for (AirUnit* unit : roster.Of(*country)) {
    if (!HasDivisions(*unit)) continue;
    const uint32_t unitId = unit->GetTypedId()->id;
    bool due = IsReplanDue(now, *unit);
    bool evacuating = false;
    if (AirBase* base = unit->GetAirBase(); base && base->threatened) {
      due = evacuating = true;
      const Province* p = GetProvince(base->province);
      AILog("Evacuating airunit (%d:%s) from (%d:%s):", static_cast<int>(unitId), unit->GetName(),
            static_cast<int>(base->province), p ? p->GetName() : "");
    }
    if (!due || unit->IsBusy()) continue;
    AirTaskForce taskForce(unit);
    AirPlan* current = PlanOf(unit->GetCurrentPlan());
    if (evacuating && current && current->GetPlanType() == kIdlePlanType && current->GetAirBase() &&
        !current->GetAirBase()->threatened)
      continue;
    AirPlan* best = FindBestPlan(taskForce);
    if (!best) {
      AILog("AirMarshal UNABLE TO DEPLOY (%d:%s):", static_cast<int>(unitId), unit->GetName());
      continue;
    }
    const float bestValue = best->Evaluate();
    const float currentValue = current ? current->Evaluate() : 0.0f;
    if (currentValue + 1.0f < bestValue) {
      AIObject* old = unit->GetPendingPlan();
      unit->SetPendingPlan(best);
      delete old;
      AILog("AirMarshal sets a new optimal plan for (%d:%s):", static_cast<int>(unitId), unit->GetName());
      best->LogValue();
    } else {
      DiscardPlan(best);
    }
  }
}

// ---- The optimiser

void AirMarshal::UpdateAirOob() {
  if (!country) return;
  // Most countries never have a wing: their optimiser is not read again until the types may
  // have changed or an air unit joins. A quiet refresh was made by an optimiser that still
  // exists, so the hour does not read the pointer.
  if (quietOptimiserChanges != 0 && quietOptimiserChanges == AirMarshalPrefs::GetTypesDateChanges() &&
      !HasAirUnits())
    return;
  if (!optimiser) {
    optimiser = std::make_unique<AirOobOptimiser>(country);
    quietOptimiserChanges = 0;
  }
  optimiser->Refresh(country);
  quietOptimiserChanges = optimiser->GetAllWingCount() == 0 ? optimiser->GetTypesDateChangesSeen() : 0;
}

const AirTaskForceType* AirMarshal::FindTypeForUnit(const Unit* unit) const {
  return optimiser ? optimiser->FindTypeForUnit(unit) : nullptr;
}

// ---- Province tables

uint32_t AirMarshal::IsPriorityProvince(uint32_t provinceId) const {
  if (provinceId >= static_cast<uint32_t>(kProvinces)) return 0;
  return static_cast<uint32_t>(priorityBits[provinceId >> 6] >> (provinceId & 63)) & 1u;
}

AirMarshal::Bonus AirMarshal::GetAirSupremacyBonus(uint32_t provinceId) const {
  return bonusTables && provinceId < static_cast<uint32_t>(kProvinces) ? bonusTables->air[provinceId]
                                                                       : Bonus{};
}

AirMarshal::Bonus AirMarshal::GetNavalStrikeBonus(uint32_t provinceId) const {
  return bonusTables && provinceId < static_cast<uint32_t>(kProvinces) ? bonusTables->naval[provinceId]
                                                                       : Bonus{};
}

void AirMarshal::AddBonus(List<ProvinceBonus*>& list, uint32_t provinceId, const GameDate& from,
                          const GameDate& until, float factor, float addend) {
  list.AddTail(new ProvinceBonus{provinceId, from, until, factor, addend});
  ++bonusRecords;
  if (static_cast<int32_t>(list.GetCount()) > kMaxBonuses)
    if (ListNode<ProvinceBonus*>* oldest = list.GetHead()) {
      delete oldest->value;
      list.RemoveNode(oldest);
      --bonusRecords;
    }
}

void AirMarshal::AddAirSupremacyBonus(uint32_t provinceId, const GameDate& from, const GameDate& until,
                                      float factor, float addend) {
  AddBonus(airSupremacyBonuses, provinceId, from, until, factor, addend);
}

void AirMarshal::AddNavalStrikeBonus(uint32_t provinceId, const GameDate& from, const GameDate& until, float factor,
                                     float addend) {
  AddBonus(navalStrikeBonuses, provinceId, from, until, factor, addend);
}

void AirMarshal::ApplyBonuses(List<ProvinceBonus*>& list, Bonus* table) {
  // One list may hold records while the other is empty.
  if (list.IsEmpty()) return;
  const int today = DayNumber(GetGameDate());
  list.Lock();
  for (ListNode<ProvinceBonus*>* n = list.GetHead(); n; n = n->next) {
    ProvinceBonus* record = n->deleted ? nullptr : n->value;
    if (!record) continue;
    if (DayNumber(record->until) < today) {
      delete record;
      n->value = nullptr;
      list.RemoveNode(n);
      --bonusRecords;
    } else if (today >= DayNumber(record->from) && record->province < static_cast<uint32_t>(kProvinces)) {
      setEntries.push_back(record->province);
      anyBonusEntry = true;
      table[record->province].factor *= record->factor;
      table[record->province].addend += record->addend;
    }
  }
  list.Unlock();
}

void AirMarshal::ClearSetEntries() {
  if (anyBonusEntry) {
    for (uint32_t id : setEntries) bonusTables->naval[id] = bonusTables->air[id] = Bonus{};
    setEntries.clear();
    anyBonusEntry = false;
  }
  if (anyPriority) priorityBits.fill(0);
  anyPriority = false;
}

bool AirMarshal::MayValueMissions() const {
  // Expired bonus records go on the hour they expire, before a new record may push out the
  // oldest.
  if (bonusRecords != 0) return true;
  return AirMissionPlan::GetLiveCount(country) != missionCandidates;
}

void AirMarshal::UpdateProvinceTables() {
  ClearSetEntries();
  const auto mark = [this](int64_t id) {
    if (id < 0 || id >= kProvinces) return;
    priorityBits[static_cast<size_t>(id) >> 6] |= uint64_t{1} << (id & 63);
    anyPriority = true;
  };
  CAIAgent* owner = GetOwner();
  // A minister's owner is fixed at its making: whether it is the King is asked once.
  if (ownerKind == 0) ownerKind = owner && owner->IsKing() ? 1 : 2;
  if (ownerKind == 1) {
    auto* king = static_cast<King*>(owner);
    for (ListNode<Front*>* n = king->GetFronts().GetHead(); n; n = n->next) {
      if (n->deleted || !n->value) continue;
      for (ListNode<FrontProvince*>* t = n->value->GetEnemyProvinces().GetHead(); t; t = t->next)
        if (!t->deleted && t->value) mark(t->value->GetProvinceId());
    }
    if (const AITransportMinister* minister = king->GetTransportMinister())
      for (int32_t id : minister->GetContestedLandings()) mark(id);
  }
  // Most countries never get a bonus, and the tables are built every hour.
  if (bonusRecords == 0) return;
  if (!bonusTables) bonusTables = std::make_unique<BonusTables>();
  ApplyBonuses(navalStrikeBonuses, bonusTables->naval);
  ApplyBonuses(airSupremacyBonuses, bonusTables->air);
}

// ---- Airborne requests

void AirMarshal::AddAirborneRequest(uint32_t provinceId, const GameDate& wished) {
  CancelAirborneRequest(provinceId);
  airborneRequests.AddTail(new AirborneRequest(provinceId, wished));
}

void AirMarshal::CancelAirborneRequest(uint32_t provinceId) {
  ListNode<AirborneRequest*>* last = nullptr;
  for (ListNode<AirborneRequest*>* n = airborneRequests.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->province == provinceId) last = n;
  if (!last) return;
  AirborneRequest* request = last->value;
  if (request->plan) SendRequestPlanHome(request->plan);
  airborneRequests.RemoveNode(last);
  delete request;
}

AirborneRequest* AirMarshal::FindUnservedRequest() const {
  for (const ListNode<AirborneRequest*>* n = airborneRequests.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->plan) return n->value;
  return nullptr;
}

AirborneRequest* AirMarshal::FindRequest(uint32_t provinceId) const {
  for (const ListNode<AirborneRequest*>* n = airborneRequests.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->province == provinceId) return n->value;
  return nullptr;
}

void AirMarshal::SendRequestPlanHome(AirPlan* plan) {
  if (plan) plan->ReturnToBase();
}
