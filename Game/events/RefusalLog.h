#pragma once
// Refused network messages and requests of other machines. Each one is counted, but
// savedebug.txt takes only a few lines of them in a window of time: a flood from one machine
// would otherwise fill the log of every machine it reaches. The lines left out are summed up
// once their window has passed.
#include <chrono>
#include <cstdint>
#include <mutex>

#include "core/Log.h"

class RefusalLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr uint32_t kLinesPerWindow = 10;
  static constexpr std::chrono::seconds kWindow{10};

  // Counts the refusal and writes its line while the window has room.
  void Refuse(const char* format, ...) QOR_PRINTF(2, 3);
  // Writes the sum of the lines left out once their window has passed.
  void Flush();

  uint64_t Count() const;
  // Left out and not summed up yet.
  uint64_t Unlogged() const;
  // The clock the windows follow; tests move it by hand.
  void SetClock(Clock::time_point (*clock)());

 private:
  // Holding the lock: a new window once the last has passed, after the sum of the old one.
  void Roll(Clock::time_point now);

  mutable std::mutex mutex;
  Clock::time_point (*clock)() = &Clock::now;
  Clock::time_point windowStart{};
  bool windowOpen = false;
  uint32_t linesInWindow = 0;
  uint64_t count = 0;
  uint64_t unlogged = 0;
};

// The log every refusal of what another machine sent goes through: the session's, the sender
// table's and the servers'.
RefusalLog& NetworkRefusals();
