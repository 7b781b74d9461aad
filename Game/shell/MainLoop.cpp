#include "shell/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "core/MessagePump.h"
#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Font.h"
#include "military/GameLists.h"
#include "world/Map.h"
#include "engine/PriorityList.h"
#include "core/TypedId.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/PresentUnchanged.h"
#include "engine/VideoPlayer.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "rules/SessionReceiver.h"
#include "net/NetworkOwner.h"
#include "shell/ConnectionScreens.h"
#include "shell/EndGameScreens.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/MainMenuScreen.h"
#include "shell/MainWindow.h"
#include "shell/NetTestMode.h"
#include "shell/PlayerDropWindow.h"
#include "shell/StartUp.h"
#include "ui/LocalPlayer.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/ConsoleWindow.h"
#include "ui/GamePictureKeeper.h"
#include "ui/InfoMarkers.h"

platform::WindowMessage MainMessage;
uint8_t FrameGuard = 0;
int32_t LastPingTick = 0;
CImage* LoadingPicture = nullptr;

namespace {

std::function<void()> g_passHook;
bool g_pauses = true;
std::function<bool()> g_drawFilter;

// While the game clock runs, game frames are built at most this often: more than twice what a
// display shows, and never reached by the program's own loop, which pauses 10 ms a pass. A loop
// run without its pauses (a game played as fast as it runs) skips the frames nobody could see.
constexpr auto kClockFrameInterval = std::chrono::milliseconds(8);
bool g_pacing = true;
// The game hour of the last game frame, built or not, and when the last one was built.
std::optional<int32_t> g_lastFrameHours;
std::chrono::steady_clock::time_point g_lastFrameBuilt;
std::function<std::chrono::steady_clock::time_point()> g_pacingClock;

// Whether this game frame comes too soon after the last one built: the clock ran an hour since
// the frame before, and the interval has not passed. A frame of a clock that stands (a pause,
// a window to answer) is always built, so what a player acts on is on the screen.
bool FrameComesTooSoon(bool playing, std::chrono::steady_clock::time_point now) {
  const std::optional<int32_t> hours =
      playing && TheGameTimer ? std::optional<int32_t>(TheGameTimer->date.ToHours()) : std::nullopt;
  const bool clockRan = hours && g_lastFrameHours && *hours != *g_lastFrameHours;
  g_lastFrameHours = hours;
  return g_pacing && clockRan && now - g_lastFrameBuilt < kClockFrameInterval;
}

// The tick-loop event for the whole session, run at once on this machine only.
void RunTickLoopEvent() { ExecEvent(new SimpleEvent(CKQEVT_TIMER_TICK_LOOP, kBroadcastId)); }

uint32_t TimerTicks() { return TheGameTimer ? TheGameTimer->totalTicks.load() : 0; }

// The timer ticks at the last lag count.
uint32_t LastLagTicks = 0;

void ServiceBootup() {
  if (TheNetworkOwner && TheNetSession) TheNetworkOwner->NetUpdateBootup(TheGameSession ? TheGameSession->CheckValue : 0);
}

void DeleteLoadingPicture() {
  delete LoadingPicture;
  LoadingPicture = nullptr;
}

// The waiting picture of a game start: the loading picture, darkened inside, with the
// waiting text over it.
void ShowWaitingPicture() {
  LoadingPicture = new CImage("gfx\\load_1024.bmp", kMemorySystem);
  for (int i = 0; i < 2; ++i) {
    LoadingPicture->BlitAt(0, 0, Display::backBuffer);
    Display::Present();
  }
  const auto w = static_cast<int32_t>(ScreenWidth), h = static_cast<int32_t>(ScreenHeight);
  LoadingPicture->ScaleRectColors(Rect{100, 100, w - 100, h - 100}, 0.5, 0.5, 0.5);
  if (Font* font = GetFont("gfx\\fonts\\eurostilecond24bold.bmp"))
    font->DrawTextCenteredShadowed(GetText("WAITING_FOR_PLAYERS"), w / 2, h / 2, LoadingPicture, 0xFFFF);
}

// The first pass after the front end handed a game over. False when the display mode
// cannot be set: the program then ends with a failure code.
bool StartChosenGame() {
  if (AppActiveFlag) {
    if (!Display::SetMode(static_cast<int32_t>(ScreenWidth), static_cast<int32_t>(ScreenHeight), 16,
                          WindowedFlag != 0))
      return false;
    Display::Reset();
    if (TheGameScreen) TheGameScreen->LoadSkin();
    if (TheMap) TheMap->ResetView();
    ShowWaitingPicture();
  }
  if (TheMusicPlayer && TheMusicPlayer->state == MusicPlayer::kStopped) TheMusicPlayer->PlayNextTrack();
  char path[GameSession::kPathSize];
  const char* chosen = TheFrontEndManager ? TheFrontEndManager->chosenPath : "";
  // A chosen name that does not fit leaves the path empty: nothing is loaded.
  if (std::snprintf(path, sizeof path, "%s.kqg", chosen) >= static_cast<int>(sizeof path)) path[0] = '\0';
  delete TheGameSession;
  TheGameSession = nullptr;
  NewUnitHistoryList();
  TheGameSession = new GameSession(path, TheFrontEndManager ? TheFrontEndManager->chosenSeed : 0);
  TheGameSession->ReturnToFrontEnd = 0;
  if (!IsMultiplayerGame()) DeleteLoadingPicture();
  if (TheGameScreen) TheGameScreen->LoadSkin();
  return true;
}

// Every window of the game screen goes, each once, also one listed twice; so does the in-game
// menu, which would otherwise take the front end's input.
void CloseGameWindows() {
  CloseInGameMenus();
  if (!TheGameScreen) return;
  std::vector<UIElement*> open;
  for (ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (n->value && std::find(open.begin(), open.end(), n->value) == open.end()) open.push_back(n->value);
  TheGameScreen->windows.RemoveAll();
  for (UIElement* window : open) delete window;
}

// The end screen by the kind the session receiver stored: the victory screen for a member of
// the winning side, else the defeat screen; drawn once and shown.
void CheckGameEnd() {
  if (!TheLocalPlayer) return;
  const uint32_t kind = TheSessionReceiver ? TheSessionReceiver->endCode : 0;
  const LocalPlayer::GameEndChoice end = TheLocalPlayer->ChooseGameEnd(kind);
  if (TheFrontEndManager) {
    TheFrontEndManager->SetScreen(end.screen);
    if (auto* screen = dynamic_cast<EndScreenBase*>(TheFrontEndManager->currentScreen)) {
      screen->SetText(GetText(end.textKey));
      screen->SetCountry(TheLocalPlayer->GetCountry()->GetIndex());
    }
    TheFrontEndManager->Draw(0);
  }
  Display::Present();
  Display::Present();
  CloseGameWindows();
}

// The session asked to end the game: back to the front end's screens.
void ReturnToFrontEnd() {
  Display::SetMode(1024, 768, 16, WindowedFlag != 0);
  Display::Reset();
  if (TheGameScreen) TheGameScreen->LoadSkin();
  if (!IsTutorialGame()) {
    CheckGameEnd();
  } else {
    if (TheFrontEndManager) TheFrontEndManager->SetScreen(1);
    CloseGameWindows();
  }
  delete TheGameSession;
  TheGameSession = nullptr;
  DeleteUnitHistoryList();
}

// The multiplayer waiting list over the waiting picture.
void DrawWaitingList() {
  LoadingPicture->BlitAt(0, 0, Display::backBuffer);
  if (!TheNetSession) return;
  Font* font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  int line = 0;
  for (uint32_t i = 0; i < TheNetSession->playerCount && i < TheNetSession->slots.size(); ++i) {
    const PlayerSlot& slot = TheNetSession->slots[i];
    if (slot.left) continue;
    ++line;
    const char* mark = !slot.ready ? "" : slot.readyValue == (TheGameSession ? TheGameSession->CheckValue : 0) ? "*" : "\xa7" "007!!!!!";
    char text[256];
    std::snprintf(text, sizeof text, "%s(%s)   -    %s %s", slot.name.c_str(),
                  slot.country >= 0 ? GetCountryName(static_cast<uint32_t>(slot.country)) : "",
                  GetText(slot.ready ? "MP_OK" : "MP_WAITING"), mark);
    if (font)
      font->DrawTextCenteredShadowed(text, static_cast<int32_t>(ScreenWidth) / 2,
                                     static_cast<int32_t>(ScreenHeight) / 2 + 24 + 16 * line, Display::backBuffer,
                                     0xFFFF);
  }
}

// At most every 100 timer ticks a client tells the host it is still there; the host counts
// the ticks since it last heard of each player.
void PingHost() {
  if (!TheNetworkOwner || !TheNetSession) return;
  const auto now = static_cast<int32_t>(TimerTicks());
  const int32_t since = now - LastPingTick;
  if (since < 0) LastPingTick = 0;
  if (since <= 100) return;
  // The host does not ping itself.
  if (TheNetSession->playerCount != 0 && !TheNetSession->host) {
    IntValueEvent ping(CKQEVT_PING, TypedId(8, 1));
    ping.Record().value = static_cast<uint32_t>(TheNetSession->ownSlot);
    NetworkEvent message(ping);
    TheNetworkOwner->NetSendEventTo(&message, TheNetSession->hostPlayerId);
  }
  LastPingTick = now;
}

// Nothing but the front-end screen draws into the back buffer: the draw list holds only the
// empty info-marker list, the game screen shows no window, button or box, no film plays.
bool OnlyTheScreenDraws() {
  if (AnimationList)
    for (const ListNode<PriorityRecord*>* n = AnimationList->GetHead(); n; n = n->next)
      if (!n->value || n->value->value != TheInfoMarkerList || !TheInfoMarkerList || TheInfoMarkerList->GetCount() != 0)
        return false;
  if (TheGameScreen && (TheGameScreen->windows.GetCount() != 0 || !TheGameScreen->interfaceButtons.empty() ||
                        TheGameScreen->gotoBox))
    return false;
  return !(TheVideoPlayer && TheVideoPlayer->IsPlaying());
}

// The screen whose picture alone the back buffer held at the last front-end frame's end.
const void* QuietScreen = nullptr;
const CImage* QuietBackBuffer = nullptr;

bool MeasureLag() {
  const uint32_t now = TimerTicks();
  const uint32_t previous = now < LastLagTicks ? now : LastLagTicks;
  LastLagTicks = now;
  return TheNetworkOwner && TheNetSession && TheNetworkOwner->NetUpdateLag(previous, now);
}

}  // namespace

void SetMainLoopPassHook(std::function<void()> hook) { g_passHook = std::move(hook); }
void SetMainLoopPauses(bool pause) { g_pauses = pause; }
void SetFrameDrawFilter(std::function<bool()> draw) { g_drawFilter = std::move(draw); }
void SetFramePacing(bool pace) {
  g_pacing = pace;
  g_lastFrameHours.reset();
  g_lastFrameBuilt = {};
}
void SetFramePacingClock(std::function<std::chrono::steady_clock::time_point()> now) {
  g_pacingClock = std::move(now);
}

void PumpWindowMessage() {
  platform::WindowMessage m;
  if (PeekMainMessage(m)) {
    if (m.message == WM_QUIT) {
      // Keep it for the main loop, which ends on it.
      PostMainMessage(m);
      return;
    }
    DispatchMainMessage(m);
  }
}

bool RunMainLoopPass(bool& inGame, bool pause) {
  if (g_passHook) g_passHook();
  if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool running = true;
  while (PeekMainMessage(MainMessage)) {
    if (MainMessage.message == WM_QUIT)
      running = false;
    else
      DispatchMainMessage(MainMessage);
  }
  if (TheNetworkOwner && TheNetSession) TheNetSession->Poll();
  ServiceNetTestMode();
  UpdateMusic();
  if (ShuttingDown) return running;
  if (TheVideoPlayer && TheVideoPlayer->IsPlaying()) TheVideoPlayer->playing = TheVideoPlayer->Poll() ? 1 : 0;
  if (!IsFrontEndActive()) {
    if (!inGame && !StartChosenGame()) {
      // No screen to play on: the program ends with a failure code, its objects freed.
      ShutdownGame();
      MainMessage.wParam = 1;
      return false;
    }
    RunFrame();
    inGame = true;
  } else if (!LoadingPicture) {
    RunFrontEndFrame();
    inGame = false;
  }
  return running;
}

int RunMainLoop() {
  bool inGame = false;
  // A screen of an earlier run in this process may have had the same address: its picture is
  // not in this back buffer.
  QuietScreen = nullptr;
  QuietBackBuffer = nullptr;
  // The start-up's last step came just before: the first frame is drawn at once.
  bool pause = false;
  while (RunMainLoopPass(inGame, pause)) pause = g_pauses;
  return static_cast<int>(MainMessage.wParam);
}

void RunFrame() {
  if (FrameGuard) return;
  FrameGuard = 1;
  if (TheGameTimer) GameClock::Tick();
  ServiceBootup();
  Input::PollMouse();
  TheScheduler->RunInput();
  // Due events for at most three timer ticks, so that a burst spreads over frames.
  const uint32_t start = TimerTicks();
  while (TheScheduler->RunOne() && TimerTicks() - start < 3) {
  }
  ServiceBootup();
  const bool playing = !IsFrontEndActive() && TheGameSession && TheGameSession->started;
  const auto now = g_pacingClock ? g_pacingClock() : std::chrono::steady_clock::now();
  const bool tooSoon = FrameComesTooSoon(playing && !LoadingPicture, now);
  const bool filtered = playing && !LoadingPicture && g_drawFilter && !g_drawFilter();
  const bool undrawn = filtered || tooSoon;
  if (!undrawn) g_lastFrameBuilt = now;
  // A game whose picture nothing changed keeps it: no fog of war, no drawing, no compare.
  const bool kept = !undrawn && playing && !LoadingPicture && TheGamePictureKeeper.KeepPicture();
  if (!playing || LoadingPicture || undrawn) TheGamePictureKeeper.Forget();
  if (TheLocalPlayer && !kept && !undrawn) TheLocalPlayer->UpdateVisibility();
  if (playing && !kept && !undrawn) {
    if (AnimationList) AnimationList->DrawAll();
    if (TheConsoleWindow) TheConsoleWindow->Draw(0);
  }
  if (TheGameSession && TheGameSession->ReturnToFrontEnd) ReturnToFrontEnd();
  if (TheGameSession && TheGameSession->started) DeleteLoadingPicture();
  if (!LoadingPicture || !IsMultiplayerGame() || IsFrontEndActive())
    DeleteLoadingPicture();
  else
    DrawWaitingList();
  if (kept)
    PresentUnchangedBackBuffer();
  else if (!undrawn)
    Display::Present();
  if (IsMultiplayerGame() && !IsFrontEndActive()) {
    PingHost();
    if (IsAuthority()) {
      const uint32_t before = LastLagTicks;
      const bool lagging = MeasureLag();
      ServicePlayerDropWindow(lagging, LastLagTicks - std::min(before, LastLagTicks));
    }
  }
  TheScheduler->SendOutgoing();
  RunTickLoopEvent();
  if (TheGameSession) TheGameSession->ProcessPending();
  // A console a load replaced while it ran its line goes once the frame is over.
  FreeRetiredConsoles();
  FrameGuard = 0;
}

void RunFrontEndFrame() {
  Input::PollMouse();
  TheScheduler->RunInput();
  RunTickLoopEvent();
  if (TheGameTimer) GameClock::Tick();
  TheScheduler->RunAll();
  FrontEndScreen* screen = TheFrontEndManager ? TheFrontEndManager->currentScreen : nullptr;
  // The main menu need not draw over its own picture.
  auto* menu = dynamic_cast<MainMenuScreen*>(screen);
  if (menu)
    menu->backBufferIntact = QuietScreen == menu && QuietBackBuffer == Display::backBuffer && OnlyTheScreenDraws();
  if (TheFrontEndManager) TheFrontEndManager->Draw(0);
  const bool kept = menu && menu == TheFrontEndManager->currentScreen && menu->pictureKept;
  if (AnimationList) AnimationList->DrawAll();
  // The messages a front-end screen opens sit in the game screen's window list.
  if (TheGameScreen) TheGameScreen->Draw(GameScreen::kDrawWindows);
  const bool quiet = screen && screen == (TheFrontEndManager ? TheFrontEndManager->currentScreen : nullptr) &&
                     OnlyTheScreenDraws();
  QuietScreen = quiet ? screen : nullptr;
  QuietBackBuffer = quiet ? Display::backBuffer : nullptr;
  // Nothing drawn at all: the back buffer is the picture shown last.
  if (kept && quiet)
    PresentUnchangedBackBuffer();
  else
    Display::Present();
  // The set-up screens keep the host hearing from its players.
  if (IsMultiplayerGame() && TheFrontEndManager && TheFrontEndManager->currentScreen) {
    const int32_t id = TheFrontEndManager->currentScreen->GetScreenId();
    if (id == kClientSetupScreenId || id == kHostSetupScreenId) {
      PingHost();
      MeasureLag();
    }
  }
  TheScheduler->SendOutgoing();
}
