#pragma once
// Services of the application shell that the rest of the game reads.
#include "core/GameDate.h"

// The current game date: the game timer's date.
GameDate GetGameDate();

// The mod folder named on the command line; empty when none. Data files are looked
// for there first.
extern char ModFolder[256];
