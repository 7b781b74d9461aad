/*
 * Passes each military plan from holder to holder: ProposeTarget aims a prototype at a province
 * and moves it into the candidate slots, a clone taking its place, and StartCandidates moves the
 * winners on to the children. A plan has one owner at a time, so the slot it leaves is cleared or
 * overwritten, not deleted. The first candidate posts a tick with parameter 0, and NotifyTick then
 * weighs whatever has gathered.
 */
#include "ai/agents/CAIMilitaryMinister.h"

#include <utility>
#include <vector>

#include "ai/actions/UnitActions.h"
#include "ai/agents/King.h"
#include "ai/plans/MilitaryPlan.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

// Plan type numbers, equal to the positions of DEFEND and INVASION in the name table of
// CAIPlan.cpp; they must move with it.
constexpr int kDefendPlan = 12;
constexpr int kInvasionPlan = 16;
// Invasions the country runs at once before a new one is no longer started.
constexpr int kMaxRunningInvasions = 4;

MilitaryPlan* AsMilitary(CAIAgent* agent) {
  CAIPlan* plan = agent ? agent->AsPlan() : nullptr;
  return plan && plan->IsMilitaryPlan() ? plan->AsMilitaryPlan() : nullptr;
}

// Left squared because only the order matters: offsets of 30 and 40 give 2500. The 64-bit operands
// keep large maps from overflowing the product.
int64_t SquaredDistance(const Province& a, const Province& b) {
  const int64_t dx = a.army_point.x - b.army_point.x;
  const int64_t dy = a.army_point.y - b.army_point.y;
  return dx * dx + dy * dy;
}

}  // namespace

// Prototypes and candidates are not among the children, so the base destructor would not delete
// them.
CAIMilitaryMinister::~CAIMilitaryMinister() {
  DeletePrototypes();
  for (MilitaryPlan*& slot : candidates) {
    delete slot;
    slot = nullptr;
  }
  candidateCount = 0;
}

// Plans are ranked by the priority of their tree's root; a null plan counts as 0.
float CAIMilitaryMinister::PriorityOf(const MilitaryPlan* plan) {
  const CAIPlan* root = plan ? plan->GetRoot() : nullptr;
  return root ? root->GetPriority() : 0.0f;
}

// Takes ownership even when it refuses: a plan with a kind out of range is deleted, so the caller
// must not use it afterwards.
void CAIMilitaryMinister::SetPrototype(int kind, MilitaryPlan* plan) {
  if (kind < 0 || kind >= kPrototypeKinds) {
    delete plan;
    return;
  }
  delete prototypes[kind];
  prototypes[kind] = plan;
  if (plan) plan->SetParent(this);
}

void CAIMilitaryMinister::DeletePrototypes() {
  for (MilitaryPlan*& slot : prototypes) {
    delete slot;
    slot = nullptr;
  }
}

void CAIMilitaryMinister::DeleteCandidates() {
  for (int i = 0; i < candidateCount; ++i) {
    delete candidates[i];
    candidates[i] = nullptr;
  }
  candidateCount = 0;
}

void CAIMilitaryMinister::StartSequence(Area* forArea) {
  area = forArea;
  planLimit = 2;
  Activate();
  // The computer opponent's trace of the start is discarded, so none is written.
  ScheduleTick(AIRandomDelay(10, 30), 1);
}

void CAIMilitaryMinister::NotifyTick(int param) {
  if (param != 0) {
    UnwatchAllUnits();
    ScheduleTick(AIRandomDelay(12, 16), 1);
    return;
  }
  // Cleared first, so that the next inserted candidate posts a tick of its own.
  tickPending = 0;
  if (candidateCount > 0) StartCandidates();
}

bool CAIMilitaryMinister::ProposeTarget(int kind, Province* province) {
  if (!province || kind < 0 || kind >= kPrototypeKinds || FindPlanForProvince(province)) return false;
  MilitaryPlan* proto = prototypes[kind];
  if (!proto) return false;
  proto->SetTarget(province, area);
  if (proto->GetPriority() < 0.0f) return false;
  if (!InsertCandidate(proto)) return false;
  // The old prototype now belongs to the candidates, hence no delete. After a null clone this kind
  // proposes nothing until SetPrototype fills it again.
  MilitaryPlan* next = proto->Clone(GetOwner());
  prototypes[kind] = next;
  if (next) next->SetParent(this);
  return true;
}

