#pragma once
// The in-game console window. Grows with the in-game interface.
#include <cstdint>

#include "engine/UIElement.h"

// The model's diagnostic lines reach the console through the line hook of
// core/ConsoleLines.h. PENDING(console): the console installs its PrintLine there, with its
// print switch and its 200 lines.
class ConsoleWindow : public UIElement {};

// The one console window; none before a game is loaded.
extern ConsoleWindow* TheConsoleWindow;

