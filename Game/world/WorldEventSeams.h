#pragma once
// The world's seams below it: the provinces found by their ids (type 4) and the map in the
// broadcast.
void InstallWorldEventSeams();
void RemoveWorldEventSeams();
