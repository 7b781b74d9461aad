#pragma once
// What the game model asks of the session it runs in.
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
// True when the network session holds more than one player.
bool IsMultiplayerGame();
