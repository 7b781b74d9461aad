#pragma once
// The effect commands' host: scripted events, the game session's scenario switch, the local
// player's end of the game and the computer opponent's King, for the program's life.
void InstallShellCommandHost();
void RemoveShellCommandHost();
