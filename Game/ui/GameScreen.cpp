#include "ui/GameScreen.h"

#include "engine/Dialog.h"
#include "engine/Display.h"
#include "events/SessionState.h"

GameScreen* TheGameScreen = nullptr;

namespace {
int (*g_frontEndInput)(CKQEvent* event) = nullptr;
}  // namespace

void SetFrontEndInputHandler(int (*handler)(CKQEvent* event)) { g_frontEndInput = handler; }

int32_t GameScreen::ReloadCursors() {
  Display::ClearCursorImages();
  inactiveCursor = AddCursorImage("gfx\\interface\\cursor_inactive.bmp");
  activeCursor = AddCursorImage("gfx\\interface\\cursor_active.bmp");
  return activeCursor;
}

void GameScreen::SetCursor(int32_t n) { SetCursorImage(n == 0 ? activeCursor : inactiveCursor); }

void GameScreen::AddWindow(UIElement* window) {
  if (window) windows.AddTail(window);
}

void GameScreen::AddWindowFirst(UIElement* window) {
  if (window) windows.AddHead(window);
}

void GameScreen::RemoveWindow(UIElement* window) { windows.Remove(window); }

int GameScreen::HandleInput(CKQEvent* event) {
  if (int result = windows.HandleEvent(event)) return result;
  // While no game runs the rest of the input is the front end's.
  if (!IsGameRunning() && g_frontEndInput) return g_frontEndInput(event);
  return 0;
}

int GameScreen::Draw(uint32_t arg) {
  ResetScreenSpans();
  windows.DrawAll(arg);
  return 0;
}

bool GameScreen::IsPointCovered(int32_t px, int32_t py) const { return !IsScreenPointFree(px, py); }
