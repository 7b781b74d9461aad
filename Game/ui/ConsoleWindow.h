#pragma once
// The in-game console window. Grows with the in-game interface.
#include <cstdint>

#include "engine/UIElement.h"

class ConsoleWindow : public UIElement {};

// The one console window; none before a game is loaded.
extern ConsoleWindow* TheConsoleWindow;

// The console's hands-off switch: while set, pop-ups and windows never pause the game
// by themselves.
extern uint8_t NoAutoPause;
