#pragma once
// A small map for the computer opponent's land plans: country 4 (computer) holds 1-2-3-4 in a
// line, capital 1; the player's country 6 holds 5 and 6 beyond 4; 7 (country 7, computer) lies
// next to 2. A fixture adds its own provinces, links and relations in AddToMap; the King of
// country 4 is running when a test begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ai/agents/King.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/CountrySeams.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/ProvinceImprovement.h"
#include "support/ComputerCountry.h"
#include "support/LandMap.h"
#include "support/ProvinceBuilding.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "world/Area.h"
#include "world/Province.h"

class ThreeCountryMap : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    CreateProvinceArray();
    timer.date = GameDate(0, 1, 1, 1936);
    player = new Country(6);
    CountryTable[6] = player;
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    other = qortest::MakeComputerCountry(7);
    CountryTable[7] = other;
    for (uint32_t id : {1u, 2u, 3u, 4u}) Land(id, computer);
    for (uint32_t id : {5u, 6u}) Land(id, player);
    Land(7, other);
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {2, 7}})
      Connect(a, b);
    for (uint32_t id : {1u, 2u, 3u, 4u}) computer->national_provinces.AddTail(id);
    AddToMap();
    ApplyGraph();
    for (auto& [id, entries] : graph) {
      Province* p = GetProvince(id);
      if (p->IsLand())
        for (const NeighbourEntry& e : entries)
          if (GetProvince(static_cast<uint32_t>(e.id))->terrain == kTerrainOcean) p->coastal = 1;
    }
    computer->capital = 1;
    player->capital = 6;
    other->capital = 7;
    BuildControlAreas();
    RebuildAreaNeighbourLists();
    computer->StartAI();
    king = qortest::ComputerKing(computer);
    ASSERT_NE(king, nullptr);
  }
  void TearDown() override {
    computer->DestroyAI();
    // Agents canceled on the way (a General whose area went) end with their kill events.
    scheduler.RunAll();
    for (Country* c : std::vector<Country*>{computer, player, other}) qortest::DeleteUnitsOf(c);
    DestroyControlAreas();
    for (uint32_t i : {4u, 6u, 7u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    AIEventRouter::Clear();
    DestroyProvinceArray();
    platform::SetDataRoot(".");
  }
  virtual void AddToMap() {}
  static void Land(uint32_t id, Country* holder) { qortest::HoldLand(id, holder); }
  static void Infrastructure(uint32_t id, float level) { qortest::SetBuilding(id, kInfrastructure, level); }
  void Connect(uint32_t a, uint32_t b, int32_t kind = 0) { qortest::Link(graph, a, b, kind); }
  void ApplyGraph() { qortest::ApplyLinks(graph); }
  LandUnit* Army(Country* owner, uint32_t province, int divisions, int32_t type = 0) {
    return qortest::NewArmy(owner, province, divisions, type);
  }

  std::filesystem::path dir;
  qortest::ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  qortest::NeighbourGraph graph;
  Country* player = nullptr;
  Country* computer = nullptr;
  Country* other = nullptr;
  King* king = nullptr;
};
