#include "ui/InGameMenu.h"

InGameMenu* TheInGameMenu = nullptr;
