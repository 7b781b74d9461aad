/*
 * Routes events and the tick loop to whichever menu, player country and game screen exist when the
 * call comes; a null pointer answers 0, and the handlers need no reinstalling when an object is
 * replaced.
 */
#include "ui/UiEventSeams.h"

#include "events/EventRouting.h"
#include "events/SessionState.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/PlayerCountry.h"

void InstallUiEventSeams() {
  // The lambda's declared return type converts the player country to its facts base; the release
  // store publishes the pointer to threads that load it with acquire.
  TheSessionState.localPlayer.store([]() -> LocalPlayerFacts* { return LocalPlayerCountry; },
                                    std::memory_order_release);
  SetBroadcastHandler(BroadcastSlot::InGameMenu,
                      [](CKQEvent* event) { return TheInGameMenu ? TheInGameMenu->HandleEvent(event) : 0; });
  SetBroadcastHandler(BroadcastSlot::LocalPlayer, [](CKQEvent* event) {
    return LocalPlayerCountry ? LocalPlayerCountry->HandleEvent(event) : 0;
  });
  SetBroadcastHandler(BroadcastSlot::GameScreen,
                      [](CKQEvent* event) { return TheGameScreen ? TheGameScreen->HandleEvent(event) : 0; });
  SetInputHandler([](CKQEvent* event) { return TheGameScreen ? TheGameScreen->HandleInput(event) : 0; });
  // Sets the hover token back to 1 on each call; unused tokens do not add up.
  SetTickLoopHook([] {
    if (TheGameScreen) TheGameScreen->hoverToken = 1;
  });
}

void RemoveUiEventSeams() {
  TheSessionState.localPlayer.store(nullptr, std::memory_order_release);
  SetBroadcastHandler(BroadcastSlot::InGameMenu, nullptr);
  SetBroadcastHandler(BroadcastSlot::LocalPlayer, nullptr);
  SetBroadcastHandler(BroadcastSlot::GameScreen, nullptr);
  SetInputHandler(nullptr);
  SetTickLoopHook(nullptr);
}
