#include "country/CountrySeams.h"

#include "core/CountryTagLookup.h"
#include "core/Identity.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/EventRouting.h"

namespace {
// The records live as long as the program, so their tags may be handed out.
const char* TagOfIndex(uint32_t countryIndex) { return GetCountryTagRecord(countryIndex).tag; }
}  // namespace

void InstallCountrySeams() {
  SetFixedObjectResolver(
      3, [](const TypedId& id) -> FixedIdObject* { return GetCountryByIndex(static_cast<int32_t>(id.id)); });
  SetBroadcastHandler(BroadcastSlot::Countries,
                      [](CKQEvent* event) { return CountryList ? CountryList->HandleEvent(event) : 0; });
  InstallCountryTagLookup({FindCountryByTag, TagOfIndex});
}

void RemoveCountrySeams() {
  SetFixedObjectResolver(3, nullptr);
  SetBroadcastHandler(BroadcastSlot::Countries, nullptr);
  InstallCountryTagLookup({});
}
