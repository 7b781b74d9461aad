#pragma once
// The console's host: the network session's players and chat groups, and the game
// session's load and save, for the program's life.
void InstallShellConsoleHost();
void RemoveShellConsoleHost();
