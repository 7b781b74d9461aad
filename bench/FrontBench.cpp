// The hourly tick of every land front of the sample 1936 world, started as a game starts it with
// every country computer-run, Germany at war with Poland and France, after each King has rebuilt
// its fronts and shared out its forces: the whole tick, management pass, battles and attack
// planning, of every front of every country. Beside it a baseline walk over the same fronts'
// provinces, their passable neighbours and unit lists. Posted orders are dropped between passes.
// Goal: tick_to_walk (the walk's time over the ticks') at least 0.2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "SampleGame.h"
#include "WalkBaseline.h"
#include "War1936.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/Garrison.h"
#include "country/AIEventRouter.h"
#include "country/CountryTag.h"
#include "world/Province.h"

namespace {

// Every King's fronts with the three countries at war, each led by the computer. Empty when the
// sample lacks one of them or a person leads one.
std::vector<Front*> StartFronts() {
  for (const char* tag : {"GER", "POL", "FRA"}) {
    const uint32_t i = FindCountryByTag(tag);
    if (i >= static_cast<uint32_t>(kCountryCount) || !ComputerLeader::Of(CountryTable[i]) ||
        CountryControllerTable[i] != 0)
      return {};
  }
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
  bench::SampleGame game("scenarios\\1936.kqg", true);
  if (!game.loaded) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  const std::vector<Front*> fronts = StartFronts();
  game.scheduler.Clear();
  if (fronts.empty()) {
    state.SkipWithError("no front: Germany, Poland or France missing or not computer-run");
    return;
  }
  int provinces = 0, armies = 0;
  std::vector<const Country*> countries;
  for (Front* f : fronts) {
    provinces += f->GetProvinceCount();
    armies += static_cast<int>(f->GetArmies()->GetCount());
    if (std::find(countries.begin(), countries.end(), f->GetCountry()) == countries.end())
      countries.push_back(f->GetCountry());
  }
  const double ratio = TimeBesideWalk(
      state, game.scheduler, [&] { for (Front* f : fronts) f->NotifyTick(0); }, [&] { return Walk(fronts); });
  state.counters["countries"] = static_cast<double>(countries.size());
  state.counters["fronts"] = static_cast<double>(fronts.size());
  state.counters["provinces"] = static_cast<double>(provinces);
  state.counters["armies"] = static_cast<double>(armies);
  state.counters["tick_to_walk"] = ratio;
}

BENCHMARK(BM_FrontTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
