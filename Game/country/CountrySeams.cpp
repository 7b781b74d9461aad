#include "country/CountrySeams.h"

#include "core/CountryTagLookup.h"
#include "core/Identity.h"
#include "country/Country.h"
#include "country/CountryRemoval.h"
#include "country/CountryTag.h"
#include "events/EventRouting.h"

namespace {
// Locked while it offers the event, so a country annexed meanwhile is only marked; it is
// deleted after the walk.
int OfferToCountryList(CKQEvent* event) {
  if (!CountryList) return 0;
  const bool wasLocked = CountryList->IsLocked();
  CountryList->Lock();
  const int result = CountryList->HandleEvent(event);
  if (!wasLocked) {
    CountryList->Unlock();
    DeleteRemovedCountries();
  }
  return result;
}

// The records live as long as the program, so their tags may be handed out.
const char* TagOfIndex(uint32_t countryIndex) { return GetCountryTagRecord(countryIndex).tag; }
}  // namespace

void InstallCountrySeams() {
  SetFixedObjectResolver(
      3, [](const TypedId& id) -> FixedIdObject* { return GetCountryByIndex(static_cast<int32_t>(id.id)); });
  SetBroadcastHandler(BroadcastSlot::Countries,
                      [](CKQEvent* event) { return OfferToCountryList(event); });
  InstallCountryTagLookup({FindCountryByTag, TagOfIndex});
}

void RemoveCountrySeams() {
  SetFixedObjectResolver(3, nullptr);
  SetBroadcastHandler(BroadcastSlot::Countries, nullptr);
  InstallCountryTagLookup({});
}
