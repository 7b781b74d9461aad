#pragma once
// The lobby screen's lock: re-entrant, with a mark that it is held. The screen takes its
// locks in one order everywhere: its lobby lock, then its games lock, then the lobby
// client's provider lock.
#include <atomic>
#include <cstdint>
#include <mutex>

class SectionLock {
 public:
  SectionLock() = default;
  virtual ~SectionLock() = default;
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

  // Waits while another thread holds it; its holder may enter again.
  virtual void Enter();
  // Gives up one Enter of the calling thread.
  virtual void Leave();
  bool IsHeld() const { return held.load() != 0; }

 private:
  std::recursive_mutex section;
  std::atomic<uint8_t> held{0};
  uint32_t depth = 0;  // the holder's Enters
};

// Holds a SectionLock for a scope.
class SectionHold {
 public:
  explicit SectionHold(SectionLock& lock) : lock(lock) { lock.Enter(); }
  ~SectionHold() { lock.Leave(); }
  SectionHold(const SectionHold&) = delete;
  SectionHold& operator=(const SectionHold&) = delete;

 private:
  SectionLock& lock;
};
