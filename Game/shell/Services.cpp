#include "shell/Services.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/PriorityList.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/Palette.h"
#include "engine/SoundInterface.h"
#include "engine/VideoPlayer.h"
#include "military/BattleHistory.h"
#include "military/BattleProgressBar.h"
#include "military/GameLists.h"
#include "shell/MainLoop.h"
#include "engine/CImage.h"
#include "events/GameTimer.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/FrontEndManager.h"
#include "shell/VersionBlock.h"
#include "shell/FrontEndScreen.h"
#include "shell/GameSession.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/InfoMarkers.h"
#include "world/Map.h"
#include "core/UserSettings.h"
#include "data/Globals.h"
#include "rules/SessionReceiver.h"

ServiceTable::ServiceTable(std::span<const ServiceEntry> entries)
    : entries_(entries), started_(entries.size(), false) {}

bool ServiceTable::Start(size_t index) {
  const ServiceEntry& e = entries_[index];
  if (!e.create) return false;
  if (started_[index]) e.destroy();
  started_[index] = true;
  return e.create();
}

bool ServiceTable::AnyStarted() const {
  return std::find(started_.begin(), started_.end(), true) != started_.end();
}

void ServiceTable::Shutdown() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].create || started_[i]) entries_[i].destroy();
    started_[i] = false;
  }
}

