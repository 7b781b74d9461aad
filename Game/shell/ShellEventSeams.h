#pragma once
// The shell's seams below it: the game session's and the front end's facts for the session
// questions, their places in the broadcast, and the front end's share of the input.
void InstallShellEventSeams();
void RemoveShellEventSeams();