MilitaryPlan* CAIMilitaryMinister::FindPlanForProvince(const Province* province) {
  if (!province) return nullptr;
  for (ListNode<CAIAgent*>* n = children.GetHead(); n; n = n->next)
    if (MilitaryPlan* plan = n->deleted ? nullptr : AsMilitary(n->value);
        plan && plan->GetPlanType() != kDefendPlan && plan->GetTargetProvince() == province)
      return plan;
  for (int i = 0; i < kCandidateSlots; ++i)
    if (MilitaryPlan* plan = candidates[i];
        plan && plan->GetTargetProvince() && plan->GetTargetProvince()->GetId() == province->GetId())
      return plan;
  return nullptr;
}

// With 8 and 5 waiting, a 6 stops behind the 8, the 5 shifts into the spare slot and is deleted,
// and the count stays 2. A second 5 would end at index 2 and be refused, which leaves it with the
// caller.
bool CAIMilitaryMinister::InsertCandidate(MilitaryPlan* plan) {
  if (!plan) return false;
  const float priority = PriorityOf(plan);
  int i = candidateCount;
  while (i > 0 && PriorityOf(candidates[i - 1]) < priority) --i;
  if (i >= kCandidateSlots) return false;
  for (int j = candidateCount; j > i; --j) candidates[j] = candidates[j - 1];
  candidates[i] = plan;
  if (candidates[kCandidateSlots]) {
    delete candidates[kCandidateSlots];
    candidates[kCandidateSlots] = nullptr;
  } else {
    ++candidateCount;
  }
  if (!tickPending) {
    tickPending = 1;
    ScheduleTick(1, 0);
  }
  return true;
}

void CAIMilitaryMinister::StartCandidates() {
  // The candidates are kept, not deleted, while the player commands the army.
  if (country && country->IsUnderPlayerMilitaryControl()) return;
  MilitaryPlan* weakest = nullptr;
  for (ListNode<CAIAgent*>* n = children.GetHead(); n; n = n->next)
    if (MilitaryPlan* plan = n->deleted ? nullptr : AsMilitary(n->value);
        plan && plan->GetPlanType() != kDefendPlan && (!weakest || PriorityOf(plan) < PriorityOf(weakest)))
      weakest = plan;
  const King* king = dynamic_cast<King*>(GetOwner());
  for (int i = 0; i < candidateCount; ++i) {
    MilitaryPlan* candidate = candidates[i];
    if (!candidate) continue;
    // A skipped invasion stays in its slot and is deleted with the leftovers below; a weaker
    // candidate may still start.
    if (candidate->GetPlanType() == kInvasionPlan && king && king->GetRunningInvasions() >= kMaxRunningInvasions)
      continue;
    const bool room = static_cast<int32_t>(children.GetCount()) < planLimit;
    if (room || (weakest && PriorityOf(weakest) < PriorityOf(candidate))) {
      // Emptied before the plan becomes a child, or DeleteCandidates would delete a running plan.
      candidates[i] = nullptr;
      AddChild(candidate);
      candidate->Activate();
    }
    // Only one plan may exceed the limit, as only one is canceled for it. With limit 2, plans of 3
    // and 7 running and 5 and 4 waiting, the 5 starts, the 4 is deleted and the 3 is canceled.
    if (!room) break;
  }
  DeleteCandidates();
  // Looked up again because starting the others may have removed it.
  if (weakest && static_cast<int32_t>(children.GetCount()) > planLimit && children.Contains(weakest)) weakest->Cancel();
}

bool CAIMilitaryMinister::AssignArmyToNearestPlan(LandUnit* army) {
  const Province* at = army ? army->GetProvince() : nullptr;
  if (!at) return false;
  std::vector<std::pair<int64_t, MilitaryPlan*>> offers;
  for (ListNode<CAIAgent*>* n = children.GetHead(); n && static_cast<int>(offers.size()) < kMaxArmyOffers;
       n = n->next) {
    MilitaryPlan* plan = n->deleted ? nullptr : AsMilitary(n->value);
    if (!plan || plan->GetPlanType() == kDefendPlan || plan->IsWatchingUnit(army)) continue;
    const Province* target = plan->GetTargetProvince();
    // A plan without a target counts as distance 0 and so is asked among the first.
    offers.emplace_back(target ? SquaredDistance(*at, *target) : 0, plan);
  }
  for (size_t i = 0; i + 1 < offers.size(); ++i)
    for (size_t j = i + 1; j < offers.size(); ++j)
      if (offers[j].first < offers[i].first) std::swap(offers[i], offers[j]);
  // Handing over may end a plan: each is looked up among the children again before it is asked.
  for (const auto& offer : offers)
    if (children.Contains(offer.second) && HandOverUnit(offer.second, army)) return true;
  return false;
}
