// The hourly province combat statistics on the sample 1936 world with every air unit flying:
// aging every province's record and rebuilding them from every unit of every country, beside
// a baseline walk that copies every unit's cached record into a flat array. Both runs move the
// clock one game hour per pass and stamp the units' caches with it, so the records are read
// from the cache as in the game's steady state, and the snapshots live their 100 hours.
// Goal: rebuild_to_walk (the walk's time over the rebuild's) at least 0.25.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "SampleGame1936.h"
#include "military/CombatValue.h"
#include "military/Mission.h"
#include "military/Unit.h"

namespace {

constexpr int kHours = 200;

// Every unit's cache belongs to the present hour.
void StampCaches(const GameDate& now) {
  for (Country* c : CountryTable)
    if (c)
      for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (Unit* unit = n->deleted ? nullptr : n->value) {
          unit->combatValueDate = now;
          unit->combatValue.date = now;
        }
}

double RebuildSeconds(GameTimer& timer, ProvinceCombatStats& stats) {
  double seconds = 0;
  for (int h = 0; h < kHours; ++h) {
    timer.date.AddHours(1);
    StampCaches(timer.date);
    const auto start = std::chrono::steady_clock::now();
    stats.AgeAll();
    stats.Rebuild();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

double WalkSeconds(GameTimer& timer, std::vector<CombatValue>& flat) {
  double seconds = 0;
  for (int h = 0; h < kHours; ++h) {
    timer.date.AddHours(1);
    StampCaches(timer.date);
    const auto start = std::chrono::steady_clock::now();
    flat.clear();
    for (Country* c : CountryTable)
      if (c)
        for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
          if (Unit* unit = n->deleted ? nullptr : n->value) flat.push_back(unit->GetCombatStats());
    benchmark::DoNotOptimize(flat.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

void BM_ProvinceCombatStatsHour(benchmark::State& state) {
  static SampleGame1936 game;
  if (!game.read) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  int airUnits = 0, units = 0;
  for (Country* c : CountryTable)
    if (c)
      for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (Unit* unit = n->deleted ? nullptr : n->value) {
          ++units;
          // In the air: on a mission away from its base.
          if (unit->AsAirUnit()) {
            unit->mission.type = MISSION_AIR_SUPERIORITY;
            ++airUnits;
          }
        }
  ProvinceCombatStats stats;
  std::vector<CombatValue> flat;
  flat.reserve(static_cast<size_t>(units));
  double rebuild = 0, walk = 0;
  for (auto _ : state) {
    const double r = RebuildSeconds(game.timer, stats);
    walk += WalkSeconds(game.timer, flat);
    rebuild += r;
    state.SetIterationTime(r);
  }
  state.counters["units"] = units;
  state.counters["air_units"] = airUnits;
  state.counters["rebuild_hours_per_s"] = kHours * static_cast<double>(state.iterations()) / rebuild;
  state.counters["walk_hours_per_s"] = kHours * static_cast<double>(state.iterations()) / walk;
  state.counters["rebuild_to_walk"] = walk / rebuild;
}

BENCHMARK(BM_ProvinceCombatStatsHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
