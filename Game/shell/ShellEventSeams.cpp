/*
 * Plugs the game session and the front end into the event layer, and unplugs them by setting the
 * same five hooks to null.
 */
#include "shell/ShellEventSeams.h"

#include "events/EventRouting.h"
#include "events/SessionState.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "ui/GameScreen.h"

namespace {

int FrontEndUpdate(CKQEvent* event) { return TheFrontEndManager ? TheFrontEndManager->Update(event) : 0; }

}  // namespace

void InstallShellEventSeams() {
  // The pointer is read at each call, not at installation, so a session created or replaced later
  // is found without installing again.
  TheSessionState.game = []() -> GameFacts* { return TheGameSession; };
  TheSessionState.frontEnd = []() -> FrontEndFacts* { return TheFrontEndManager; };
  SetBroadcastHandler(BroadcastSlot::GameSession,
                      [](CKQEvent* event) { return TheGameSession ? TheGameSession->HandleEvent(event) : 0; });
  SetBroadcastHandler(BroadcastSlot::FrontEnd, FrontEndUpdate);
  SetFrontEndInputHandler(FrontEndUpdate);
}

void RemoveShellEventSeams() {
  TheSessionState.game = nullptr;
  TheSessionState.frontEnd = nullptr;
  SetBroadcastHandler(BroadcastSlot::GameSession, nullptr);
  SetBroadcastHandler(BroadcastSlot::FrontEnd, nullptr);
  SetFrontEndInputHandler(nullptr);
}
