// Starting a game from the session's file, and tearing it down again.
#include <cstring>
#include <iterator>
#include <utility>

#include "core/Identity.h"
#include "core/Log.h"
#include "core/OwningList.h"
#include "core/TextDatabase.h"
#include "core/TypedId.h"
#include "core/UserSettings.h"
#include "country/CountryTable.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/PriorityList.h"
#include "world/MapView.h"
#include "world/ProvinceEffectSprite.h"
#include "scenario/ScenarioSections.h"
#include "data/Technology.h"
#include "engine/Display.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/BattleHistory.h"
#include "military/GameLists.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/RelationFlags.h"
#include "rules/RuleServers.h"
#include "scripting/EventDatabase.h"
#include "shell/GameSession.h"
#include "shell/GameWorld.h"
#include "shell/LoadingWindow.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/ScenarioGoalWindow.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Map.h"
#include "world/Minimap.h"
#include "world/Province.h"
#include "world/UnitPathOverlay.h"
#include "world/Weather.h"

namespace {

// The game screen's frame (the top bar with the date's plate, the sidebar's background) lies
// over the map's tiles, under its finishing pass; its windows over everything the map draws;
// the map view takes the keys and the minimap its clicks that no window took.
constexpr int32_t kGameFramePriority = 1000;
constexpr int32_t kGameWindowsPriority = 5000;

void ShowGameScreen() {
  if (!TheGameScreen) return;
  if (AnimationList) {
    AnimationList->Insert(TheGameScreen, kGameFramePriority, GameScreen::kDrawFrame);
    AnimationList->Insert(TheGameScreen, kGameWindowsPriority, GameScreen::kDrawWindows);
  }
  TheGameScreen->AddInputListener(TheMapView);
  if (TheMap) TheGameScreen->AddInputListener(TheMap->GetMinimap());
  // The map's own objects see a click before the player's picking does.
  if (TheLocalPlayer && TheLocalPlayer->screenListener) {
    TheGameScreen->RemoveInputListener(TheLocalPlayer->screenListener.get());
    TheGameScreen->AddInputListener(TheLocalPlayer->screenListener.get());
  }
}

void HideGameScreen() {
  if (!TheGameScreen) return;
  if (AnimationList) AnimationList->RemoveValue(TheGameScreen);
  TheGameScreen->inputListeners.clear();
}

constexpr uint32_t kLastCountry = 283;

void ShowLoadProgress(int32_t progress, const char* key) {
  if (!GameLoadingWindow) return;
  GameLoadingWindow->progress = progress;
  GameLoadingWindow->SetText(GetText(key));
  if (Display::backBuffer) GameLoadingWindow->Draw(0);
}

uint32_t LocalPlayerCountryIndex() {
  for (uint32_t i = 0; i <= kLastCountry; ++i)
    if (CountryControllerTable[i] == 1) return i;
  return 0;
}

uint32_t LocalPlayerNumber() { return TheNetSession ? static_cast<uint32_t>(TheNetSession->ownSlot) : 0; }

template <class T>
void FreeLeftOver(T*& global) {
  delete global;
  global = nullptr;
}

// In the order Cleanup frees them; indexed by GameObject. The rule servers are the rule
// layer's to make and free, in its own order.
constexpr ServiceEntry kGameObjects[] = {
    {"event database",
     [] {
       TheEventDatabase = new EventDatabase;
       return true;
     },
     [] { FreeLeftOver(TheEventDatabase); }},
    {"scenario header", nullptr, [] { FreeLeftOver(TheScenarioHeader); }},
    {"rule servers",
     [] {
       CreateRuleServers();
       return true;
     },
     DeleteRuleServers},
    {"scenario goal window", nullptr, [] { FreeLeftOver(TheScenarioGoalWindow); }},
    {"message log window", nullptr, [] { FreeLeftOver(TheMessageLogWindow); }},
};
static_assert(std::size(kGameObjects) == static_cast<size_t>(GameObject::kCount));

// The end year of the settings, which every machine of a game shares; the authority ends the
// game on it, the other machines learn of the end from the authority's event.
void PostGameEnd() {
  const int32_t year = ApplyEndDateChoice(TheUserSettings ? TheUserSettings->endDate : 4);
  if (!TheGlobals) return;
  TheGlobals->endDate.year = static_cast<int16_t>(year);
  if (!IsAuthority()) return;
  PostEventLocalAt(new SimpleEvent(CKQEVT_GAME_END, kBroadcastId), TheGlobals->endDate);
}

}  // namespace

std::span<const ServiceEntry> GameObjectEntries() { return kGameObjects; }

