/*
 * Holds one program-wide set of scripted event callbacks, replaced whole on installation, and
 * forwards each call to its callback; a null callback makes the call do nothing.
 */
#include "country/ScriptedEventHooks.h"

namespace {
ScriptedEventHooks g_hooks;
}  // namespace

void InstallScriptedEventHooks(const ScriptedEventHooks& hooks) { g_hooks = hooks; }

void RunScriptedEventCheck(int countryIndex) {
  if (g_hooks.checkEvents) g_hooks.checkEvents(countryIndex);
}

void RunScheduleRandomEvent(int countryIndex) {
  if (g_hooks.scheduleRandomEvent) g_hooks.scheduleRandomEvent(countryIndex);
}

void CollectActivatedTechs(const TypedId& invention, std::vector<uint32_t>& out) {
  if (g_hooks.activatedTechs) g_hooks.activatedTechs(invention, out);
}
