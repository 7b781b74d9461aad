#include "ui/GameScreen.h"

GameScreen* TheGameScreen = nullptr;

int GameScreen::HandleInput(CKQEvent* /*event*/) { return 0; }
