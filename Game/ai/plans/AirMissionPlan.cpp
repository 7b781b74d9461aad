#include "ai/plans/AirMissionPlan.h"

#include <array>
#include <optional>

#include "ai/agents/AIMapMemory.h"
#include "ai/plans/AirPlanRules.h"
#include "core/Log.h"
#include "country/AirMarshalPrefs.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"

int32_t AirNukeStrikePlan::reservedNukeCount = 0;
uint32_t AirNukeStrikePlan::countGeneration = 0;

namespace {

// By country index. A count errs only high (a plan outliving its game), which costs a table
// build and changes no value.
std::array<int32_t, kCountryCount> g_livePlans{};

// Null and an index past the table both give -1, which callers test before they touch the table.
int32_t IndexOf(const Country* country) {
  return country && country->GetIndex() < static_cast<uint32_t>(kCountryCount)
             ? static_cast<int32_t>(country->GetIndex())
             : -1;
}

// The first wing that carries a bomb; null when none does.
Division* FindNukeCarrier(const Unit& unit) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    if (n->value && n->value->CarriesNuke()) return n->value;
  return nullptr;
}

}  // namespace

AirMissionPlan::AirMissionPlan(CAIAgent* owner) : AirPlan(owner), countedIndex(IndexOf(country)) {
  if (countedIndex >= 0) ++g_livePlans[static_cast<size_t>(countedIndex)];
}

// The index kept: the country may be gone before its last plan.
AirMissionPlan::~AirMissionPlan() {
  if (countedIndex >= 0) --g_livePlans[static_cast<size_t>(countedIndex)];
}

int32_t AirMissionPlan::GetLiveCount(const Country* country) {
  const int32_t index = IndexOf(country);
  return index >= 0 ? g_livePlans[static_cast<size_t>(index)] : 0;
}

void AirMissionPlan::Activate() {
  state = 0;
  AirPlan::Activate();
}

void AirMissionPlan::SetTarget(const AirTaskForce& record, AirBase* base, Province* province) {
  SetTaskForce(record, base);
  target = province;
}

int32_t AirMissionPlan::SampleCount() const {
  // Ten samples smooth the random sampling where the sky's balance decides the worth.
  return GetPlanType() == 71 ? 10 : 1;
}

AirMissionPlan::BaseTerms AirMissionPlan::GetBaseTerms() const {
  return BaseTerms{const_cast<AirTaskForce&>(taskForce).GetUnit(), GetPlanLoad(), GetProximity()};
}

float AirMissionPlan::Evaluate() {
  if (!target) return 0.0f;
  return EvaluateWith(GetBaseTerms());
}

float AirMissionPlan::EvaluateWith(const BaseTerms& terms) {
  const bool supremacy = GetPlanType() == 71;
  const int32_t samples = SampleCount();
  AirUnit* unit = terms.unit;
  const ProvinceCombatStats* stats = TheGlobals ? TheGlobals->GetProvinceCombatStats() : nullptr;
  // The unit's values are made once an hour: the same for every sample.
  const CombatValue* unitValue = unit ? &unit->GetCombatStats() : nullptr;
  const int province = static_cast<int>(target->GetId());
  // A province without snapshots takes no draw to sample: every sample of it is the same pair,
  // made once and handed to each valuation as a copy of its own.
  const bool sameEverySample = samples > 1 && (!stats || stats->GetSampleDraws(province) == 0);
  std::optional<CombatValuePair> made;
  float sum = 0.0f;
  for (int32_t i = 0; i < samples; ++i) {
    // The first pass values its own pair and leaves a copy in made. With ten samples, the pass at
    // i = 1 then adds the remaining nine in one call and ends the loop.
    if (supremacy && made) {
      sum = AddTargetValues(sum, made->friendly, made->enemy, samples - i);
      break;
    }
    CombatValuePair pair = stats ? stats->Sample(province, country) : CombatValuePair(country);
    if (supremacy) {
      if (unitValue) pair.AddByRelation(*unitValue);
      // Copied before ValueTarget runs, because that takes its forces by non-const reference and
      // could change them. The unit's own values are already in the pair.
      if (sameEverySample) made = pair;
      sum += ValueTarget(pair.friendly, pair.enemy, target);
    } else {
      // The hourly values belong to the unit, so ValueTarget gets a copy. Without a unit a default
      // CombatValue stands in.
      CombatValue own = unitValue ? *unitValue : CombatValue();
      sum += ValueTarget(own, pair.enemy, target);
    }
  }
  return AirPlanRules::GetMissionValue(sum, samples, terms.planLoad, terms.proximity);
}

// Adding onto the caller's running sum keeps the float additions in the same order, and so the
// same rounding, as valuing sample by sample.
float AirMissionPlan::AddTargetValues(float sum, const CombatValue& own, const CombatValue& enemy,
                                      int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    CombatValue friendly = own;
    CombatValue hostile = enemy;
    sum += ValueTarget(friendly, hostile, target);
  }
  return sum;
}

