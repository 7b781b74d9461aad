// The sample 1936 game read by the game's reader and started, then a game month run hour by
// hour as the session receiver runs it: every country's hour, day, month and year with
// production, research, deployment and trade. Game days per second and CPU milliseconds per
// game day, next to a baseline measured in the same run: the same month delivered to an
// empty country list (the clock, the map, the provinces and the rule servers alone).
//
// The sample data folder is QOR_BENCH_DATA when set, else the build's own data folder.
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "core/Identity.h"
#include "core/OwningList.h"
#include "core/ScriptFile.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/GameLists.h"
#include "platform/ErrorPrompt.h"
#include "platform/GameRandom.h"
#include "platform/PathResolver.h"
#include "rules/CountryGroup.h"
#include "rules/GameReceiver.h"
#include "rules/RelationFlags.h"
#include "rules/RuleServers.h"
#include "rules/SessionReceiver.h"
#include "scenario/ScenarioReader.h"
#include "shell/Seams.h"
#include "world/AreaGroup.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr int kHoursPerMonth = 30 * 24;

// A game that runs and has started: only then do the broadcasts reach the countries.
GameFacts& RunningGame() {
  static GameFacts facts;
  facts.running = facts.started = true;
  return facts;
}

struct Game {
  GameTimer timer;
  Scheduler scheduler;
  Globals globals;
  UserSettings settings;
  GameTimer* savedTimer = TheGameTimer;
  Scheduler* savedScheduler = TheScheduler;
  Globals* savedGlobals = TheGlobals;
  UserSettings* savedSettings = TheUserSettings;
  OwningList<Country>* countries = nullptr;
  bool loaded = false;

  Game() {
    UseBenchDataFolder();
    ModFolder[0] = ModPrefix[0] = '\0';
    platform::SetPromptHandler([](const std::string&, const std::string& text) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return platform::PromptAnswer::Ignore;
    });
    InstallSeams();
    TheGameTimer = &timer;
    TheScheduler = &scheduler;
    TheGlobals = &globals;
    TheUserSettings = &settings;
    TheSessionState.game = [] { return &RunningGame(); };
    platform::GameSrand(1936);
    InitIdRegistries(kNullId, 0);
    ReadTechnologyFiles();
    globals.CreateFlags();
    // The rule servers with their game and session receivers.
    CreateRuleServers();
    globals.CreateFactions();
    CreateProvinceArray();
    Map map;
    if (!map.ReloadProvinces()) return;
    countries = new OwningList<Country>;
    CountryList = countries;
    ScriptFile file("scenarios\\1936.kqg", "r");
    if (!file.IsOpen()) return;
    ScenarioReader reader(&file);
    if (ReadGameFile(reader) != 0) return;
    if (globals.techTeams.IsEmpty()) globals.LoadAllTechTeams();
    ResolveResearchTeams();
    RecomputeRelationFlags();
    if (!CountryTable[kRebelCountry])
      if (Country* rebels = CreateCountry(kRebelCountry)) rebels->EnsureCapital();
    BuildControlAreas();
    for (uint32_t index = 0; index < kCountryCount; ++index)
      if (Country* c = CountryTable[index]) {
        std::memset(c->allies, 0, sizeof c->allies);
        for (auto it = globals.alliances.Begin(); it.IsValid(); it.Next())
          if (it.Get() && it.Get()->IsMember(index)) c->SetAlliance(it.Get());
      }
    RebuildAreaNeighbourLists();
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (Province* p = GetProvince(id); p && !p->IsSea()) {
        p->UpdateSupplyLink();
        p->UpdateRevoltRisk();
      }
    PostEvent(new SimpleEvent(CKQEVT_GAME_STARTED, kBroadcastId));
    scheduler.RunAll();
    loaded = CountryList && CountryList->GetCount() > 10;
  }
  ~Game() {
    DeleteAllUnits();
    DestroyControlAreas();
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (Province* p = GetProvince(id)) {
        p->ClearForNewGame();
        p->Reset();
      }
    ClearSunkShips();
    scheduler.Clear();
    DeleteRuleServers();
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    globals.ClearDiplomacy();
    CountryList = nullptr;
    delete countries;
    ClearCountryTable();
    globals.DeleteFlags();
    globals.ClearPeopleTables();
    ClearTechnologyDatabase();
    ClearWeatherPatterns();
    DestroyIdRegistries();
    ClearGeographyLists();
    DestroyProvinceArray();
    DeleteAllPalettes();
    TheGameTimer = savedTimer;
    TheScheduler = savedScheduler;
    TheGlobals = savedGlobals;
    TheUserSettings = savedSettings;
    TheSessionState.game = nullptr;
  }

  // One game hour as the session receiver runs a timer date, then what it posted.
  void Hour() {
    auto* date = new TimerHourEvent(CKQEVT_TIMER_DATE, kSessionReceiverId);
    date->Record().hours = 1;
    date->Record().randomValue = static_cast<uint32_t>(platform::GameRand());
    ExecEvent(date);
    scheduler.RunAll();
  }
};

// A game month of the sample game, and the same month with nobody in the country list.
void BM_CountryClockMonth(benchmark::State& state) {
  Game game;
  if (!game.loaded) {
    state.SkipWithError("the sample 1936 game did not load");
    return;
  }
  OwningList<Country> nobody;
  double clockSeconds = 0.0, baseSeconds = 0.0;
  int64_t months = 0;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    for (int h = 0; h < kHoursPerMonth; ++h) game.Hour();
    const double t1 = bench::ThreadSeconds();
    CountryList = &nobody;
    for (int h = 0; h < kHoursPerMonth; ++h) game.Hour();
    CountryList = game.countries;
    const double t2 = bench::ThreadSeconds();
    clockSeconds += t1 - t0;
    baseSeconds += t2 - t1;
    ++months;
    state.SetIterationTime(t1 - t0);
  }
  const double days = 30.0 * static_cast<double>(months);
  state.counters["game_days_per_s"] = days / clockSeconds;
  state.counters["cpu_ms_per_day"] = 1000.0 * clockSeconds / days;
  state.counters["baseline_days_per_s"] = days / baseSeconds;
  state.counters["baseline_cpu_ms_per_day"] = 1000.0 * baseSeconds / days;
  state.counters["clock_to_baseline"] = baseSeconds / clockSeconds;
}
BENCHMARK(BM_CountryClockMonth)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
