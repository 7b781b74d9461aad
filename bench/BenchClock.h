#pragma once
// The clock the benchmarks time a figure and its baseline with: the CPU time of the
// calling thread (user and system), so that a busy shared machine, which stretches wall
// time by whatever else runs, bends neither side of a ratio.
#include <ctime>

namespace bench {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
