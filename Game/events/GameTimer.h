#pragma once
// The game timer: a one-shot timer re-armed every interval on a thread of its own, which
// only counts ticks. The main thread reads the counters once a frame (GameClock) and owns
// everything else: the running flag, the hour fraction and the current game date.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/GameDate.h"

class CKQEvent;

namespace platform {
class TickSource;
}

class GameTimer {
 public:
  GameTimer();
  virtual ~GameTimer();

  // First member of the broadcast chain; takes no event.
  virtual int HandleEvent(CKQEvent* event);

  // Makes the timer object and arms its first tick. Without a source of its own the timer
  // runs on a thread; tests pass a manual source (not owned). False when no timer could
  // be armed.
  static bool Create(uint32_t intervalMs, platform::TickSource* source = nullptr);
  // Disarms the timer and frees the object.
  static void Shutdown();

  // Starts the clock when a game runs, no player is awaited and the pause window is down.
  void Resume();
  // Stops the clock; ticks are still counted for the animations.
  void Stop() { running.store(0, std::memory_order_release); }
  bool IsRunning() const { return running.load(std::memory_order_acquire) != 0; }
  bool HasTimer() const { return timerId.load(std::memory_order_acquire) != 0; }

  // Sets the date and the running ticks that stand for it.
  void SetDate(const GameDate& newDate);

  // Run on the timer thread after every tick (engine: the sound patterns). It must be safe
  // to call from that thread; null runs nothing.
  static void SetTickHook(void (*hook)());

  uint32_t ticksPerHour = 66;
  std::atomic<uint32_t> runningTicks{0};  // ticks counted while the clock runs
  uint32_t runningTicksTaken = 0;         // running ticks already in the hour fraction
  float hourFraction = 0.0f;              // game hours accumulated, not yet posted
  GameDate date;
  std::atomic<uint32_t> timerId{0};
  std::atomic<uint8_t> running{0};
  std::atomic<uint32_t> totalTicks{0};  // every tick
  uint32_t totalTicksSeen = 0;          // total ticks the clock has taken
  uint32_t intervalMs = 0;

 private:
  static void OnTimer(uint32_t id, void* context);

  platform::TickSource* source = nullptr;
  std::unique_ptr<platform::TickSource> ownedSource;
};

// The one timer object, created at start-up; none before.
extern GameTimer* TheGameTimer;
