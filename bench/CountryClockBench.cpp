// The sample 1936 game read by the game's reader and started, then a game month run hour by
// hour as the session receiver runs it: every country's hour, day, month and year with
// production, research, deployment and trade. Game days per second and CPU milliseconds per
// game day, next to a baseline measured in the same run: the same month delivered to an
// empty country list (the clock, the map, the provinces and the rule servers alone).
//
// The sample data folder is QOR_BENCH_DATA when set, else the build's own data folder.
#include <benchmark/benchmark.h>

#include "SampleGame.h"

#include "country/Country.h"

namespace {

constexpr int kHoursPerMonth = 30 * 24;

// A game month of the sample game, and the same month with nobody in the country list.
void BM_CountryClockMonth(benchmark::State& state) {
  bench::SampleGame game("scenarios\\1936.kqg");
  if (!game.loaded) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  OwningList<Country> nobody;
  OwningList<Country>* const countries = CountryList;
  double clockSeconds = 0.0, baseSeconds = 0.0;
  int64_t months = 0;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    for (int h = 0; h < kHoursPerMonth; ++h) game.Hour();
    const double t1 = bench::ThreadSeconds();
    CountryList = &nobody;
    for (int h = 0; h < kHoursPerMonth; ++h) game.Hour();
    CountryList = countries;
    const double t2 = bench::ThreadSeconds();
    clockSeconds += t1 - t0;
    baseSeconds += t2 - t1;
    ++months;
    state.SetIterationTime(t1 - t0);
  }
  const double days = 30.0 * static_cast<double>(months);
  state.counters["game_days_per_s"] = days / clockSeconds;
  state.counters["cpu_ms_per_day"] = 1000.0 * clockSeconds / days;
  state.counters["baseline_days_per_s"] = days / baseSeconds;
  state.counters["baseline_cpu_ms_per_day"] = 1000.0 * baseSeconds / days;
  state.counters["clock_to_baseline"] = baseSeconds / clockSeconds;
}
BENCHMARK(BM_CountryClockMonth)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
