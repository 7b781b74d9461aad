#include "data/DataSeams.h"

#include "data/Globals.h"
#include "events/EventRouting.h"
#include "military/Leader.h"

void InstallDataSeams() {
  SetBroadcastHandler(BroadcastSlot::Globals,
                      [](CKQEvent* event) { return TheGlobals ? TheGlobals->HandleEvent(event) : 0; });
  // Leaders' command limits are the game's combat misc values.
  Leader::InstallMiscCombatQuery(
      [](int32_t index) { return TheGlobals ? TheGlobals->GetMiscCombat(index) : 0.0f; });
}

void RemoveDataSeams() {
  Leader::InstallMiscCombatQuery(nullptr);
  SetBroadcastHandler(BroadcastSlot::Globals, nullptr);
}
