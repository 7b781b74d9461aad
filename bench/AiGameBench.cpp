// The sample 1936 game from its start, 180 game days headless with the computer leading every
// country, beside the same start and seed with the computer opponent off (its seams not
// installed: every country a plain one), five times each. Game days per second and CPU
// milliseconds per game day of both (medians), and their ratio (off/on; the goal: at least 0.5,
// the opponent costing at most as much again as the model). The sample data folder is
// QOR_BENCH_DATA when set, else the build's own.
//
// With --to YEAR it instead plays one game to the first day of that year or to the game's end
// (the settings' end date, 1964), whichever comes first, and prints the summary of what became
// of the world and the time it took. In a Release build, to 1940 and to the scenario's end:
//   QOR_BENCH_DATA=$PWD/build/test/data build/release/bench/AiGameBench --to 1940
//   QOR_BENCH_DATA=$PWD/build/test/data build/release/bench/AiGameBench --to 1965
// --save also writes the end as the data folder's saved game "aigame.kqg"; --seed N plays the
// game from another seed than the game's own; --trace prints the year's control changes and each
// great power's economy every 30 days on the way; --changes FROM prints, for each month from the
// first day of year FROM on, how many provinces passed from which controller to which.
// --days N [--off] plays N days one way only (with the computer, or with it off) and prints its
// CPU time: a run to put under a profiler; with --save its end is written too, from --seed's seed.
// --digest FILE writes a line per game day of every event processed (bench/EventDigest.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchClock.h"
#include "BenchData.h"
#include "DayRates.h"
#include "EventDigest.h"
#include "platform/ProcessMemory.h"
#include "country/CountryTag.h"
#include "rules/Development.h"
#include "support/AiGame.h"

