/*
 * Connects lower layers to scripted events through callbacks, so that they need not call the
 * scripting code directly. Installing sets the event lookup, the execute-event hook and the
 * country hooks; removing clears the same three.
 */
#include "scripting/ScriptingSeams.h"

#include "country/ScriptedEventHooks.h"
#include "events/EventRouting.h"
#include "rules/SessionReceiver.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"

void InstallScriptingSeams() {
  SetScriptedEventLookup([](const TypedId& id) -> NamedObject* {
    auto* identity = dynamic_cast<GameEventIdentity*>(FindReceiver(id));
    return identity ? identity->GetOwner() : nullptr;
  });
  SessionReceiver::InstallExecuteEventHook([](CKQEvent* event) {
    // The database is checked at each call, not at installing, so the hook does nothing while
    // there is none.
    if (TheEventDatabase) TheEventDatabase->HandleExecuteEvent(event);
  });
  // The country clock's daily check and the random draw at game start.
  ScriptedEventHooks hooks;
  hooks.checkEvents = [](int country) {
    if (TheEventDatabase) TheEventDatabase->CheckEvents(country);
  };
  hooks.scheduleRandomEvent = [](int country) {
    if (TheEventDatabase) TheEventDatabase->ScheduleRandomEvent(country);
  };
  hooks.activatedTechs = [](const TypedId& invention, std::vector<uint32_t>& out) {
    constexpr int32_t kActivateCommand = 257;
    auto* identity = dynamic_cast<GameEventIdentity*>(FindReceiver(invention));
    const GameEvent* event = identity ? identity->GetOwner() : nullptr;
    // out is only ever appended to; an id without an event leaves it as it was.
    if (!event) return;
    for (const EventAction& action : event->actions)
      for (const ListNode<EventCommand*>* n = action.commands.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->type == kActivateCommand)
          out.push_back(static_cast<uint32_t>(n->value->which));
  };
  InstallScriptedEventHooks(hooks);
}

void RemoveScriptingSeams() {
  SessionReceiver::InstallExecuteEventHook(nullptr);
  SetScriptedEventLookup(nullptr);
  // A default set of hooks replaces the lambdas.
  InstallScriptedEventHooks({});
}
