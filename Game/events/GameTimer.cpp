#include "events/GameTimer.h"

GameTimer* TheGameTimer = nullptr;
