/*
 * Wraps the standard thread primitives so that failures are reported or returned as false.
 * PSemaphore keeps its count under its own Mutex and pairs it with a condition variable, so Post
 * and Wait change it only while holding that lock. PThread starts a std::thread that enters
 * ThreadStart, which picks the routine or run().
 */
#include "net/LobbyThreads.h"

#include <chrono>
#include <system_error>

#include "net/NetErrorReport.h"

Mutex::Mutex(std::string name) : name(std::move(name)) {}

bool Mutex::Lock() {
  try {
    mutex.lock();
    return true;
  } catch (const std::system_error&) {
    NetErrorReport("WaitForSingleObject(_mutex, INFINITE) failed.", "Unknown method", __FILE__, __LINE__);
    return false;
  }
}

void Mutex::Unlock() { mutex.unlock(); }

PSemaphore::PSemaphore(uint32_t initialCount, std::string name)
    : count(initialCount > kMaximum ? kMaximum : initialCount), name(std::move(name)) {}

void PSemaphore::Post() {
  {
    std::lock_guard<std::recursive_mutex> hold(counterLock.Native());
    if (count >= kMaximum) {
      NetErrorReport("ReleaseSemaphore", "Unknown method", __FILE__, __LINE__);
      return;
    }
    ++count;
  }
  // Notified after the lock is released, so the woken waiter need not block on it at once.
  available.notify_one();
}

bool PSemaphore::Wait(uint32_t timeoutMs) {
  try {
    std::unique_lock<std::recursive_mutex> hold(counterLock.Native());
    // Tested again on each wake-up, so a spurious one, or a count another waiter took first, does
    // not let Wait through.
    auto ready = [this] { return count > 0; };
    if (timeoutMs == kInfinite) {
      available.wait(hold, ready);
    } else if (!available.wait_for(hold, std::chrono::milliseconds(timeoutMs), ready)) {
      return false;
    }
    --count;
    return true;
  } catch (const std::system_error&) {
    NetErrorReport("WaitForSingleObject(_semaphore, timeout)", "Unknown method", __FILE__, __LINE__);
    return false;
  }
}

uint32_t PSemaphore::GetCount() {
  std::lock_guard<std::recursive_mutex> hold(counterLock.Native());
  return count;
}

PThread::PThread(std::function<void()> routine, std::string name, int priority)
    : routine(std::move(routine)), name(std::move(name)), priority(priority) {}

// Leaves routine empty, so the thread calls run(), which the subclass has to override.
PThread::PThread(std::string name, int priority) : name(std::move(name)), priority(priority) {}

PThread::~PThread() { Join(); }

bool PThread::Start() {
  if (thread.joinable()) return false;
  uint32_t before = state;
  // Set before the thread exists, so the new thread already finds Started; a failed creation puts
  // the old state back.
  state = Started;
  try {
    thread = std::thread(&PThread::ThreadStart, this);
  } catch (const std::system_error&) {
    state = before;
    return false;
  }
  return true;
}

bool PThread::Join() {
  // A thread joining itself would wait forever, so that call is refused.
  if (!thread.joinable() || thread.get_id() == std::this_thread::get_id()) return false;
  thread.join();
  state = Joined;
  return true;
}

void PThread::run() {
  NetErrorReport("void* PThread::run() was called. Should not happen!", "Unknown method", __FILE__, __LINE__);
}

// Static, so it can be the thread's entry point with the object as its argument.
int PThread::ThreadStart(PThread* thread) {
  if (thread->routine) {
    thread->routine();
  } else {
    thread->run();
  }
  return 1;
}
