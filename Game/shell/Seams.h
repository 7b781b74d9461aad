#pragma once
// The seams through which the lower layers reach up: hooks, resolvers and the broadcast
// table. Each folder installs its own (Install<Folder>Seams, beside its code); InstallSeams
// installs them all in layer order, once around the whole program, before any service
// exists. Tests that run the game's own wiring install them too.

// Installs every seam, in layer order.
void InstallSeams();
// Removes them again in the reverse order, so nothing points at code whose objects are gone.
void RemoveSeams();

// The shell's own: the message pump, the calendar's tick scale, the front end's shadows after
// a display reset, the game session's and the front end's facts, their broadcast slots and
// the front end's share of the input.
void InstallShellSeams();
void RemoveShellSeams();
