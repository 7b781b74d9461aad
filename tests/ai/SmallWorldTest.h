#pragma once
// A hand-made little map for the computer opponent's tests: land provinces in rows with their
// owners and infrastructure, neighbour links, armies, and the clock and queue of a game; the
// countries made are freed again with their units, areas and agents.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "ai/AICountry.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/CountrySeams.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/ProvinceImprovement.h"
#include "support/ProvinceBuilding.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

namespace qortest {

class SmallWorldTest : public ::testing::Test {
 protected:
  // An empty map on 1 January 1936 in a fresh data folder.
  void OpenWorld() {
    dir = FreshDir();
    platform::SetDataRoot(dir.string());
    CreateProvinceArray();
    timer.date = GameDate(0, 1, 1, 1936);
  }
  // The computer countries' agents end; every listed country goes with its units.
  void CloseWorld(const std::vector<Country*>& countries) {
    for (Country* c : countries)
      if (auto* computer = dynamic_cast<AICountry*>(c)) computer->DestroyAI();
    for (Country* c : countries)
      while (ListNode<Unit*>* n = c->units.GetHead()) {
        Unit* unit = n->value;
        c->units.RemoveNode(n);
        delete unit;
      }
    DestroyControlAreas();
    for (Country* c : countries) {
      CountryTable[c->GetIndex()] = nullptr;
      delete c;
    }
    AIEventRouter::Clear();
    DestroyProvinceArray();
    platform::SetDataRoot(".");
  }
  template <class C>
  C* MakeCountry(uint32_t index) {
    auto* country = new C(index);
    CountryTable[index] = country;
    return country;
  }
  // A plain land province of the country, owned and controlled, with infrastructure 1.
  static void Land(uint32_t id, Country* holder) {
    Province* p = GetProvince(id);
    p->terrain = 0;
    p->area = 1;
    p->region = 1;
    if (!holder->owned_provinces.Contains(id)) holder->owned_provinces.AddTail(id);
    if (!holder->controlled_provinces.Contains(id)) holder->controlled_provinces.AddTail(id);
    p->owner = holder;
    p->controller = holder;
    p->army_point.x = p->city_point.x = static_cast<int32_t>(id) * 100;
    p->army_point.y = p->city_point.y = 100;
    Infrastructure(id, 1.0f);
  }
  static void Infrastructure(uint32_t id, float level) { SetBuilding(id, kInfrastructure, level); }
  void Connect(uint32_t a, uint32_t b, int32_t kind = 0) {
    graph[a].push_back(NeighbourEntry{static_cast<int32_t>(b), kind, 0});
    graph[b].push_back(NeighbourEntry{static_cast<int32_t>(a), kind, 0});
  }
  // The links made so far become the provinces' neighbours; land next to the ocean is coast.
  void ApplyGraph() {
    for (auto& [id, entries] : graph) {
      Province* p = GetProvince(id);
      p->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()), static_cast<int32_t>(entries.size()));
      if (p->IsLand())
        for (const NeighbourEntry& e : entries)
          if (GetProvince(static_cast<uint32_t>(e.id))->terrain == kTerrainOcean) p->coastal = 1;
    }
  }
  LandUnit* Army(Country* owner, uint32_t province, int divisions, int32_t type = 0) {
    auto* army = new LandUnit(NewTypedId(), owner);
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, owner);
      d->type = type;
      d->organisation = 30.0f;
      d->unit = army;
      army->divisions.AddTail(d);
    }
    army->PlaceIn(province);
    owner->units.AddTail(army);
    return army;
  }

  std::filesystem::path dir;
  ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  std::map<uint32_t, std::vector<NeighbourEntry>> graph;
};

}  // namespace qortest
