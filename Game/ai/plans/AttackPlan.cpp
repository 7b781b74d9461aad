/*
 * Takes one province by land attack, moving between a gathering and an attacking state as the
 * plan's power rises and falls against the power it wants. A tick first settles the state, then
 * stops early if the battle is being lost or the target is already secure, and otherwise recounts
 * both powers, asks for more and orders the units while engaged is still 0. The state is therefore
 * judged by the powers counted on the tick before, or by Activate. Subclasses provide the units
 * and the way power is requested. Orders take effect at once, so units are held by id and looked
 * up again before use.
 */
#include "ai/plans/AttackPlan.h"

#include <algorithm>
#include <vector>

#include "ai/actions/UnitActions.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// Every kind of unit weighs the same in the plans' sums.
constexpr float kPlanningWeight = 1.0f;
// A candidate must score below this to be chosen.
constexpr int kNoGatheringScore = 100000;

// The transport weight cut to a whole number stands for the division count; a null unit counts 0.
int Divisions(const Unit* unit) { return unit ? static_cast<int>(unit->GetTransportWeight()) : 0; }

// A node may be marked deleted while its list is still being walked, so such nodes are passed
// over, as are units with ignoreEvents set. A null list counts 0.
template <class T>
int DivisionsOf(const List<T*>* list) {
  int total = 0;
  if (!list) return 0;
  for (const ListNode<T*>* n = list->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->ignoreEvents) total += Divisions(n->value);
  return total;
}

// One side's strength in a battle. Strength 80 with 10 about to be lost and organisation 50 with
// 20 about to be lost give 70 x 30 x 0.01 = 21.
struct SideValue {
  int divisions = 0;
  int weak = 0;
  float value = 0.0f;

  void Add(const Unit& unit) {
    for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next) {
      const Division* d = n->deleted ? nullptr : n->value;
      if (!d) continue;
      ++divisions;
      const float remaining = d->organisation - d->pendingOrganisationLoss;
      // The quarter is taken of the present organisation, not of the maximum: 40 with 32 pending
      // leaves 8, below 10, and counts as weak. Strength of 15 or less is weak by itself.
      if (remaining <= 0.25f * d->organisation || d->strength <= 15.0f) ++weak;
      value += (d->strength - d->pendingStrengthLoss) * remaining * 0.01f;
    }
  }
};

}  // namespace

bool AIAttack::SameAlliance(const Country* a, const Country* b) {
  if (!a || !b) return false;
  const uint32_t alliance = a->GetAllianceIdValue();
  return alliance != 0 && alliance == b->GetAllianceIdValue();
}

int AIAttack::CountEnemyDivisions(const Province* province) const {
  return const_cast<AIAttack*>(this)->CountEnemyDivisionsIn(const_cast<Province*>(province));
}

void AIAttack::Activate() {
  MilitaryPlan::Activate();
  SubscribeKind(AIEventRouter::kPeace);
  SubscribeKind(AIEventRouter::kCombatOutcome);
  // Both powers are filled before the request goes out, so a subclass's RequestPower finds current
  // figures.
  ComputeWantedPower();
  UpdatePower();
  RequestPower();
  state = kGathering;
  gatheringProvince = ChooseGatheringProvince(nullptr);
  ScheduleTick(1, 0);
}

void AIAttack::Deactivate() {
  Unsubscribe(AIEventRouter::kCombatOutcome);
  Unsubscribe(AIEventRouter::kPeace);
  CAIAgent::Deactivate();
}

void AIAttack::NotifyPeace(Country* a, Country* b) {
  // Peace between others is ignored, and a peace of our own ends the plan only if the target is
  // already secure.
  if ((country == a || country == b) && IsTargetSecured()) Finish();
}

float AIAttack::GetRequiredPower() { return static_cast<float>(CountEnemyDivisions(target) + 1); }

float AIAttack::GetOwnPower() { return static_cast<float>(DivisionsOf(GetUnits())); }

