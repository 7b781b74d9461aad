#include "ui/GameScreen.h"

#include "engine/Display.h"
#include "shell/FrontEndManager.h"
#include "shell/Shell.h"

GameScreen* TheGameScreen = nullptr;

int32_t GameScreen::ReloadCursors() {
  Display::ClearCursorImages();
  inactiveCursor = AddCursorImage("gfx\\interface\\cursor_inactive.bmp");
  activeCursor = AddCursorImage("gfx\\interface\\cursor_active.bmp");
  return activeCursor;
}

void GameScreen::SetCursor(int32_t n) { SetCursorImage(n == 0 ? activeCursor : inactiveCursor); }

int GameScreen::HandleInput(CKQEvent* event) {
  // While no game runs the input is the front end's.
  if (!IsGameRunning() && TheFrontEndManager) return TheFrontEndManager->Update(event);
  return 0;
}
