#pragma once
// The in-game message log window, made anew for every game load.
#include "engine/UIElement.h"

class MessageLogWindow : public UIElement {};

// The running game's log window; none outside a game.
extern MessageLogWindow* TheMessageLogWindow;
