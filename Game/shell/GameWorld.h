#pragma once
// The model's part of starting and ending a game, shared by the game session, the benchmarks
// and the tests that play the sample game without its screens.
#include "shell/Services.h"

// After the game's file is read: rebels the file did not hold, the control areas, every
// country's allies, the start of play (the game-started event, or the wait for the other
// machines of a network game), the areas' neighbour lists, and each land province's supply
// link and revolt risk.
void StartGameWorld();

// The played game taken down: the computer opponents, units, control areas, what the
// provinces hold, the sunk ships, battles and pending events, then the game's own objects
// (`gameObjects`, the table of GameObjectEntries), the countries and the tables read for it.
void EndGameWorld(ServiceTable& gameObjects);
