#pragma once
// The interface's seams below it. For the engine: the game screen as the window host, its
// cursors after a display rebuild, its hover token, the console's toggle, the local player's
// war for the music. For the events: the menu, the local player's country and the game screen
// in the broadcast, the input and tick-loop hooks, the local player's facts. For the rules:
// refused requests shown as message windows. For the units: whether the local player may
// command a unit.
void InstallUiSeams();
void RemoveUiSeams();
