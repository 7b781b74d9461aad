#pragma once
// The sample data folder the benchmarks read: QOR_BENCH_DATA when set, else the test build's
// (QOR_DATA_DIR, given to each benchmark that reads data).
#include <cstdlib>

#include "platform/PathResolver.h"

inline void UseBenchDataFolder() {
  const char* dir = std::getenv("QOR_BENCH_DATA");
  platform::SetDataRoot(dir && *dir ? dir : QOR_DATA_DIR);
  platform::ClearPathCache();
}
