#include "shell/MainLoop.h"

#include <chrono>
#include <thread>

#include "core/MessagePump.h"
#include "engine/PriorityList.h"
#include "core/TypedId.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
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
#include "net/NetworkOwner.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/MainWindow.h"
#include "shell/NetTestMode.h"
#include "shell/StartUp.h"
#include "ui/ConsoleWindow.h"

platform::WindowMessage MainMessage;
uint8_t FrameGuard = 0;
int32_t LastPingTick = 0;

namespace {

std::function<void()> g_passHook;

// The tick-loop event for the whole session, run at once on this machine only.
void RunTickLoopEvent() { ExecEvent(new SimpleEvent(CKQEVT_TIMER_TICK_LOOP, kBroadcastId)); }

uint32_t TimerTicks() { return TheGameTimer ? TheGameTimer->totalTicks.load() : 0; }

// The timer ticks at the last lag count.
uint32_t LastLagTicks = 0;

void ServiceBootup() {
  // PENDING(game session): the session's check value; 0 until it has one.
  if (TheNetworkOwner && TheNetSession) TheNetworkOwner->NetUpdateBootup(0);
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

bool MeasureLag() {
  const uint32_t now = TimerTicks();
  const uint32_t previous = now < LastLagTicks ? now : LastLagTicks;
  LastLagTicks = now;
  return TheNetworkOwner && TheNetSession && TheNetworkOwner->NetUpdateLag(previous, now);
}

}  // namespace

void SetMainLoopPassHook(std::function<void()> hook) { g_passHook = std::move(hook); }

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

bool RunMainLoopPass(bool& inGame) {
  if (g_passHook) g_passHook();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
    if (!inGame) {
      // PENDING(game session): reset the display, show the waiting picture and create
      // the GameSession for the front end's chosen path and seed.
    }
    RunFrame();
    inGame = true;
  } else {
    RunFrontEndFrame();
    inGame = false;
  }
  return running;
}

int RunMainLoop() {
  bool inGame = false;
  while (RunMainLoopPass(inGame)) {
  }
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
  // PENDING(player country): UpdateVisibility.
  if (!IsFrontEndActive() && TheGameSession && TheGameSession->started) {
    if (AnimationList) AnimationList->DrawAll();
    if (TheConsoleWindow) TheConsoleWindow->Draw(0);
  }
  // PENDING(game session): the return to the front end and the multiplayer waiting screen.
  Display::Present();
  if (IsMultiplayerGame() && !IsFrontEndActive()) {
    PingHost();
    if (IsAuthority()) {
      // PENDING(player drop window): open it while a player lags, close it when none does.
      MeasureLag();
    }
  }
  TheScheduler->SendOutgoing();
  RunTickLoopEvent();
  // PENDING(game session): GameSession::ProcessPending.
  FrameGuard = 0;
}

void RunFrontEndFrame() {
  Input::PollMouse();
  TheScheduler->RunInput();
  RunTickLoopEvent();
  if (TheGameTimer) GameClock::Tick();
  TheScheduler->RunAll();
  if (TheFrontEndManager) TheFrontEndManager->Draw(0);
  if (AnimationList) AnimationList->DrawAll();
  Display::Present();
  // PENDING(multiplayer set-up screens): their ping to the host and lag count.
  TheScheduler->SendOutgoing();
}
