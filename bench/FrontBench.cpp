// The hourly tick of every land front of the sample 1936 world with Germany (the player's) at
// war with Poland and France, after each King has rebuilt its fronts and shared out its forces, beside a
// baseline walk over the same fronts' provinces, their passable neighbours and unit lists.
// Posted orders are dropped between passes. Goal: tick_to_walk (the walk's time over the
// ticks') at least 0.2.
#include <benchmark/benchmark.h>

#include <vector>

#include "SampleGame1936.h"
#include "WalkBaseline.h"
#include "War1936.h"
#include "ai/AICountry.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/Garrison.h"
#include "country/AIEventRouter.h"
#include "country/CountryTag.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

std::vector<Front*> StartFronts() {
  std::vector<Front*> out;
  for (King* king : StartKingsAtWar()) {
    king->DeployToFronts();
    garrison::ForEachLive(king->GetFronts(), [&](Front* f) { out.push_back(f); });
  }
  return out;
}

int64_t Walk(const std::vector<Front*>& fronts) {
  int64_t sum = 0;
  for (Front* f : fronts)
    garrison::ForEachLive(f->GetProvinces(), [&](FrontProvince* record) {
      if (Province* p = GetProvince(record->GetProvinceId())) sum += WalkProvince(*p);
    });
  return sum;
}

void BM_FrontTicks(benchmark::State& state) {
  if (!SampleGameLoaded(state)) return;
  OwnScheduler own;
  const std::vector<Front*> fronts = StartFronts();
  own.scheduler.Clear();
  int provinces = 0;
  for (Front* f : fronts) provinces += f->GetProvinceCount();
  const double ratio = TimeBesideWalk(
      state, own.scheduler, [&] { for (Front* f : fronts) f->NotifyTick(0); }, [&] { return Walk(fronts); });
  state.counters["fronts"] = static_cast<double>(fronts.size());
  state.counters["provinces"] = static_cast<double>(provinces);
  state.counters["tick_to_walk"] = ratio;
}

BENCHMARK(BM_FrontTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
