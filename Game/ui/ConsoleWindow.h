#pragma once
// The in-game console window. Grows with the in-game interface.
#include <cstdint>

#include "engine/UIElement.h"

class ConsoleWindow : public UIElement {};

// The one console window; none before a game is loaded.
extern ConsoleWindow* TheConsoleWindow;

