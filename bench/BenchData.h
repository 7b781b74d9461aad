#pragma once
// The sample data folder the benchmarks read: QOR_BENCH_DATA when set, else the test build's
// (QOR_DATA_DIR, given to each benchmark that reads data).
#include <cstdlib>
#include <string>

#include "platform/PathResolver.h"

inline std::string BenchDataRoot() {
  const char* dir = std::getenv("QOR_BENCH_DATA");
  return dir && *dir ? dir : QOR_DATA_DIR;
}

inline void UseBenchDataFolder() {
  platform::SetDataRoot(BenchDataRoot());
  platform::ClearPathCache();
}
