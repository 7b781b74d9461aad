// Where an attack plan gathers its units, for every computer-led country of the sample 1936
// world towards the next country's capital, beside a baseline that scores the same candidates
// by walking every province id and testing its controller. Goal: scan_to_list (the id walk's
// time over the plan's) at least 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SampleGame1936.h"
#include "WalkBaseline.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "ai/plans/InvasionPlan.h"
#include "world/Area.h"
#include "world/PathSearch.h"

namespace {

// The target is kept beside the plan so the baseline can score against it without asking the plan.
struct Planner {
  std::unique_ptr<AIInvasion> plan;
  Province* target = nullptr;
};

std::vector<Planner> MakePlanners() {
  std::vector<Planner> out;
  for (int32_t i = 0; i < kCountryCount; ++i) {
    auto* computer = ComputerLeader::Of(CountryTable[i]);
    if (!computer || CountryControllerTable[i] != 0) continue;
    if (!computer->GetKing() || !computer->GetKing()->IsActive()) computer->Start();
    King* king = computer->GetKing();
    Province* target = nullptr;
    for (int32_t j = 1; j < kCountryCount && !target; ++j)
      if (Country* other = CountryTable[(i + j) % kCountryCount]; other && other->GetCapital() != 0)
        if (Province* p = GetProvince(other->GetCapital()); p && p->controller != &computer->GetCountry()) target = p;
    if (!king || !target) continue;
    Planner planner{std::make_unique<AIInvasion>(king), target};
    planner.plan->MilitaryPlan::SetTarget(target, nullptr);
    out.push_back(std::move(planner));
  }
  return out;
}

// The same scores over every id, the controller tested on each.
int64_t ScanAllIds(const std::vector<Planner>& planners) {
  int64_t sum = 0;
  for (const Planner& planner : planners) {
    const Country* country = planner.plan->GetCountry();
    const Province* target = planner.target;
    const uint32_t capital = country->GetCapital();
    int best = 100000;
    // The target itself stands if no province scores under 100000.
    uint32_t chosen = target->GetId();
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      const Province* p = GetProvince(id);
      if (!p->controller) continue;
      const uint32_t alliance = country->GetAllianceIdValue();
      // Id 0 means no alliance; without that test, two unallied countries would match as allies.
      if (p->controller != country && !(alliance != 0 && alliance == p->controller->GetAllianceIdValue())) continue;
      // Later tests overwrite earlier ones, so the order must run from 10000 down to 4000. A
      // province in the target's area, 300 from the capital and 200 from the target, scores 300 +
      // 4500 + 2500 + 200 = 7500.
      int weight = 10000;
      if (p->area_object && target->area_object && p->area_object->FindLink(target->area_object)) weight = 5000;
      if (p->area_object && p->area_object == target->area_object) weight = 4500;
      if (p->IsAdjacentTo(static_cast<int32_t>(target->GetId()))) weight = 4000;
      const float score = GetProvinceDistance(capital, id) + static_cast<float>(weight) + 2500.0f +
                          GetProvinceDistance(target->GetId(), id);
      if (score < static_cast<float>(best)) {
        // The fraction is dropped: after 7500.8 is stored as 7500, a later 7500.5 does not win.
        // Equal scores keep the lower id.
        best = static_cast<int>(score);
        chosen = id;
      }
    }
    sum += chosen;
  }
  return sum;
}

void BM_ChooseGatheringProvince(benchmark::State& state) {
  if (!SampleGameLoaded(state)) return;
  OwnScheduler own;
  // Built after the scheduler, so the plans are destroyed before it.
  const std::vector<Planner> planners = MakePlanners();
  int64_t chosen = 0;
  const double ratio = TimeBesideWalk(
      state, own.scheduler,
      [&] {
        // Reset on each pass, so the total compared below covers one pass only.
        chosen = 0;
        for (const Planner& p : planners) chosen += p.plan->AIAttack::ChooseGatheringProvince(nullptr)->GetId();
      },
      [&] { return ScanAllIds(planners); });
  state.counters["countries"] = static_cast<double>(planners.size());
  state.counters["scan_to_list"] = ratio;
  state.counters["same_choice"] = chosen == ScanAllIds(planners) ? 1.0 : 0.0;
}

BENCHMARK(BM_ChooseGatheringProvince)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
