// The air marshal's choice of plans and its view of threatened bases.
#include "ai/agents/AirMarshal.h"

#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "ai/agents/AIWorkStatistics.h"
#include "ai/agents/AirOobOptimiser.h"
#include "ai/plans/AirborneAssaultPlan.h"
#include "ai/plans/AirMissionPlan.h"
#include "ai/plans/AirPlan.h"
#include "ai/plans/AirPlanRules.h"
#include "country/AIPreferences.h"
#include "country/AirTaskForceType.h"
#include "country/CountryTable.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CountryGroup.h"
#include "rules/ProvinceImprovement.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// The bases of a country that are not threatened, in the order of its base list, after those
// given.
void AddUsableBases(Country& member, std::vector<AirBase*>& bases) {
  for (const ListNode<uint32_t>* n = member.GetAirBaseProvinces().GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    ProvinceImprovement* improvement = p ? p->GetAirBase() : nullptr;
    if (!improvement || !improvement->IsAirBase()) continue;
    auto* base = static_cast<AirBase*>(improvement);
    if (!base->threatened) bases.push_back(base);
  }
}

// Whether the unit can fly from a base to its targets in range. A target in range may still
// lie beyond country the unit may not cross: its mission would look for a route every hour
// and never fly. Each target is searched once; only a candidate that would be the best so
// far is asked about.
class BaseReach {
 public:
  // The reach in map distance, as the base's provinces in range measure it.
  BaseReach(AirUnit* air, const AirBase& base, float reach)
      : unit(air), from(GetProvince(base.province)), limit(reach) {}

  bool CanReach(Province& target) {
    if (!from) return false;
    if (&target == from) return true;
    for (const auto& [id, reached] : known)
      if (id == target.GetId()) return reached;
    if (inReach.empty()) inReach.resize(kProvinceCount);
    // The route kept within the unit's reach of the base: a target that could be reached only
    // by flying beyond it is no target, and a search that fails ends at the edge of the reach
    // instead of searching the whole map.
    AirPathStrategy route;
    route.KeepWithin(from->GetId(), limit, inReach);
    const bool reached = PathFinder::FindPath(route, unit, from, &target) && !route.IsEmpty();
    known.emplace_back(target.GetId(), reached);
    return reached;
  }

 private:
  AirUnit* unit;
  Province* from;
  float limit;
  std::vector<std::pair<uint32_t, bool>> known;
  std::vector<uint8_t> inReach;  // of the provinces, as the route keeps it
};

// A few plans in a row, in place: a unit's plan is chosen about once a day, and each row was a
// heap list of its own.
template <class T, size_t N>
class PlanRow {
 public:
  void push_back(T* plan) {
    if (count < N) plans[count++] = plan;
  }
  T* const* begin() const { return plans.data(); }
  T* const* end() const { return plans.data() + count; }

 private:
  std::array<T*, N> plans{};
  size_t count = 0;
};

// The plan kinds in the order they are valued: the missions, the nuclear strike, then the
// plans at a base.
constexpr int kMissionKinds[] = {71, 73, 72, 74, 75, 76, 78, 79, 80, 81, 83};
constexpr size_t kNuclearKind = std::size(kMissionKinds);
constexpr int kBaseKinds[] = {68, 70, 82};
constexpr size_t kFirstBaseKind = kNuclearKind + 1;
constexpr size_t kKindCount = kFirstBaseKind + std::size(kBaseKinds);

AirPlan* NewPlan(size_t kind, CAIAgent* owner) {
  switch (kind) {
    case 0: return new AirSupremacyPlan(owner);
    case 1: return new AirGroundAttackPlan(owner);
    case 2: return new AirInterdictionPlan(owner);
    case 3: return new AirLogisticalStrikePlan(owner);
    case 4: return new AirRunwayCrateringPlan(owner);
    case 5: return new AirStrategicStrikePlan(owner);
    case 6: return new AirInstallationStrikePlan(owner);
    case 7: return new AirNavalStrikePlan(owner);
    case 8: return new AirPortStrikePlan(owner);
    case 9: return new AirBombConvoysPlan(owner);
    case 10: return new AirSupplyPlan(owner);
    case kNuclearKind: return new AirNukeStrikePlan(owner);
    case kFirstBaseKind: return new AirIdlePlan(owner);
    case kFirstBaseKind + 1: return new AirReorganizePlan(owner);
    default: return new AirborneAssaultPlan(owner);
  }
}

