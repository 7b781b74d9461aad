#include "shell/Shell.h"

#include "events/GameTimer.h"

GameDate GetGameDate() { return TheGameTimer ? TheGameTimer->date : GameDate(); }

char ModFolder[256] = "";
