#pragma once
// The figures of a benchmark that plays game days: game days per second and CPU milliseconds per
// game day of a figure and of its baseline, and the baseline's time over the figure's.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

struct DayRateNames {
  std::string daysPerSecond, msPerDay;
};

inline void SetDayRates(benchmark::State& state, double days, double seconds, const DayRateNames& names,
                        double baseSeconds, const DayRateNames& baseNames, const std::string& ratio) {
  state.counters[names.daysPerSecond] = days / seconds;
  state.counters[names.msPerDay] = 1000.0 * seconds / days;
  state.counters[baseNames.daysPerSecond] = days / baseSeconds;
  state.counters[baseNames.msPerDay] = 1000.0 * baseSeconds / days;
  state.counters[ratio] = baseSeconds / seconds;
}

}  // namespace bench
