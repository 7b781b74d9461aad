// Country creation and the tag change: their handlers of their own.
#include <cstddef>

#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"

int Country::OnCreateCountry(CKQEvent* event) {
  if (!event || event->GetPayloadCapacity() < offsetof(CreateCountryPayload, byte22)) return 3;
  const auto& record = *reinterpret_cast<const CreateCountryPayload*>(event->GetPayload());
  // PENDING(country creation): the parent builds the new country, cedes its provinces and
  // shares its government, teams, technologies and stockpiles; the new country then binds
  // the preference file of its tag.
  if (record.newCountry < static_cast<uint32_t>(kCountryCount) && CountryTable[record.newCountry])
    CountryTable[record.newCountry]->ChooseAIFile();
  return 3;
}

int Country::OnChangeTag(CKQEvent* event) {
  if (!event || event->GetPayloadCapacity() < offsetof(BreakGuaranteePayload, nationalProvinces)) return 3;
  const auto& record = *reinterpret_cast<const BreakGuaranteePayload*>(event->GetPayload());
  // A change to no country changes nothing.
  if (record.country == 0 || record.country >= static_cast<uint32_t>(kCountryCount)) return 3;
  // PENDING(tag change): the country moves to the new index and takes over its tag, its
  // place in treaties, alliances, wars, provinces and pending events, and its people.
  ChooseAIFile();
  return 3;
}
