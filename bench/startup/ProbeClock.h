#pragma once
// What a start-up probe tells the bench when it reaches its point: the monotonic clock in
// nanoseconds and the number of shared objects loaded, one line on standard output.
#include <link.h>
#include <time.h>

#include <cstdint>
#include <cstdio>

inline void ReportProbePoint() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  int objects = 0;
  dl_iterate_phdr([](dl_phdr_info*, size_t, void* count) { return ++*static_cast<int*>(count), 0; }, &objects);
  std::printf("%lld %d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, objects);
  std::fflush(stdout);
}
