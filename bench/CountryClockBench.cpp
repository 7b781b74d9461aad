// The sample 1936 game started as the game session starts it, every country led by the
// computer (the headless driver of the tests, tests/support/AiGame.h), then a game month run
// frame by frame, one game hour each, as the session receiver runs it: every country's hour,
// day, month and year with production, research, deployment and trade. Game days per second
// and CPU milliseconds per game day, next to a baseline measured in the same run: the same
// month delivered to an empty country list (the clock, the map, the provinces and the rule
// servers alone).
//
// The sample data folder is QOR_BENCH_DATA when set, else the build's own data folder.
#include <benchmark/benchmark.h>

#include "BenchClock.h"
#include "BenchData.h"
#include "DayRates.h"
#include "country/Country.h"
#include "support/AiGame.h"

namespace {

constexpr int kHoursPerMonth = 30 * 24;

// A game month of the sample game, and the same month with nobody in the country list.
void BM_CountryClockMonth(benchmark::State& state) {
  qortest::AiGame game(BenchDataRoot() + "/");
  if (!game.Started()) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  OwningList<Country> nobody;
  OwningList<Country>* const countries = CountryList;
  double clockSeconds = 0.0, baseSeconds = 0.0;
  int64_t months = 0;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    for (int h = 0; h < kHoursPerMonth; ++h) game.Frame();
    const double t1 = bench::ThreadSeconds();
    CountryList = &nobody;
    for (int h = 0; h < kHoursPerMonth; ++h) game.Frame();
    CountryList = countries;
    const double t2 = bench::ThreadSeconds();
    clockSeconds += t1 - t0;
    baseSeconds += t2 - t1;
    ++months;
    state.SetIterationTime(t1 - t0);
  }
  const double days = 30.0 * static_cast<double>(months);
  bench::SetDayRates(state, days, clockSeconds, {"game_days_per_s", "cpu_ms_per_day"}, baseSeconds,
                     {"baseline_days_per_s", "baseline_cpu_ms_per_day"}, "clock_to_baseline");
}
BENCHMARK(BM_CountryClockMonth)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
