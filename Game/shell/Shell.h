#pragma once
// Services of the application shell that the rest of the game reads.
#include "core/GameDate.h"

// The current game date: the game timer's date.
GameDate GetGameDate();

// True unless this machine is a client of an active network session.
bool IsAuthority();
// True while a game runs and the front end is not shown.
bool IsGameRunning();
// True while the front end (the menus before and between games) is shown.
bool IsFrontEndActive();
// True while the loaded scenario is a tutorial chapter.
bool IsTutorialGame();

// The mod folder named on the command line; empty when none. Data files are looked
// for under it first.
extern char ModFolder[256];

// Lets the window procedure handle one waiting window message, if any.
void PumpPendingMessage();
