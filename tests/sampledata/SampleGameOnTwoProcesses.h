#pragma once
// The sample 1936 game started on one of two processes (TwoProcesses), as the game session
// starts it, with the host's and the client's countries led by their machines' players.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "core/OwningList.h"
#include "core/ScriptFile.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "data/PlayerTable.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "data/UnitModelFiles.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/RelationFlags.h"
#include "rules/RuleServers.h"
#include "scenario/ScenarioReader.h"
#include "shell/GameWorld.h"
#include "shell/Seams.h"
#include "support/TwoMachines.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Map.h"
#include "world/Province.h"

inline void StartSampleGame(TwoProcesses& machine, uint32_t hostCountry, uint32_t clientCountry) {
  InstallSeams();
  machine.Connect();
  TheGameTimer = new GameTimer;
  TheScheduler = new Scheduler;
  TheGlobals = new Globals;
  TheUserSettings = new UserSettings;
  static GameFacts facts;
  facts.running = facts.started = true;
  TheSessionState.game = [] { return &facts; };
  machine.Net().leaders = {{1, static_cast<int32_t>(hostCountry)}, {2, static_cast<int32_t>(clientCountry)}};
  platform::GameSrand(1936);
  platform::AuthorityRandom().Seed(platform::AuthoritySeedOf(1936));
  InitIdRegistries(kNullId, static_cast<uint32_t>(machine.Machine()));
  ReadTechnologyFiles();
  TheGlobals->CreateFlags();
  CreateRuleServers();
  TheGlobals->CreateFactions();
  CreateProvinceArray();
  if (Map map; !map.ReloadProvinces()) TwoProcesses::Fail("the provinces did not load");
  ResetPlayerTable();
  CountryControllerTable[hostCountry] = machine.IsHost() ? 1 : 2;
  CountryControllerTable[clientCountry] = machine.IsHost() ? 2 : 1;
  // The database's unit models, which the game reads at start-up: a scenario's divisions take
  // their organisation, speed and values from them.
  LoadUnitModelFiles();
  CountryList = new OwningList<Country>;
  ScriptFile file("scenarios\\1936.kqg", "r");
  ScenarioReader reader(&file);
  if (!file.IsOpen() || ReadGameFile(reader) != 0) TwoProcesses::Fail("the 1936 game did not load");
  if (TheGlobals->techTeams.IsEmpty()) TheGlobals->LoadAllTechTeams();
  ResolveResearchTeams();
  RecomputeRelationFlags();
  StartGameWorld();
  machine.Settle();
}

// Each machine keeps its logs in a folder of its own under the test's.
inline void EnterMachineFolder(const TwoProcesses& machine, const std::filesystem::path& base) {
  const std::filesystem::path dir = base / (machine.IsHost() ? "host" : "client");
  std::filesystem::create_directories(dir);
  if (chdir(dir.c_str()) != 0) TwoProcesses::Fail("no folder of its own");
}

// Both machines played to their end and reported the same lines; the first few that differ are
// shown with their group (a day, an hour) of perGroup lines.
inline void ExpectSameReports(const TwoProcesses::Outcome& outcome, size_t perGroup, const char* group) {
  ASSERT_EQ(outcome.failure[0], "") << "host";
  ASSERT_EQ(outcome.failure[1], "") << "client";
  const std::vector<std::string>& host = outcome.lines[0];
  const std::vector<std::string>& client = outcome.lines[1];
  ASSERT_EQ(host.size(), client.size());
  int differences = 0;
  for (size_t i = 0; i < host.size() && differences < 5; ++i)
    if (host[i] != client[i]) {
      ++differences;
      ADD_FAILURE() << group << ' ' << i / perGroup + 1 << "\nhost:   " << host[i] << "\nclient: " << client[i];
    }
}

// A game of `days` days whose machines reported the same lines, as many each day (at least
// `perDayAtLeast`), and whose last day differs from its first: the game moved on.
inline void ExpectSameDaysMovingOn(const TwoProcesses::Outcome& outcome, size_t days, size_t perDayAtLeast) {
  ASSERT_EQ(outcome.failure[0], "") << "host";
  ASSERT_EQ(outcome.failure[1], "") << "client";
  const std::vector<std::string>& host = outcome.lines[0];
  ASSERT_GT(host.size(), days * perDayAtLeast);
  const size_t perDay = host.size() / days;
  ASSERT_EQ(perDay * days, host.size());
  ExpectSameReports(outcome, perDay, "day");
  EXPECT_NE(std::vector<std::string>(host.begin(), host.begin() + static_cast<std::ptrdiff_t>(perDay)),
            std::vector<std::string>(host.end() - static_cast<std::ptrdiff_t>(perDay), host.end()));
}
