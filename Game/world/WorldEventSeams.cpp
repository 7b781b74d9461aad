/*
 * Fills the receiver slot for type 4 and the map's broadcast slot with lambdas, and empties both
 * with nullptr.
 */
#include "world/WorldEventSeams.h"

#include "core/Identity.h"
#include "events/EventRouting.h"
#include "world/Map.h"
#include "world/Province.h"

void InstallWorldEventSeams() {
  SetReceiverResolver(4, [](const TypedId& id) -> IdentifiedObject* { return GetProvince(id.id); });
  // Without a map the broadcast answers 0.
  SetBroadcastHandler(BroadcastSlot::Map, [](CKQEvent* event) { return TheMap ? TheMap->HandleEvent(event) : 0; });
}

void RemoveWorldEventSeams() {
  SetReceiverResolver(4, nullptr);
  SetBroadcastHandler(BroadcastSlot::Map, nullptr);
}
