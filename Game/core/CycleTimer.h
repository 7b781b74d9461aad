#pragma once
// Measures spans of processor cycles for timing traces.
#include <cstdint>

class CycleTimer {
 public:
  CycleTimer() = default;
  virtual ~CycleTimer() = default;

  void Start();
  // The low 32 bits of the cycles since Start; kept for GetElapsed.
  uint32_t Stop();
  uint32_t GetElapsed() const { return elapsed; }

  uint64_t start = 0;
  uint32_t elapsed = 0;
};