float AIAttack::UpdatePower() {
  int total = DivisionsOf(GetUnits());
  for (const ListNode<CAIAgent*>* n = children.GetHead(); n; n = n->next)
    if (CAIAgent* child = n->deleted ? nullptr : n->value) total += DivisionsOf(child->GetArmies());
  currentPower = static_cast<float>(total);
  return currentPower;
}

float AIAttack::ComputeWantedPower() {
  // Three enemy divisions make the plan want 4; an empty target still wants 1.
  wantedPower = static_cast<float>(CountEnemyDivisions(target) + 1);
  return wantedPower;
}

// Lower scores win, and a score is the distance to the target plus a base: 8999 for the given
// unit, 9999 for the plan's others once cut to whole numbers. With the given unit at distance 1500
// (10499), another at 400 (10399) takes over, but one at 600 (10599) does not. Without a given
// unit the fallback stands until some unit scores below fallbackScore.
Province* AIAttack::FindGatheringReference(Unit* unit, Province* fallback, float fallbackScore) {
  const uint32_t targetId = target ? target->GetId() : 0;
  Province* reference = fallback;
  float score = fallbackScore;
  if (unit) {
    reference = unit->GetProvince();
    score = GetProvinceDistance(targetId, unit->location) + static_cast<float>(static_cast<int>(9000.0f - 0.1f * kPlanningWeight));
  }
  if (List<LandUnit*>* units = GetUnits())
    for (const ListNode<LandUnit*>* n = units->GetHead(); n; n = n->next) {
      const LandUnit* u = n->deleted ? nullptr : n->value;
      if (!u || u->ignoreEvents || u->location == 0) continue;
      const float s =
          GetProvinceDistance(targetId, u->location) + static_cast<float>(static_cast<int>(10000.0f - 0.1f * kPlanningWeight));
      if (s < score) {
        score = s;
        reference = u->GetProvince();
      }
    }
  return reference;
}

Province* AIAttack::ChooseGatheringProvince(Unit* unit) {
  if (!target) return nullptr;
  Province* reference = FindGatheringReference(unit, country ? GetProvince(country->GetCapital()) : nullptr, 10000.0f);
  // Only provinces held by the country or its alliance qualify: their ids in ascending order
  // are the scan of every id with the same ties.
  std::vector<uint32_t> ids;
  auto collect = [&ids](const Country* holder) {
    for (const ListNode<uint32_t>* n = holder->controlled_provinces.GetHead(); n; n = n->next)
      if (!n->deleted) ids.push_back(n->value);
  };
  if (country) {
    collect(country);
    if (country->GetAllianceIdValue() != 0)
      for (int32_t i = 0; i < kCountryCount; ++i)
        if (const Country* c = GetCountryByIndex(i); c && c != country && SameAlliance(country, c)) collect(c);
  }
  // PickGatheringProvince keeps the first of equal scores, so this order makes the lowest id win a
  // tie.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  List<Province*> candidates;
  for (uint32_t id : ids) {
    if (id == 0 || id >= kProvinceCount) continue;
    Province* p = GetProvince(id);
    // The countries' lists only supply ids; who holds the province is read from the province
    // itself.
    if (p && p->controller && (p->controller == country || SameAlliance(country, p->controller)))
      candidates.AddTail(p);
  }
  return PickGatheringProvince(reference, candidates, target);
}

// Needs a target, which the caller has checked. Lower is better: a neighbour of the target at
// distances 100 and 60 scores 4000 + 2500 + 160 = 6660 and beats one in a linked area at 50 and 80
// with 7630.
Province* AIAttack::PickGatheringProvince(const Province* reference, const List<Province*>& candidates,
                                          Province* fallback) const {
  const uint32_t targetId = target->GetId();
  const uint32_t referenceId = reference ? reference->GetId() : 0;
  int best = kNoGatheringScore;
  Province* chosen = fallback;
  for (const ListNode<Province*>* n = candidates.GetHead(); n; n = n->next) {
    Province* p = n->deleted ? nullptr : n->value;
    if (!p) continue;
    int weight = 10000;
    // The tests run from the weakest tie to the strongest and each overwrites the last, so a
    // province that is both in the target's area and next to it gets 4000. Their order matters.
    if (p->area_object && target->area_object && p->area_object->FindLink(target->area_object)) weight = 5000;
    if (p->area_object && p->area_object == target->area_object) weight = 4500;
    if (p->IsAdjacentTo(static_cast<int32_t>(targetId))) weight = 4000;
    const float score = GetProvinceDistance(referenceId, p->GetId()) + static_cast<float>(weight) + 2500.0f +
                        GetProvinceDistance(targetId, p->GetId());
    if (score < static_cast<float>(best)) {
      // The fraction is dropped: after 6660.7 the mark is 6660, and a later 6660.3 does not
      // replace it.
      best = static_cast<int>(score);
      chosen = p;
    }
  }
  return chosen;
}

