#pragma once
// The baseline of the computer opponent's benches: one plain walk over a province's passable
// neighbours (their owners) and its own unit list (their divisions), and the timing of a piece
// of work beside such a walk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "SampleGame1936.h"
#include "events/Scheduler.h"

#include "country/Country.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Province.h"

inline int64_t WalkProvince(Province& p) {
  int64_t sum = 0;
  for (int32_t i = 0; p.neighbours && i < p.neighbour_count; ++i)
    if (p.neighbours[i].kind != kNeighbourImpassable)
      if (const Province* q = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)))
        sum += q->owner ? q->owner->GetIndex() : 0;
  if (UnitStack* units = p.GetUnits())
    for (ListNode<Unit*>* u = units->GetHead(); u; u = u->next)
      if (!u->deleted && u->value) sum += u->value->divisions.GetCount();
  return sum;
}

// The sample 1936 game, read once for the bench; false, and the bench skipped, when it did not
// load.
inline bool SampleGameLoaded(benchmark::State& state) {
  static SampleGame1936 game;
  if (!game.read) state.SkipWithError("the sample 1936 game did not load");
  return game.read;
}

// A scheduler of the bench's own stands in for the game's while it lives.
struct OwnScheduler {
  OwnScheduler() : saved(TheScheduler) { TheScheduler = &scheduler; }
  ~OwnScheduler() { TheScheduler = saved; }
  OwnScheduler(const OwnScheduler&) = delete;
  OwnScheduler& operator=(const OwnScheduler&) = delete;

  Scheduler scheduler;
  Scheduler* const saved;
};

// Each iteration times the work (its time is the iteration's) and then the walk; the walk's
// total time over the work's. What the work posts is dropped after each run, on a scheduler
// of its own.
template <class Work, class Walk>
double TimeBesideWalk(benchmark::State& state, Scheduler& scheduler, Work work, Walk walk) {
  double worked = 0, walked = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    work();
    const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    scheduler.Clear();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(walk());
    walked += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worked += w;
    state.SetIterationTime(w);
  }
  scheduler.Clear();
  return worked > 0 ? walked / worked : 0.0;
}