bool GameSession::Start() {
  // Every machine, and every run from one seed, draws the same game from here on; the
  // authority's own draws start from the same seed (a saved game puts back where they stood).
  platform::GameSrand(Seed);
  platform::AuthorityRandom().Seed(platform::AuthoritySeedOf(Seed));
  if (TheGlobals) TheGlobals->CreateFlags();
  waitingForPlayers = true;
  InitIdRegistries(kNullId, LocalPlayerNumber());
  ReadTechnologyFiles();
  delete GameLoadingWindow;
  GameLoadingWindow = new LoadingWindow;
  if (Display::backBuffer) GameLoadingWindow->Open();
  ShowLoadProgress(12, "INIT_PROVINCES");
  gameOver = false;
  EndRequested = 0;
  started = false;
  Display::SetPalette("palette.act");
  ClearCountryTable();
  ConsoleSwitches.ResetForGame();
  objects_.Start(static_cast<size_t>(GameObject::kRuleServers));
  objects_.Start(static_cast<size_t>(GameObject::kEventDatabase));
  if (TheGlobals) TheGlobals->CreateFactions();
  ReplaceConsoleWindow();
  if (TheMap) TheMap->ReloadProvinces();
  ShowLoadProgress(15, "INIT_SCENARIO");
  Load(Path);
  tutorial = TheScenarioHeader && TheScenarioHeader->IsTutorial();
  RecomputeRelationFlags();
  PostGameEnd();
  // The map view draws in four passes: the map, province extras, province objects, and
  // last the finishing pass over everything else the list holds.
  if (AnimationList && TheMapView)
    for (const auto& [priority, pass] : {std::pair{100, 0u}, {250, 2u}, {500, 4u}, {2150, 3u}})
      AnimationList->Insert(TheMapView, priority, pass);
  ShowGameScreen();
  LoadOrderColours();
  StartGameWorld();
  // The colours on the provinces were set for the records as they stood before the reload
  // (at start-up every province is plains): colour the game's provinces by the mode shown.
  if (TheMap) TheMap->ApplyMapMode(TheMap->GetMapMode(), TheLocalPlayer ? static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex()) : 0);
  ShowLoadProgress(95, "INIT_SCRIPT");
  delete GameLoadingWindow;
  GameLoadingWindow = nullptr;
  delete TheScenarioGoalWindow;
  TheScenarioGoalWindow = nullptr;
  if (!tutorial) {
    TheScenarioGoalWindow = new ScenarioGoalWindow(LocalPlayerCountryIndex());
    // The header's combat flag marks a scenario mission, which lists its winning conditions.
    const bool mission = TheScenarioHeader && TheScenarioHeader->combat;
    TheScenarioGoalWindow->SetTextKey(mission ? ScenarioGoalWindow::kMissionKey : ScenarioGoalWindow::kStandardKey);
    TheScenarioGoalWindow->Show();
  } else {
    PostEvent(new SimpleEvent(CKQEVT_START_GAME_TIMER, kBroadcastId));
  }
  running = true;
  loaded_ = true;
  return true;
}

void GameSession::RestoreSavedDraws() {
  if (savedAuthorityRandom_) platform::AuthorityRandom().Seed(*savedAuthorityRandom_);
  savedAuthorityRandom_.reset();
}

void GameSession::Cleanup() {
  if (TheGameTimer) {
    TheGameTimer->Stop();
    TheGameTimer->runningTicks = 0;
    TheGameTimer->runningTicksTaken = 0;
  }
  running = false;
  loaded_ = false;
  FreeOrderColours();
  if (AnimationList && TheMapView) AnimationList->RemoveValue(TheMapView);
  EndMapEffects();
  HideGameScreen();
  EndGameWorld(objects_);
}

bool GameSession::CheckScenario() {
  if (TheScenarioHeader && TheScenarioHeader->IsTutorial()) return true;
  DebugTrace("\r\n");
  bool found = false;
  auto nameOf = [](const Country* c) { return c->GetName(); };
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p) continue;
    const bool sea = p->terrain == 8 || p->terrain == 9;
    auto finding = [&](const char* format, const char* name) {
      // The details are for the debug trace and savedebug.txt; the player gets one prompt.
      DebugTrace(format, static_cast<int>(id), name);
      SaveDebugLog(format, static_cast<int>(id), name);
      found = true;
    };
    if (p->owner) {
      if (!p->controller)
        finding("Province %d is specififed as owned by %s but nobody is specified as controller\r\n", nameOf(p->owner));
      if (sea) finding("Province %d is specified as owned by %s, but is not land\n.", nameOf(p->owner));
    }
    if (p->controller && !p->owner)
      finding("Province %d is specififed as controlled by %s but nobody is specified as owner\r\n",
              nameOf(p->controller));
    if (id != 0 && !sea && !p->hidden && !p->owner) {
      DebugTrace("Province %d is a landprovince without owner\r\n", static_cast<int>(id));
      SaveDebugLog("Province %d is a landprovince without owner\r\n", static_cast<int>(id));
      found = true;
    }
  }
  if (found) ReportCriticalError("Scenario files had errors");
  return !found;
}
