/*
 * The installed handler looks up TheGlobals at each event, so replacing that object needs no new
 * installation.
 */
#include "data/DataSeams.h"

#include "data/Globals.h"
#include "events/EventRouting.h"

void InstallDataSeams() {
  SetBroadcastHandler(BroadcastSlot::Globals,
                      [](CKQEvent* event) { return TheGlobals ? TheGlobals->HandleEvent(event) : 0; });
}

void RemoveDataSeams() {
  SetBroadcastHandler(BroadcastSlot::Globals, nullptr);
}