// Bombs in stock beyond those already promised to chosen strikes, the capability, and a wing
// of the unit that may carry one.
bool MayPlanNuclearStrike(const Country* country, AirTaskForce& taskForce) {
  const Unit* unit = taskForce.GetUnit();
  if (!country || !unit || country->nuclearWeapons <= 0 || country->abomb_production == 0) return false;
  if (country->nuclearWeapons <= AirNukeStrikePlan::GetReservedNukeCount()) return false;
  for (const ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
    if (country->MayUseUnitKind(n->value)) return true;
  return false;
}

}  // namespace

const std::vector<AirBase*>& AirMarshal::FindUsableBases() {
  usableBases.clear();
  if (!country) return usableBases;
  const AIPreferences* prefs = country->ai_preferences;
  auto excluded = [&](uint32_t index) {
    if (!prefs) return false;
    for (uint32_t e : prefs->no_exp_forces_to)
      if (e == index) return true;
    return false;
  };
  if (country->alliance && country->alliance->IsActive()) {
    for (const ListNode<uint32_t>* n = country->alliance->GetMembers().GetHead(); n; n = n->next) {
      if (n->deleted || n->value >= kCountryCount || excluded(n->value)) continue;
      if (Country* member = CountryTable[n->value]) AddUsableBases(*member, usableBases);
    }
  } else {
    AddUsableBases(*country, usableBases);
  }
  return usableBases;
}

AirPlan* AirMarshal::FindBestPlan(AirTaskForce& taskForce) {
  const AirUnit* unit = taskForce.GetUnit();
  const std::vector<AirBase*>& bases = FindUsableBases();
  AirPlan* mission = unit && !unit->divisions.IsEmpty() ? CreateMissionPlan(taskForce, bases) : nullptr;
  AirPlan* base = CreateBasePlan(taskForce, bases);
  if (!mission) return base;
  if (!base) return mission;
  // A tie goes to the base plan.
  if (mission->Evaluate() > base->Evaluate()) {
    DiscardPlan(base);
    return mission;
  }
  DiscardPlan(mission);
  return base;
}

AirPlan* AirMarshal::GetCandidate(size_t kind) {
  if (candidates.size() < kKindCount) candidates.resize(kKindCount);
  if (!candidates[kind]) {
    candidates[kind].reset(NewPlan(kind, GetOwner()));
    CountMissionCandidates();
  }
  return candidates[kind].get();
}

void AirMarshal::CountMissionCandidates() {
  uint8_t count = 0;
  for (size_t kind = 0; kind <= kNuclearKind && kind < candidates.size(); ++kind)
    if (candidates[kind]) ++count;
  missionCandidates = count;
}

AirPlan* AirMarshal::TakeCandidate(AirPlan* chosen) {
  for (std::unique_ptr<AirPlan>& candidate : candidates)
    if (candidate.get() == chosen) {
      AirPlan* taken = candidate.release();
      CountMissionCandidates();
      return taken;
    }
  return nullptr;
}

void AirMarshal::DiscardPlan(AirPlan* plan) {
  if (!plan) return;
  const int type = plan->GetPlanType();
  size_t kind = kKindCount;
  for (size_t i = 0; i < std::size(kMissionKinds); ++i)
    if (kMissionKinds[i] == type) kind = i;
  for (size_t i = 0; i < std::size(kBaseKinds); ++i)
    if (kBaseKinds[i] == type) kind = kFirstBaseKind + i;
  if (kind < candidates.size() && !candidates[kind]) {
    candidates[kind].reset(plan);
    CountMissionCandidates();
    return;
  }
  delete plan;
}

