#pragma once
// The seams through which the lower layers reach the game model, the interface and the
// session: hooks, resolvers and the broadcast table, installed once at start-up before any
// service exists. Tests that run the game's own wiring call it too.

// Installs every seam, in layer order.
void InstallSeams();
// Removes them again, so nothing points at code whose objects are gone.
void RemoveSeams();

// The part of them through which the event system and the identities reach the game model,
// the interface and the session; InstallSeams installs it too. Test programs whose objects
// events reach install it alone.
void InstallEventWiring();
void RemoveEventWiring();
