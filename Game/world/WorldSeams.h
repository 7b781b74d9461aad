#pragma once
// The map's seams below it: a province found by its type-4 id, the map in the broadcast, and
// the map view's origin for the engine's sound patterns.
void InstallWorldSeams();
void RemoveWorldSeams();
