#include "net/LobbyThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(PSemaphoreTest, WaitTakesOnlyWhatWasPosted) {
  PSemaphore semaphore(0, "Noname semaphore");
  EXPECT_FALSE(semaphore.Wait(0));
  EXPECT_EQ(semaphore.GetCount(), 0u);
  semaphore.Post();
  EXPECT_TRUE(semaphore.Wait(PSemaphore::kInfinite));
  EXPECT_EQ(semaphore.GetCount(), 0u);
  PSemaphore two(2, "two");
  EXPECT_TRUE(two.Wait(0));
  EXPECT_TRUE(two.Wait(0));
  EXPECT_FALSE(two.Wait(10));
}

TEST(PSemaphoreTest, ATimedWaitWakesOnAPostFromAnotherThread) {
  PSemaphore semaphore(0, "Noname semaphore");
  PThread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    semaphore.Post();
  });
  ASSERT_TRUE(poster.Start());
  // Holds whether the post comes before or during the wait, because the semaphore keeps the count;
  // the long limit only bounds a failing run.
  EXPECT_TRUE(semaphore.Wait(5000));
  EXPECT_TRUE(poster.Join());
}

TEST(ThreadSafeListTest, AConsumerBlocksUntilAnElementIsPushedAndPosted) {
  ThreadSafeList<int> queue;
  PSemaphore ready(0, "Noname semaphore");
  PSemaphore waited(0, "waited");
  bool earlyWait = true;
  int taken = 0;
  bool popped = false;
  PThread consumer([&] {
    // Nothing was posted: a wait of any length ends without a count.
    earlyWait = ready.Wait(30);
    waited.Post();
    if (!ready.Wait(PSemaphore::kInfinite)) return;
    // After a successful wait the list holds an element.
    popped = queue.PopFront(taken);
  });
  ASSERT_TRUE(consumer.Start());
  ASSERT_TRUE(waited.Wait(10000));
  queue.PushBack(42);
  ready.Post();
  EXPECT_TRUE(consumer.Join());
  EXPECT_FALSE(earlyWait) << "a wait before the post took a count";
  EXPECT_TRUE(popped);
  EXPECT_EQ(taken, 42);
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_EQ(ready.GetCount(), 0u);
  EXPECT_EQ(queue.GetName(), "ThreadSafeList Mutex");
}

TEST(ThreadSafeListTest, ProducersKeepTheirOwnOrderInOneQueue) {
  constexpr int kProducers = 4, kEach = 200;
  ThreadSafeList<std::pair<int, int>> queue;
  PSemaphore ready(0, "Noname semaphore");
  std::vector<std::unique_ptr<PThread>> producers;
  for (int p = 0; p < kProducers; ++p) {
    // The producer number is captured by value because the loop variable changes before the thread
    // runs.
    producers.push_back(std::make_unique<PThread>([&, p] {
      for (int i = 0; i < kEach; ++i) {
        queue.PushBack({p, i});
        ready.Post();
      }
    }));
  }
  // Holds the next number expected from each producer. Arrivals {0,0}, {2,0}, {0,1} pass, since
  // producers may interleave, but {0,1} before {0,0} stops the consumer and leaves the received
  // total short of 800.
  std::vector<int> next(kProducers, 0);
  int received = 0;
  PThread consumer([&] {
    for (int n = 0; n < kProducers * kEach; ++n) {
      if (!ready.Wait(5000)) return;
      std::pair<int, int> item;
      if (!queue.PopFront(item)) return;
      if (item.second != next[item.first]) return;
      ++next[item.first];
      ++received;
    }
  });
  ASSERT_TRUE(consumer.Start());
  for (auto& producer : producers) ASSERT_TRUE(producer->Start());
  for (auto& producer : producers) EXPECT_TRUE(producer->Join());
  EXPECT_TRUE(consumer.Join());
  EXPECT_EQ(received, kProducers * kEach);
}

TEST(MutexTest, IsReEntrantAndExcludesOtherThreads) {
  Mutex mutex("test");
  // Whether another thread gets the lock while this one holds what it holds.
  const auto anotherThreadGetsIt = [&] {
    std::atomic<bool> got{false};
    PThread other([&] {
      if (!mutex.Native().try_lock()) return;
      got = true;
      mutex.Native().unlock();
    });
    EXPECT_TRUE(other.Start());
    EXPECT_TRUE(other.Join());
    return got.load();
  };
  ASSERT_TRUE(mutex.Lock());
  ASSERT_TRUE(mutex.Lock());
  EXPECT_FALSE(anotherThreadGetsIt()) << "held twice";
  mutex.Unlock();
  EXPECT_FALSE(anotherThreadGetsIt()) << "still held once";
  // A thread that asks meanwhile waits for the last unlock.
  int shared = 0;
  PThread other([&] {
    if (!mutex.Lock()) return;
    shared = 2;
    mutex.Unlock();
  });
  ASSERT_TRUE(other.Start());
  shared = 1;
  mutex.Unlock();
  EXPECT_TRUE(other.Join());
  EXPECT_EQ(shared, 2);
  EXPECT_TRUE(anotherThreadGetsIt()) << "released";
}

TEST(PThreadTest, RunsItsRoutineAndIsJoinedBeforeItGoes) {
  std::atomic<int> runs{0};
  {
    PThread thread([&] { runs++; }, "Noname Thread", 0);
    EXPECT_EQ(thread.GetState(), PThread::Made);
    ASSERT_TRUE(thread.Start());
    // Holds even if the short routine has already returned: the state leaves Started at the join,
    // not when the routine ends.
    EXPECT_EQ(thread.GetState(), PThread::Started);
    EXPECT_FALSE(thread.Start());  // one thread per object
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(thread.GetState(), PThread::Joined);
    EXPECT_FALSE(thread.Join());
  }
  {
    // Destroyed while running: the destructor waits for it.
    PThread thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      runs++;
    });
    ASSERT_TRUE(thread.Start());
  }
  EXPECT_EQ(runs, 2);
  PThread neverStarted([] {});
  EXPECT_FALSE(neverStarted.Join());
  EXPECT_EQ(neverStarted.GetState(), PThread::Made);
}

class CountingThread : public PThread {
 public:
  // Joins here because the counter and the run() override belong to this class and are gone by the
  // time the base destructor runs.
  ~CountingThread() override { Join(); }
  void run() override { runs++; }
  std::atomic<int> runs{0};
};

TEST(PThreadTest, WithoutARoutineItRunsItsOwnRun) {
  CountingThread thread;
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Join());
  EXPECT_EQ(thread.runs, 1);
  // Called directly, the entry function runs on the test's own thread, so the count goes from 1 to
  // 2 without another start.
  EXPECT_EQ(PThread::ThreadStart(&thread), 1);
  EXPECT_EQ(thread.runs, 2);
}

TEST(PThreadTest, TheBaseRunReportsThatItShouldNotBeCalled) {
  // An empty function counts as no routine, so the entry function falls through to the base run().
  PThread thread(std::function<void()>{});
  testing::internal::CaptureStderr();
  EXPECT_EQ(PThread::ThreadStart(&thread), 1);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("ErrorMessage: void* PThread::run() was called. Should not happen!\n"), std::string::npos);
}

}  // namespace
