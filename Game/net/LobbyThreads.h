#pragma once
// The lobby's small thread library: a re-entrant lock, a counting semaphore with a timed
// wait, a list guarded by its own lock, and a thread object that is joined before it goes.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

// A re-entrant lock; the name is for reading only.
class Mutex {
 public:
  explicit Mutex(std::string name);
  virtual ~Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // False (and reported) when the lock could not be taken: the caller does not hold it.
  bool Lock();
  void Unlock();
  const std::string& GetName() const { return name; }
  std::recursive_mutex& Native() { return mutex; }

 private:
  std::string name;
  std::recursive_mutex mutex;
};

class PSemaphore {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;
  static constexpr uint32_t kMaximum = 9999999;

  PSemaphore(uint32_t initialCount, std::string name);
  virtual ~PSemaphore() = default;
  PSemaphore(const PSemaphore&) = delete;
  PSemaphore& operator=(const PSemaphore&) = delete;

  // Raises the count by one and wakes one waiter; at the maximum it is reported and the
  // count stays.
  void Post();
  // Takes one count, waiting at most timeoutMs (kInfinite: without limit); false when the
  // time ran out or the wait failed, and then the count is unchanged.
  bool Wait(uint32_t timeoutMs);
  uint32_t GetCount();
  const std::string& GetName() const { return name; }

 private:
  uint32_t count;
  std::string name;
  Mutex counterLock{"Semaphore mutex"};
  std::condition_variable_any available;
};

// A list that is its own lock. Each operation takes the lock; owning code may also hold it
// around several of them (the lock is re-entrant). The list owns its nodes, not what the
// elements point to.
template <typename T>
class ThreadSafeList : public Mutex {
 public:
  explicit ThreadSafeList(std::string listName = "") : Mutex("ThreadSafeList Mutex"), listName(std::move(listName)) {}

  void PushBack(T value) {
    std::lock_guard<std::recursive_mutex> hold(Native());
    items.push_back(std::move(value));
  }
  // False when the list is empty.
  bool PopFront(T& value) {
    std::lock_guard<std::recursive_mutex> hold(Native());
    if (items.empty()) return false;
    value = std::move(items.front());
    items.pop_front();
    return true;
  }
  size_t Count() {
    std::lock_guard<std::recursive_mutex> hold(Native());
    return items.size();
  }
  const std::string& GetListName() const { return listName; }

 private:
  std::string listName;
  std::list<T> items;
};

class PThread {
 public:
  enum State : uint32_t { Made = 1, Started = 4, Joined = 8 };

  // Runs routine, or the virtual run() when routine is empty. The priority is kept for the
  // owner: threads run at the system's default.
  explicit PThread(std::function<void()> routine, std::string name = "Noname Thread", int priority = 0);
  // Joins a thread that is still running: no thread outlives its object. A subclass that
  // overrides run() must Join in its own destructor.
  virtual ~PThread();
  PThread(const PThread&) = delete;
  PThread& operator=(const PThread&) = delete;

  // False (the state as before) when the thread could not be created.
  bool Start();
  // Waits for the thread to end; false when it was never started or already joined.
  bool Join();
  virtual void run();

  uint32_t GetState() const { return state; }
  int GetPriority() const { return priority; }
  const std::string& GetName() const { return name; }

  static int ThreadStart(PThread* thread);

 protected:
  explicit PThread(std::string name = "Noname Thread", int priority = 0);

 private:
  std::function<void()> routine;
  std::string name;
  int priority;
  uint32_t state = Made;
  std::thread thread;
};