// One division short of the mark holds back the whole attack: 97 of 100 is too little. A missing
// unit list counts as ready.
bool AIAttack::IsReady() {
  if (state != kAttacking) return true;
  List<LandUnit*>* units = GetUnits();
  if (!units) return true;
  for (const ListNode<LandUnit*>* n = units->GetHead(); n; n = n->next) {
    const LandUnit* u = n->deleted ? nullptr : n->value;
    if (!u || u->ignoreEvents || !u->IsLand()) continue;
    for (const ListNode<Division*>* d = u->divisions.GetHead(); d; d = d->next)
      if (const Division* division = d->deleted ? nullptr : d->value;
          division && division->organisation < 0.98f * division->GetMaxOrganisation())
        return false;
  }
  return true;
}

bool AIAttack::IsTargetSecured() {
  if (!target || !country) return false;
  if (target->owner == country && target->controller != country) return false;
  // Hostile troops keep the target open only while the country may enter; where entry is barred
  // they do not hold up the plan.
  if (target->HasHostileUnit(country) && country->CanEnterProvince(target, 0)) return false;
  return true;
}

void AIAttack::UpdateState() {
  const int type = GetPlanType();
  // These plan types, and a plan with no gathering province, skip the gathering altogether.
  if (type == 3 || type == 14 || type == 15 || !gatheringProvince) {
    state = kAttacking;
    return;
  }
  if (state == kAttacking) {
    // The two limits lie far apart so the state does not swing to and fro: with 8 wanted, the
    // attack starts above 6 and falls back to gathering only below 2.
    if (currentPower < 0.25f * wantedPower) {
      gatheringProvince = ChooseGatheringProvince(nullptr);
      state = kGathering;
    }
    return;
  }
  if (!(currentPower > 0.75f * wantedPower)) return;
  const uint32_t targetId = target ? target->GetId() : 0;
  const uint32_t gatherId = gatheringProvince->GetId();
  // Either way suffices: no unit is elsewhere, or enough stand in place. Units already in the
  // target count as in place, and each unit adds 1.0 whatever its number of divisions.
  bool all = true;
  float there = 0.0f;
  if (List<LandUnit*>* units = GetUnits())
    for (const ListNode<LandUnit*>* n = units->GetHead(); n; n = n->next) {
      const LandUnit* u = n->deleted ? nullptr : n->value;
      if (!u || u->ignoreEvents) continue;
      if (u->location == targetId || u->location == gatherId)
        there += kPlanningWeight;
      else
        all = false;
    }
  if (all || there > 0.75f * wantedPower) state = kAttacking;
}

std::vector<TypedId> AIAttack::SnapshotUnits() {
  std::vector<TypedId> ids;
  if (List<LandUnit*>* units = GetUnits())
    for (const ListNode<LandUnit*>* n = units->GetHead(); n; n = n->next)
      if (const LandUnit* u = n->deleted ? nullptr : n->value; u && !u->ignoreEvents) ids.push_back(*u->GetTypedId());
  return ids;
}

LandUnit* AIAttack::FindOwnUnit(const TypedId& id) {
  auto* unit = dynamic_cast<Unit*>(FindObject(id));
  if (!unit || unit->ignoreEvents || !unit->IsLand()) return nullptr;
  // The cast rests on the IsLand test above, so that test must stay first.
  auto* army = static_cast<LandUnit*>(unit);
  List<LandUnit*>* units = GetUnits();
  return units && units->Contains(army) ? army : nullptr;
}

