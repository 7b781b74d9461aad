#pragma once
// The interface's seams in the event system: the menu, the local player's country and the
// game screen in the broadcast, the input and tick-loop hooks, the local player's facts.
void InstallUiEventSeams();
void RemoveUiEventSeams();
