#include "scripting/ScriptingSeams.h"

#include "events/EventRouting.h"
#include "scripting/GameEvent.h"

void InstallScriptingSeams() {
  SetScriptedEventLookup([](const TypedId& id) -> NamedObject* {
    auto* identity = dynamic_cast<GameEventIdentity*>(FindReceiver(id));
    return identity ? identity->GetOwner() : nullptr;
  });
}

void RemoveScriptingSeams() { SetScriptedEventLookup(nullptr); }
