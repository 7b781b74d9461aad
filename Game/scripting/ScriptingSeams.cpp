#include "scripting/ScriptingSeams.h"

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
    if (TheEventDatabase) TheEventDatabase->HandleExecuteEvent(event);
  });
}

void RemoveScriptingSeams() {
  SessionReceiver::InstallExecuteEventHook(nullptr);
  SetScriptedEventLookup(nullptr);
}
