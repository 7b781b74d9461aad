#pragma once
// Refused network messages and requests of other machines. Each one is counted, but
// savedebug.txt takes only a few lines of them in a window of time: a flood from one machine
// would otherwise fill the log of every machine it reaches. The lines left out are summed up
// once their window has passed. The refusals of each other machine's player are counted by
// window too: one that floods them is dropped from the session, as a stalled one is.
#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "core/Log.h"

class RefusalLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr uint32_t kLinesPerWindow = 10;
  static constexpr std::chrono::seconds kWindow{10};
  // Refusals of one player in one window that make it a flood. An honest machine sends none:
  // its screens ask the same tests before they send.
  static constexpr uint32_t kFloodPerWindow = 200;
  // The players whose refusals are counted at once; further ones count in the sum alone.
  static constexpr size_t kSenders = 32;

  // Counts the refusal and writes its line while the window has room.
  void Refuse(const char* format, ...) QOR_PRINTF(2, 3);
  // The same for what the player of that id sent (0: this machine's own, counted in the sum
  // alone).
  void RefuseFrom(uint32_t player, const char* format, ...) QOR_PRINTF(3, 4);
  // A refusal of the player's whose line another routine wrote: counted against him alone.
  void CountFrom(uint32_t player);
  // The player's refusals reached a flood in the window now running.
  bool IsFlooding(uint32_t player) const;
  // Forgets the player's count, once it is dropped.
  void Forget(uint32_t player);
  // Writes the sum of the lines left out once their window has passed.
  void Flush();

  uint64_t Count() const;
  // Left out and not summed up yet.
  uint64_t Unlogged() const;
  // The clock the windows follow; tests move it by hand.
  void SetClock(Clock::time_point (*clock)());

 private:
  struct Sender {
    uint32_t player = 0;  // 0: a free place
    uint32_t inWindow = 0;
  };

  // Holding the lock: a new window once the last has passed, after the sum of the old one.
  void Roll(Clock::time_point now);
  void Write(uint32_t player, const char* line);
  // Holding the lock.
  void CountAgainst(uint32_t player);

  mutable std::mutex mutex;
  Clock::time_point (*clock)() = &Clock::now;
  Clock::time_point windowStart{};
  bool windowOpen = false;
  uint32_t linesInWindow = 0;
  uint64_t count = 0;
  uint64_t unlogged = 0;
  std::array<Sender, kSenders> senders{};
};

// The log every refusal of what another machine sent goes through: the session's, the sender
// table's and the servers'.
RefusalLog& NetworkRefusals();
