/*
 * Registers three callbacks through which lower layers reach the world, and clears the same three
 * on removal.
 */
#include "world/WorldSeams.h"

#include "core/Identity.h"
#include "engine/PatternPlayer.h"
#include "events/EventRouting.h"
#include "world/Map.h"
#include "world/MapView.h"
#include "world/Province.h"

namespace {
Point MapViewOrigin() {
  // The view's MapPoint is repacked as a Point, the type the hook's function returns.
  const MapPoint origin = GetMapViewOrigin();
  return {origin.x, origin.y};
}
}  // namespace

void InstallWorldSeams() {
  SetReceiverResolver(4, [](const TypedId& id) -> IdentifiedObject* { return GetProvince(id.id); });
  SetBroadcastHandler(BroadcastSlot::Map, [](CKQEvent* event) { return TheMap ? TheMap->HandleEvent(event) : 0; });
  InstallMapViewOriginHook(MapViewOrigin);
}

void RemoveWorldSeams() {
  SetReceiverResolver(4, nullptr);
  SetBroadcastHandler(BroadcastSlot::Map, nullptr);
  InstallMapViewOriginHook(nullptr);
}
