// One diplomatic decision of every computer-led country of the sample 1936 world with three
// wars running between neighbours, beside a baseline pass over the same countries' relation
// entries. Posted requests are dropped between passes. Goal: under 0.5 ms per decision in a
// Release build; the ratio decide_to_walk (the decisions' time over the walk's) is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "SampleGame1936.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/ForeignMinister.h"
#include "ai/agents/King.h"
#include "events/Scheduler.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"

namespace {

// The null test comes first because a slot of the table can be empty; controller 0 stands for the
// computer.
bool IsComputerRun(uint32_t i) { return CountryTable[i] && CountryControllerTable[i] == 0; }

// Three wars between computer-run neighbours, each country in one war at most, begun today
// so that nobody weighs peace yet.
void StartThreeWars() {
  std::vector<uint32_t> fighting;
  // A linear search is enough here: three wars put at most six countries in the list.
  const auto busy = [&](uint32_t c) {
    for (uint32_t f : fighting)
      if (f == c) return true;
    return false;
  };
  int wars = 0;
  // Starting b above a looks at each pair once. Both loops also test the war count, so the third
  // war ends the whole search; fewer start when too few pairs qualify.
  for (uint32_t a = 1; a < static_cast<uint32_t>(kCountryCount) && wars < 3; ++a)
    for (uint32_t b = a + 1; b < kRebelCountry && wars < 3; ++b) {
      // Once a has found an opponent, busy(a) rejects its remaining partners, which keeps each
      // country to one war.
      if (!IsComputerRun(a) || !IsComputerRun(b) || busy(a) || busy(b) || !CountryTable[a]->neighbours[b]) continue;
      auto* war = new War(NewTypedId());
      auto* attackers = new CountryGroup(NewTypedId(), CountryGroup::kWarSide);
      auto* defenders = new CountryGroup(NewTypedId(), CountryGroup::kWarSide);
      attackers->GetMembers().AddTail(a);
      defenders->GetMembers().AddTail(b);
      war->SetAttackers(attackers);
      war->SetDefenders(defenders);
      war->startDate = GetGameDate();
      TheGlobals->wars.AddTail(war);
      // The war is marked in both directions before either side's at-war flag is brought up to
      // date.
      CountryTable[a]->relations.Get(b).war = CountryTable[b]->relations.Get(a).war = 1;
      CountryTable[a]->relations.UpdateAtWarFlag();
      CountryTable[b]->relations.UpdateAtWarFlag();
      fighting.push_back(a);
      fighting.push_back(b);
      ++wars;
    }
}

std::vector<ForeignMinister*> StartMinisters() {
  std::vector<ForeignMinister*> out;
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (auto* computer = ComputerLeader::Of(CountryTable[i]); computer && IsComputerRun(static_cast<uint32_t>(i))) {
      if (!computer->GetKing() || !computer->GetKing()->IsActive()) computer->Start();
      if (King* king = computer->GetKing(); king && king->GetForeignMinister())
        out.push_back(king->GetForeignMinister());
    }
  return out;
}

double DecideSeconds(const std::vector<ForeignMinister*>& ministers, Scheduler& scheduler) {
  const auto start = std::chrono::steady_clock::now();
  for (ForeignMinister* m : ministers) {
    // Clearing the candidate keeps the last pass's choice from competing in this one. This and the
    // claim list's rebuild count towards the decision's time.
    m->best = ForeignMinister::Candidate{};
    m->RebuildClaimList();
    if (m->GetCountry()->IsAtWar())
      m->DecideInWar();
    else
      m->DecideInPeace();
  }
  // The clock is read before the posted requests are dropped, so the clean-up stays out of the
  // figure.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  scheduler.Clear();
  return seconds;
}

double WalkSeconds(const std::vector<ForeignMinister*>& ministers) {
  const auto start = std::chrono::steady_clock::now();
  double sum = 0;
  for (ForeignMinister* m : ministers) {
    const Country* c = m->GetCountry();
    for (uint32_t i = 0; i < kRebelCountry; ++i)
      if (const Country* other = CountryTable[i])
        sum += c->relations.Get(i).GetValue() + other->relations.Get(c->GetIndex()).GetValue() + c->neighbours[i];
  }
  // Without a use of the sum the compiler could remove the whole walk.
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ForeignMinisterDecision(benchmark::State& state) {
  static SampleGame1936 game;
  if (!game.read) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  Scheduler scheduler;
  Scheduler* const saved = TheScheduler;
  // Requests go to this local scheduler while the benchmark runs; the saved pointer must be put
  // back before it goes out of scope.
  TheScheduler = &scheduler;
  const std::vector<ForeignMinister*> ministers = StartMinisters();
  StartThreeWars();
  double decide = 0, walk = 0;
  for (auto _ : state) {
    const double d = DecideSeconds(ministers, scheduler);
    walk += WalkSeconds(ministers);
    decide += d;
    // Only the decisions count as the iteration's time; the walk is summed separately.
    state.SetIterationTime(d);
  }
  scheduler.Clear();
  TheScheduler = saved;
  const double n = static_cast<double>(ministers.size()) * static_cast<double>(state.iterations());
  state.counters["countries"] = static_cast<double>(ministers.size());
  // With 20 ministers and 5 iterations n is 100, so 0.04 s of decisions gives 0.4 ms each. No
  // ministers gives 0 instead of a division by zero.
  state.counters["ms_per_decision"] = n > 0 ? decide * 1000.0 / n : 0.0;
  state.counters["decide_to_walk"] = walk > 0 ? decide / walk : 0.0;
}

BENCHMARK(BM_ForeignMinisterDecision)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
