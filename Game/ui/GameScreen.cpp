#include "ui/GameScreen.h"

#include <algorithm>

#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "events/SessionState.h"
#include "ui/ConsoleWindow.h"
#include "ui/PlayerCountry.h"

GameScreen* TheGameScreen = nullptr;

namespace {
int (*g_frontEndInput)(CKQEvent* event) = nullptr;
}  // namespace

void SetFrontEndInputHandler(int (*handler)(CKQEvent* event)) { g_frontEndInput = handler; }

void GameScreen::ReloadCursors() {
  Display::ClearCursorImages();
  inactiveCursor = AddCursorImage("gfx\\interface\\cursor_inactive.bmp");
  activeCursor = AddCursorImage("gfx\\interface\\cursor_active.bmp");
}

bool GameScreen::TakeHoverToken() {
  if (!hoverToken) return false;
  hoverToken = 0;
  return true;
}

void GameScreen::PassToConsole(CKQEvent* event) {
  if (TheConsoleWindow) TheConsoleWindow->HandleEvent(event);
}

std::optional<bool> GameScreen::IsLocalPlayerAtWar() {
  if (!LocalPlayerCountry) return std::nullopt;
  return LocalPlayerCountry->IsAtWar();
}

void GameScreen::SetCursor(int32_t n) { SetCursorImage(n == 0 ? activeCursor : inactiveCursor); }

void GameScreen::AddWindow(UIElement* window) {
  if (window) windows.AddTail(window);
}

void GameScreen::AddWindowFirst(UIElement* window) {
  if (window) windows.AddHead(window);
}

void GameScreen::RemoveWindow(UIElement* window) { windows.Remove(window); }

void GameScreen::AddInputListener(UIElement* listener) {
  if (listener && std::find(inputListeners.begin(), inputListeners.end(), listener) == inputListeners.end())
    inputListeners.push_back(listener);
}

void GameScreen::RemoveInputListener(UIElement* listener) { std::erase(inputListeners, listener); }

int GameScreen::HandleInput(CKQEvent* event) {
  if (int result = windows.HandleEvent(event)) return result;
  // While no game runs the rest of the input is the front end's.
  if (!IsGameRunning()) return g_frontEndInput ? g_frontEndInput(event) : 0;
  for (UIElement* listener : inputListeners)
    if (int result = listener->HandleEvent(event)) return result;
  return 0;
}

int GameScreen::Draw(uint32_t arg) {
  if (arg == kDrawFrame) {
    // Whatever was on the screen before the game (the loading picture) must not stay
    // beside the map.
    if (CImage* buffer = Display::backBuffer) buffer->ClearRect(0, 0, kSidebarWidth - 1, buffer->height - 1);
    return 0;
  }
  ResetScreenSpans();
  windows.DrawAll(0);
  return 0;
}

bool GameScreen::IsPointCovered(int32_t px, int32_t py) const { return !IsScreenPointFree(px, py); }
