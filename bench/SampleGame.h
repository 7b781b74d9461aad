#pragma once
// A game file of the sample data folder read by the game's reader and started as a game session
// starts it, on the model alone (no display): the benchmarks that run the sample 1936 game's
// clock or read and write its saved games. One at a time; the destructor takes the whole game
// down again. The reading's own CPU time is kept apart from the set-up around it.
#include "BenchClock.h"
#include "BenchData.h"

#include <cstdio>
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
#include "scripting/EventDatabase.h"
#include "shell/GameSession.h"
#include "shell/GameWorld.h"
#include "shell/Seams.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"
#include "world/Weather.h"

namespace bench {

// A game that runs and has started: only then do the broadcasts reach the countries.
inline GameFacts& RunningGame() {
  static GameFacts facts;
  facts.running = facts.started = true;
  return facts;
}

struct SampleGame {
  GameTimer timer;
  Scheduler scheduler;
  Globals globals;
  UserSettings settings;
  ServiceTable objects{GameObjectEntries()};
  GameTimer* savedTimer = TheGameTimer;
  Scheduler* savedScheduler = TheScheduler;
  Globals* savedGlobals = TheGlobals;
  UserSettings* savedSettings = TheUserSettings;
  EventDatabase* savedEvents = TheEventDatabase;
  bool whole = false;
  bool loaded = false;
  double readSeconds = 0.0;  // the game reader's own CPU time

  // `path` under the data folder; `root` the data folder, else the benchmarks' sample folder.
  // With `wholeGame` the game has what the program gives it besides: the database's unit
  // models and the scripted events of its event files.
  explicit SampleGame(const char* path, bool wholeGame = false, const std::string& root = {}) : whole(wholeGame) {
    if (root.empty()) {
      UseBenchDataFolder();
    } else {
      platform::SetDataRoot(root);
      platform::ClearPathCache();
    }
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
    TheEventDatabase = nullptr;
    if (whole) objects.Start(static_cast<size_t>(GameObject::kEventDatabase));
    TheSessionState.game = [] { return &RunningGame(); };
    platform::GameSrand(1936);
    platform::AuthorityRandom().Seed(platform::AuthoritySeedOf(1936));
    InitIdRegistries(kNullId, 0);
    ReadTechnologyFiles();
    globals.CreateFlags();
    // The rule servers with their game and session receivers.
    objects.Start(static_cast<size_t>(GameObject::kRuleServers));
    globals.CreateFactions();
    CreateProvinceArray();
    Map map;
    if (!map.ReloadProvinces()) return;
    if (whole) globals.LoadDatabase();
    // As a game session does: the figures' frame sets are read before the game, not by it.
    EnsureUnitSpriteSets();
    CountryList = new OwningList<Country>;
    ScriptFile file(path, "r");
    if (!file.IsOpen()) return;
    ScenarioReader reader(&file);
    const double t0 = ThreadSeconds();
    const int32_t read = ReadGameFile(reader);
    readSeconds = ThreadSeconds() - t0;
    if (read != 0) return;
    if (globals.techTeams.IsEmpty()) globals.LoadAllTechTeams();
    ResolveResearchTeams();
    RecomputeRelationFlags();
    StartGameWorld();
    scheduler.RunAll();
    loaded = CountryList && CountryList->GetCount() > 10;
  }
  ~SampleGame() {
    EndGameWorld(objects);
    // The unit models go with the game; the figures' frame sets and the palettes are the
    // program's, read once for its whole run as the program reads them.
    if (whole) Globals::ClearUnitModels();
    ClearGeographyLists();
    DestroyProvinceArray();
    if (!whole) DeleteAllPalettes();
    TheGameTimer = savedTimer;
    TheScheduler = savedScheduler;
    TheGlobals = savedGlobals;
    TheUserSettings = savedSettings;
    TheEventDatabase = savedEvents;
    TheSessionState.game = nullptr;
  }
  SampleGame(const SampleGame&) = delete;
  SampleGame& operator=(const SampleGame&) = delete;

  // One game hour as the session receiver runs a timer date, then what it posted.
  void Hour() {
    auto* date = new TimerHourEvent(CKQEVT_TIMER_DATE, kSessionReceiverId);
    date->Record().hours = 1;
    date->Record().randomValue = static_cast<uint32_t>(platform::GameRand());
    ExecEvent(date);
    scheduler.RunAll();
  }
};

}  // namespace bench
