#pragma once
// Services of the application shell that the rest of the game reads.
#include "core/GameDate.h"

// The current game date: the game timer's date.
GameDate GetGameDate();
