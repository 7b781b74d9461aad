// 48 hours of every admiral's ticks in the sample 1936 world, every country led by the computer,
// Britain and France at war with Germany and Italy (and Germany with Poland): the operations
// tick every hour, the planning tick at the first hour of each day. Beside it a baseline that
// walks every province's unit list and neighbours once per attack fleet per hour, as the
// shore-bombardment and port-strike searches walk every province per idle attack fleet. What
// the ticks post is dropped each hour. Goal: walk_to_ticks (the walks' time over the ticks') at
// least 0.3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "SampleGame1936.h"
#include "WalkBaseline.h"
#include "War1936.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/King.h"
#include "country/CountryTag.h"
#include "world/Province.h"

namespace {

constexpr int kHours = 48;

SampleGame1936& Game() {
  static SampleGame1936 game(nullptr);
  return game;
}

std::vector<Admiral*> AdmiralsOf(const std::vector<King*>& kings) {
  std::vector<Admiral*> out;
  for (King* king : kings)
    if (Admiral* admiral = king->GetAdmiral(); admiral && admiral->IsActive()) out.push_back(admiral);
  return out;
}

int64_t WalkAllProvinces() {
  int64_t sum = 0;
  for (uint32_t id = 0; id < kProvinceCount; ++id)
    if (Province* p = GetProvince(id)) sum += WalkProvince(*p);
  return sum;
}

void BM_AdmiralTicks(benchmark::State& state) {
  SampleGame1936& game = Game();
  if (!game.read) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  OwnScheduler own;
  const std::vector<King*> kings = StartKingsAtWar();
  const uint32_t germany = FindCountryByTag("GER"), italy = FindCountryByTag("ITA");
  for (const char* ally : {"ENG", "FRA"})
    for (uint32_t enemy : {germany, italy}) DeclareWar1936(FindCountryByTag(ally), enemy);
  const std::vector<Admiral*> admirals = AdmiralsOf(kings);
  const GameDate start = game.timer.date;
  double ticked = 0, walked = 0, walks = 0, attackFleets = 0;
  for (auto _ : state) {
    game.timer.SetDate(start);
    own.scheduler.Clear();
    double seconds = 0, baseline = 0;
    for (int h = 0; h < kHours; ++h) {
      GameDate now = game.timer.date;
      now.AddHours(1);
      game.timer.SetDate(now);
      int64_t fleets = 0;
      const auto t0 = std::chrono::steady_clock::now();
      for (Admiral* admiral : admirals) {
        if (h % 24 == 0) admiral->NotifyTick(0);
        admiral->NotifyTick(1);
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      own.scheduler.Clear();
      for (Admiral* admiral : admirals) fleets += admiral->GetAttackFleets().GetCount();
      const auto t1 = std::chrono::steady_clock::now();
      for (int64_t f = 0; f < fleets; ++f) benchmark::DoNotOptimize(WalkAllProvinces());
      baseline += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
      walks += static_cast<double>(fleets);
    }
    for (Admiral* admiral : admirals) attackFleets += admiral->GetAttackFleets().GetCount();
    ticked += seconds;
    walked += baseline;
    state.SetIterationTime(seconds);
  }
  own.scheduler.Clear();
  const double runs = static_cast<double>(state.iterations());
  state.counters["admirals"] = static_cast<double>(admirals.size());
  state.counters["attack_fleets"] = attackFleets / runs;
  state.counters["walks"] = walks / runs;
  state.counters["walk_to_ticks"] = ticked > 0 ? walked / ticked : 0.0;
}

BENCHMARK(BM_AdmiralTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
