#pragma once
// The local player's country.
#include <atomic>
#include <cstdint>

#include "country/Country.h"

class PlayerCountry : public Country {
 public:
  using Country::Country;

  // Counted pause: each on needs its off; the flag clears when the count is back to zero.
  void SetPause(bool on);
  bool IsPaused() const { return paused.load(std::memory_order_acquire) != 0; }

  uint8_t pauseWindowShown = 0;  // the pause window is up; the clock is not resumed then

 private:
  // Read by the timer thread on every tick.
  std::atomic<uint8_t> paused{0};
  uint32_t pauseCount = 0;
};

// The local player's country; none outside a game. It changes only while the game clock's
// running flag is clear, so the timer thread never sees it change under it.
extern PlayerCountry* LocalPlayerCountry;
