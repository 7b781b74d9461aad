#include "shell/Shell.h"

#include "events/GameTimer.h"

GameDate GetGameDate() { return TheGameTimer ? TheGameTimer->date : GameDate(); }

char ModFolder[256] = "";

// Nothing to dispatch until the main window and its message queue exist.
void PumpPendingMessage() {}
