/*
 * Each hook given to the engine reads the interface's global pointers at the moment of the call,
 * so the hooks may be installed before a game screen, console or player country exists. With its
 * pointer null a hook does nothing or gives a neutral answer.
 */
#include "ui/UiEngineSeams.h"

#include <optional>

#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/Widget.h"
#include "engine/WindowHost.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/PlayerCountry.h"

namespace {

WindowHost* GameScreenHost() { return TheGameScreen; }

void ReloadGameScreenCursors() {
  if (TheGameScreen) TheGameScreen->ReloadCursors();
}

// Without a game screen every element may highlight.
bool TakeGameScreenHoverToken() {
  if (!TheGameScreen) return true;
  // The first taker spends the token; later calls get false until hoverToken is set again.
  if (!TheGameScreen->hoverToken) return false;
  TheGameScreen->hoverToken = 0;
  return true;
}

void PassToConsole(CKQEvent* event) {
  if (TheConsoleWindow) TheConsoleWindow->HandleEvent(event);
}

std::optional<bool> LocalPlayerAtWar() {
  // No country gives nullopt, which keeps "no player" apart from "at peace".
  if (!LocalPlayerCountry) return std::nullopt;
  return LocalPlayerCountry->IsAtWar();
}

}  // namespace

void InstallUiEngineSeams() {
  InstallWindowHost(GameScreenHost);
  InstallCursorReloadHook(ReloadGameScreenCursors);
  InstallHoverTokenHook(TakeGameScreenHoverToken);
  InstallConsoleEventHook(PassToConsole);
  InstallLocalWarQuery(LocalPlayerAtWar);
}

void RemoveUiEngineSeams() {
  InstallWindowHost(nullptr);
  InstallCursorReloadHook(nullptr);
  InstallHoverTokenHook(nullptr);
  InstallConsoleEventHook(nullptr);
  InstallLocalWarQuery(nullptr);
}
