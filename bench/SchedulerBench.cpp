// Posting and running 1k to 1M dated events with random stamps through the scheduler,
// next to std::priority_queue ordering the same events in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <queue>
#include <random>
#include <vector>

#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"

namespace {

std::vector<GameDate> RandomStamps(size_t events) {
  // The fixed seed gives the same stamps in every run, so figures from separate runs can be
  // compared.
  std::mt19937 random(42);
  std::vector<GameDate> stamps(events);
  // The ranges allow 24 * 30 * 12 * 10 = 86,400 different stamps, so the 100,000 and 1,000,000
  // sizes must contain equal dates and also time how ties are handled.
  for (auto& d : stamps)
    d = GameDate(static_cast<int>(random() % 24), static_cast<int>(random() % 30), static_cast<int>(random() % 12),
                 1936 + static_cast<int>(random() % 10));
  return stamps;
}

// Receiverless events: processing drops them at once, so the queue's work is what is timed.
CKQEvent* MakeEvent(const GameDate& stamp) {
  auto* e = new SimpleEvent(1, kNullId);
  e->GetPayload()->stamp = stamp;
  return e;
}

// The time covers making the events, posting them and running until RunOne returns false. The
// local scheduler is destroyed after the end stamp is taken, so its teardown is not counted.
double SchedulerSeconds(const std::vector<GameDate>& stamps) {
  Scheduler scheduler;
  Scheduler* const saved = TheScheduler;
  TheScheduler = &scheduler;
  const auto start = std::chrono::steady_clock::now();
  for (const GameDate& d : stamps) scheduler.Post(MakeEvent(d), false);
  while (scheduler.RunOne()) {
  }
  const auto end = std::chrono::steady_clock::now();
  // The global must stop pointing at the local scheduler before this function returns.
  TheScheduler = saved;
  return std::chrono::duration<double>(end - start).count();
}

struct LaterStamp {
  // std::priority_queue keeps its greatest element on top, so "later" has to count as smaller.
  // With a in 1940 and b in 1936 this returns true, and b is popped first.
  bool operator()(const CKQEvent* a, const CKQEvent* b) const {
    return a->GetPayload()->stamp.IsAfter(b->GetPayload()->stamp);
  }
};

double PriorityQueueSeconds(const std::vector<GameDate>& stamps) {
  const auto start = std::chrono::steady_clock::now();
  std::priority_queue<CKQEvent*, std::vector<CKQEvent*>, LaterStamp> queue;
  for (const GameDate& d : stamps) queue.push(MakeEvent(d));
  while (!queue.empty()) {
    // pop removes only the pointer, so it is read first and the event is deleted here after
    // processing.
    CKQEvent* e = queue.top();
    queue.pop();
    benchmark::DoNotOptimize(e->Process());
    delete e;
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

void BM_SchedulerVsPriorityQueue(benchmark::State& state) {
  GameTimer timer;
  timer.date = GameDate(0, 0, 0, 1990);  // every stamp is due
  GameTimer* const savedTimer = TheGameTimer;
  TheGameTimer = &timer;
  const std::vector<GameDate> stamps = RandomStamps(static_cast<size_t>(state.range(0)));
  const double events = static_cast<double>(stamps.size());
  double scheduler = 0, baseline = 0;
  for (auto _ : state) {
    const double s = SchedulerSeconds(stamps);
    baseline += PriorityQueueSeconds(stamps);
    scheduler += s;
    // Only the scheduler's time counts as the iteration's; the baseline's time reaches the report
    // through the counters alone.
    state.SetIterationTime(s);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["scheduler_events_per_s"] = events * runs / scheduler;
  state.counters["priority_queue_events_per_s"] = events * runs / baseline;
  // Both sides handle the same number of events, so the ratio of times is the ratio of speeds: 3 s
  // for the baseline against 2 s gives 1.5, above 1 meaning the scheduler is faster.
  state.counters["scheduler_to_priority_queue"] = baseline / scheduler;
  TheGameTimer = savedTimer;
}

// Small queues repeat more often, so every size runs for a comparable time.
BENCHMARK(BM_SchedulerVsPriorityQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000)->Iterations(3000);
// Size times iterations stays at 3,000,000 events in each of the four registrations; a new size
// should keep that product.
BENCHMARK(BM_SchedulerVsPriorityQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(300);
BENCHMARK(BM_SchedulerVsPriorityQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(30);
BENCHMARK(BM_SchedulerVsPriorityQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
