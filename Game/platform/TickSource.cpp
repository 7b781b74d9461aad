/*
 * Holds one armed timer at a time: arming replaces the previous one, and firing clears armedId_
 * before the callback so that the callback can arm the next. The thread source guards its state
 * with mutex_ and sleeps on wake_, while the manual source fires inside Tick and takes no lock.
 */
#include "platform/TickSource.h"

namespace platform {

ThreadTickSource::ThreadTickSource() : thread_([this] { Run(); }) {}

ThreadTickSource::~ThreadTickSource() { Stop(); }

uint32_t ThreadTickSource::Arm(uint32_t intervalMs, Callback callback, void* context,
                              std::atomic<uint32_t>* idOut) {
  std::lock_guard lock(mutex_);
  if (stopping_ || !callback) {
    if (idOut) idOut->store(0);
    return 0;
  }
  // Zero means unarmed, so the counter skips it when it wraps: 4294967295 is followed by 1.
  if (++nextId_ == 0) ++nextId_;
  armedId_ = nextId_;
  if (idOut) idOut->store(armedId_);
  due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(intervalMs);
  callback_ = callback;
  context_ = context;
  wake_.notify_all();
  return armedId_;
}

void ThreadTickSource::Kill(uint32_t timerId) {
  std::lock_guard lock(mutex_);
  if (armedId_ == timerId) armedId_ = 0;
}

void ThreadTickSource::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    armedId_ = 0;
    wake_.notify_all();
  }
  // A callback may call Stop on the timer's own thread, which cannot join itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void ThreadTickSource::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!armedId_) {
      wake_.wait(lock);
      continue;
    }
    if (wake_.wait_until(lock, due_) != std::cv_status::timeout) continue;
    // Kill or a new Arm may have slipped in before the wait got the lock back, so both conditions
    // are checked again.
    if (!armedId_ || std::chrono::steady_clock::now() < due_) continue;
    const uint32_t id = armedId_;
    armedId_ = 0;
    Callback callback = callback_;
    void* context = context_;
    // The callback re-arms, which takes the lock.
    lock.unlock();
    callback(id, context);
    lock.lock();
  }
}

uint32_t ManualTickSource::Arm(uint32_t intervalMs, Callback callback, void* context,
                              std::atomic<uint32_t>* idOut) {
  if (stopped_ || !callback) {
    if (idOut) idOut->store(0);
    return 0;
  }
  if (++nextId_ == 0) ++nextId_;
  armedId_ = nextId_;
  if (idOut) idOut->store(armedId_);
  intervalMs_ = intervalMs;
  callback_ = callback;
  context_ = context;
  return armedId_;
}

void ManualTickSource::Kill(uint32_t timerId) {
  if (armedId_ == timerId) armedId_ = 0;
}

void ManualTickSource::Stop() {
  stopped_ = true;
  armedId_ = 0;
}

void ManualTickSource::Tick(uint32_t n) {
  // Ends early when a callback does not re-arm.
  while (n-- && armedId_) {
    const uint32_t id = armedId_;
    armedId_ = 0;
    callback_(id, context_);
  }
}

}  // namespace platform
