#pragma once
// What a start-up probe tells the bench when it reaches its point: the monotonic clock in
// nanoseconds and the number of shared objects loaded, one line on standard output; with
// QOR_PROBE_OBJECTS set, the loaded objects' paths follow, one a line, in load order.
#include <link.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline void ReportProbePoint() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  int objects = 0;
  dl_iterate_phdr([](dl_phdr_info*, size_t, void* count) { return ++*static_cast<int*>(count), 0; }, &objects);
  std::printf("%lld %d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, objects);
  if (std::getenv("QOR_PROBE_OBJECTS"))
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          if (info->dlpi_name && info->dlpi_name[0] == '/') std::printf("%s\n", info->dlpi_name);
          return 0;
        },
        nullptr);
  std::fflush(stdout);
}
