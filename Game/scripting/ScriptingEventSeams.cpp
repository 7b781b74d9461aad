/*
 * Lets event routing find a scripted event by id, through the identity whose owner it is, until
 * the lookup is removed.
 */
#include "scripting/ScriptingEventSeams.h"

#include "events/EventRouting.h"
#include "scripting/GameEvent.h"

void InstallScriptingEventSeams() {
  SetScriptedEventLookup([](const TypedId& id) -> NamedObject* {
    auto* identity = dynamic_cast<GameEventIdentity*>(FindReceiver(id));
    return identity ? identity->GetOwner() : nullptr;
  });
}

void RemoveScriptingEventSeams() { SetScriptedEventLookup(nullptr); }
