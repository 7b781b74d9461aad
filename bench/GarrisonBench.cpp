// One garrison distribution for every computer-led country of the sample 1936 world, beside a
// baseline walk over the same countries' provinces, their passable neighbours and unit lists.
// Every King first hands its idle armies to its garrison. Posted orders are dropped between
// passes; what runs at once (new armies, divisions moved between them) stays, as in a game. Goal: distribute_to_walk (the walk's time over the distribution's) at least 0.1.
#include <benchmark/benchmark.h>

#include <vector>

#include "SampleGame1936.h"
#include "WalkBaseline.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "ai/plans/Garrison.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "military/UnitStack.h"

namespace {

std::vector<Garrison*> StartGarrisons() {
  std::vector<Garrison*> out;
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (auto* computer = ComputerLeader::Of(CountryTable[i]); computer && CountryControllerTable[i] == 0) {
      if (!computer->GetKing() || !computer->GetKing()->IsActive()) computer->Start();
      if (King* king = computer->GetKing(); king && king->GetGarrison()) {
        king->DeployToFronts();
        out.push_back(king->GetGarrison());
      }
    }
  return out;
}

int64_t Walk(const std::vector<Garrison*>& garrisons) {
  int64_t sum = 0;
  for (Garrison* g : garrisons) {
    const Country* c = g->GetCountry();
    for (const ListNode<uint32_t>* n = c->owned_provinces.GetHead(); n; n = n->next)
      if (Province* p = n->deleted ? nullptr : GetProvince(n->value)) sum += WalkProvince(*p);
  }
  return sum;
}

void BM_GarrisonDistribution(benchmark::State& state) {
  if (!SampleGameLoaded(state)) return;
  OwnScheduler own;
  const std::vector<Garrison*> garrisons = StartGarrisons();
  const double ratio = TimeBesideWalk(
      state, own.scheduler, [&] { for (Garrison* g : garrisons) g->Distribute(); }, [&] { return Walk(garrisons); });
  state.counters["countries"] = static_cast<double>(garrisons.size());
  state.counters["distribute_to_walk"] = ratio;
}

BENCHMARK(BM_GarrisonDistribution)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