void AIAttack::Engage() {
  engaged = 1;
  Province* destination = state == kGathering && gatheringProvince ? gatheringProvince : target;
  if (!destination) return;
  std::vector<TypedId> ids = SnapshotUnits();
  // Merging may end some of the units in the snapshot; their ids then find nothing and the loop
  // below passes over them.
  if (!ids.empty())
    if (LandUnit* first = FindOwnUnit(ids.front())) MergeUnitsInto(first, GetUnits());
  const uint32_t targetId = target ? target->GetId() : 0;
  // Looked up again each time: an order runs at once and may merge, ship or end a unit.
  for (const TypedId& id : ids) {
    LandUnit* unit = FindOwnUnit(id);
    if (!unit || unit->IsMoving() || unit->IsInCombat()) continue;
    if (unit->location == targetId || unit->location == destination->GetId()) continue;
    const int answer = OrderUnitMove(unit, destination, 0);
    // Answers 2 and 3 mean the move was not taken up. The unit is looked up once more before it is
    // handed over, since the order itself may have ended it.
    if ((answer == 2 || answer == 3) && FindOwnUnit(id)) HandOverUnit(GetOwner(), unit);
  }
}

void AIAttack::NotifyTick(int param) {
  if (!IsActive()) return;
  UpdateState();
  // The next tick is booked before the checks below, whose early returns would otherwise leave the
  // plan without one.
  if (param != kTickRescheduled) ScheduleTickHours(AIRandomDelay(3, 6), 0);
  if (Review()) return;
  if (IsTargetSecured()) {
    if (!ContinuesAfterSuccess()) Finish();
    return;
  }
  ComputeWantedPower();
  UpdatePower();
  RequestPower();
  if (!engaged && IsReady()) Engage();
}

// Judges only units actually in combat at the target, and only when some land neighbour is held by
// the country, an ally or a country granting it access. With 3 of 4 own divisions weak against 1
// of 4, 0.75 exceeds 0.25 + 0.33 and the battle counts as lost. Otherwise values decide: 40
// against 100 is 0.4, below one half.
bool AIAttack::Review() {
  if (!target || !country) return false;
  bool held = false;
  for (int32_t i = 0; i < target->neighbour_count && !held; ++i) {
    const Province* p = GetProvince(static_cast<uint32_t>(target->neighbours[i].id));
    if (!p || p->IsSea() || !p->controller) continue;
    const uint32_t holder = p->controller->GetIndex();
    held = p->controller == country || country->IsAlliedWith(holder) || country->HasMilitaryAccessTo(holder);
  }
  if (!held) return false;
  SideValue own, enemy;
  if (List<LandUnit*>* units = GetUnits())
    for (const ListNode<LandUnit*>* n = units->GetHead(); n; n = n->next)
      if (const LandUnit* u = n->deleted ? nullptr : n->value; u && !u->ignoreEvents && u->IsInCombat()) own.Add(*u);
  if (UnitStack* there = target->GetUnits())
    for (const ListNode<Unit*>* n = there->GetHead(); n; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      if (u && !u->ignoreEvents && u->IsInCombat() && u->owner && country->IsAtWarWith(u->owner->GetIndex()))
        enemy.Add(*u);
    }
  // Without divisions fighting on both sides there is no battle to judge, and the shares below
  // would divide by zero.
  if (own.divisions == 0 || enemy.divisions == 0) return false;
  const float ownWeak = static_cast<float>(own.weak) / static_cast<float>(own.divisions);
  const float enemyWeak = static_cast<float>(enemy.weak) / static_cast<float>(enemy.divisions);
  if (ownWeak > enemyWeak + 0.33f) return true;
  // Both sides spent (no value left) is a stalemate, not a defeat; a spent enemy alone
  // gives an infinite ratio.
  if (enemy.value == 0.0f) return false;
  return own.value / enemy.value < 0.5f;
}
