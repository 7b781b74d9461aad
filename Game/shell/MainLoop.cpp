#include "shell/MainLoop.h"

#include <chrono>
#include <thread>

#include "core/PriorityList.h"
#include "engine/Display.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "shell/StartUp.h"

platform::WindowMessage MainMessage;
uint8_t FrameGuard = 0;
int32_t LastPingTick = 0;

namespace {

std::function<void()> g_passHook;

}  // namespace

void SetMainLoopPassHook(std::function<void()> hook) { g_passHook = std::move(hook); }

void PumpPendingMessage() {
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
  // PENDING(network): NetSession::Poll. PENDING(sound): MusicPlayer::Update.
  if (ShuttingDown) return running;
  // PENDING(sound): poll the intro video while it plays.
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
  // PENDING(scheduler): GameClock::Tick, NetServiceBootup, Input::PollMouse,
  // Scheduler::RunInput and the three-tick event budget of Scheduler::RunOne.
  if (!IsFrontEndActive() && TheGameSession && TheGameSession->started && AnimationList) AnimationList->DrawAll();
  Display::Present();
  // PENDING(scheduler): Scheduler::SendOutgoing, the tick-loop event, pending saves and loads.
  FrameGuard = 0;
}

void RunFrontEndFrame() {
  // PENDING(input, scheduler): Input::PollMouse, Scheduler::RunInput, the tick-loop
  // event, GameClock::Tick and Scheduler::RunAll.
  // PENDING(front end): FrontEndManager::Draw.
  if (AnimationList) AnimationList->DrawAll();
  Display::Present();
  // PENDING(scheduler): Scheduler::SendOutgoing.
}