namespace {

constexpr int kDays = 180;

std::string DataRoot() { return BenchDataRoot() + "/"; }

// CPU seconds of this thread over the days, or a negative number when the game did not run (or,
// with save, its end could not be written as "aigame.kqg").
double PlayDays(bool computer, int days, uint32_t seed = qortest::AiGame::kSeed, bool save = false) {
  qortest::AiGame game(DataRoot(), computer, seed);
  if (!game.Started()) return -1.0;
  const double t0 = bench::ThreadSeconds();
  if (!game.RunDays(days)) return -1.0;
  const double cpu = bench::ThreadSeconds() - t0;
  return save && !game.Save() ? -1.0 : cpu;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Pairs of games, each pair's order turned round from the one before, and the medians of both
// halves: a machine that slows for a few seconds moves one pair, not the figure.
void BM_AiGame180Days(benchmark::State& state) {
  std::vector<double> on, off;
  bool offFirst = false;
  for (auto _ : state) {
    double withComputer = 0.0, without = 0.0;
    if (offFirst) {
      without = PlayDays(false, kDays);
      withComputer = PlayDays(true, kDays);
    } else {
      withComputer = PlayDays(true, kDays);
      without = PlayDays(false, kDays);
    }
    offFirst = !offFirst;
    if (withComputer <= 0.0 || without <= 0.0) {
      state.SkipWithError("the sample 1936 game did not start or its clock stood");
      return;
    }
    on.push_back(withComputer);
    off.push_back(without);
    state.SetIterationTime(withComputer);
  }
  bench::SetDayRates(state, kDays, Median(on), {"game_days_per_s", "cpu_ms_per_day"}, Median(off),
                     {"off_game_days_per_s", "off_cpu_ms_per_day"}, "off_to_on");
}
BENCHMARK(BM_AiGame180Days)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One game to the first day of the year or its end; the summary and the time on stdout. With
// save, the end is also written as the data folder's "scenarios\save games\aigame.kqg", so two
// builds' games can be compared byte for byte.
// The year's control changes so far, and each great power's economy as it stands: IC, the
// shares of consumer goods, production, supplies, reinforcement and upgrades, dissent, manpower,
// supplies, money, land divisions on the map and in the pool, orders running.
void PrintEconomy(const GameDate& d, const qortest::AiGameSummary& s, std::FILE* out) {
  const qortest::AiGameSummary::Year* y = s.YearOf(d.year);
  std::fprintf(out, "%d-%02d cc%d", d.year, d.month + 1, y ? y->controlChanges : 0);
  for (const char* tag : qortest::AiGame::kGreatPowers) {
    const uint32_t index = FindCountryByTag(tag);
    const Country* c = index ? CountryTable[index] : nullptr;
    if (!c) {
      std::fprintf(out, " | %s -", tag);
      continue;
    }
    int land = 0, orders = 0;
    for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsLand()) land += static_cast<int>(n->value->divisions.GetCount());
    for (const ListNode<Development*>* n = c->developments.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && !n->value->IsSeriesFinished()) ++orders;
    std::fprintf(out, " | %s ic%d c%.2f p%.2f s%.2f r%.2f u%.2f ds%.1f mp%.0f su%.0f $%.0f d%d+%d o%d", tag, c->GetIC(),
                 c->consumer, c->production, c->supply, c->reinforcement, c->upgrading, c->dissent, c->manpower,
                 c->supplies, c->money, land, static_cast<int>(c->division_pool.GetCount()), orders);
  }
  std::fprintf(out, "\n");
}

// Each province's controller by index (-1: none).
std::vector<int32_t> Controllers() {
  std::vector<int32_t> out(kProvinceCount, -1);
  for (uint32_t id = 0; id < kProvinceCount; ++id)
    if (const Province* p = GetProvince(id); p && p->controller) out[id] = static_cast<int32_t>(p->controller->GetIndex());
  return out;
}

std::string TagOf(int32_t index) {
  const Country* c = index >= 0 && index < kCountryCount ? CountryTable[index] : nullptr;
  return c ? std::string(c->tag) : std::to_string(index);
}

// Day by day to the date, the month's passes of provinces from one controller to another.
bool PrintChanges(qortest::AiGame& game, const GameDate& until, std::FILE* out) {
  std::vector<int32_t> before = Controllers();
  std::map<std::pair<std::string, std::string>, int> month;
  int shown = game.Date().month, year = game.Date().year;
  auto flush = [&] {
    std::fprintf(out, "%d-%02d changes:", year, shown + 1);
    for (const auto& [pair, count] : month) std::fprintf(out, " %s>%s %d", pair.first.c_str(), pair.second.c_str(), count);
    std::fprintf(out, "\n");
    month.clear();
  };
  while (!game.Ended() && until.IsAfter(game.Date())) {
    if (!game.RunDays(1)) return false;
    const std::vector<int32_t> now = Controllers();
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (now[id] != before[id] && now[id] >= 0 && before[id] >= 0) ++month[{TagOf(before[id]), TagOf(now[id])}];
    before = now;
    if (game.Date().month != shown) {
      flush();
      shown = game.Date().month;
      year = game.Date().year;
    }
  }
  flush();
  return true;
}

int PlayTo(int year, bool save, uint32_t seed, bool trace, int changesFrom) {
  using Clock = std::chrono::steady_clock;
  const auto wall = Clock::now();
  qortest::AiGame game(DataRoot(), true, seed);
  if (!game.Started()) {
    std::fprintf(stderr, "the sample 1936 game did not start\n");
    return 1;
  }
  const double t0 = bench::ThreadSeconds();
  const GameDate until(0, 0, 0, static_cast<int16_t>(year));
  bool ran = true;
  if (trace)
    while (ran && !game.Ended() && until.IsAfter(game.Date())) {
      PrintEconomy(game.Date(), game.Summary(), stdout);
      ran = game.RunDays(30);
    }
  if (changesFrom > 0) {
    const GameDate from(0, 0, 0, static_cast<int16_t>(changesFrom));
    ran = ran && (!from.IsAfter(game.Date()) || game.RunUntil(from)) && PrintChanges(game, until, stdout);
  }
  ran = ran && game.RunUntil(until);
  const double cpu = bench::ThreadSeconds() - t0;
  qortest::AiGame::Print(game.Summary(), stdout);
  const double seconds = std::chrono::duration<double>(Clock::now() - wall).count();
  std::printf("wall %.1f s, main thread CPU %.1f s, prompts %zu%s\n", seconds, cpu, game.Prompts().size(),
              ran ? "" : ", the clock stood still");
  for (const std::string& prompt : game.Prompts()) std::printf("prompt: %s\n", prompt.c_str());
  if (save && !game.Save()) {
    std::fprintf(stderr, "the game could not be saved\n");
    return 1;
  }
  return ran ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The game's process takes its memory so from its first step; the game played here does too.
  platform::PrepareProcessMemory();
  bool save = false, off = false, trace = false;
  int changesFrom = 0;
  const char* digestPath = nullptr;
  uint32_t seed = qortest::AiGame::kSeed;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--save") == 0) save = true;
    if (std::strcmp(argv[i], "--off") == 0) off = true;
    if (std::strcmp(argv[i], "--trace") == 0) trace = true;
    if (std::strcmp(argv[i], "--changes") == 0 && i + 1 < argc) changesFrom = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--digest") == 0 && i + 1 < argc) digestPath = argv[i + 1];
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
      seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  const bench::EventDigest digest(digestPath);
  if (digestPath && !digest.Open()) {
    std::fprintf(stderr, "cannot write %s\n", digestPath);
    return 1;
  }
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--days") == 0) {
      const int days = std::atoi(argv[i + 1]);
      const double cpu = days > 0 ? PlayDays(!off, days, seed, save) : -1.0;
      if (cpu < 0.0) {
        std::fprintf(stderr, "the sample 1936 game did not start or its clock stood\n");
        return 1;
      }
      std::printf("%d days %s: CPU %.3f s, %.2f ms per day\n", days, off ? "off" : "on", cpu, cpu * 1000.0 / days);
      return 0;
    }
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--to") == 0) return PlayTo(std::atoi(argv[i + 1]), save, seed, trace, changesFrom);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
