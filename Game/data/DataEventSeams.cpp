/*
 * Connects TheGlobals to the broadcast's Globals slot and disconnects it again; without globals
 * the handler answers 0.
 */
#include "data/DataEventSeams.h"

#include "data/Globals.h"
#include "events/EventRouting.h"

void InstallDataEventSeams() {
  SetBroadcastHandler(BroadcastSlot::Globals,
                      [](CKQEvent* event) { return TheGlobals ? TheGlobals->HandleEvent(event) : 0; });
}

void RemoveDataEventSeams() { SetBroadcastHandler(BroadcastSlot::Globals, nullptr); }