namespace {

// The heap objects the table owns; each global points into one of them while it lives.
struct Owned {
  std::unique_ptr<NetworkOwner> networkOwner;
  std::unique_ptr<UserSettings> userSettings;
  std::unique_ptr<VideoPlayer> videoPlayer;
  std::unique_ptr<FrontEndManager> frontEndManager;
  std::unique_ptr<GameScreen> gameScreen;
  std::unique_ptr<Map> map;
  std::unique_ptr<PriorityList> animationList;
  std::unique_ptr<InputHandler> inputHandler;
  std::unique_ptr<Globals> globals;
  std::unique_ptr<BattleHistory> battleHistory;
};
Owned g_owned;

template <class T>
bool Make(std::unique_ptr<T>& owner, T*& global) {
  owner = std::make_unique<T>();
  global = owner.get();
  return true;
}

// The global still points at the object while it is destroyed, as the code expects.
template <class T>
void Free(std::unique_ptr<T>& owner, T*& global) {
  owner.reset();
  global = nullptr;
}

// What the game made itself and left in the global.
template <class T>
void FreeLeftOver(T*& global) {
  delete global;
  global = nullptr;
}

// For a create that cannot fail.
template <void (*Create)()>
bool Made() {
  Create();
  return true;
}

void InitDisplay() { Display::Init(false); }
bool Nothing() { return true; }

constexpr uint32_t kTimerIntervalMs = 15;

platform::TickSource* g_timerTickSource = nullptr;

// In shutdown order; indexed by Service.
constexpr ServiceEntry kGameServices[] = {
    // A timer that could not be armed is still freed (and reported) at shutdown.
    {"game timer", [] { return GameTimer::Create(kTimerIntervalMs, g_timerTickSource); }, GameTimer::Shutdown},
    {"user settings", [] { return Make(g_owned.userSettings, TheUserSettings); },
     [] {
       if (TheUserSettings) TheUserSettings->Save();
       Free(g_owned.userSettings, TheUserSettings);
     }},
    // A program closed with the in-game menu open ends that game too.
    {"game session", nullptr,
     [] {
       CloseInGameMenus();
       FreeLeftOver(TheGameSession);
       DeleteUnitHistoryList();
       FreeLeftOver(LoadingPicture);
     }},
    // The front end's pings reach the host through it before any game has made its own.
    {"session receiver",
     [] {
       delete TheSessionReceiver;
       TheSessionReceiver = new SessionReceiver();
       return true;
     },
     [] { FreeLeftOver(TheSessionReceiver); }},
    {"music", Made<StartMusic>, StopMusic},
    // The info marker list, in the draw list from start-up on.
    {"game-speed control",
     [] {
       CreateInfoMarkerList();
       return true;
     },
     DestroyInfoMarkerList},
    {"video player", [] { return Make(g_owned.videoPlayer, TheVideoPlayer); },
     [] {
       if (TheVideoPlayer) TheVideoPlayer->Stop();
       Free(g_owned.videoPlayer, TheVideoPlayer);
     }},
    {"front-end manager", [] { return Make(g_owned.frontEndManager, TheFrontEndManager); },
     [] {
       if (TheFrontEndManager) TheFrontEndManager->Shutdown();
       Free(g_owned.frontEndManager, TheFrontEndManager);
     }},
    {"sound device", Made<CreateSoundDevice>, DestroySoundDevice},
    {"console window", nullptr, DeleteConsoleWindows},
    // The map view goes with the map: it draws the map's passes.
    {"map",
     [] {
       Make(g_owned.map, TheMap);
       TheMapView = new MapView;
       return true;
     },
     [] {
       if (TheMap) TheMap->Shutdown();
       FreeLeftOver(TheMapView);
       Free(g_owned.map, TheMap);
     }},
    {"game screen", [] { return Make(g_owned.gameScreen, TheGameScreen); },
     [] { Free(g_owned.gameScreen, TheGameScreen); }},
    {"front-end shadows", nullptr, FreeFrontEndShadows},
    {"animation list", [] { return Make(g_owned.animationList, AnimationList); },
     [] { Free(g_owned.animationList, AnimationList); }},
    // The database load fills it; Unload frees what the load and the games built.
    {"globals", [] { return Make(g_owned.globals, TheGlobals); },
     [] {
       if (TheGlobals) TheGlobals->Unload();
       Free(g_owned.globals, TheGlobals);
     }},
    {"battle history", [] { return Make(g_owned.battleHistory, TheBattleHistory); },
     [] { Free(g_owned.battleHistory, TheBattleHistory); }},
    // The three fonts that cache character pictures. The image cache outlives them: global
    // pictures let go of their images only at the program's exit.
    {"fonts", Made<LoadStartupFonts>,
     [] {
       for (int i : {0, 1, 4}) StartupFontObjects[i].ClearCharPictures();
     }},
    {"battle progress bitmaps", Made<BattleProgressBar::LoadImages>, BattleProgressBar::FreeImages},
    {"button pieces", Made<CreateGenericButtonPieces>, DestroyGenericButtonPieces},
    {"dialog frame sets", Made<CreateDialogFrameSets>, DestroyDialogFrameSets},
    {"screen spans", Made<CreateScreenSpans>, DestroyScreenSpans},
    {"display", Made<InitDisplay>, Display::Shutdown},
    // Started with the display, whose Init loads the first palette.
    {"palettes", Nothing, DeleteAllPalettes},
    {"input handler", [] { return Make(g_owned.inputHandler, TheInputHandler); },
     [] { Free(g_owned.inputHandler, TheInputHandler); }},
    {"network owner",
     [] {
       NetDataChecksum = static_cast<uint32_t>(TheVersionBlock.dataSum);
       return Make(g_owned.networkOwner, TheNetworkOwner);
     },
     [] {
       if (TheNetworkOwner) TheNetworkOwner->NetDestroySession();
       Free(g_owned.networkOwner, TheNetworkOwner);
     }},
};
static_assert(std::size(kGameServices) == static_cast<size_t>(Service::kCount));

}  // namespace

ServiceTable& GameServices() {
  static ServiceTable table(kGameServices);
  return table;
}

bool StartService(Service service) { return GameServices().Start(static_cast<size_t>(service)); }

bool IsServiceStarted(Service service) { return GameServices().IsStarted(static_cast<size_t>(service)); }

void ShutdownServices() { GameServices().Shutdown(); }

void SetGameTimerTickSource(platform::TickSource* source) { g_timerTickSource = source; }
