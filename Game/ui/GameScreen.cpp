#include "ui/GameScreen.h"

#include <algorithm>

#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "events/SessionState.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/ConsoleWindow.h"
#include "ui/DotLayer.h"
#include "ui/InterfaceButton.h"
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

GameScreen::~GameScreen() {
  delete dotLayer;
  dotLayer = nullptr;
}

void GameScreen::SetDotLayer(DotLayer* layer) {
  if (layer == dotLayer) return;
  delete dotLayer;
  dotLayer = layer;
}

void GameScreen::FreeDotLayer(const DotLayer* layer) {
  if (!layer || layer != dotLayer) return;
  delete dotLayer;
  dotLayer = nullptr;
}

void GameScreen::AddInterfaceButton(InterfaceButton* button) {
  if (button && std::find(interfaceButtons.begin(), interfaceButtons.end(), button) == interfaceButtons.end())
    interfaceButtons.push_back(button);
}

void GameScreen::RemoveInterfaceButton(InterfaceButton* button) { std::erase(interfaceButtons, button); }

int32_t GameScreen::FindInterfaceButtonAt(int32_t px, int32_t py) const {
  for (InterfaceButton* button : interfaceButtons)
    if (button->HitTest(px, py)) return button->id;
  return -1;
}

int GameScreen::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_TIMER_TICK_LOOP)
    // A copy: a button's listener may change the list.
    for (InterfaceButton* button : std::vector<InterfaceButton*>(interfaceButtons)) button->HandleEvent(event);
  return 0;
}

int GameScreen::HandleInput(CKQEvent* event) {
  if (int result = windows.HandleEvent(event)) return result;
  // While no game runs the rest of the input is the front end's.
  if (!IsGameRunning()) return g_frontEndInput ? g_frontEndInput(event) : 0;
  for (InterfaceButton* button : std::vector<InterfaceButton*>(interfaceButtons))
    if (int result = button->HandleEvent(event)) return result;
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
  // The buttons stand under the windows.
  for (InterfaceButton* button : interfaceButtons) button->Draw(0);
  ResetScreenSpans();
  windows.DrawAll(0);
  return 0;
}

bool GameScreen::IsPointCovered(int32_t px, int32_t py) const { return !IsScreenPointFree(px, py); }
