#include "shell/GameWorld.h"

#include <cstring>

#include "core/Identity.h"
#include "core/OwningList.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/BattleHistory.h"
#include "military/GameLists.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

// Every country's ally array from the scenario's alliances; the local player's country
// puts the provinces on the map.
void WireAlliances() {
  for (uint32_t index = 0; index <= kRebelCountry; ++index) {
    if (CountryControllerTable[index] == 1) Map::EnableProvinceSprites();
    Country* country = CountryTable[index];
    if (!country) continue;
    std::memset(country->allies, 0, sizeof country->allies);
    if (!TheGlobals) continue;
    for (auto it = TheGlobals->alliances.Begin(); it.IsValid(); it.Next())
      if (it.Get() && it.Get()->IsMember(index)) country->SetAlliance(it.Get());
  }
}

void PostStartOfPlay() {
  const bool multiplayer = TheNetSession && TheNetSession->active;
  if (TheNetworkOwner && multiplayer) {
    TheNetworkOwner->NetSetBootupPending();
    return;
  }
  PostEvent(new SimpleEvent(CKQEVT_GAME_STARTED, kBroadcastId));
  if (TheNetworkOwner) TheNetworkOwner->NetClearBootupPending();
}

}  // namespace

void StartGameWorld() {
  // Rebels the file did not hold take their capital as a loaded country does: a save made
  // now must read back the same.
  if (!CountryTable[kRebelCountry])
    if (Country* rebels = CreateCountry(kRebelCountry)) rebels->EnsureCapital();
  BuildControlAreas();
  WireAlliances();
  PostStartOfPlay();
  RebuildAreaNeighbourLists();
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (p && !p->IsSea()) p->UpdateSupplyLink();
    if (p && !p->IsSea()) p->UpdateRevoltRisk();
  }
}

void EndGameWorld(ServiceTable& gameObjects) {
  for (uint32_t index = 0; index <= kRebelCountry; ++index)
    if (CountryTable[index]) CountryTable[index]->DestroyAI();
  // The countries do not own their units: they go while every owner still stands.
  DeleteAllUnits();
  // No agent is left to be told anything.
  AIEventRouter::Clear();
  DestroyControlAreas();
  // The finished game's battles, building sites and stacks leave every province.
  for (uint32_t id = 0; id < kProvinceCount; ++id)
    if (Province* p = GetProvince(id)) {
      p->ClearForNewGame();
      p->Reset();
    }
  ClearSunkShips();
  // The next game, loaded or new, must not show this game's battles.
  if (TheBattleHistory) TheBattleHistory->Clear();
  if (TheScheduler) TheScheduler->Clear();
  gameObjects.Shutdown();
  if (TheGlobals) TheGlobals->ClearDiplomacy();
  delete CountryList;
  CountryList = nullptr;
  ClearCountryTable();
  if (TheGlobals) {
    TheGlobals->DeleteFlags();
    TheGlobals->ClearPeopleTables();
  }
  ClearTechnologyDatabase();
  ClearWeatherPatterns();
  DestroyIdRegistries();
  // What the game's files set for the game alone: the next game reads them afresh, and
  // nothing between two games plays by the last one's rules or costs.
  ResetGameRules();
  ClearActionCosts();
}