AirPlan* AirMarshal::CreateMissionPlan(AirTaskForce& taskForce, const std::vector<AirBase*>& bases) {
  const ProfileSample sample(684, nullptr, country);
  PlanRow<AirMissionPlan, kNuclearKind + 1> plans;
  const AirTaskForceType* type = taskForce.GetType();
  for (size_t kind = 0; kind < kNuclearKind; ++kind)
    if (!type || type->Allows(kMissionKinds[kind])) plans.push_back(static_cast<AirMissionPlan*>(GetCandidate(kind)));
  if (MayPlanNuclearStrike(country, taskForce))
    plans.push_back(static_cast<AirMissionPlan*>(GetCandidate(kNuclearKind)));

  // Every valuation is made, in its order, for the draws it takes; whether the unit can fly
  // to a target is asked afterwards, best first. The plan chosen is the one a walk in the
  // order of valuation would keep: the first of the highest values above 0 that the unit can
  // reach. Asked best first, fewer targets need a route search.
  std::vector<ValuedMission>& valued = valuedMissions;
  valued.clear();
  std::vector<BaseReach> reaches;
  reaches.reserve(8);
  const float range = taskForce.GetRange();
  AirUnit* unit = taskForce.GetUnit();
  for (AirBase* base : bases) {
    int32_t count = 0;
    const uint16_t* inRange = base->GetProvincesInRange(range, count);
    // Map distances count in hundreds of the wings' range.
    reaches.emplace_back(unit, *base, range * 0.01f);
    // The unit, the base's load and the flight to it are the same for every target here.
    std::optional<AirMissionPlan::BaseTerms> terms;
    // Targets are sampled, nearest first, a step of 1 to 10 apart.
    for (int32_t i = 0; inRange && i < count; i += platform::AuthorityRand() % 10 + 1) {
      Province* target = GetProvince(inRange[i]);
      if (!target) continue;
      for (AirMissionPlan* plan : plans) {
        plan->SetTarget(taskForce, base, target);
        if (!terms) terms = plan->GetBaseTerms();
        const float value = plan->EvaluateWith(*terms);
        if (AirPlanRules::IsBetterCandidate(value, 0.0f))
          valued.push_back(ValuedMission{value, plan, base, target, reaches.size() - 1});
      }
    }
  }
  // The first of the highest values left, until one the unit can reach; those it cannot are
  // passed over.
  AirMissionPlan* best = nullptr;
  AirBase* bestBase = nullptr;
  Province* bestTarget = nullptr;
  for (;;) {
    ValuedMission* top = nullptr;
    for (ValuedMission& v : valued)
      if (v.plan && (!top || v.value > top->value)) top = &v;
    if (!top) break;
    if (reaches[top->reach].CanReach(*top->target)) {
      best = top->plan;
      bestBase = top->base;
      bestTarget = top->target;
      break;
    }
    top->plan = nullptr;
  }
  if (!best) return nullptr;
  best->SetTarget(taskForce, bestBase, bestTarget);
  AirPlan* chosen = TakeCandidate(best);
  if (chosen && bestTarget) chosen->ReserveTarget(bestTarget->GetId());
  return chosen;
}

AirPlan* AirMarshal::CreateBasePlan(AirTaskForce& taskForce, const std::vector<AirBase*>& bases) {
  const ProfileSample sample(811, nullptr, country);
  PlanRow<AirPlan, std::size(kBaseKinds)> plans;
  const AirTaskForceType* type = taskForce.GetType();
  for (size_t i = 0; i < std::size(kBaseKinds); ++i)
    if (!type || type->Allows(kBaseKinds[i])) plans.push_back(GetCandidate(kFirstBaseKind + i));

  AirPlan* best = nullptr;
  AirBase* bestBase = nullptr;
  float bestValue = 0.0f;
  for (AirBase* base : bases) {
    for (AirPlan* plan : plans) {
      plan->SetTaskForce(taskForce, base);
      const float value = plan->Evaluate();
      if (AirPlanRules::IsBetterCandidate(value, bestValue)) {
        best = plan;
        bestBase = base;
        bestValue = value;
      }
    }
  }
  if (!best) return nullptr;
  best->SetTaskForce(taskForce, bestBase);
  return TakeCandidate(best);
}

