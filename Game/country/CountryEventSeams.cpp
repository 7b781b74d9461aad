/*
 * Routes lookups of type 3 ids to GetCountryByIndex and country broadcasts to CountryList,
 * answering 0 while no list exists; removal clears both hooks.
 */
#include "country/CountryEventSeams.h"

#include "core/Identity.h"
#include "country/Country.h"
#include "events/EventRouting.h"

void InstallCountryEventSeams() {
  SetFixedObjectResolver(
      3, [](const TypedId& id) -> FixedIdObject* { return GetCountryByIndex(static_cast<int32_t>(id.id)); });
  SetBroadcastHandler(BroadcastSlot::Countries,
                      [](CKQEvent* event) { return CountryList ? CountryList->HandleEvent(event) : 0; });
}

void RemoveCountryEventSeams() {
  SetFixedObjectResolver(3, nullptr);
  SetBroadcastHandler(BroadcastSlot::Countries, nullptr);
}