void AirMissionPlan::SkipEvaluate(AirUnit& holder) {
  if (!target) return;
  const int32_t valueDraws = GetValueTargetDraws();
  if (valueDraws < 0 || !country) {
    Evaluate();
    return;
  }
  const int32_t samples = SampleCount();
  // The unit's values are made once an hour, by whoever asks first.
  if (AirUnit* unit = taskForce.GetUnit(holder)) unit->GetCombatStats();
  const ProvinceCombatStats* stats = TheGlobals ? TheGlobals->GetProvinceCombatStats() : nullptr;
  const uint64_t sampleDraws = stats ? stats->GetSampleDraws(static_cast<int>(target->GetId())) : 0;
  platform::AuthorityRandom().Discard(static_cast<uint64_t>(samples) *
                                 (sampleDraws + static_cast<uint64_t>(valueDraws)));
}

void AirMissionPlan::LogValue() {
  const Province* base = GetBaseProvince();
  AILog("Plan: %s\tAirbase: %s\tTarget: %s\tValue: %0.2f", GetName(), base ? base->GetName() : "",
        target ? target->GetName() : "", static_cast<double>(Evaluate()));
}

void AirMissionPlan::IssueMissionOrder(AirUnit* unit, uint32_t mission, uint32_t provinceId) const {
  if (!unit || !country) return;
  const GameDate today = GetGameDate();
  GameDate end = today;
  end.AddYears(10);
  // The setting is a percentage: 25 becomes a share of 0.25.
  const float share = country->AirMarshal().min_mission_strength_org * 0.01f;
  unit->mission.IssueOrder(unit, mission, provinceId, share, 1, 0, today, end, 1);
}

void AirMissionPlan::NotifyTick(int param) {
  (void)param;
  const std::optional<ProfileSample> sample = OpenTickSample(1772);
  AirUnit* unit = BeginTick();
  // BeginTick has by now either canceled the plan or set the next tick itself, so nothing is
  // scheduled here.
  if (!unit) return;
  switch (state) {
    case 0:
    case 1:
      // The unit's base decides, wherever the unit stands.
      if (ReachBase(state, false)) state = 2;
      break;
    case 2:
      if (!IsNuclear())
        if (Division* carrier = FindNukeCarrier(*unit)) PostUnloadNuke(carrier);
      IssueMission(unit, target ? target->GetId() : 0);
      state = 3;
      break;
    case 3:
      // A nuclear plan lasts only while some wing still carries a bomb. The other kinds stay in
      // this state, ticking hourly so that BeginTick keeps checking them.
      if (IsNuclear() && !FindNukeCarrier(*unit)) Cancel();
      break;
    default:
      break;
  }
  // IssueMission or the bomb test may have canceled the plan during this tick.
  if (!IsCanceled()) ScheduleTickHours(1, 0);
}

// ---- Nuclear strike

AirNukeStrikePlan::~AirNukeStrikePlan() {
  if (reservedProvince != 0)
    if (Province* p = ::GetProvince(reservedProvince); p && AIMapMemory::Of(p).nukeReservation == this)
      AIMapMemory::Of(p).nukeReservation = nullptr;
  ReleaseCount();
}

// Clearing the flag makes a second call harmless, as when the bomb was loaded and the plan is
// destroyed later. A plan counted in generation 0 that is released in generation 1 leaves the new
// count untouched.
void AirNukeStrikePlan::ReleaseCount() {
  if (reservationCounted == 1 && countedIn == countGeneration) --reservedNukeCount;
  reservationCounted = 0;
}

void AirNukeStrikePlan::ReserveTarget(uint32_t provinceId) {
  ++reservedNukeCount;
  reservationCounted = 1;
  countedIn = countGeneration;
  if (Province* p = ::GetProvince(provinceId); p && !AIMapMemory::Of(p).nukeReservation) {
    reservedProvince = provinceId;
    AIMapMemory::Of(p).nukeReservation = this;
    MarkNamedByProvince(provinceId);
  }
}

float AirNukeStrikePlan::ValueTarget(CombatValue& own, CombatValue& enemy, Province* province) {
  if (!province || !country) return 0.0f;
  if (const AIObject* claim = AIMapMemory::Of(province).nukeReservation; claim && claim != this) return 0.0f;
  return country->GetNuclearStrikeValue(own, enemy, province->GetId());
}

void AirNukeStrikePlan::IssueMission(AirUnit* unit, uint32_t provinceId) {
  if (!unit || !country) return;
  if (const Province* p = ::GetProvince(provinceId); p && AIMapMemory::Of(p).nukeReservation != this) {
    Cancel();
    return;
  }
  for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next) {
    if (!n->value || !country->MayUseUnitKind(n->value)) continue;
    PostLoadNuke(n->value);
    ReleaseCount();
    break;
  }
  IssueMissionOrder(unit, MISSION_NUKE, provinceId);
}
