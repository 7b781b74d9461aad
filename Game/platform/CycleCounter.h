#pragma once
// The processor's cycle counter, for timing traces.
#include <cstdint>

namespace platform {

uint64_t ReadCycleCounter();

}  // namespace platform
