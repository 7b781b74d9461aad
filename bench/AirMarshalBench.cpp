// The first 48 hourly ticks of every air marshal of the sample 1936 world, every country led by
// the computer and Germany at war with Poland and France, beside a baseline that draws as many
// province-statistics samples for each marshal's country as its ticks drew, over the provinces
// in range of its air bases. Each pass gives every King a new marshal, whose ticks are its first;
// what the ticks post is dropped. Goal: tick_to_samples (the samples' time over the ticks') at
// least 0.3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "SampleGame1936.h"
#include "WalkBaseline.h"
#include "War1936.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/AirOobOptimiser.h"
#include "ai/agents/King.h"
#include "data/Globals.h"
#include "events/Scheduler.h"
#include "military/CombatValue.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {

constexpr int kHours = 48;

SampleGame1936& Game() {
  static SampleGame1936 game(nullptr);
  return game;
}

// A new marshal for each King, as the King makes one: its ticks are the first ones.
std::vector<AirMarshal*> NewMarshals(const std::vector<King*>& kings) {
  std::vector<AirMarshal*> out;
  for (King* king : kings) {
    auto* marshal = new AirMarshal(king);
    marshal->Activate();
    out.push_back(marshal);
  }
  return out;
}

// The marshals go; the air units they held return to their Kings for the next pass.
void EndMarshals(const std::vector<AirMarshal*>& marshals, const std::vector<King*>& kings) {
  for (AirMarshal* marshal : marshals) {
    marshal->Deactivate();
    delete marshal;
  }
  for (King* king : kings)
    if (Country* country = king->GetCountry())
      for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
        if (AirUnit* air = !n->deleted && n->value ? n->value->AsAirUnit() : nullptr)
          if (!air->GetAIAgent()) king->ReceiveAir(air);
}

// The provinces its bases reach at the longest range of the country's air units, as the
// valuations walk them.
std::vector<int> TargetsOf(Country& country) {
  float range = 0.0f;
  for (ListNode<Unit*>* n = country.units.GetHead(); n; n = n->next)
    if (AirUnit* air = !n->deleted && n->value ? n->value->AsAirUnit() : nullptr)
      if (!air->divisions.IsEmpty()) range = std::max(range, AirTaskForce(air).GetRange());
  std::vector<int> out;
  for (const ListNode<uint32_t>* n = country.GetAirBaseProvinces().GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    ProvinceImprovement* improvement = p ? p->GetAirBase() : nullptr;
    if (!improvement || !improvement->IsAirBase()) continue;
    int32_t count = 0;
    const uint16_t* ids = static_cast<AirBase*>(improvement)->GetProvincesInRange(range, count);
    for (int32_t i = 0; ids && i < count; ++i) out.push_back(ids[i]);
  }
  if (out.empty()) out.push_back(1);
  return out;
}

void BM_AirMarshalTicks(benchmark::State& state) {
  SampleGame1936& game = Game();
  if (!game.read) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  ProvinceCombatStats* stats = TheGlobals ? TheGlobals->GetProvinceCombatStats() : nullptr;
  if (!stats) {
    state.SkipWithError("no province combat statistics");
    return;
  }
  OwnScheduler own;
  const std::vector<King*> kings = StartKingsAtWar();
  double ticked = 0, sampled = 0;
  double samples = 0, marshals = 0, airUnits = 0;
  const GameDate start = game.timer.date;
  for (auto _ : state) {
    game.timer.SetDate(start);
    stats->AgeAll();
    stats->Rebuild();
    const std::vector<AirMarshal*> all = NewMarshals(kings);
    own.scheduler.Clear();
    std::vector<uint64_t> drawn(all.size(), 0);
    double seconds = 0;
    for (int h = 0; h < kHours; ++h) {
      GameDate now = game.timer.date;
      now.AddHours(1);
      game.timer.SetDate(now);
      for (size_t m = 0; m < all.size(); ++m) {
        const uint64_t before = stats->GetSamplesDrawn();
        const auto t0 = std::chrono::steady_clock::now();
        all[m]->NotifyTick(0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        drawn[m] += stats->GetSamplesDrawn() - before;
      }
      own.scheduler.Clear();
    }
    // The same number of samples for each country, over the provinces its bases reach.
    double baseline = 0;
    for (size_t m = 0; m < all.size(); ++m) {
      Country* country = all[m]->GetCountry();
      const std::vector<int> targets = TargetsOf(*country);
      const auto t0 = std::chrono::steady_clock::now();
      for (uint64_t i = 0; i < drawn[m]; ++i) {
        CombatValuePair pair = stats->Sample(targets[i % targets.size()], country);
        benchmark::DoNotOptimize(pair);
      }
      baseline += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      samples += static_cast<double>(drawn[m]);
    }
    marshals += static_cast<double>(all.size());
    EndMarshals(all, kings);
    own.scheduler.Clear();
    ticked += seconds;
    sampled += baseline;
    state.SetIterationTime(seconds);
  }
  own.scheduler.Clear();
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (Country* c = CountryTable[i])
      for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->AsAirUnit()) ++airUnits;
  const double runs = static_cast<double>(state.iterations());
  state.counters["marshals"] = marshals / runs;
  state.counters["air_units"] = airUnits;
  state.counters["samples"] = samples / runs;
  state.counters["tick_to_samples"] = ticked > 0 ? sampled / ticked : 0.0;
  // What one marshal's hour costs, and one sample: most marshals of the world hold no air unit,
  // so the hour's fixed work (bases assessed, tables rebuilt, the next tick posted) outweighs
  // the samples by far.
  state.counters["us_per_marshal_tick"] = marshals > 0 ? ticked * 1.0e6 / (marshals * kHours) : 0.0;
  state.counters["ns_per_sample"] = samples > 0 ? sampled * 1.0e9 / samples : 0.0;
}

BENCHMARK(BM_AirMarshalTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
