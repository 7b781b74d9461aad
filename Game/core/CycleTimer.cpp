/*
 * Subtracts two counter readings; Stop leaves start alone, so repeated Stops measure from one
 * Start.
 */
#include "core/CycleTimer.h"

#include "platform/CycleCounter.h"

void CycleTimer::Start() { start = platform::ReadCycleCounter(); }

uint32_t CycleTimer::Stop() {
  elapsed = static_cast<uint32_t>(platform::ReadCycleCounter() - start);
  return elapsed;
}
