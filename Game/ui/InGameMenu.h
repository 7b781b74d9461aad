#pragma once
// The in-game menu window. While open it has the first refusal of every broadcast event.
#include "engine/UIElement.h"

class InGameMenu : public UIElement {};

// None while the menu is closed.
extern InGameMenu* TheInGameMenu;
