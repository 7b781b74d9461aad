#include "events/SessionState.h"

#include "events/GameTimer.h"

GameDate GetGameDate() { return TheGameTimer ? TheGameTimer->date : GameDate(); }