namespace {

bool IsLandBattleLost(const Province& p) {
  if (!p.combats) return false;
  for (const ListNode<Combat*>* n = p.combats->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->kind == kLandCombat && n->value->GetAttackerShare() > 0.8f) return true;
  return false;
}

bool HoldsLandUnit(Province& p) {
  UnitStack* units = p.GetUnits();
  if (!units) return false;
  for (const ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) return true;
  return false;
}

// An enemy unit whose next step enters the province.
bool IsEnemyStepInto(const Unit& unit, const Country* country, uint32_t province) {
  return unit.IsMoving() && unit.GetNextPathProvince() == province && unit.owner &&
         unit.owner->IsAtWarWith(country->GetIndex());
}

bool IsInvadedFrom(Province& neighbour, const Country* country, uint32_t province) {
  UnitStack* units = neighbour.GetUnits();
  if (!units) return false;
  for (const ListNode<Unit*>* n = units->GetHead(); n; n = n->next) {
    const Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    if (!neighbour.IsSea()) {
      if (unit->IsLand() && IsEnemyStepInto(*unit, country, province)) return true;
      continue;
    }
    const NavalUnit* fleet = const_cast<Unit*>(unit)->AsNavalUnit();
    if (!fleet || fleet->IsMoving() || fleet->carried.IsEmpty() || !fleet->owner ||
        !fleet->owner->IsAtWarWith(country->GetIndex()))
      continue;
    for (const ListNode<Unit*>* c = fleet->carried.GetHead(); c; c = c->next)
      if (!c->deleted && c->value && c->value->IsMoving() && c->value->GetNextPathProvince() == province) return true;
  }
  return false;
}

bool IsSupplyFailing(const Province& p, const Country* country) {
  const int32_t source = p.FindSupplySource(country);
  if (source < 1) return true;
  const Province* s = GetProvince(static_cast<uint32_t>(source));
  if (!s) return true;
  const CountryArea* capitalArea = s->controller ? s->controller->GetCapitalArea() : nullptr;
  if (capitalArea && s->area_object == capitalArea) return false;
  return s->supplypool < 10.0f || s->oilpool < 10.0f;
}

bool IsThreatened(Province& p, const Country* country) {
  if (IsLandBattleLost(p)) return true;
  if (!HoldsLandUnit(p)) {
    for (const ListNode<uint32_t>* n = p.adjacent.GetHead(); n; n = n->next) {
      Province* neighbour = n->deleted ? nullptr : GetProvince(n->value);
      if (!neighbour) continue;
      if (neighbour->IsSea() && neighbour->area <= 441) continue;
      if (IsInvadedFrom(*neighbour, country, p.GetId())) return true;
    }
  }
  return IsSupplyFailing(p, country);
}

// Apart from the hourly check, which then saves no registers: most countries have no base.
[[gnu::noinline]] void AssessBases(const ListNode<uint32_t>* first, const Country* country) {
  for (const ListNode<uint32_t>* n = first; n; n = n->next) {
    Province* p = n->deleted ? nullptr : GetProvince(n->value);
    ProvinceImprovement* improvement = p ? p->GetAirBase() : nullptr;
    if (!improvement || !improvement->IsAirBase()) continue;
    static_cast<AirBase*>(improvement)->threatened = IsThreatened(*p, country) ? 1 : 0;
  }
}

}  // namespace

void AirMarshal::AssessAirBases() {
  if (!country) return;
  const uint32_t epoch = Province::GetBorderEpoch();
  const uint64_t provinces = country->controlled_provinces.GetVersion();
  if (noBasesEpoch != 0 && noBasesEpoch == epoch && noBasesProvinces == provinces) return;
  if (const ListNode<uint32_t>* first = country->GetAirBaseProvinces().GetHead()) {
    noBasesEpoch = 0;
    AssessBases(first, country);
    return;
  }
  // Found empty under the epoch and version it was made for: asked again under them, the
  // list would be the same.
  const bool current = country->air_base_cache_epoch == epoch && country->air_base_cache_provinces == provinces;
  noBasesEpoch = current ? epoch : 0;
  noBasesProvinces = provinces;
}
