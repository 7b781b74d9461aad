#pragma once
// One-shot timers for the game timer: each arming calls back once, on the source's own
// thread, after the interval; the callback re-arms. Tests use the manual source, which
// calls back only when told to.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class TickSource {
 public:
  using Callback = void (*)(uint32_t timerId, void* context);

  virtual ~TickSource() = default;
  // Arms a one-shot timer; its id (never 0), or 0 when it could not be armed. The id is
  // also stored in *idOut (when given) before the timer can fire.
  virtual uint32_t Arm(uint32_t intervalMs, Callback callback, void* context,
                       std::atomic<uint32_t>* idOut = nullptr) = 0;
  // Disarms the timer of this id if it is still armed.
  virtual void Kill(uint32_t timerId) = 0;
  // Disarms everything, refuses further arming and waits for a running callback to end.
  virtual void Stop() = 0;
};

// A thread that sleeps until the armed timer is due.
class ThreadTickSource : public TickSource {
 public:
  ThreadTickSource();
  ~ThreadTickSource() override;

  uint32_t Arm(uint32_t intervalMs, Callback callback, void* context,
               std::atomic<uint32_t>* idOut = nullptr) override;
  void Kill(uint32_t timerId) override;
  void Stop() override;

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  uint32_t nextId_ = 0;
  uint32_t armedId_ = 0;
  std::chrono::steady_clock::time_point due_;
  Callback callback_ = nullptr;
  void* context_ = nullptr;
  bool stopping_ = false;
  std::thread thread_;
};

// Calls back only from Tick, on the caller's thread.
class ManualTickSource : public TickSource {
 public:
  uint32_t Arm(uint32_t intervalMs, Callback callback, void* context,
               std::atomic<uint32_t>* idOut = nullptr) override;
  void Kill(uint32_t timerId) override;
  void Stop() override;

  // Fires the armed timer up to n times (each firing is re-armed by its callback).
  void Tick(uint32_t n = 1);
  uint32_t GetArmedId() const { return armedId_; }
  uint32_t GetIntervalMs() const { return intervalMs_; }

 private:
  uint32_t nextId_ = 0;
  uint32_t armedId_ = 0;
  uint32_t intervalMs_ = 0;
  Callback callback_ = nullptr;
  void* context_ = nullptr;
  bool stopped_ = false;
};

}  // namespace platform
